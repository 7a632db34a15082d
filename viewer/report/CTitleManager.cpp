/*
 * Keeps the headings of a report with their pages and visibility, numbers them for display, and
 * writes a copy of the source without the hidden parts. While collecting, AddTitle appends
 * records; in later passes it walks the shown records with m_cursor and renews their pages, so
 * BeginPass has to come first. Titles noted as pending get their final page in FlushPending. The
 * list methods work on the records within the display level, cached until changed(true), and
 * WriteFilteredSource matches heading lines to records by their order.
 */
#include "viewer/report/CTitleManager.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "platform/util/Text.h"
#include "viewer/report/Helpers.h"
#include "viewer/report/NumberStyle.h"
#include "viewer/report/WorkFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Indents come from the settings file: bounded so that a damaged value
// cannot ask for gigabytes of blanks.
size_t blankCount(int n)
{
    return static_cast<size_t>(std::clamp(n, 0, 255));
}

std::string blanks(int n)
{
    return std::string(blankCount(n), ' ');
}

const HeadingNumberSettings *defaultHeadings()
{
    static const HeadingNumberSettings h[3] = {DefaultHeadingNumber(1), DefaultHeadingNumber(2),
                                               DefaultHeadingNumber(3)};
    return h;
}

// Walks the number pattern, handing each piece of the result to put.
template <typename Put>
void walkNumberTemplate(std::string_view pattern, std::string_view n1, std::string_view n2, std::string_view n3,
                        const Put &put)
{
    const size_t n = pattern.size();
    // A double-byte character is stepped over as a whole; a lead byte at the very end has no
    // partner and counts as 1.
    const auto charLength = [&pattern, n](size_t i) {
        return i + 1 < n && platform::sjis::isLeadByte(static_cast<unsigned char>(pattern[i])) ? 2 : 1;
    };
    size_t i = 0;
    while (i < n) {
        // The characters up to the next "&" go as they are.
        size_t j = i;
        while (j < n && pattern[j] != '&')
            j += charLength(j);
        put(pattern.substr(i, j - i));
        if (j >= n)
            break;
        // "&1-&2" with 3 and 4 gives "3-4", and "&&" gives "&". An "&" before another character,
        // or at the end, puts nothing.
        const char next = j + 1 < n ? pattern[j + 1] : '\0';
        if (next == '1')
            put(n1);
        else if (next == '2')
            put(n2);
        else if (next == '3')
            put(n3);
        else if (next == '&')
            put(pattern.substr(j, 1));
        // The "&" and the character after it are both consumed; a lead
        // byte after "&" takes its trail byte along.
        i = j + 1 < n ? j + 1 + charLength(j + 1) : j + 1;
    }
}

// FormatNumberStyle's text, in buffer for the plain numbers.
std::string_view numberText(int style, int n, char (&buffer)[16], std::string &other)
{
    // The view points into buffer or other, so both must outlive it; 16 bytes hold the longest
    // int, "-2147483648".
    if (style == 0)
        return {buffer, static_cast<size_t>(std::to_chars(buffer, buffer + sizeof buffer, n).ptr - buffer)};
    other = FormatNumberStyle(style, n);
    return other;
}

}

std::string ExpandNumberTemplate(const std::string &pattern, const std::string &n1, const std::string &n2,
                                 const std::string &n3)
{
    std::string out;
    walkNumberTemplate(pattern, n1, n2, n3, [&out](std::string_view piece) { out += piece; });
    return out;
}

