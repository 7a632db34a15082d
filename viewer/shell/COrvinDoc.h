// The report document of the viewer: the page side of COrvinPageDoc, and
// what the shell adds to it: opening and closing reports, saving and
// sending them, the settings commands and the sticky-note file.
#pragma once

#include "viewer/layout/COrvinPageDoc.h"

#include <functional>
#include <string>
#include <vector>

class COrvinApp;
class COrvinView;
class IRkSourceEditor;
class IStickyNoteList;
struct CompressedReportOpening;

class COrvinDoc : public COrvinPageDoc {
    //----- the settings commands of the "設定" menu and the printer setup
public:
    // Page setup (32786), options (32790), the standard view's font (32776),
    // back to the factory settings (32800), printer setup (57606).
    void OnPageSetup();
    void OnOptions();
    void OnStandardViewFont();
    void OnDefaultSettings();
    void OnFilePrintSetup();
    // The page each settings sheet opens on, kept for the run.
    int PageSetupStartPage() const { return m_pageSetupPage; }
    int OptionsStartPage() const { return m_optionsPage; }

private:
    // Settings travel inside a compressed report: it becomes modified.
    void MarkCompressedReportModified();

    int m_pageSetupPage = 0;
    int m_optionsPage = 0;

    //----- opening and closing reports, the document's state between
    // them, the title's modified mark and figure paths
public:
    // The application whose stores, settings, work files and parser serve
    // the document (not owned).
    void SetApp(COrvinApp *app) { m_pApp = app; }
    COrvinApp *GetApp() const { return m_pApp; }

    // Opens a report source or a compressed report; true when it is open.
    bool OnOpenDocument(const std::string &path);
    // The standard view, whose margins, paper and layout links the document
    // sets (null: none). The other views register as observers.
    void OnChangedViewList(COrvinView *view) { m_pView = view; }
    // The standard view's update after an open or a source change: the
    // layout pass when the view is due for one, then the page to show.
    void UpdateAllViews();
    // The views that show the report's text load it again.
    void ReloadSourceViews() { Notify(&IOrvinDocObserver::OnSourceReloaded); }
    // Reload (32811): the file the user opened, read again.
    bool OnFileReload();
    // What the program end removes: the page objects, the work files, the
    // extraction folder and the text boxes.
    void OnCloseDocument();

    // Deletes the laid-out work file, the preprocessed source and the
    // edited copy that exist; false at the first that cannot be deleted.
    bool RemoveWorkFiles();
    void ResetPageTables();
    bool IsLoaded() const { return m_bLoaded; }
    void SetModifiedMark(bool modified);
    void MarkStickyNotesChanged();
    std::string ResolveFigurePath(const std::string &name) const;

    // Update handlers of Send (57612), Save (57603), and of reload, load
    // and save settings and Save As (32811, 32828, 32830, 57604).
    bool CanSend(bool frameworkEnables) const { return frameworkEnables && m_bLoaded; }
    bool CanSave() const { return m_bModified; }
    bool CanUseLoadedReport() const { return m_bLoaded; }

    const std::string &GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string &title) { m_strTitle = title; }
    const std::string &GetPathName() const { return m_strPathName; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified) { m_bModified = modified; }

    const std::string &GetSourceFolder() const { return m_sourceFolder; }
    const std::string &GetSourcePath() const { return m_sourcePath; }
    const std::string &GetPreprocessedPath() const { return m_preprocessedPath; }
    int GetReturnPage() const { return m_returnPage; }
    void SetReturnPage(int page) { m_returnPage = page; }
    bool IsTemplateApplied() const { return m_bTemplateApplied; }
    void SetTemplateApplied(bool applied) { m_bTemplateApplied = applied; }
    bool GetEndMarker() const { return m_bEndMarker; }

    COrvinView *GetStandardView() const { return m_pView; }

    // The page view's paging: page n loaded into the standard view's
    // margins, paper, orientation and end marker, its page rectangle
    // recomputed for that paper; no layout. False when nothing was loaded.
    bool LoadViewPage(int page);
    // The layout again, showing the current page afterwards.
    void RelayoutShowingCurrentPage() { RelayoutAtCurrentPage(); }

