// Opening and writing compressed reports (".RKB"): the document's side of the
// archiver binding, with what it needs of the document passed in.
#pragma once

#include "viewer/shell/COrvinUnlha32.h"
#include "viewer/report/CProfile.h"

#include <memory>
#include <string>
#include <vector>

// What writing a compressed report needs of the document and its editor.
class ICompressedReportHost {
public:
    virtual ~ICompressedReportHost() = default;
    // The files the source references, as the source editor collects them:
    // quoted full paths, each followed by a blank. When the editor cut the
    // references down to bare names it has saved its text into the work copies.
    virtual std::string CollectReferencedFiles() = 0;
    // The files the collection left out because they lie outside the
    // extraction folder of a report opened from a compressed report.
    virtual std::vector<std::string> ReferencesLeftOut() { return {}; }
    // Writes the sticky-note file; its path, or empty when it could not be written.
    virtual std::string WriteStickyNoteFile() = 0;
    // The full path of a figure or logo file (COrvinDoc::ResolveFigurePath).
    virtual std::string ResolveFigurePath(const std::string &name) = 0;
    // The main frame window handed to the archiver.
    virtual void *MainWindow() { return nullptr; }
};

// What the settings stores and folders are when a report is opened.
struct CompressedReportOpening {
    std::string settingsFolder; // the extraction folder with its trailing separator
    std::string sourcePath;     // the extracted report source; empty when extraction failed
    std::unique_ptr<CProfile> userStore;
    std::unique_ptr<CProfile> factoryStore;
};

class CompressedReport {
public:
    // A compressed report while the archiver is not bound: shows
    // "RKB（圧縮）形式のファイルを読み込むためにはUnlha32.dllが必要です。" and gives true.
    static bool RefuseOpenWithoutLibrary(COrvinUnlha32 &binding, const std::string &path);
    // Saving as a compressed report without the archiver: the message, true.
    static bool RefuseSaveWithoutLibrary(const COrvinUnlha32 &binding);

    // The open of a compressed report: false when path is none (a plain report
    // source). Otherwise the report is extracted into a new extraction folder,
    // which becomes the settings folder, and the stores become the INI stores
    // on its "Orvin.ini" and "Orvin.org"; true (the source path tells whether
    // the extraction worked).
    static bool Open(COrvinUnlha32 &binding, const std::string &path, void *ownerWindow,
                     CompressedReportOpening &opening);

    // COrvinDoc::WriteCompressedReport: packs the report source with every file
    // it refers to, its settings, symbol file, sticky notes and logo into path;
    // 0 when the archive was written.
    struct WriteInput {
        const CProfile *userStore = nullptr;
        const IProfile *factoryStore = nullptr;
        std::string settingsFolder;     // with its trailing separator
        std::string preprocessedSource; // the work copy the editor saved into
        std::string logoBitmapFile;     // the report setting Logo/BitmapFile
    };
    static int Write(COrvinUnlha32 &binding, ICompressedReportHost &host, const WriteInput &input,
                     const std::string &path);

    // The list of quoted names split into names.
    static std::vector<std::string> SplitFileList(const std::string &list);
    // True for a logo the image kit draws (BMP, JPEG, PNG by the name's ending).
    static bool IsPackableImage(const std::string &name);
};
