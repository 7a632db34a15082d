// The navigator's list of headings without a widget: one line per heading
// within the display level, numbered as the report numbers them, with
// inline markup simplified, a selection, and the show, hide, contents and
// page-follow operations. A list widget draws its lines.
#pragma once

#include "viewer/layout/ContentsList.h"
#include "viewer/report/CTitleManager.h"

#include <string>
#include <vector>

class TitleListModel {
public:
    explicit TitleListModel(CTitleManager &titles);

    //----- lines

    void RefillList();
    void ClearItems();
    int Count() const { return static_cast<int>(m_items.size()); }
    // The line's text; empty outside the list.
    const std::string &ItemText(int n) const;
    // Hidden headings are drawn in the grey-text colour.
    bool IsItemHidden(int n) const;
    int GetTitleCount() const { return m_titles.GetCount(); }

    //----- selection

    void SetSelected(int n, bool selected);
    bool IsSelected(int n) const;
    void ClearSelection();
    // The first selected line, or -1.
    int GetFirstSelection() const;
    // The first selected line whose heading is shown, or -1.
    int GetFirstShownSelection() const;

    //----- commands

    bool ShowSelected();
    // Refuses, with a message, to hide what would leave nothing to show;
    // layoutInput is the file the layout would read (CP932).
    bool HideSelected(const std::string &layoutInput);
    bool WouldShowNothing(const std::string &layoutInput) const;
    // The contents list from the shown headings; contentsDepth levels are
    // left out; contentsShown takes the contents heading's flag.
    void RebuildContentsList(ContentsList &contents, int contentsDepth, bool &contentsShown) const;
    // Selects the line of the shown heading on the current page.
    void SyncToPage(int pageCount, int currentPage);
    // The line SyncToPage selects, or -1 when it leaves the selection.
    int LineOfPage(int pageCount, int currentPage) const;

    // The text with its inline markup reduced to plain text.
    static std::string SimplifyMarkup(std::string text);

private:
    CTitleManager &m_titles;
    // The lines' texts are made in order when first asked for (their
    // numbers count on from line to line): how many are made, and the
    // counters after the last one.
    mutable std::vector<std::string> m_items;
    mutable int m_textsMade = 0;
    mutable int m_counters[3] = {0, 0, 0};
    std::vector<bool> m_selected;
    // The first shown line of each page, for the lines and records of the
    // revision and page count it was made for.
    mutable std::vector<int> m_pageLines;
    mutable unsigned long long m_pageLinesRevision = 0;
    mutable int m_pageLinesPageCount = -1;
};
