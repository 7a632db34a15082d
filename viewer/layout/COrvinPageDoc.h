// The report document's page side: the page tables and the page loader,
// which reads one page of the laid-out work file into the page line list,
// the object text list, the text box list, the table arrays and the page
// object list. Only the loaded page is in memory. The document of the
// shell (COrvinDoc: opening, saving, settings and sticky notes) derives
// from it; the views that show it register as observers.
#pragma once

#include "viewer/layout/LayoutSeams.h"
#include "viewer/layout/OrvinDocObserver.h"
#include "viewer/layout/PageObject.h"
#include "viewer/layout/PageTables.h"
#include "viewer/report/WorkFile.h"
#include "viewer/typeset/CTextbox.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::dc {
class MeasureDc;
}

class CRkTextParser;
class ReportSettings;
class SourcePreprocessor;

class COrvinPageDoc {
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

    COrvinPageDoc();
    virtual ~COrvinPageDoc();
    COrvinPageDoc(const COrvinPageDoc &) = delete;
    COrvinPageDoc &operator=(const COrvinPageDoc &) = delete;

    void SetPageLinks(const PageLinks &links) { m_links = links; }
    const PageLinks &GetPageLinks() const { return m_links; }
    // The settings in use (the linked ones, else the document's own).
    ReportSettings &Settings();
    const ReportSettings &Settings() const;

    //----- the views that show the document (not owned)

    void AddObserver(IOrvinDocObserver *observer);
    void RemoveObserver(IOrvinDocObserver *observer);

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

protected:
    // Tells every registered view, in the order they registered.
    template <typename... Args, typename... Values>
    void Notify(void (IOrvinDocObserver::*event)(Args...), Values... values)
    {
        const std::vector<IOrvinDocObserver *> observers = m_observers;
        for (IOrvinDocObserver *observer : observers)
            (observer->*event)(values...);
    }

private:
    struct LoadState;
    // What became of one line of the page.
    enum class LineRead { AsText, Taken, PageDone };

    bool BeginPageLoad(LoadState &state, int page);
    LineRead ReadPageLine(LoadState &state, WorkLineKind kind, const std::string &line, const std::string &working);
    void ReadContentsPage(LoadState &state, const std::string &working);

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
    std::vector<IOrvinDocObserver *> m_observers;
    PageTables m_pages;

    std::vector<std::string> m_pageLines;
    std::vector<std::string> m_objectTexts;
    std::vector<TextboxRow> m_textboxes;
    std::vector<TableArrays> m_tables;
    PageObjectList m_objects;
};
