/*
 * Places "@Chart_Begin" and "@Hyou_Begin" tables on the current page of a group. Both ways count
 * the rows that fit below the group's y, try a reduced row height when they run out of room, and
 * queue the text of what fits. What is left over goes into a TableContinuation for the next page,
 * and y moves below the rows queued. A result of 1 means the table is finished, -1 that it goes
 * on, and 0, from charts alone, that the page already holds its limit of tables.
 */
#include "viewer/layout/GroupTables.h"

#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/Helpers.h"
#include "viewer/layout/TableFit.h"

#include <algorithm>

namespace {

// The reduced row height goes into the position record, so that the page
// loader and the renderer draw the rows at the pitch the layout reserved.
std::string chartFirstText(const std::string &commandLine, const std::string &columnLine,
                           const TableGroupFrame &frame, int x, int top, int height, int externalLeading)
{
    return commandLine + frame.positionRecord(x, top, height, 0, externalLeading, true) + "\n" + columnLine;
}

// For "2;a;b" this is "2"; a row without a semicolon comes back whole, since substr then takes
// everything.
std::string firstField(const std::string &row)
{
    const size_t semicolon = row.find(';');
    return row.substr(0, semicolon);
}

// Ending exactly on the limit still fits: from 100, three rows of 20 reach 160 and fit a limit of
// 160, while a fourth row does not.
bool fitsBelow(long long start, long long rows, long long pitch, long long limit)
{
    return start + rows * pitch <= limit;
}

// Lengths from the source are held far inside the int range, so that the
// sums of the layout cannot overflow whatever a report writes.
constexpr long long kLengthLimit = 10000000;

int bounded(long long v)
{
    return static_cast<int>(std::clamp(v, -kLengthLimit, kLengthLimit));
}

} // namespace

//----- "@Chart_Begin"

