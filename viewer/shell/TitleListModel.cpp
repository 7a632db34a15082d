/*
 * Keeps the lines of a heading list in step with a CTitleManager, which owns the headings and
 * their shown flags; only texts, selection and a page table are held here. RefillList sizes the
 * list and must run again when its headings change, because texts already made are not renewed.
 * ItemText then fills the lines on demand through SimplifyMarkup. The show and hide commands work
 * on the selected lines and write through to the manager, while SyncToPage moves the selection to
 * the line LineOfPage finds.
 */
#include "viewer/shell/TitleListModel.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"
#include "viewer/report/Helpers.h"
#include "viewer/report/WorkFile.h"

#include <algorithm>
#include <iterator>

namespace {

bool contains(const std::string &s, const char *part)
{
    return s.find(part) != std::string::npos;
}

}

TitleListModel::TitleListModel(CTitleManager &titles) : m_titles(titles)
{
}

std::string TitleListModel::SimplifyMarkup(std::string text)
{
    // Every marker begins with "@".
    if (text.find('@') == std::string::npos)
        return text;
    // Each round replaces the first markup found and searches the new text from its start, so
    // markup inside kept content is reduced in a later round. The limit guarantees an end; what is
    // left after 100 replacements stays as it is.
    for (int round = 0; round < 100; ++round) {
        int start = 0, end = 0, kind = 0, markerLength = 0;
        if (!FindInlineMarkup(text, start, end, kind, markerLength) || kind == 9)
            break;
        size_t s = static_cast<size_t>(start);
        size_t e = static_cast<size_t>(end);
        size_t after = s + static_cast<size_t>(markerLength);
        // A range that does not fit the text ends the work with the text as it stands. Kind 5 may
        // pass because no content is cut out of its range.
        if (e < after || e > text.size()) {
            if (kind != 5)
                break;
        }
        std::string content;
        std::string prefix;
        switch (kind) {
        case 1:
        case 2: {
            size_t brace = text.find('{', after);
            // The content starts behind an opening brace if one lies before the end, else right
            // behind the marker: "{2" of kind 1 becomes "^2", and of kind 2 "_2".
            size_t from = brace != std::string::npos && brace < e ? brace + 1 : after;
            prefix = kind == 1 ? "^" : "_";
            content = text.substr(from, e - from);
            break;
        }
        case 3: {
            size_t comma = text.find(',', after);
            // Only what follows the first comma is kept, so "a,b" gives "b"; kind 4 does the same
            // with a semicolon.
            size_t from = comma != std::string::npos && comma < e ? comma + 1 : after;
            content = text.substr(from, e - from);
            break;
        }
        case 4: {
            size_t semi = text.find(';', after);
            size_t from = semi != std::string::npos && semi < e ? semi + 1 : after;
            content = text.substr(from, e - from);
            break;
        }
        default: // "@b;": the marker goes, its text stays
            break;
        }
        // The character at the end position closes the markup and is dropped too.
        size_t resume = e + 1 <= text.size() ? e + 1 : text.size();
        text = text.substr(0, s) + prefix + content + text.substr(resume);
    }
    return text;
}

void TitleListModel::ClearItems()
{
    m_items.clear();
    m_textsMade = 0;
    // The counters go back together with m_textsMade; otherwise the numbering of a refilled list
    // would continue from the old one.
    std::fill(std::begin(m_counters), std::end(m_counters), 0);
    m_selected.clear();
    m_pageLinesPageCount = -1;
}

void TitleListModel::RefillList()
{
    ClearItems();
    m_items.resize(static_cast<size_t>(m_titles.GetListCount()));
    m_selected.assign(m_items.size(), false);
}

const std::string &TitleListModel::ItemText(int n) const
{
    static const std::string none;
    if (n < 0 || n >= Count())
        return none;
    for (; m_textsMade <= n; ++m_textsMade)
        m_items[static_cast<size_t>(m_textsMade)] =
            SimplifyMarkup(m_titles.GetListText(m_textsMade, m_counters[0], m_counters[1], m_counters[2]));
    return m_items[static_cast<size_t>(n)];
}

bool TitleListModel::IsItemHidden(int n) const
{
    return n >= 0 && n < Count() && !m_titles.IsShownListItem(n);
}

void TitleListModel::SetSelected(int n, bool selected)
{
    if (n >= 0 && n < Count())
        m_selected[static_cast<size_t>(n)] = selected;
}

bool TitleListModel::IsSelected(int n) const
{
    return n >= 0 && n < Count() && m_selected[static_cast<size_t>(n)];
}

void TitleListModel::ClearSelection()
{
    m_selected.assign(m_items.size(), false);
}

int TitleListModel::GetFirstSelection() const
{
    for (int n = 0; n < Count(); ++n)
        if (m_selected[static_cast<size_t>(n)])
            return n;
    return -1;
}

int TitleListModel::GetFirstShownSelection() const
{
    for (int n = 0; n < Count(); ++n)
        if (m_selected[static_cast<size_t>(n)] && m_titles.IsShownListItem(n))
            return n;
    return -1;
}

bool TitleListModel::ShowSelected()
{
    bool changed = false;
    for (int n = 0; n < Count(); ++n) {
        if (m_selected[static_cast<size_t>(n)] && !m_titles.IsShownListItem(n)) {
            m_titles.SetShownListItem(n, true);
            changed = true;
        }
    }
    return changed;
}