std::string FormatTitleNumber(const HeadingNumberSettings headings[3], const std::string &text, int level, int &c1,
                              int &c2, int &c3, std::string *numberAndText)
{
    if (level > 3) {
        if (numberAndText)
            *numberAndText = text;
        return text;
    }
    const HeadingNumberSettings &s1 = headings[0], &s2 = headings[1], &s3 = headings[2];
    const HeadingNumberSettings &own = level == 2 ? s2 : level == 3 ? s3 : s1;
    // The counters belong to the caller and carry over from title to title, so titles must come in
    // document order: levels 1, 2, 2, 3, 1 leave (1,0,0), (1,1,0), (1,2,0), (1,2,1), (2,0,0).
    if (level == 2) {
        ++c2;
        c3 = 0;
    } else if (level == 3) {
        ++c3;
    } else {
        ++c1;
        c2 = 0;
        c3 = 0;
    }
    char b1[16], b2[16], b3[16];
    std::string o1, o2, o3;
    // Counters start at 1, so StartNum 5 makes the first number 1 + 5 - 1 = 5. Numbers below the
    // title's own level stay empty.
    const std::string_view n1 = numberText(s1.Style, c1 + s1.StartNum - 1, b1, o1);
    const std::string_view n2 = level >= 2 ? numberText(s2.Style, c2 + s2.StartNum - 1, b2, o2) : std::string_view();
    const std::string_view n3 = level == 3 ? numberText(s3.Style, c3 + s3.StartNum - 1, b3, o3) : std::string_view();
    const size_t indent = level == 2 ? blankCount(s2.Indent)
        : level == 3                 ? blankCount(s2.Indent) + blankCount(s3.Indent)
                                     : 0;
    // indent + number + " " + text, measured, then written in one piece.
    size_t numberSize = 0;
    // The first walk measures, the second copies; both need the same arguments, since memcpy
    // relies on the size measured here.
    walkNumberTemplate(own.Text, n1, n2, n3, [&numberSize](std::string_view piece) { numberSize += piece.size(); });
    const size_t gap = numberSize > 0 ? 1 : 0;
    // Filled with blanks, which supply the indent and the gap: indent 2, number "1.1" and text
    // "Intro" need 2 + 3 + 1 + 5 = 11 bytes.
    std::string listed(indent + numberSize + gap + text.size(), ' ');
    char *at = listed.data() + indent;
    walkNumberTemplate(own.Text, n1, n2, n3, [&at](std::string_view piece) {
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
    });
    std::memcpy(at + gap, text.data(), text.size());
    if (numberAndText)
        numberAndText->assign(listed, indent);
    return listed;
}

CTitleManager::CTitleManager(const ReportSettings *settings) : m_settings(settings)
{
}

CTitleManager::~CTitleManager()
{
    if (!m_filteredPath.empty() && platform::path::exists(m_filteredPath))
        platform::path::removeFile(m_filteredPath);
}

const HeadingNumberSettings *CTitleManager::headings() const
{
    return m_settings ? m_settings->heading : defaultHeadings();
}

void CTitleManager::changed(bool listToo)
{
    ++m_revision;
    // The cached list depends on the records and the display level; changes of page or visibility
    // leave it valid.
    if (listToo)
        m_listValid = false;
}

const std::vector<int> &CTitleManager::listRecords() const
{
    if (!m_listValid) {
        m_listRecords.clear();
        for (int i = 0; i < GetCount(); ++i)
            if (IsWithinDisplayLevel(i))
                m_listRecords.push_back(i);
        m_listValid = true;
    }
    return m_listRecords;
}

void CTitleManager::RemoveAll()
{
    changed(true);
    m_titles.clear();
    m_pending.clear();
    m_cursor = 0;
}

void CTitleManager::BeginPass()
{
    m_cursor = 0;
    m_pending.clear();
}

void CTitleManager::AddTitle(const int *numbers, const std::string &text, int page, int line, bool notPending)
{
    changed(m_collecting);
    if (m_collecting) {
        TITLEMESSTRU t;
        t.shown = 1;
        // Without numbers all three are -1, which GetLevel takes as level 0, so no level set by
        // SetDisplayLevel filters the title out.
        for (int i = 0; i < 3; ++i)
            t.number[i] = numbers ? numbers[i] : -1;
        t.text = std::string(platform::util::trimRight(text, platform::util::kCSpaces));
        t.page = page;
        t.line = line;
        m_titles.push_back(std::move(t));
        if (!notPending)
            m_pending.push_back(static_cast<int>(m_titles.size()) - 1);
        return;
    }
    // Hidden titles are passed over because they do not come up in the filtered copy: with the
    // first record shown, the second hidden and the third shown, the second call renews the third.
    while (m_cursor < m_titles.size() && !m_titles[m_cursor].shown)
        ++m_cursor;
    if (m_cursor >= m_titles.size())
        return;
    m_titles[m_cursor].page = page;
    if (!notPending)
        m_pending.push_back(static_cast<int>(m_cursor));
    ++m_cursor;
}

