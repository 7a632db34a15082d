// The report document. This declaration carries the page side: the page
// tables and the page loader, which reads one page of the laid-out work
// file into the page line list, the object text list, the text box list,
// the table arrays and the page object list. Only the loaded page is in
// memory. The shell's side of the document (open, close, and later save,
// settings and sticky notes) is the second section, defined in viewer/shell.
#pragma once

#include "viewer/layout/LayoutSeams.h"
#include "viewer/layout/PageObject.h"
#include "viewer/layout/PageTables.h"
#include "viewer/report/WorkFile.h"
#include "viewer/typeset/CTextbox.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::dc {
class MeasureDc;
}

class COrvinApp;
class COrvinView;
class IRkSourceEditor;
class IStickyNoteList;
class CRkEditView;
class CRkJumpView;
class CRkTextParser;
class ReportSettings;
class SourcePreprocessor;

class COrvinDoc {
public:
    // What the page side reads and fills besides the work file; none of it
    // is owned. Without settings the document keeps defaults of its own;
    // without a parser the application's parser serves; without a
    // preprocessor figure names are kept as written.
    struct PageLinks {
        ReportSettings *settings = nullptr;
        const SourcePreprocessor *preprocessor = nullptr; // ResolveIncludePath
        CRkTextParser *parser = nullptr;
        ILayoutProgress *progress = nullptr;              // the wait cursor
        std::string workFilePath;                          // CP932
    };

    // One table of the loaded page.
    struct TableArrays {
        int columns = 0;
        int ruleMode = 0;
        std::vector<int> widths; // half-width characters, at most 99
    };

    // The boxes of one table caption or row; a null entry is an empty cell.
    using TextboxRow = std::vector<std::unique_ptr<CTextbox>>;

    COrvinDoc();
    virtual ~COrvinDoc();
    COrvinDoc(const COrvinDoc &) = delete;
    COrvinDoc &operator=(const COrvinDoc &) = delete;

    void SetPageLinks(const PageLinks &links) { m_links = links; }
    const PageLinks &GetPageLinks() const { return m_links; }
    // The settings in use (the linked ones, else the document's own).
    ReportSettings &Settings();
    const ReportSettings &Settings() const;

    //----- page tables

    PageTables &GetPageTables() { return m_pages; }
    const PageTables &GetPageTables() const { return m_pages; }
    int GetPageKind() const { return m_pages.pageKind; }
    void SetPageKind(int kind) { m_pages.pageKind = kind; }

    //----- page loader

    // Reads page n into the per-page state and applies its page-end record:
    // the report frame and logo state of the settings, the margins
    // (millimetres), paper, orientation and end-marker flag passed in.
    // pageHeight (layout units) sizes "flow" figures; dc converts units and
    // measures equation lines. False when the page has no offset or the
    // work file does not open; the previous page is freed either way.
    bool LoadPage(platform::dc::MeasureDc &dc, int page, int pageHeight, int &topMargin, int &bottomMargin,
                  int &leftMargin, int &paperCode, int &orientation, bool &endMarker);
    // Applies a page-end record read after its first line.
    void ReadPageEnd(const PageEndRecord &record, int &topMargin, int &bottomMargin, int &leftMargin,
                     int &paperCode, int &orientation, bool &endMarker);
    // The @DefaultPage keys into the Page, header and footer settings; a
    // margin key above 0 replaces that margin.
    void ApplyPageParameters(const std::string &line, int &topMargin, int &bottomMargin, int &leftMargin);
    // Every tab becomes tabWidth blanks; the result is held to 8191 bytes.
    static std::string ExpandTabs(const std::string &line, int tabWidth);

    // Frees every record after the permanent head.
    void FreePageObjects() { m_objects.FreePageObjects(); }
    // Deletes every text box of the text box list.
    void FreeTextboxLists() { m_textboxes.clear(); }

    //----- the loaded page