bool TitleListModel::HideSelected(const std::string &layoutInput)
{
    std::vector<bool> remembered;
    // Saved for every title rather than every line, so that a refusal can put back the complete
    // state.
    for (int i = 0; i < m_titles.GetCount(); ++i)
        remembered.push_back(m_titles.GetShown(i));
    bool changed = false;
    for (int n = 0; n < Count(); ++n) {
        if (m_selected[static_cast<size_t>(n)] && m_titles.IsShownListItem(n)) {
            m_titles.SetShownListItem(n, false);
            changed = true;
        }
    }
    // The check reads the manager's live flags, which is why the hiding is done first and undone
    // on refusal.
    if (WouldShowNothing(layoutInput)) {
        for (int i = 0; i < m_titles.GetCount(); ++i)
            m_titles.SetShown(i, remembered[static_cast<size_t>(i)]);
        platform::messageSink().show(platform::sjis::fromUtf8(u8"表示内容がなくなるので、非表示にはできません。"),
                                     "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    return changed;
}

bool TitleListModel::WouldShowNothing(const std::string &layoutInput) const
{
    for (int i = 0; i < m_titles.GetCount(); ++i)
        if (m_titles.GetShown(i))
            return false;
    WorkFileReader in;
    if (!in.Open(layoutInput))
        return true;
    // After "@Title;" lines belong to a heading until a contents entry ends it. With no title
    // shown they do not count, so "@Title;", "abc" shows nothing, but "abc" after a contents entry
    // does.
    bool inHeading = false;
    std::string line;
    auto skipThrough = [&](const char *endPrefix) {
        std::string next;
        // A block without its end line is skipped to the end of the file.
        while (in.ReadLine(next))
            if (StartsWith(next, endPrefix))
                return;
    };
    while (in.ReadLine(line)) {
        if (StartsWith(line, "@Title;")) {
            inHeading = true;
            continue;
        }
        if (StartsWith(line, "@Page") || StartsWith(line, "@Box;") || StartsWith(line, "@Circle;")
            || StartsWith(line, "@Line;") || StartsWith(line, "@Textbox;"))
            continue;
        if (StartsWith(line, "@Grap=") && contains(line, "Width=") && contains(line, "Height="))
            continue;
        if (StartsWith(line, "@Chart_Begin;") && contains(line, "Top=") && contains(line, "Left=")) {
            skipThrough("@Chart_End");
            continue;
        }
        if (StartsWith(line, "@Contents;")) {
            std::string next;
            in.ReadLine(next);
            inHeading = false;
            continue;
        }
        if (StartsWith(line, "@Contents_Begin;")) {
            skipThrough("@Contents_End");
            inHeading = false;
            continue;
        }
        // The first line that is neither skipped above nor part of a heading is enough to show
        // something.
        if (!inHeading)
            return false;
    }
    return true;
}

void TitleListModel::RebuildContentsList(ContentsList &contents, int contentsDepth, bool &contentsShown) const
{
    contents.used = 0;
    for (int i = 0; i < m_titles.GetCount(); ++i) {
        TITLEMESSTRU t = m_titles.GetAt(i);
        int level = CTitleManager::GetLevel(t);
        // A level 0 title is the contents heading itself: it passes on its flag but gets no entry.
        // Without one, contentsShown keeps its value.
        if (level == 0) {
            contentsShown = t.shown != 0;
            continue;
        }
        // With contentsDepth 1 the limit is 3, so levels 1 and 2 are listed; with 0 level 3 is
        // too.
        if (!t.shown || level >= 4 - contentsDepth)
            continue;
        contentsStru entry;
        entry.text = t.text;
        entry.level = level;
        entry.page = 0;
        // Old entries are overwritten and the vector never shrinks, so only the first
        // contents.used entries are valid.
        if (static_cast<size_t>(contents.used) < contents.items.size())
            contents.items[static_cast<size_t>(contents.used)] = entry;
        else
            contents.items.push_back(entry);
        ++contents.used;
    }
}

int TitleListModel::LineOfPage(int pageCount, int currentPage) const
{
    // The visit of the lines keeps the page of the last shown heading with
    // a page in the report and stops where that is the current page: at
    // the first shown line of the current page.
    if (currentPage >= 1 && currentPage <= pageCount) {
        if (m_pageLinesPageCount != pageCount || m_pageLinesRevision != m_titles.Revision()) {
            m_pageLines.assign(static_cast<size_t>(pageCount) + 1, -1);
            // Going backwards lets the earliest line of a page write last and win. Lines on pages
            // 1, 1 and 3 of 4 give 0 for page 1, 2 for page 3 and -1 for pages 2 and 4.
            for (int n = Count() - 1; n >= 0; --n) {
                if (!m_titles.IsShownListItem(n))
                    continue;
                const int page = m_titles.GetPageOfListItem(n);
                if (page >= 1 && page <= pageCount)
                    m_pageLines[static_cast<size_t>(page)] = n;
            }
            m_pageLinesPageCount = pageCount;
            m_pageLinesRevision = m_titles.Revision();
        }
        return m_pageLines[static_cast<size_t>(currentPage)];
    }
    // Here the current page lies outside the report. Only 0 can match, at a shown line before any
    // heading with a valid page; other values end in -1.
    int p = 0;
    for (int n = 0; n < Count(); ++n) {
        if (!m_titles.IsShownListItem(n))
            continue;
        int page = m_titles.GetPageOfListItem(n);
        if (page >= 1 && page <= pageCount)
            p = page;
        if (p == currentPage)
            return n;
    }
    return -1;
}

void TitleListModel::SyncToPage(int pageCount, int currentPage)
{
    const int line = LineOfPage(pageCount, currentPage);
    if (line < 0)
        return;
    ClearSelection();
    m_selected[static_cast<size_t>(line)] = true;
}