void CTitleManager::FlushPending(bool stayed)
{
    if (!stayed && !m_pending.empty())
        changed(false);
    // The pending titles did not stay on the page they were added on, so they move to the next
    // one: page 4 becomes 5. The pending list is emptied either way, so no title moves twice.
    if (!stayed)
        for (int i : m_pending)
            if (i >= 0 && static_cast<size_t>(i) < m_titles.size())
                ++m_titles[static_cast<size_t>(i)].page;
    m_pending.clear();
}

bool CTitleManager::HasHiddenTitles() const
{
    if (m_collecting)
        return false;
    return std::any_of(m_titles.begin(), m_titles.end(), [](const TITLEMESSTRU &t) { return !t.shown; });
}

TITLEMESSTRU CTitleManager::GetAt(int i) const
{
    if (i < 0 || i >= GetCount())
        return {};
    return m_titles[static_cast<size_t>(i)];
}

bool CTitleManager::GetShown(int i) const
{
    return i >= 0 && i < GetCount() && m_titles[static_cast<size_t>(i)].shown != 0;
}

void CTitleManager::SetShown(int i, bool shown)
{
    changed(false);
    if (i >= 0 && i < GetCount())
        m_titles[static_cast<size_t>(i)].shown = shown ? 1 : 0;
}

bool CTitleManager::IsShown(int i) const
{
    if (m_collecting)
        return true;
    // A heading line beyond the records (the source changed since they were
    // collected) stays in the copy.
    return i < 0 || i >= GetCount() || m_titles[static_cast<size_t>(i)].shown != 0;
}

int CTitleManager::GetLevel(const TITLEMESSTRU &t)
{
    // {-1,-1,-1} is level 0, {2,0,0} level 1, {2,3,0} level 2 and {2,3,1} level 3.
    if (t.number[1] == -1)
        return 0;
    if (t.number[1] == 0)
        return 1;
    if (t.number[2] != 0)
        return 3;
    return 2;
}

bool CTitleManager::IsWithinDisplayLevel(int i) const
{
    if (i < 0 || i >= GetCount())
        return false;
    return GetLevel(m_titles[static_cast<size_t>(i)]) <= m_displayLevel;
}

void CTitleManager::SetDisplayLevel(int level)
{
    m_displayLevel = std::clamp(level, 1, 3);
    changed(true);
}

int CTitleManager::GetListCount() const
{
    return static_cast<int>(listRecords().size());
}

int CTitleManager::ListIndexToRecord(int n) const
{
    // With display level 1 and records of levels 1, 2, 1, list item 1 is record 2.
    const std::vector<int> &records = listRecords();
    return n >= 0 && static_cast<size_t>(n) < records.size() ? records[static_cast<size_t>(n)] : -1;
}

int CTitleManager::GetPageOfListItem(int n) const
{
    int i = ListIndexToRecord(n);
    return i < 0 ? 0 : m_titles[static_cast<size_t>(i)].page;
}

int CTitleManager::GetLineOfListItem(int n) const
{
    int i = ListIndexToRecord(n);
    return i < 0 ? 0 : m_titles[static_cast<size_t>(i)].line;
}

bool CTitleManager::IsShownListItem(int n) const
{
    int i = ListIndexToRecord(n);
    return i >= 0 && m_titles[static_cast<size_t>(i)].shown != 0;
}

