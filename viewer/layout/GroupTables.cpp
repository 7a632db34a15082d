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

std::string firstField(const std::string &row)
{
    const size_t semicolon = row.find(';');
    return row.substr(0, semicolon);
}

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

int AddChartToGroup(const std::string &line, SourceLineReader &input, std::vector<CMyString> &rows,
                    const TableGroupFrame &frame, TableGroupState &state, TableContinuation &continuation)
{
    if (state.tablesQueued >= kMaxTablesPerPage)
        return 0;
    ChartTable table = ReadChartTable(line, input, frame.defaultExternalLeading);
    rows = table.rows;
    if (table.empty())
        return 1;
    const ChartKeys &keys = table.keys;
    const int mode = ChartPositionMode(line);
    state.positionMode = mode;

    // 1. Position.
    bool nextPos = true;
    long long xValue;
    if (keys.hasLeft) {
        xValue = MmToLoEnglish(keys.left);
        nextPos = false;
    } else if (FindFrom(line, "Top=", 0) >= 0) {
        xValue = 0;
    } else {
        xValue = keys.hasLeftMargin ? static_cast<long long>(keys.leftMargin) * frame.charWidth : frame.margin;
    }
    const int x = bounded(xValue);
    long long topValue = state.y;
    if (keys.hasTop) {
        nextPos = false;
        const long long offset = MmToLoEnglish(CAtof(keys.top));
        topValue = keys.topIsRelative() ? state.y + offset : offset;
    }
    const int top = bounded(topValue);
    if (keys.hasNextPos)
        nextPos = keys.nextPos != 0;

    // 2. Row height and pitch.
    int h = bounded(GetScaledFontSize(*frame.dc, table.commandLine).cy);
    const int el = bounded(keys.externalLeading);
    int external = 0;
    long long pitch = static_cast<long long>(el) + h + external;

    // 3. and 4. The first text, the header rows and the caption.
    const int header = table.header;
    std::string headerText;
    for (int i = 0; i < header; ++i)
        headerText += rows[static_cast<size_t>(i)];
    const int caption = keys.hasCaption() ? 1 : 0;
    const long long yAfterHeader = top + (header + caption) * pitch;
    long long y = yAfterHeader;
    int n = caption;

    // 5. to 7. The data rows.
    const size_t endRow = rows.size() - 1;
    bool reducing = false;
    struct Saved {
        int n;
        long long y;
        int h;
        size_t row;
    } saved{0, 0, 0, 0};
    size_t row = static_cast<size_t>(header);
    bool split = false;
    while (row < endRow) {
        // A reduced table is measured as it will be laid out: the rows at the
        // reduced pitch below the full-size header.
        const bool fits = reducing ? fitsBelow(yAfterHeader, n + 1, static_cast<long long>(h) + el + external,
                                               frame.usableHeight)
                                   : fitsBelow(top, header + n + 1, pitch, frame.usableHeight);
        if (fits) {
            ++n;
            y += pitch;
            ++row;
            continue;
        }
        if (reducing) {
            n = saved.n;
            y = saved.y;
            h = saved.h;
            row = saved.row;
            pitch = static_cast<long long>(el) + h + external;
            reducing = false;
            split = true;
            break;
        }
        if (frame.chart.reduce) {
            int extra = 0;
            const int m = HeightAtPercent(keys.fontSize, frame.chart.scale, *frame.dc, extra);
            external = extra;
            if (fitsBelow(yAfterHeader, n + 1, static_cast<long long>(m) + el + external, frame.usableHeight)) {
                saved = {n, y, h, row};
                reducing = true;
                h = m;
                pitch = static_cast<long long>(el) + h + external;
                continue;
            }
        }
        split = true;
        break;
    }

    auto queuePart = [&](const std::string &commandLine, int recordHeight, size_t rowsEnd, const char *endLine,
                         std::vector<std::string> *placed) {
        frame.enqueue(chartFirstText(commandLine, table.columnLine, frame, x, top, recordHeight, el));
        if (!headerText.empty())
            frame.enqueue(headerText);
        if (placed) {
            for (std::string &r : *placed)
                frame.enqueue(r);
        } else {
            for (size_t i = static_cast<size_t>(header); i < rowsEnd; ++i) {
                std::string r = rows[i];
                DropRowJoin(r);
                frame.enqueue(r);
            }
        }
        frame.enqueue(endLine);
        ++state.tablesQueued;
    };

    if (!split) {
        // 8. The whole table is taken.
        const int yBefore = state.y;
        int recordHeight = h;
        if (reducing) {
            recordHeight = FitFontPercent(keys.fontSize, frame.chart.scale, 99, n, el, external, bounded(yAfterHeader),
                                          frame.usableHeight, *frame.dc);
            y = yAfterHeader + n * (static_cast<long long>(el) + external + recordHeight);
        }
        if (n > 0) {
            queuePart(table.commandLine, recordHeight, endRow, kChartEndLine, nullptr);
            state.y = (!nextPos || mode == 2) ? yBefore : bounded(y);
        }
        return 1;
    }

    // 9. Split.
    continuation = TableContinuation();
    continuation.pending = true;
    continuation.kind = 1;
    continuation.commandLine = table.commandLine;
    continuation.columnLine = table.columnLine;
    continuation.headerText = headerText;
    continuation.x = x;
    continuation.rowHeight = h;
    continuation.external = external;
    continuation.externalLeading = el;
    continuation.header = header;
    continuation.nextPos = nextPos;

    const int dataPlaced = n - caption;
    size_t splitRow = row;
    bool queue = false;
    if (keys.paging == 1) {
        queue = false;
    } else if (keys.paging == 2) {
        const int back = dataPlaced % table.dataTemplates;
        splitRow = row - static_cast<size_t>(back);
        queue = dataPlaced >= table.dataTemplates;
    } else {
        queue = n > 0;
    }
    if (!queue) {
        continuation.wholeTable = true;
        continuation.resumeRow = static_cast<size_t>(header);
        return -1;
    }
    continuation.resumeRow = splitRow;
    std::vector<std::string> placed;
    for (size_t i = static_cast<size_t>(header); i < splitRow; ++i) {
        std::string r = rows[i];
        DropRowJoin(r);
        placed.push_back(std::move(r));
    }
    std::string partCommandLine = table.commandLine;
    PrepareSplitPart(partCommandLine, placed, true, keys, table.columnLine, continuation);
    queuePart(partCommandLine, h, splitRow, kChartEndNewLine, &placed);
    state.y = bounded(yAfterHeader + static_cast<long long>(splitRow - static_cast<size_t>(header)) * pitch);
    return -1;
}

