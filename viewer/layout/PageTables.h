// The document's page tables: where each page of the laid-out work file
// begins, the laid-out line it begins with, its printed number, its sticky
// flag, and the page state that loading and showing keep. Page numbers run
// from 1 to 7999; every access outside the tables reads as "no page".
#pragma once

#include "viewer/report/WorkFile.h"

#include <vector>

enum PageKind { kPageNormal = 0, kPageTitle = 1, kPageContents = 2 };

class PageTables {
public:
    PageTables();

    //----- the layout pass

    // Before a pass: no pages, the printed-number list holding entry 0
    // only, the counter at startPage - 1.
    void BeginPass(int startPage);
    // Starts page count + 1 at the work file offset, with the line total as
    // the lines before it, numbered with the next counter value. False, and
    // nothing changed, once 7999 pages exist or the offset is negative.
    bool StartPage(long offset, int lineTotal);
    // The page has no printed number and does not advance the counter
    // (title and contents pages).
    void SetUnnumbered(int page);
    // A last page that holds nothing is not counted.
    void DropLastPage();
    // The entry after the last page becomes 0: the last page runs to the
    // file's end.
    void FinishPass();

    //----- lookups (bounded)

    int PageCount() const { return m_pageCount; }
    // Byte offset of page n, -1 for no such page.
    int PageOffset(int page) const;
    // Where page n ends: the next page's offset, 0 for the file's end.
    int EndOffset(int page) const;
    // 0 < n < 8000 and the page has an offset.
    bool IsLoadable(int page) const;
    int LinesBefore(int page) const;
    // The printed number of page n, -999999 for none.
    int PrintedNumber(int page) const;
    const std::vector<int> &PrintedNumbers() const { return m_printed; }
    int NumberCounter() const { return m_numberCounter; }

    bool HasSticky(int page) const;
    void SetSticky(int page, bool on);
    void ClearSticky();

    // Raw entry access for code that rebuilds the tables (sticky notes);
    // false outside 0 to 8000.
    bool SetPageOffset(int index, int offset);
    bool SetLinesBefore(int index, int lines);

    //----- the loaded and shown page

    int currentPage = 0;
    int pageKind = kPageNormal;
    int titlePageLine = 0;
    // The page the view loads after the next layout pass.
    int PageToShow() const;
    void SetPageToShow(int page) { m_pageToShow = page; }

private:
    static bool inTable(int index) { return index >= 0 && index < kPageTableSize; }

    std::vector<int> m_offset;
    std::vector<int> m_linesBefore;
    std::vector<int> m_sticky;
    std::vector<int> m_printed;
    int m_pageCount = 0;
    int m_numberCounter = 0;
    int m_pageToShow = 1;
};