void CTitleManager::SetShownListItem(int n, bool shown)
{
    int r = ListIndexToRecord(n);
    if (r < 0)
        return;
    changed(false);
    TITLEMESSTRU &t = m_titles[static_cast<size_t>(r)];
    t.shown = shown ? 1 : 0;
    // A third-level title, or one without numbers (-1), has nothing below it to take along.
    if (t.number[2] != 0)
        return;
    if (t.number[1] == 0) {
        // The loops run over the records, not the list, so subtitles beyond the display level
        // follow too.
        for (size_t i = static_cast<size_t>(r) + 1; i < m_titles.size() && m_titles[i].number[0] == t.number[0]; ++i)
            m_titles[i].shown = t.shown;
    } else if (t.number[1] != -1) {
        // Setting {1,2,0} reaches {1,2,1} and {1,2,2} and stops at {1,3,0}.
        for (size_t i = static_cast<size_t>(r) + 1; i < m_titles.size() && m_titles[i].number[1] == t.number[1]; ++i)
            m_titles[i].shown = t.shown;
    }
}

std::string CTitleManager::GetListText(int n, int &c1, int &c2, int &c3) const
{
    int r = ListIndexToRecord(n);
    if (r < 0)
        return {};
    const TITLEMESSTRU &t = m_titles[static_cast<size_t>(r)];
    int level = GetLevel(t);
    if (level == 0)
        return t.text;
    // Hidden titles do not advance the counters, so the shown ones are numbered without gaps; the
    // caller must go through the list in order with the same counters.
    if (t.shown)
        return FormatTitleNumber(headings(), t.text, level, c1, c2, c3);
    return blanks(level == 1 ? 1 : level == 2 ? 4 : 7) + t.text;
}

std::string CTitleManager::WriteFilteredSource(const std::string &sourcePath)
{
    // The name is made once and reused by later calls; the destructor removes the file.
    if (m_filteredPath.empty()) {
        m_filteredPath = MakeUniqueName(platform::path::tempFolder() + "~RkDispTitle.DT", UniqueCreate::File);
        if (m_filteredPath.empty())
            return {};
    }
    WorkFileWriter out;
    WorkFileReader in;
    if (!out.Open(m_filteredPath) || !in.Open(sourcePath))
        return {};

    bool showing = true;
    // h is the index of the next heading line and must advance exactly as the records were
    // collected; k counts source lines and is restarted at the first hidden heading.
    int h = 0;
    int k = 0;
    bool inGroup = false;
    bool groupBeginWritten = true;
    std::string withheld;
    std::string line;
    while (in.ReadLine(line)) {
        ++k;
        if (StartsWith(line, "@Text_Begin")) {
            inGroup = true;
            if (showing) {
                groupBeginWritten = true;
            } else {
                groupBeginWritten = false;
                withheld = line;
            }
        }
        if (StartsWith(line, "@Text_End")) {
            // The group's begin is already in the copy, so its end has to follow although the text
            // around it is withheld; k drops it because it was not left out.
            if (!showing && groupBeginWritten) {
                out.Write(line);
                --k;
            }
            inGroup = false;
            groupBeginWritten = true;
        }
        // "@TitlePage_Begin;" and "@TitlePage_End;" begin with "@Title" but are
        // no headings; counting them would hide the wrong headings.
        bool heading = (StartsWith(line, "@Title") && !StartsWith(line, "@TitlePage"))
            || StartsWith(line, "@Contents;") || StartsWith(line, "@Contents_Begin;");
        if (heading) {
            if (!IsShown(h)) {
                if (showing)
                    k = 1;
                showing = false;
            } else if (!showing) {
                bool reopen = inGroup && !groupBeginWritten;
                if (reopen)
                    --k;
                const char *ending = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0 ? "\r\n" : "\n";
                // Stands for the lines left out: a hidden heading and two lines make k 4 at the
                // next shown heading, so 3 is written.
                out.Write("@dmyline_nodisplineCount=" + std::to_string(k - 1) + ";" + ending);
                if (reopen) {
                    out.Write(withheld);
                    // The group's begin is in the copy now, so its end must be too.
                    groupBeginWritten = true;
                }
                showing = true;
            }
            ++h;
        }
        if (showing)
            out.Write(line);
        // Checked after the write, so the closing line of a hidden contents block is still
        // withheld and output resumes with the next line.
        if (StartsWith(line, "@Contents_End;") || StartsWith(line, "@Contents;"))
            showing = true;
    }
    in.Close();
    if (!out.Close())
        return {};
    return m_filteredPath;
}
