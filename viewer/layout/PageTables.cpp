/*
 * Records during a layout pass where each page starts and which number it prints, then answers
 * bounded lookups from those tables. A pass runs BeginPass, StartPage for each page with
 * SetUnnumbered where wanted, DropLastPage if the last page is empty, and FinishPass at the end.
 * Entries are indexed by page number, so entry 0 is no page. Sticky flags outlast a pass until
 * they are cleared.
 */
#include "viewer/layout/PageTables.h"

#include <climits>

PageTables::PageTables()
    : m_offset(kPageTableSize, -1), m_linesBefore(kPageTableSize, 0), m_sticky(kPageTableSize, 0),
      m_printed(1, kNoPageNumber)
{
}

void PageTables::BeginPass(int startPage)
{
    m_offset.assign(kPageTableSize, -1);
    m_linesBefore.assign(kPageTableSize, 0);
    m_printed.assign(1, kNoPageNumber);
    m_pageCount = 0;
    // StartPage increments before use, so a startPage of 5 leaves 4 here and the first page prints
    // 5.
    m_numberCounter = startPage - 1;
}

bool PageTables::StartPage(long offset, int lineTotal)
{
    // Entries are int, so an offset beyond INT_MAX is refused before anything changes.
    if (m_pageCount >= kMaxPages || offset < 0 || offset > INT_MAX)
        return false;
    int n = ++m_pageCount;
    m_offset[static_cast<size_t>(n)] = static_cast<int>(offset);
    m_linesBefore[static_cast<size_t>(n)] = lineTotal;
    ++m_numberCounter;
    m_printed.resize(static_cast<size_t>(n), kNoPageNumber);
    m_printed.push_back(m_numberCounter);
    return true;
}

void PageTables::SetUnnumbered(int page)
{
    if (page < 1 || static_cast<size_t>(page) >= m_printed.size() || m_printed[static_cast<size_t>(page)] == kNoPageNumber)
        return;
    m_printed[static_cast<size_t>(page)] = kNoPageNumber;
    // Gives the number back: if page 1 took 1 and becomes unnumbered, page 2 prints 1. Pages
    // already started keep their numbers, so this belongs before the next StartPage.
    --m_numberCounter;
}

void PageTables::DropLastPage()
{
    if (m_pageCount <= 0)
        return;
    size_t n = static_cast<size_t>(m_pageCount);
    if (n < m_printed.size()) {
        // An unnumbered page has already returned its number; a second decrement would shift the
        // pages that follow.
        if (m_printed[n] != kNoPageNumber)
            --m_numberCounter;
        m_printed.resize(n);
    }
    m_offset[n] = -1;
    --m_pageCount;
}

void PageTables::FinishPass()
{
    // The page count stops at 7999, so this index is at most 8000 and stays in the table.
    m_offset[static_cast<size_t>(m_pageCount + 1)] = 0;
}

int PageTables::PageOffset(int page) const
{
    return page >= 1 && inTable(page) ? m_offset[static_cast<size_t>(page)] : -1;
}

int PageTables::EndOffset(int page) const
{
    return page >= 1 && inTable(page + 1) ? m_offset[static_cast<size_t>(page + 1)] : 0;
}

bool PageTables::IsLoadable(int page) const
{
    return page > 0 && page <= kMaxPages && m_offset[static_cast<size_t>(page)] != -1;
}

int PageTables::LinesBefore(int page) const
{
    return page >= 1 && inTable(page) ? m_linesBefore[static_cast<size_t>(page)] : 0;
}

int PageTables::PrintedNumber(int page) const
{
    return page >= 0 && static_cast<size_t>(page) < m_printed.size() ? m_printed[static_cast<size_t>(page)]
                                                                       : kNoPageNumber;
}

bool PageTables::HasSticky(int page) const
{
    return page >= 1 && inTable(page) && m_sticky[static_cast<size_t>(page)] == 1;
}

void PageTables::SetSticky(int page, bool on)
{
    if (page >= 1 && inTable(page))
        m_sticky[static_cast<size_t>(page)] = on ? 1 : 0;
}

void PageTables::ClearSticky()
{
    m_sticky.assign(kPageTableSize, 0);
}

bool PageTables::SetPageOffset(int index, int offset)
{
    if (!inTable(index))
        return false;
    m_offset[static_cast<size_t>(index)] = offset;
    return true;
}

bool PageTables::SetLinesBefore(int index, int lines)
{
    if (!inTable(index))
        return false;
    m_linesBefore[static_cast<size_t>(index)] = lines;
    return true;
}

int PageTables::PageToShow() const
{
    // With 12 pages, a request for 20 gives 12 and a request for 0 gives 1.
    if (m_pageToShow > m_pageCount)
        return m_pageCount;
    return m_pageToShow < 1 && m_pageCount > 0 ? 1 : m_pageToShow;
}