private:
    // The steps of OnOpenDocument.
    bool CanOpenReportFile(const std::string &path);
    bool ExtractReport(const std::string &path, CompressedReportOpening &opening, bool &compressed);
    void SwitchSettingsStores(bool compressed, CompressedReportOpening &opening);
    void ClearReportState();
    bool ClaimWorkFiles();
    bool PreprocessSource();
    void TakeOpenedReport(const std::string &path);

    // Page n of the laid-out work file into the standard view's margins,
    // paper, orientation and end marker, with the application's settings,
    // parser and work file; serves the update after a layout and paging.
    bool LoadPageIntoView(int page);

    COrvinApp *m_pApp = nullptr;
    COrvinView *m_pView = nullptr;
    std::string m_sourceFolder;
    std::string m_preprocessedPath;
    std::string m_sourcePath;
    std::string m_strTitle;
    std::string m_strPathName;
    bool m_bLoaded = false;
    bool m_bModified = false;
    bool m_bTemplateApplied = false;
    bool m_bEndMarker = false;
    int m_returnPage = 1;
    // The user was told that the report was cut at the page limit.
    bool m_cutReported = false;

    //----- saving a report as its source or as a compressed report,
    // sending it by mail, the question before it is replaced, the refresh
    // from the editor, and the sticky-note file
public:
    // Starts a program (UTF-8) with an argument list; true when started.
    using ProgramStarter = std::function<bool(const std::string &, const std::vector<std::string> &)>;
    struct SaveLinks {
        IRkSourceEditor *editor = nullptr;   // the source editor
        IStickyNoteList *stickyNotes = nullptr; // the jump pane's sticky-note list
        ProgramStarter mailStarter;          // empty: the mail client is started detached
    };
    void SetSaveLinks(const SaveLinks &links) { m_saveLinks = links; }
    const SaveLinks &GetSaveLinks() const { return m_saveLinks; }

    // Save (57603), Save As (57604), save selected text (57611), send (57612).
    void OnFileSave();
    void OnFileSaveAs();
    void OnSaveSelectedText();
    void OnFileSendMail();
    bool CanSaveSelectedText() const;

    // Before the report is replaced or the program ends: false keeps it.
    bool SaveModified();
    bool SaveAsOnClose();
    // The framework's save entry: always a compressed report.
    bool OnSaveDocument(const std::string &path);
    // 0 when written; 1 without the archiver.
    int SaveCompressed(const std::string &path, bool relayout);
    bool SavePlain(const std::string &path);
    // Packs the report into path; 0 when the archive was written.
    int WriteCompressedReport(const std::string &path);

    // The layout again from the editor's text, at the current page; false
    // when the question was cancelled.
    bool Refresh(bool ask);
    // The editor's text changed since the last layout.
    bool HasEditorChanges() const;

    // The sticky-note file in the temporary folder; its path, empty when it
    // could not be written.
    std::string WriteStickyNoteFile();
    // The notes of the first ".RKF" file of folder into the list and the
    // page tables' sticky flags.
    bool ReadStickyNoteFile(const std::string &folder);

    // The save dialogs' starting folder (CP932): the user's documents folder
    // when the settings came from the command line and the report opened is
    // the one it named, else the report's folder.
    std::string SaveFolder();

    // The path of the last mail attachment made by sending.
    const std::string &GetLastMailAttachment() const { return m_lastMailAttachment; }

private:
    void RelayoutAtCurrentPage();
    void TitleFromPath(const std::string &path);
    bool CommandLineDocumentIsOpen();

    SaveLinks m_saveLinks;
    bool m_bSaving = false;
    std::string m_lastMailAttachment;
};
