// The save dialog of reports: a compressed report (".RKB"), a report
// source (".OUT") or either, with the initial name's extension following
// the chosen filter. Runs through a runner so the commands work headless.
#pragma once

#include <string>

class CDlgRkFile {
public:
    // What the dialog offers to save as.
    enum class Kind { Compressed = 1, Source = 2, Both = 3 };

    CDlgRkFile(const std::string &fileName, const std::string &folder, Kind kind);

    // The filter text of the kind (CP932, "name|pattern|...||").
    const std::string &GetFilter() const { return m_filter; }
    const std::string &GetInitialFolder() const { return m_folder; }
    Kind GetKind() const { return m_kind; }
    std::string GetDefaultExtension() const { return m_defaultExtension; }
    void SetTitle(const std::string &title) { m_title = title; }
    const std::string &GetTitle() const { return m_title; }

    // The current name (as proposed, then as chosen).
    const std::string &GetPathName() const { return m_pathName; }
    void SetPathName(const std::string &path) { m_pathName = path; }
    // The chosen filter, 1 or 2 (the first offered filter is 1).
    int GetFilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int index) { m_filterIndex = index; }

    // The filter changed: the name takes the filter's extension, which
    // becomes the default extension; the file part of the name.
    std::string OnTypeChange(int filterIndex);

    // The name with the extension: "." and the extension appended when it has
    // no ".", else the text after its last "." replaced.
    static std::string WithExtension(const std::string &name, const std::string &extension);

    // Shows the dialog; false on Cancel.
    bool DoModal();

private:
    std::string m_filter;
    std::string m_folder;
    std::string m_pathName;
    std::string m_defaultExtension = "RKB";
    std::string m_title;
    Kind m_kind = Kind::Both;
    int m_filterIndex = 1;
};

// Runs a save dialog: fills in the chosen path and filter, false on Cancel.
class IRkFileDialogRunner {
public:
    virtual ~IRkFileDialogRunner() = default;
    virtual bool Run(CDlgRkFile &dialog) = 0;
};

// The runner that DoModal uses (null: the desktop's file dialog).
void SetRkFileDialogRunner(IRkFileDialogRunner *runner);