//----- "@Hyou_Begin"

int AddHyouToGroup(const std::string &line, SourceLineReader &input, const TableGroupFrame &frame,
                   TableGroupState &state, TableContinuation &continuation)
{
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
    const int x = bounded(GetParam(line, "@Left", value) ? MmToLoEnglish(CAtof(value))
                                                        : static_cast<long long>(leftMargin) * frame.charWidth);
    int top = state.y;
    if (GetParam(line, "@Top", value)) {
        top = bounded(MmToLoEnglish(CAtof(value)));
        state.y = top;
    }
    const int baseHeight = bounded(std::clamp(frame.defaultLineHeight * static_cast<double>(scale) + 0.5,
                                              -1e9, 1e9));
    int r = bounded(ScaleHeight(static_cast<int>(std::clamp(scale * 100.0, -1e9, 1e9)), frame.defaultLineHeight));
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
        const long long position = input.tell();
        if (!input.readLine(row))
            break;
        if (StartsWith(row, "@Chart_End")) {
            endLine = row;
            if (endLine.back() != '\n')
                endLine += '\n';
            break;
        }
        if (row.back() != '\n')
            row += '\n';
        const int rows = static_cast<int>(placed.size());
        const bool fitsHeight = fitsBelow(y, 1, pitch, frame.usableHeight);
        const bool fitsLines = static_cast<long long>(rows) + 1 + state.linesQueued <= frame.lineLimit;
        if (fitsHeight && fitsLines) {
            placed.push_back(row);
            y += pitch;
            continue;
        }
        if (reducing) {
            input.seek(saved.position);
            placed.resize(saved.rows);
            y = saved.y;
            r = saved.r;
            pitch = static_cast<long long>(el) + r + reduction;
            reducing = false;
            if (!input.readLine(row))
                row.clear();
            else if (row.back() != '\n')
                row += '\n';
            split = true;
            break;
        }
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
            r = FitPercent(frame.chart.scale, 99, rows, el + reduction, top, frame.usableHeight, *frame.dc,
                           baseHeight);
            y = top + rows * (static_cast<long long>(r) + el + reduction);
            height = r;
        }
        std::string text = record(height);
        for (const std::string &p : placed)
            text += p;
        text += endLine;
        frame.enqueue(commandLine);
        frame.enqueue(text);
        state.linesQueued += rows;
        state.y = bounded(y);
        return 1;
    }

    // 6. Split.
    continuation = TableContinuation();
    continuation.pending = true;
    continuation.kind = 0;
    continuation.commandLine = commandLine;
    continuation.x = x;
    continuation.rowHeight = r;
    continuation.reduction = reduction;
    continuation.externalLeading = el;
    if (paging == 1 || rows == 0) {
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
    if (!row.empty())
        continuation.keptRows.push_back(row);
    continuation.rowsPlaced = rows;
    return -1;
}

//----- split parts

std::string DropBottomRules(const std::string &ruling)
{
    if (ruling == "2")
        return "0";
    if (ruling == "3")
        return "1";
    if (!ruling.empty() && ruling[0] == '4') {
        std::string kept;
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
        return kept.empty() ? "0" : "4" + kept;
    }
    return ruling;
}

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

void PrepareSplitPart(std::string &partCommandLine, std::vector<std::string> &placedRows, bool firstSplit,
                      const ChartKeys &keys, const std::string &columnLine, TableContinuation &continuation)
{
    if (firstSplit && keys.hasCaption()) {
        std::string &target = keys.captionPos == "bottom" ? partCommandLine : continuation.commandLine;
        const int at = FindFrom(target, "Caption=", 0);
        if (at >= 0)
            target[static_cast<size_t>(at)] = '_';
    }
    if (placedRows.empty())
        return;
    std::string &last = placedRows.back();
    if (keys.splitLine != 0) {
        const std::string ruling = firstField(last);
        const std::string dropped = DropBottomRules(ruling);
        if (dropped != ruling)
            last.replace(0, ruling.size(), dropped);
    }
    std::string width;
    if (GetParam(last, "@B", width))
        continuation.pendingTopBorder = "@T=" + width + ";";
    int sw = 0;
    GetParamInt(columnLine, "Switch", sw);
    if (sw == 1 || sw == 3 || sw == 4)
        continuation.columnList = SwitchColumnList(firstField(last), ChartColumnCount(columnLine));
}