namespace {

// Step 1: where the table goes, and whether the group's y moves past it.
struct ChartPosition {
    int x = 0;
    int top = 0;
    bool nextPos = true;
};

// A Left key wins over the rest; a line with "Top=" but no Left starts at 0; then comes
// LeftMargin, counted in characters, and last the frame's margin. A LeftMargin of 4 at a character
// width of 8 gives x 32.
ChartPosition chartPosition(const std::string &line, const ChartKeys &keys, const TableGroupFrame &frame,
                            const TableGroupState &state)
{
    ChartPosition p;
    long long xValue;
    if (keys.hasLeft) {
        xValue = MmToLoEnglish(keys.left);
        p.nextPos = false;
    } else if (FindFrom(line, "Top=", 0) >= 0) {
        xValue = 0;
    } else {
        xValue = keys.hasLeftMargin ? static_cast<long long>(keys.leftMargin) * frame.charWidth : frame.margin;
    }
    p.x = bounded(xValue);
    long long topValue = state.y;
    if (keys.hasTop) {
        p.nextPos = false;
        const long long offset = MmToLoEnglish(CAtof(keys.top));
        // A relative Top is added to the group's y, an absolute one replaces it. With y at 200, a
        // relative 10 mm gives about 239, as the unit is a hundredth of an inch.
        topValue = keys.topIsRelative() ? state.y + offset : offset;
    }
    p.top = bounded(topValue);
    // A NextPos key has the last word, so it must be looked at after Left and Top have cleared the
    // flag.
    if (keys.hasNextPos)
        p.nextPos = keys.nextPos != 0;
    return p;
}

// Steps 5 to 7: how many rows fit below the header, at full size or reduced.
struct ChartFit {
    int n = 0;            // rows placed, the caption counting as one
    long long y = 0;      // y below the last row placed
    int h = 0;            // row height
    int external = 0;     // extra leading of the reduced font
    long long pitch = 0;  // row pitch
    size_t row = 0;       // the first row not placed
    // Still true on return when the whole table fitted at the reduced height. It is never true
    // together with split.
    bool reducing = false;
    bool split = false;
};

// Walks the data rows once, at full size until one does not fit, then at the reduced height if
// that is allowed. A table that is too long even when reduced goes back to the full-size count, so
// a split part always keeps full-size rows.
ChartFit fitChartRows(const ChartTable &table, const TableGroupFrame &frame, int top, int h, int el, int caption,
                      long long yAfterHeader)
{
    const ChartKeys &keys = table.keys;
    const int header = table.header;
    ChartFit f;
    f.h = h;
    f.pitch = static_cast<long long>(el) + h;
    f.y = yAfterHeader;
    f.n = caption;
    f.row = static_cast<size_t>(header);
    // The last row is not counted as data, just as the caller leaves it out when queueing. The
    // table must hold a row, or this subtraction would wrap; the caller returns on an empty table
    // first.
    const size_t endRow = table.rows.size() - 1;
    struct Saved {
        int n;
        long long y;
        int h;
        size_t row;
    } saved{0, 0, 0, 0};
    // With top 100, one header row, pitch 20 and limit 200, four data rows end at 200, and the
    // fifth would reach 220.
    while (f.row < endRow) {
        // A reduced table is measured as it will be laid out: the rows at the
        // reduced pitch below the full-size header.
        const bool fits = f.reducing ? fitsBelow(yAfterHeader, f.n + 1, static_cast<long long>(f.h) + el + f.external,
                                                 frame.usableHeight)
                                     : fitsBelow(top, header + f.n + 1, f.pitch, frame.usableHeight);
        if (fits) {
            ++f.n;
            f.y += f.pitch;
            ++f.row;
            continue;
        }
        // Reducing pays only when the whole table then fits. In the example, a reduced pitch of 15
        // below the header at 120 takes five rows, ending at 195, but a sixth would reach 210, so
        // the count returns to the four full-size rows.
        if (f.reducing) {
            f.n = saved.n;
            f.y = saved.y;
            f.h = saved.h;
            f.row = saved.row;
            f.pitch = static_cast<long long>(el) + f.h + f.external;
            f.reducing = false;
            f.split = true;
            return f;
        }
        if (frame.chart.reduce) {
            int extra = 0;
            const int m = HeightAtPercent(keys.fontSize, frame.chart.scale, *frame.dc, extra);
            f.external = extra;
            // Reduction starts only if the row that just failed would fit with it; otherwise the
            // table splits at once.
            if (fitsBelow(yAfterHeader, f.n + 1, static_cast<long long>(m) + el + f.external, frame.usableHeight)) {
                // The full-size state is kept for the way back. The loop then tests the same row
                // again, now at the reduced pitch.
                saved = {f.n, f.y, f.h, f.row};
                f.reducing = true;
                f.h = m;
                f.pitch = static_cast<long long>(el) + f.h + f.external;
                continue;
            }
        }
        f.split = true;
        return f;
    }
    return f;
}

// The queued text of one table or table part: the first text, the header
// rows, the data rows (placed, else rows [header, rowsEnd) without their row
// joins) and the end line.
void queueChartPart(const ChartTable &table, const std::vector<CMyString> &rows, const std::string &headerText,
                    const TableGroupFrame &frame, TableGroupState &state, const ChartPosition &at, int el,
                    const std::string &commandLine, int recordHeight, size_t rowsEnd, const char *endLine,
                    const std::vector<std::string> *placed)
{
    frame.enqueue(chartFirstText(commandLine, table.columnLine, frame, at.x, at.top, recordHeight, el));
    if (!headerText.empty())
        frame.enqueue(headerText);
    // Rows passed in as placed have already lost their row joins and may carry changes for the
    // split, so they are queued as they are. Otherwise the join is dropped from a copy, and the
    // table's own rows keep theirs.
    if (placed) {
        for (const std::string &r : *placed)
            frame.enqueue(r);
    } else {
        for (size_t i = static_cast<size_t>(table.header); i < rowsEnd; ++i) {
            std::string r = rows[i];
            DropRowJoin(r);
            frame.enqueue(r);
        }
    }
    frame.enqueue(endLine);
    // A split part counts as a table too, towards the limit checked at the start of
    // AddChartToGroup.
    ++state.tablesQueued;
}

} // namespace

