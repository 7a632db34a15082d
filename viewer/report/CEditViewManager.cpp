/*
 * Keeps a table that leads from a line of the view to the source line it came from. BuildLineMap
 * walks the source once, counting source lines in s and storing s for each view line a construct
 * yields; some constructs yield none, others several. SnapshotLineMap copies the result, and the
 * two getters read map and snapshot with line numbers from 1, though the stored source lines count
 * from 0. After an edit the Shift methods move the later entries of both arrays, without reading
 * the source again.
 */
#include "viewer/report/CEditViewManager.h"

#include "viewer/report/Helpers.h"
#include "viewer/report/SourceLanguage.h"

#include <algorithm>
#include <climits>

namespace {

constexpr size_t kGrowStep = 6000;
// One figure line in the flow never takes more lines than this; a larger
// "Width" from a damaged or hostile source is cut here.
constexpr int kMaxFigureLines = 100000;

// Trailing white space aside, only "1" or a bare "@f;" passes. A mark with something after it,
// such as "@f;5", is longer than 3 characters and gets no entry.
bool isUnconditionalBreak(const std::string &line)
{
    size_t n = line.size();
    while (n > 0 && (line[n - 1] == ' ' || (line[n - 1] >= '\t' && line[n - 1] <= '\r')))
        --n;
    return n <= 3;
}

}

CEditViewManager::CEditViewManager() : m_map(kGrowStep, 0), m_snapshot(kGrowStep, 0) {}

CEditViewManager::~CEditViewManager() = default;

void CEditViewManager::setEntry(int index, int32_t sourceLine)
{
    const auto at = static_cast<size_t>(index);
    // Grows to the next multiple of kGrowStep above the index: index 6000 makes the size 12000.
    if (at >= m_map.size())
        m_map.resize((at / kGrowStep + 1) * kGrowStep, 0);
    m_map[at] = sourceLine;
}

