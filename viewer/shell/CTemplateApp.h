// The dialog "設定の読み込み": chooses a settings template and what of it to
// apply. The widgets live behind ITemplateAppUi (the frame gives the real
// one, tests a scripted one); this class holds the dialog's state and rules.
// Texts and paths are CP932.
#pragma once

#include "viewer/shell/CRkTemplateDoc.h"
#include "viewer/report/IProfile.h"

#include <optional>
#include <string>

class ITemplateAppUi {
public:
    // The system's file-open dialog (read-only check hidden); nullopt when
    // cancelled. initialFolder is empty after the first use.
    virtual std::optional<std::string> ChooseFile(const std::string &titleCp932, const std::string &initialFolder,
                                                  const std::string &defaultExtension,
                                                  const std::string &filterCp932) = 0;
    // Wait cursor and status text on; off returns the status bar to its idle text.
    virtual void BeginWait(const std::string &statusTextCp932) = 0;
    virtual void EndWait() = 0;
    virtual ~ITemplateAppUi() = default;
};

// The remembered template folder: application profile "Folder"/"Template"
// with its trailing separator; else the documents folder, else fallback.
std::string TemplateFolder(const IProfile *appProfile, const std::string &fallbackFolder);
// The name the save command offers: the report's base name and ".RKT" in
// the remembered template folder.
std::string TemplateSaveProposal(const IProfile *appProfile, const std::string &reportBaseName,
                                 const std::string &reportFolder);
// The folder of path, with its trailing separator, into "Folder"/"Template".
void RememberTemplateFolder(IProfile *appProfile, const std::string &path);

class CTemplateApp {
public:
    CTemplateApp(CRkTemplateDoc &doc, const IRkTemplateEditor &editor, ITemplateAppUi &ui, IProfile *appProfile);

    // reportBaseName: the open report's name without folder and extension;
    // reportFolder: its folder, used when no template folder is known.
    void OnInitDialog(const std::string &reportBaseName, const std::string &reportFolder);
    // "...".
    void OnBrowse();
    // OK: true when the dialog closes with OK.
    bool OnOK();

    std::string m_fileName;
    bool m_applySettings = false;   // "ページ設定"
    bool m_applyPageBreaks = false; // "改ページ位置"

private:
    void LoadAndCheck();

    CRkTemplateDoc &m_doc;
    const IRkTemplateEditor &m_editor;
    ITemplateAppUi &m_ui;
    IProfile *m_appProfile;
    std::string m_templateFolder;
    bool m_browsed = false;
};