int AddChartToGroup(const std::string &line, SourceLineReader &input, std::vector<CMyString> &rows,
                    const TableGroupFrame &frame, TableGroupState &state, TableContinuation &continuation)
{
    // The limit is checked before anything is read, so the input still stands at the table when 0
    // is returned.
    if (state.tablesQueued >= kMaxTablesPerPage)
        return 0;
    ChartTable table = ReadChartTable(line, input, frame.defaultExternalLeading);
    // The caller receives the rows because the continuation holds only an index into them,
    // resumeRow, and not the rows that are left.
    rows = table.rows;
    // A table without rows counts as done: nothing is queued, and y stays where it was.
    if (table.empty())
        return 1;
    const ChartKeys &keys = table.keys;
    const int mode = ChartPositionMode(line);
    state.positionMode = mode;

    // 1. Position.
    const ChartPosition at = chartPosition(line, keys, frame, state);

    // 2. Row height and pitch.
    const int h = bounded(GetScaledFontSize(*frame.dc, table.commandLine).cy);
    const int el = bounded(keys.externalLeading);

    // 3. and 4. The first text, the header rows and the caption.
    const int header = table.header;
    std::string headerText;
    for (int i = 0; i < header; ++i)
        headerText += rows[static_cast<size_t>(i)];
    // A caption takes the height of one row, wherever it is drawn.
    const int caption = keys.hasCaption() ? 1 : 0;
    // With top 100, two header rows, a caption, leading 2 and height 18, the data starts at 160.
    const long long yAfterHeader = at.top + (header + caption) * (static_cast<long long>(el) + h);

    // 5. to 7. The data rows.
    ChartFit fit = fitChartRows(table, frame, at.top, h, el, caption, yAfterHeader);

    if (!fit.split) {
        // 8. The whole table is taken.
        const int yBefore = state.y;
        int recordHeight = fit.h;
        if (fit.reducing) {
            // The trial ran at the lowest scale. The height that is queued is chosen afterwards
            // between that scale and 99 percent, so y has to be worked out again from it.
            recordHeight = FitFontPercent(keys.fontSize, frame.chart.scale, 99, fit.n, el, fit.external,
                                          bounded(yAfterHeader), frame.usableHeight, *frame.dc);
            fit.y = yAfterHeader + fit.n * (static_cast<long long>(el) + fit.external + recordHeight);
        }
        // A table with neither caption nor data rows queues nothing, not even its header, and
        // leaves y alone.
        if (fit.n > 0) {
            queueChartPart(table, rows, headerText, frame, state, at, el, table.commandLine, recordHeight,
                           rows.size() - 1, kChartEndLine, nullptr);
            // A table placed on its own, by position or by mode, does not push down what follows
            // it.
            state.y = (!at.nextPos || mode == kPositionAbsolute) ? yBefore : bounded(fit.y);
        }
        return 1;
    }

    // 9. Split.
    continuation = TableContinuation();
    continuation.pending = true;
    continuation.kind = kSplitChart;
    continuation.commandLine = table.commandLine;
    continuation.columnLine = table.columnLine;
    continuation.headerText = headerText;
    continuation.x = at.x;
    continuation.rowHeight = fit.h;
    continuation.external = fit.external;
    continuation.externalLeading = el;
    continuation.header = header;
    continuation.nextPos = at.nextPos;

    // The caption is counted in n, but it is not a data row, so it is taken off before the
    // templates are counted.
    const int dataPlaced = fit.n - caption;
    size_t splitRow = fit.row;
    bool queue = false;
    if (keys.paging == kPagingWhole) {
        queue = false;
    } else if (keys.paging == kPagingRepetitions) {
        // The split may fall only after a full set of template rows. With 3 templates and 8 rows
        // placed, 2 are given back and the part ends after 6; with only 2 placed, the whole table
        // moves to the next page.
        const int back = dataPlaced % table.dataTemplates;
        splitRow = fit.row - static_cast<size_t>(back);
        queue = dataPlaced >= table.dataTemplates;
    } else {
        queue = fit.n > 0;
    }
    // Nothing is queued and y is not moved; the next page starts with the first data row, and the
    // header goes along as headerText.
    if (!queue) {
        continuation.wholeTable = true;
        continuation.resumeRow = static_cast<size_t>(header);
        return -1;
    }
    continuation.resumeRow = splitRow;
    // The part's rows are copied, because PrepareSplitPart changes the last one and the caller's
    // rows must stay as read.
    std::vector<std::string> placed;
    for (size_t i = static_cast<size_t>(header); i < splitRow; ++i) {
        std::string r = rows[i];
        DropRowJoin(r);
        placed.push_back(std::move(r));
    }
    std::string partCommandLine = table.commandLine;
    // Has to run before the part is queued, since it may change the part's command line and last
    // row, and after the continuation is filled, since it changes that command line too.
    PrepareSplitPart(partCommandLine, placed, true, keys, table.columnLine, continuation);
    queueChartPart(table, rows, headerText, frame, state, at, el, partCommandLine, fit.h, splitRow, kChartEndNewLine,
                   &placed);
    // Counted from the split row and not taken from the fit, which may include rows given back to
    // keep a template set together.
    state.y = bounded(yAfterHeader + static_cast<long long>(splitRow - static_cast<size_t>(header)) * fit.pitch);
    return -1;
}