    const std::vector<std::string> &GetPageLines() const { return m_pageLines; }
    const std::vector<std::string> &GetObjectTexts() const { return m_objectTexts; }
    const std::vector<TextboxRow> &GetTextboxLists() const { return m_textboxes; }
    const std::vector<TableArrays> &GetTables() const { return m_tables; }
    const PageObjectList &GetPageObjects() const { return m_objects; }
    // The page's head record (kind 11), or null before the first load.
    const PageObject *GetPageHead() const { return m_objects.First(); }

private:
    struct LoadState;

    void ReadFigure(LoadState &state, const std::string &working);
    bool ReadTable(LoadState &state, const std::string &commandLine, const std::string &positionLine);
    void AddRowRule(PageObject &record, std::string &rowText, const std::string &key);
    void BuildRowCells(platform::dc::MeasureDc &dc, const TableArrays &table, const std::string &rowText,
                       int pitch, int halfHeight, int vAlign);
    bool ReadRuledBlock(LoadState &state, const std::string &commandLine, const std::string &positionLine);
    void ReadTextbox(LoadState &state, const std::string &asRead, const std::string &working);
    void ReadShape(LoadState &state, std::string working);
    void ReadEquationBlock(LoadState &state, const std::string &working);
    void AddEquationLine(LoadState &state, const std::string &line, int index, const std::string &blockLine,
                         int &rows);
    void ReadFontLine(LoadState &state, const std::string &working);
    // True when a "Page End!!! Page Parameter" line is the page's own
    // record; it is then applied.
    bool TryPageEnd(LoadState &state);

    CTextbox *ParseBox(platform::dc::MeasureDc *dc, const std::string &text);
    std::string DefaultFace() const;

    PageLinks m_links;
    std::unique_ptr<ReportSettings> m_ownSettings;
    PageTables m_pages;

    std::vector<std::string> m_pageLines;
    std::vector<std::string> m_objectTexts;
    std::vector<TextboxRow> m_textboxes;
    std::vector<TableArrays> m_tables;
    PageObjectList m_objects;
    //=====================================================================
    // The shell's side: the settings commands of the "設定" menu and the
    // printer setup. Defined in viewer/shell.
    //=====================================================================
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
    //=====================================================================
    // The shell's side: opening and closing reports, the document's state
    // between them, the title's modified mark and figure paths. Defined in
    // viewer/shell.
    //=====================================================================
public:
    // The application whose stores, settings, work files and parser serve
    // the document (not owned).
    void SetApp(COrvinApp *app) { m_pApp = app; }
    COrvinApp *GetApp() const { return m_pApp; }

    // Opens a report source or a compressed report; true when it is open.
    bool OnOpenDocument(const std::string &path);
    // The three views of the document, by class (null: not there).
    void OnChangedViewList(COrvinView *view, CRkJumpView *jumpView, CRkEditView *editView);
    // The standard view's update after an open or a source change: the
    // layout pass when the view is due for one, then the page to show.
    void UpdateAllViews();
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
    CRkJumpView *GetJumpView() const { return m_pJumpView; }
    CRkEditView *GetEditView() const { return m_pEditView; }

    // The page view's paging: page n loaded into the standard view's
    // margins, paper, orientation and end marker, its page rectangle
    // recomputed for that paper; no layout. False when nothing was loaded.
    bool LoadViewPage(int page);
    // The layout again, showing the current page afterwards.
    void RelayoutShowingCurrentPage() { RelayoutAtCurrentPage(); }

private:
    // Page n of the laid-out work file into the standard view's margins,
    // paper, orientation and end marker, with the application's settings,
    // parser and work file; serves the update after a layout and paging.
    bool LoadPageIntoView(int page);

    COrvinApp *m_pApp = nullptr;
    COrvinView *m_pView = nullptr;
    CRkJumpView *m_pJumpView = nullptr;
    CRkEditView *m_pEditView = nullptr;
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

    //=====================================================================
    // The shell's side, continued: saving a report as its source or as a
    // compressed report, sending it by mail, the question before it is
    // replaced, the refresh from the editor, and the sticky-note file.
    // Defined in viewer/shell.
    //=====================================================================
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
