// The binding to the LHA archiver module, and the compressed report's
// extraction folder. Paths are CP932 texts.
#pragma once

#include "platform/unlha/Unlha32Library.h"

#include <string>

class COrvinUnlha32 {
public:
    // Binds the module found beside the program.
    COrvinUnlha32();
    // Binds the module of that file (an empty or missing one leaves it unbound).
    explicit COrvinUnlha32(const std::string &modulePath);
    ~COrvinUnlha32();
    COrvinUnlha32(const COrvinUnlha32 &) = delete;
    COrvinUnlha32 &operator=(const COrvinUnlha32 &) = delete;

    // Size of the output buffer handed to the module.
    static constexpr unsigned kOutputSize = 10240;

    // Bound: the module's check decides (and sets the archive state). A file
    // whose bytes 2 to 4 are "-lh" counts as a compressed report in any case,
    // so that a damaged one is refused at extraction rather than shown as text.
    bool IsArchive(const std::string &path);
    // A fresh folder "~RkMelt" + unique suffix in the temporary folder; empty
    // when it cannot be made.
    std::string MakeExtractionFolder();
    // Extracts every member into the extraction folder; the path of the report
    // source, or (after "解凍に失敗しました。") an empty path.
    std::string Extract(const std::string &archivePath, void *ownerWindow);
    // Packs the quoted file list into archivePath; 0 when written.
    int Pack(const std::string &archivePath, const std::string &fileList, void *ownerWindow);
    // The companion file of the extraction folder (for a report from an
    // archive), else of the settings folder (with its trailing separator); empty when neither exists.
    std::string FindCompanionFile(const std::string &name, const std::string &settingsFolder) const;
    // Copies the preprocessed source to its name with the extension "out".
    std::string CopySourceForArchive(const std::string &preprocessedSource);
    void DeleteSourceCopy();
    // Deletes the files of an extraction folder this binding made, then the folder.
    void RemoveExtractionFolder();

    // The extraction state of the report shown, put aside while the next
    // report is extracted and put back when that fails.
    struct Extraction {
        std::string folder;
        bool own = true;
        bool archive = false;
    };
    Extraction CurrentExtraction() const { return {m_extractionFolder, m_bOwnFolder, m_bArchive}; }
    void RestoreExtraction(const Extraction &extraction);
    // Deletes that extraction's folder as RemoveExtractionFolder does.
    static void RemoveExtraction(const Extraction &extraction);

    bool IsExtracted() const { return m_bArchive; }
    void SetExtracted(bool extracted) { m_bArchive = extracted; }
    bool IsBound() const { return m_library.isBound(); }
    const std::string &GetExtractionFolder() const { return m_extractionFolder; }

    // "圧縮に失敗しました。(%X)" with the code.
    static void ShowPackFailure(int code);
    // The report source named in an extract command's output (see Extract).
    static std::string SourceNameFromOutput(const std::string &output, const std::string &archivePath);

private:
    int Run(const std::string &command, std::string *output, void *ownerWindow);

    bool m_bArchive = false;
    std::string m_extractionFolder;
    bool m_bOwnFolder = true;
    std::string m_sourceCopy;
    platform::unlha::Unlha32Library m_library;
};