//----- "@Hyou_Begin"

int AddHyouToGroup(const std::string &line, SourceLineReader &input, const TableGroupFrame &frame,
                   TableGroupState &state, TableContinuation &continuation)
{
    // Unlike a chart, this table is not read in advance: rows are taken from the input one by one
    // as they are placed, so a reduction that fails has to move the input back.
    std::string commandLine = line;
    if (commandLine.empty() || commandLine.back() != '\n')
        commandLine += '\n';
    int paging = 0;
    float scale = 1;
    int reduction = 0;
    int el = frame.defaultExternalLeading;
    int leftMargin = 0;
    GetParamInt(line, "Paging", paging);
    GetParamFloat(line, "Scale", scale);
    GetParamInt(line, "Reduction", reduction);
    GetParamInt(line, "ExternalLeading", el);
    GetParamInt(line, "LeftMargin", leftMargin);
    reduction = bounded(reduction);
    el = bounded(el);

    // 1. Position, row height and pitch.
    std::string value;
    // "@Left" is in millimetres and wins over LeftMargin, which counts characters.
    const int x = bounded(GetParam(line, "@Left", value) ? MmToLoEnglish(CAtof(value))
                                                        : static_cast<long long>(leftMargin) * frame.charWidth);
    // An "@Top" value sets the group's y as well as the table's, so it is absolute.
    int top = state.y;
    if (GetParam(line, "@Top", value)) {
        top = bounded(MmToLoEnglish(CAtof(value)));
        state.y = top;
    }
    // The half rounds to the nearest unit before the fraction is cut: 17 at scale 1.5 is 25.5 and
    // becomes 26. The clamp keeps the conversion from floating point within range.
    const int baseHeight = bounded(std::clamp(frame.defaultLineHeight * static_cast<double>(scale) + 0.5,
                                              -1e9, 1e9));
    int r = bounded(ScaleHeight(static_cast<int>(std::clamp(scale * 100.0, -1e9, 1e9)), frame.defaultLineHeight));
    // Reduction is added, so a negative value brings the rows closer: leading 2, height 17 and
    // reduction -3 give a pitch of 16.
    long long pitch = static_cast<long long>(el) + r + reduction;
    const int recordHeight = bounded(GetScaledFontSize(*frame.dc, commandLine).cy);
    auto record = [&](int height) { return frame.positionRecord(x, top, height, reduction, el, true) + "\n"; };

    // 2. to 4. The rows.
    std::vector<std::string> placed;
    long long y = top;
    bool reducing = false;
    struct Saved {
        long long position;
        size_t rows;
        long long y;
        int r;
    } saved{0, 0, 0, 0};
    std::string row;
    std::string endLine = kChartEndLine;
    bool split = false;
    for (;;) {
        // The position is noted before the read, so that a seek to it makes the same row the next
        // one read.
        const long long position = input.tell();
        if (!input.readLine(row))
            break;
        // The end line is kept as written, with a line end added if it lacks one. If the input
        // ends first, the default end line is used.
        if (StartsWith(row, "@Chart_End")) {
            endLine = row;
            if (endLine.back() != '\n')
                endLine += '\n';
            break;
        }
        if (row.back() != '\n')
            row += '\n';
        const int rows = static_cast<int>(placed.size());
        // A row must fit both the height and the page's line count. With 40 lines queued and a
        // limit of 45, the sixth row fails even if there is height left.
        const bool fitsHeight = fitsBelow(y, 1, pitch, frame.usableHeight);
        const bool fitsLines = static_cast<long long>(rows) + 1 + state.linesQueued <= frame.lineLimit;
        if (fitsHeight && fitsLines) {
            placed.push_back(row);
            y += pitch;
            continue;
        }
        // The reduced height was not enough, so the table returns to its full-size rows. The input
        // moves back to the first row that did not fit, and that row is read again as the pending
        // one.
        if (reducing) {
            input.seek(saved.position);
            placed.resize(saved.rows);
            y = saved.y;
            r = saved.r;
            pitch = static_cast<long long>(el) + r + reduction;
            reducing = false;
            // If the row can't be read again, it is emptied, which keeps it out of the kept rows
            // below.
            if (!input.readLine(row))
                row.clear();
            else if (row.back() != '\n')
                row += '\n';
            split = true;
            break;
        }
        // Smaller rows help only against the height limit; when the line count is used up, the
        // table splits without trying them.
        if (!fitsHeight && fitsLines && frame.chart.reduce) {
            const int m = ScaleHeight(frame.chart.scale, baseHeight);
            if (fitsBelow(top, rows + 1, static_cast<long long>(m) + el + reduction, frame.usableHeight)) {
                saved = {position, placed.size(), y, r};
                reducing = true;
                r = m;
                pitch = static_cast<long long>(el) + r + reduction;
                placed.push_back(row);
                y += pitch;
                continue;
            }
        }
        split = true;
        break;
    }

    const int rows = static_cast<int>(placed.size());
    if (!split) {
        // 5. The whole table is taken.
        int height = recordHeight;
        if (reducing) {
            // The final height is chosen anew, so y is counted again from the top with all rows at
            // that height. The same height goes into the position record.
            r = FitPercent(frame.chart.scale, 99, rows, el + reduction, top, frame.usableHeight, *frame.dc,
                           baseHeight);
            y = top + rows * (static_cast<long long>(r) + el + reduction);
            height = r;
        }
        std::string text = record(height);
        for (const std::string &p : placed)
            text += p;
        text += endLine;
        // The command line is queued on its own, while the record, the rows and the end line form
        // a single text.
        frame.enqueue(commandLine);
        frame.enqueue(text);
        // The rows count towards the line limit of tables that follow on this page.
        state.linesQueued += rows;
        state.y = bounded(y);
        return 1;
    }

    // 6. Split.
    continuation = TableContinuation();
    continuation.pending = true;
    continuation.kind = kSplitHyou;
    continuation.commandLine = commandLine;
    continuation.x = x;
    continuation.rowHeight = r;
    continuation.reduction = reduction;
    continuation.externalLeading = el;
    // Rows already taken from the input must be handed over too, or they would be lost, as the
    // input has moved past them.
    if (paging == kPagingWhole || rows == 0) {
        // Nothing placed: the whole table goes on at the next page.
        continuation.keptRows = placed;
        if (!row.empty())
            continuation.keptRows.push_back(row);
        continuation.rowsPlaced = 0;
        return -1;
    }
    std::string text = record(recordHeight);
    for (const std::string &p : placed)
        text += p;
    text += kChartEndNewLine;
    frame.enqueue(commandLine);
    frame.enqueue(text);
    state.linesQueued += rows;
    state.y = bounded(y);
    // Only the pending row is carried over; rowsPlaced records how many rows this page took.
    if (!row.empty())
        continuation.keptRows.push_back(row);
    continuation.rowsPlaced = rows;
    return -1;
}

