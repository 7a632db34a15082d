// The heading list of the open report: every heading the layout meets, with
// its numbers, text, page and laid-out line, and whether it is shown. A
// hidden heading and its text are left out of a filtered copy of the
// source, which the layout then lays out instead. Texts are CP932.
#pragma once

#include "viewer/report/ReportSettings.h"

#include <string>
#include <vector>

struct TITLEMESSTRU {
    int shown = 1;                 // 1 shown, 0 hidden
    int number[3] = {-1, -1, -1};  // chapter, section, subsection; -1s when unnumbered
    std::string text;
    int page = 0;
    int line = 0;                  // laid-out line of the layout that collected it
};

// "&1", "&2", "&3" put in n1, n2, n3; "&&" one "&"; "&" and any other
// character (or none) nothing.
std::string ExpandNumberTemplate(const std::string &pattern, const std::string &n1, const std::string &n2,
                                 const std::string &n3);

// The numbered heading text for a heading of the given level, advancing the
// caller's counters (which start at 0): indent + number text + " " + text.
// numberAndText, when given, receives the text without the indent.
// headings are Section1 to Section3 of the report settings.
std::string FormatTitleNumber(const HeadingNumberSettings headings[3], const std::string &text, int level, int &c1,
                              int &c2, int &c3, std::string *numberAndText = nullptr);

class CTitleManager {
public:
    explicit CTitleManager(const ReportSettings *settings = nullptr);
    ~CTitleManager();
    CTitleManager(const CTitleManager &) = delete;
    CTitleManager &operator=(const CTitleManager &) = delete;

    // The heading settings used for numbers (the defaults without).
    void SetSettings(const ReportSettings *settings) { m_settings = settings; }

    //----- fed by the layout

    // Empties the records and the pending list (a collecting pass).
    void RemoveAll();
    // Cursor to the first record, pending list emptied (an updating pass).
    void BeginPass();
    // numbers is null for an unnumbered heading.
    void AddTitle(const int *numbers, const std::string &text, int page, int line, bool notPending);
    // At the end of a text group: when it did not stay on its page, the
    // pending headings move one page on.
    void FlushPending(bool stayed);
    bool HasHiddenTitles() const;
    // Writes the source without its hidden headings' lines; the path of the
    // copy (CP932), or empty on failure.
    std::string WriteFilteredSource(const std::string &sourcePath);

    //----- collecting state

    bool IsCollecting() const { return m_collecting; }
    void SetCollecting(bool collecting) { m_collecting = collecting; }

    //----- records

    int GetCount() const { return static_cast<int>(m_titles.size()); }
    // A copy; an empty unnumbered record outside the array.
    TITLEMESSTRU GetAt(int i) const;
    bool GetShown(int i) const;
    void SetShown(int i, bool shown);
    // Shown while collecting, else the record's flag.
    bool IsShown(int i) const;
    // 0 unnumbered, 1 chapter, 2 section, 3 subsection.
    static int GetLevel(const TITLEMESSTRU &title);
    bool IsWithinDisplayLevel(int i) const;

    //----- list lines (records within the display level)

    int GetDisplayLevel() const { return m_displayLevel; }
    void SetDisplayLevel(int level);
    int GetListCount() const;
    // The record of list line n, or -1.
    int ListIndexToRecord(int n) const;
    int GetPageOfListItem(int n) const;
    int GetLineOfListItem(int n) const;
    bool IsShownListItem(int n) const;
    // Chapters and sections carry the flag to the headings under them.
    void SetShownListItem(int n, bool shown);
    // The list text of line n, numbered as the report numbers shown headings.
    std::string GetListText(int n, int &c1, int &c2, int &c3) const;

    // The filtered copy's path, empty before the first one.
    const std::string &FilteredPath() const { return m_filteredPath; }

    // Grows with every change of the records (pages and flags included),
    // so that what is derived from them knows when to derive it again.
    unsigned long long Revision() const { return m_revision; }

private:
    const HeadingNumberSettings *headings() const;
    // The record of each list line, derived once after the records or the
    // display level changed.
    const std::vector<int> &listRecords() const;
    void changed(bool listToo);

    const ReportSettings *m_settings;
    std::vector<TITLEMESSTRU> m_titles;
    size_t m_cursor = 0;
    std::string m_filteredPath;
    std::vector<int> m_pending;
    int m_displayLevel = 3;
    bool m_collecting = false;
    unsigned long long m_revision = 0;
    mutable std::vector<int> m_listRecords;
    mutable bool m_listValid = false;
};