void CEditViewManager::BuildLineMap(const std::string &pathCp932)
{
    SourceLineReader reader;
    // When the source can't be opened, the previous map and count stay in force.
    if (!reader.open(pathCp932))
        return;
    int s = 0;
    int k = 0;
    const auto entry = [&](int sourceLine) { setEntry(k++, sourceLine); };
    // Stops at INT_MAX, as a placeholder line may name a huge number of lines.
    const auto add = [&](int n) { s = n > INT_MAX - s ? INT_MAX : s + n; };
    // Consumes lines up to and including the one beginning with closing.
    const auto skipBlock = [&](const char *closing) {
        std::string l;
        while (reader.readLine(l)) {
            add(1);
            if (StartsWith(l, closing))
                return;
        }
    };

    std::string line;
    bool pending = false; // line already holds the next line (after "@Page")
    while (pending || reader.readLine(line)) {
        pending = false;
        // One placeholder line stands for n source lines, so s advances by n without an entry. A
        // negative n counts as 0 to keep s from going back.
        if (StartsWith(line, kHiddenTitlePlaceholder)) {
            int n = 1;
            GetParamInt(line, kHiddenTitlePlaceholder, n);
            add(std::max(n, 0));
        } else if (line == "1\n" || StartsWith(line, "@f;")) {
            if (isUnconditionalBreak(line))
                entry(s);
            // Must come before the "@Title" test, which would also match this line and then treat
            // the block's contents as ordinary lines. The whole title page gets a single entry.
            add(1);
        } else if (StartsWith(line, "@TitlePage_Begin;")) {
            entry(s);
            add(1);
            skipBlock("@TitlePage_End;");
        } else if (StartsWith(line, "@Font") || StartsWith(line, "@Title")) {
            entry(s);
            add(1);
        } else if (StartsWith(line, "@Textbox")) {
            add(1);
        } else if (StartsWith(line, "@Hyou_Begin")) {
            // Each row here has its own entry, while the "@Chart_Begin" block further down has
            // none. Both kinds of table close with "@Chart_End".
            add(1);
            std::string row;
            while (reader.readLine(row)) {
                if (StartsWith(row, "@Chart_End")) {
                    add(1);
                    break;
                }
                entry(s);
                add(1);
            }
        } else if (StartsWith(line, "@Page")) {
            add(1);
            // A page break directly after "@Page" is absorbed without an entry. Another line is
            // left in line and marked pending, so the next pass handles it instead of reading over
            // it.
            if (reader.readLine(line)) {
                if (StartsWith(line, "@f;"))
                    add(1);
                else
                    pending = true;
            }
        } else if (StartsWith(line, "@Frame") || StartsWith(line, "@Logo") || StartsWith(line, "@Line") ||
                   StartsWith(line, "@Box") || StartsWith(line, "@Circle")) {
            add(1);
        } else if (StartsWith(line, "@Contents_Begin;")) {
            add(1);
            skipBlock("@Contents_End");
        } else if (StartsWith(line, "@Contents")) {
            add(1);
            std::string next;
            if (reader.readLine(next))
                add(1);
        } else if (StartsWith(line, "@Grap=") && FindFrom(line, "Top=", 0) < 0 && FindFrom(line, "Left=", 0) < 0 &&
                   FindFrom(line, "Height", 0) < 0) {
            // A figure without a position or height takes up Width view lines, 5 by default, which
            // all lead to the same source line.
            int width = 5;
            GetParamInt(line, "Width", width);
            for (int i = 0; i < std::min(width, kMaxFigureLines); ++i)
                entry(s);
            add(1);
        } else if (StartsWith(line, "@Grap=")) {
            add(1);
        } else if (StartsWith(line, "@equation_Begin")) {
            add(1);
            skipBlock("@equation_End");
        } else if (StartsWith(line, "@Text_Begin") || StartsWith(line, "@Text_End")) {
            add(1);
        } else if (StartsWith(line, "@Chart_Begin")) {
            add(1);
            skipBlock("@Chart_End");
        } else {
            entry(s);
            add(1);
        }
    }
    // One closing entry past the count holds the total of source lines. GetSourceLine accepts
    // m_count + 1 to reach it, but the snapshot does not copy it.
    setEntry(k, s);
    m_count = k;
}

void CEditViewManager::SnapshotLineMap()
{
    const auto n = static_cast<size_t>(m_count);
    if (n > m_snapshot.size())
        m_snapshot.resize((n / kGrowStep + 1) * kGrowStep, 0);
    std::copy(m_map.begin(), m_map.begin() + static_cast<std::ptrdiff_t>(n), m_snapshot.begin());
    m_snapshotCount = m_count;
}

int CEditViewManager::GetSourceLine(int n) const
{
    if (n < 1 || n > m_count + 1)
        return -1;
    return m_map[static_cast<size_t>(n - 1)];
}

int CEditViewManager::GetSnapshotSourceLine(int n) const
{
    if (n < 1 || n > m_snapshotCount)
        return -1;
    return m_snapshot[static_cast<size_t>(n - 1)];
}

void CEditViewManager::shiftFrom(int threshold, int delta)
{
    // The first index at or above the threshold is searched over the whole
    // array; it then bounds the shift of both the map and the snapshot.
    size_t i = 0;
    while (i < m_map.size() && m_map[i] < threshold)
        ++i;
    for (size_t j = i; j < static_cast<size_t>(m_count); ++j)
        m_map[j] += delta;
    for (size_t j = i; j < static_cast<size_t>(m_snapshotCount); ++j)
        m_snapshot[j] += delta;
}

void CEditViewManager::ShiftForInsertedLines(int delta, int caretLine, bool atLineStart)
{
    shiftFrom(atLineStart ? caretLine - delta : caretLine - delta + 1, delta);
}

void CEditViewManager::ShiftForRemovedLines(int delta, int caretLine, bool atLineStart)
{
    // delta is added as given, so entries move back only when it is negative.
    shiftFrom(atLineStart ? caretLine : caretLine + 1, delta);
}