//----- split parts

std::string DropBottomRules(const std::string &ruling)
{
    // The forms "2" and "3" turn into "0" and "1". A list starting with 4 keeps its even items:
    // "4,0,1,2" becomes "4,0,2". Other forms come back unchanged.
    if (ruling == "2")
        return "0";
    if (ruling == "3")
        return "1";
    if (!ruling.empty() && ruling[0] == '4') {
        std::string kept;
        // Skips the leading "4,"; a bare "4" leaves nothing to loop over and ends as "0".
        size_t start = ruling.size() > 2 ? 2 : ruling.size();
        while (start < ruling.size()) {
            const size_t comma = ruling.find(',', start);
            const std::string item = ruling.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!item.empty() && CAtoi(item) % 2 == 0)
                kept += "," + item;
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        // A list that loses all its items can't stay in the 4 form, so "4,1,3" becomes "0".
        return kept.empty() ? "0" : "4" + kept;
    }
    return ruling;
}

// Writes column numbers, each ended by a semicolon. "2" or "3" with 3 columns gives "0;1;2;", and
// "4,0,1,4" gives "0;2;", as even items are halved and odd ones skipped. Any other form gives an
// empty list.
std::string SwitchColumnList(const std::string &ruling, int columns)
{
    std::string list;
    if (ruling == "2" || ruling == "3") {
        for (int c = 0; c < columns; ++c)
            list += std::to_string(c) + ";";
    } else if (!ruling.empty() && ruling[0] == '4') {
        size_t start = ruling.size() > 2 ? 2 : ruling.size();
        while (start < ruling.size()) {
            const size_t comma = ruling.find(',', start);
            const std::string item = ruling.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!item.empty() && CAtoi(item) % 2 == 0)
                list += std::to_string(CAtoi(item) / 2) + ";";
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    return list;
}

// Adjusts both sides of a split: the command line and last row of the part that stays, and the
// continuation's command line, top border and column list. Without placed rows only the caption is
// dealt with.
void PrepareSplitPart(std::string &partCommandLine, std::vector<std::string> &placedRows, bool firstSplit,
                      const ChartKeys &keys, const std::string &columnLine, TableContinuation &continuation)
{
    if (firstSplit && keys.hasCaption()) {
        // The caption must show on one side only: a bottom caption is hidden in the part that
        // stays, any other in the continuation.
        std::string &target = keys.captionPos == "bottom" ? partCommandLine : continuation.commandLine;
        const int at = FindFrom(target, "Caption=", 0);
        // Overwriting the first letter makes the key "_aption=", which a search for "Caption=" no
        // longer finds, while the length of the line stays the same.
        if (at >= 0)
            target[static_cast<size_t>(at)] = '_';
    }
    if (placedRows.empty())
        return;
    std::string &last = placedRows.back();
    // With splitLine at 0 the last row keeps its ruling. Otherwise only the first field is
    // exchanged, so "3;a;b" becomes "1;a;b".
    if (keys.splitLine != 0) {
        const std::string ruling = firstField(last);
        const std::string dropped = DropBottomRules(ruling);
        if (dropped != ruling)
            last.replace(0, ruling.size(), dropped);
    }
    // The bottom border width of the last row becomes a top border for the continuation: a width
    // of 3 is passed on as "@T=3;".
    std::string width;
    if (GetParam(last, "@B", width))
        continuation.pendingTopBorder = "@T=" + width + ";";
    int sw = 0;
    GetParamInt(columnLine, "Switch", sw);
    // Only these Switch values need the column list; for others the continuation's list is left as
    // it was.
    if (sw == 1 || sw == 3 || sw == 4)
        continuation.columnList = SwitchColumnList(firstField(last), ChartColumnCount(columnLine));
}
