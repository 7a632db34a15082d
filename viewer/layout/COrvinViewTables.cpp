// Tables in the page flow: where "@Chart_Begin" and "@Hyou_Begin" tables
// are placed, how they split at the end of a page and how the rest goes
// on at the top of the next one, header rows repeated.
#include "viewer/layout/OrvinLayoutPass.h"

#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/Helpers.h"
#include "viewer/report/ReportSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int paramInt(const std::string &line, const char *key, int fallback)
{
    int value = fallback;
    GetParamInt(line, key, value);
    return value;
}

bool endsWithContinueMark(const std::string &row)
{
    return row.size() >= 3 && row.compare(row.size() - 3, 3, "@&\n") == 0;
}

// Inserts text before a final "@&" and line end, else before the last character.
void insertBeforeEnd(std::string &row, const std::string &text)
{
    // The text must stay inside the row: "a;b\n" with "@T=1;" gives "a;b@T=1;\n", and "a@&\n"
    // gives "a@T=1;@&\n".
    if (endsWithContinueMark(row))
        row.insert(row.size() - 3, text);
    else if (!row.empty())
        row.insert(row.size() - 1, text);
    else
        row = text;
}

void switchOffCaption(std::string &commandLine)
{
    // Only the C is overwritten, so the key is no longer found while the line keeps its length and
    // its other keys.
    const size_t at = commandLine.find("Caption=");
    if (at != std::string::npos)
        commandLine[at] = '_';
}

// Numbers of a comma-separated list.
std::vector<int> listNumbers(const std::string &text)
{
    std::vector<int> numbers;
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string item = text.substr(start, comma - start);
        if (!item.empty())
            numbers.push_back(CAtoi(item));
        start = comma + 1;
    }
    return numbers;
}

// The last row on a page keeps the rules below it.
void closeRowRuling(std::string &row)
{
    // The rule field is what stands before the first semicolon. "2" becomes "0" and "3" becomes
    // "1"; a list keeps its even numbers, so "4,1,2,4" becomes "4,2,4", and "4,1,3", with none
    // left, becomes "0".
    const size_t semicolon = row.find(';');
    const std::string field = row.substr(0, semicolon == std::string::npos ? row.size() : semicolon);
    std::string changed = field;
    if (field == "2") {
        changed = "0";
    } else if (field == "3") {
        changed = "1";
    } else if (!field.empty() && field[0] == '4') {
        std::string evens;
        for (int n : listNumbers(field.size() > 2 ? field.substr(2) : std::string())) {
            if (n % 2 == 0)
                evens += (evens.empty() ? "" : ",") + std::to_string(n);
        }
        changed = evens.empty() ? "0" : "4" + std::string(1, field.size() > 1 ? field[1] : ',') + evens;
    }
    row.replace(0, field.size(), changed);
}

// Columns whose top rule the continued part leaves out.
std::string columnListOf(const std::string &row, int columns)
{
    const size_t semicolon = row.find(';');
    const std::string field = row.substr(0, semicolon == std::string::npos ? row.size() : semicolon);
    std::string list;
    // "2" and "3" name every column, so 3 columns give "0;1;2;". In a list only the even numbers
    // count, each halved: "4,1,2,6" gives "1;3;".
    if (field == "2" || field == "3") {
        for (int i = 0; i < columns && i < 99; ++i)
            list += std::to_string(i) + ";";
    } else if (!field.empty() && field[0] == '4') {
        for (int n : listNumbers(field.size() > 2 ? field.substr(2) : std::string())) {
            if (n % 2 == 0)
                list += std::to_string(n / 2) + ";";
        }
    }
    return list;
}

}

//----- "@Chart_Begin"

void OrvinLayoutPass::chartBegin(const std::string &line)
{
    // Collects the whole table before placing it. The end row is read but not stored; it is added
    // again after PrepareChartRows has worked on the rows, which also closes a table cut off by
    // the end of the input. Without a column line or rows nothing is written.
    std::string columnLine;
    if (!readRaw(columnLine))
        return;
    std::string row;
    std::vector<std::string> rows;
    while (readRaw(row) && !StartsWith(row, "@Chart_End"))
        rows.push_back(row);
    if (rows.empty())
        return;
    const int header = std::max(0, paramInt(line, "Header", 0));
    // Counted before PrepareChartRows gets the rows, so it is the number of data rows in the
    // source: 5 rows with Header=2 give 3. Paging by repetitions splits at multiples of it.
    const int templates = std::max<int>(1, int(rows.size()) - header);
    if (m_links.tableFit)
        m_links.tableFit->PrepareChartRows(line, columnLine, header, rows);
    if (rows.empty() || !StartsWith(rows.back(), "@Chart_End"))
        rows.push_back("@Chart_End\n");
    chartSetup(line, columnLine, rows, templates);
    chartPlace(false);
}

void OrvinLayoutPass::chartSetup(const std::string &line, const std::string &columnLine,
                                 const std::vector<std::string> &rows, int templates)
{
    ChartState c;
    c.commandLine = line;
    c.columnLine = columnLine;
    int size = 0;
    GetParamInt(line, "Size", size);
    // Read after "Size" into the same variable, so "FontSize" wins when both are given.
    GetParamInt(line, "FontSize", size);
    c.fontSize = size;
    c.paging = paramInt(line, "Paging", 0);
    const int header = std::max(0, paramInt(line, "Header", 0));
    std::string caption, captionPos, leftText, topText;
    c.hasCaption = GetParam(line, "Caption", caption) && !caption.empty();
    GetParam(line, "CaptionPos", captionPos);
    c.captionBottom = captionPos == "bottom";
    c.splitLine = paramInt(line, "SplitLine", 0);
    const bool hasLeft = GetParam(line, "Left", leftText);
    const bool hasTop = GetParam(line, "Top", topText);
    // "Left" is in millimetres, "LeftMargin" in character cells.
    c.x = hasLeft ? MmToLoEnglish(CAtof(leftText)) : paramInt(line, "LeftMargin", 0) * m_cellWidth;
    // A sign makes "Top" relative: "+5" is measured from the current position, "40" from the top
    // of the page.
    c.topAbsolute = hasTop && !topText.empty() && topText[0] != '+' && topText[0] != '-';
    c.topValue = MmToLoEnglish(CAtof(topText));
    // A table placed by "Left" or "Top" leaves the text position where it was, one in the flow
    // moves it below itself; "NextPos" overrides either.
    c.nextPos = !(hasLeft || hasTop);
    int nextPos = 0;
    if (GetParamInt(line, "NextPos", nextPos))
        c.nextPos = nextPos != 0;
    c.h = GetScaledFontSize(m_dc, line).cy;
    c.commandHeight = c.h;
    c.external = 0;
    c.e = paramInt(line, "ExternalLeading", m_lineSpacing);
    GetParamDouble(line, "VSpace", c.vspaceMm);
    if (m_settings.pagelayout.size() > 0) {
        c.reduce = m_settings.pagelayout[0].reduce != 0;
        c.minPercent = m_settings.pagelayout[0].scale;
    }
    c.templates = std::max(1, templates);
    // The header rows come first; the end row is always last.
    c.headerCount = std::min<int>(header, std::max<int>(0, int(rows.size()) - 1));
    c.header.assign(rows.begin(), rows.begin() + c.headerCount);
    c.rows.assign(rows.begin() + c.headerCount, rows.end());
    c.continuationCommand = line;
    m_chart = std::move(c);
}

// Writes one page's part of the table: command, record, column line, header rows, then data rows
// from up to but not including to. It edits a copy of the rows, so c.rows stays whole for later
// parts. With last set, the slice itself brings the end row; otherwise "@Chart_End__New" closes
// the part.
void OrvinLayoutPass::chartWritePart(int top, const std::string &commandLine, const std::string &columnLine,
                                     size_t from, size_t to, bool last, int recordHeight)
{
    ChartState &c = m_chart;
    ++m_pageTables;
    write(commandLine);
    write(record(c.x, top, recordHeight > 0 ? recordHeight : c.commandHeight, c.external, c.e));
    write(columnLine);
    for (const std::string &headerRow : c.header)
        write(headerRow);
    std::vector<std::string> rows(c.rows.begin() + from, c.rows.begin() + to);
    for (std::string &row : rows) {
        if (endsWithContinueMark(row))
            row.erase(row.size() - 3, 2);
    }
    // The border left over from the part before goes on the first data row here. If this part
    // holds just the end row, there is no row to take it.
    if (!rows.empty() && !c.pendingTop.empty() && !StartsWith(rows.front(), "@Chart_End")) {
        insertBeforeEnd(rows.front(), c.pendingTop);
        c.pendingTop.clear();
    }
    if (!last && !rows.empty()) {
        std::string &lastRow = rows.back();
        if (c.splitLine != 0)
            closeRowRuling(lastRow);
        // The bottom border of the last row on this page is kept as the top border of the next
        // part: "@B=2;" is remembered as "@T=2;".
        const size_t bottom = lastRow.find("@B=");
        if (bottom != std::string::npos) {
            size_t end = lastRow.find(';', bottom + 3);
            if (end == std::string::npos)
                end = lastRow.size();
            c.pendingTop = "@T=" + lastRow.substr(bottom + 3, end - bottom - 3) + ";";
        }
        const int ruleSwitch = paramInt(c.columnLine, "Switch", 0);
        if (RuleModeHasRowKinds(ruleSwitch))
            c.columnList = columnListOf(lastRow, paramInt(c.columnLine, "Column", 0));
    }
    for (const std::string &row : rows)
        write(row);
    if (!last)
        write("@Chart_End__New\n");
    m_placed = true;
}

// Places the table from c.resumeAt on. It counts the rows that fit, then writes the whole rest,
// carries the table to the next page untouched, or writes a part and carries what remains. Called
// with continued unset for a table not yet begun, also after it was moved on as a whole.
void OrvinLayoutPass::chartPlace(bool continued)
{
    ChartState &c = m_chart;
    std::string columnLine = c.columnLine;
    // The page holds as many tables as the page loader reads: the next
    // one starts a new page.
    if (m_pageTables >= kMaxTablesPerPage) {
        carry(continued ? Carry::ChartContinued : Carry::Chart);
        return;
    }
    int top;
    const int yBefore = m_y;
    if (continued) {
        m_y += MmToLoEnglish(c.vspaceMm);
        top = m_y;
        const int ruleSwitch = paramInt(c.columnLine, "Switch", 0);
        // The rest of the column line from "Switch" on is replaced by the columns found at the
        // last split, such as "Switch=4;0;1;". Only the local copy changes; c.columnLine keeps the
        // original kind for the next part.
        if ((ruleSwitch == kRuleKindCells || ruleSwitch == kRuleKindCellsGaps) && c.paging != kPagingWhole
            && c.headerCount == 0) {
            const size_t at = columnLine.find("Switch");
            if (at != std::string::npos)
                columnLine = columnLine.substr(0, at) + "Switch=4;" + c.columnList + "\n";
        }
    } else {
        // Kept in the state because the choice to move the table on as a whole, and the position
        // after it, depend on where it was first placed.
        c.yBefore = m_y;
        c.resumeAt = 0;
        top = c.topAbsolute ? c.topValue : m_y + c.topValue;
    }
    int h = c.h;
    int pitch = h + c.e + c.external;
    // The caption takes the room of one row, on the first part only.
    int placed = (!continued && c.hasCaption) ? 1 : 0;
    const int yAfterHeader = top + (c.headerCount + placed) * pitch;

    bool reducing = false;
    int savedPlaced = 0;
    size_t savedRow = 0;
    size_t i = c.resumeAt;
    while (true) {
        if (StartsWith(c.rows[i], "@Chart_End")) {
            int y = top + (c.headerCount + placed) * pitch;
            int recordHeight = 0;
            if (reducing && m_links.tableFit) {
                int extra = c.external;
                const int finalH = m_links.tableFit->FitFontPercent(c.fontSize, c.minPercent, 99, placed, c.e,
                                                                    extra, yAfterHeader, m_H, m_dc);
                y = yAfterHeader + placed * (c.e + extra + finalH);
                // The rows are drawn at the record's height: the reduced one,
                // as a text group writes it, so they keep to the room taken.
                recordHeight = finalH;
            }
            std::string commandLine = continued ? c.continuationCommand : c.commandLine;
            chartWritePart(top, commandLine, columnLine, c.resumeAt, i + 1, true, recordHeight);
            m_y = c.nextPos ? y : (continued ? yBefore : c.yBefore);
            return;
        }
        // With top = 0, one header row, a pitch of 20 and m_H = 100, four data rows fit, as (1 + 3
        // + 1) * 20 = 100; the fifth does not.
        if (top + (c.headerCount + placed + 1) * pitch <= m_H) {
            ++placed;
            ++i;
            continue;
        }
        // Tries the smallest allowed height when a row no longer fits. If the loop then reaches
        // the end row, the whole table stays on this page. If not, the branch below goes back to
        // the row where the natural height ran out, and the table splits there.
        if (!continued && !reducing && c.reduce && m_links.tableFit) {
            int extra = 0;
            const int m = m_links.tableFit->HeightAtPercent(c.fontSize, c.minPercent, m_dc, extra);
            if (yAfterHeader + (placed + 1) * (m + c.e + c.external) <= m_H) {
                reducing = true;
                savedPlaced = placed;
                savedRow = i;
                h = m;
                pitch = m + c.e + c.external;
                continue;
            }
        } else if (reducing) {
            placed = savedPlaced;
            i = savedRow;
            h = c.h;
            pitch = h + c.e + c.external;
            reducing = false;
        }
        break;
    }

    // Split at row i.
    size_t splitEnd = i;
    bool whole = false;
    if (!continued) {
        if (c.paging == kPagingWhole || c.paging == kPagingWholeToo) {
            whole = true;
        } else if (c.paging == kPagingRepetitions) {
            // Splits only after full repetitions: with 3 rows in each and i = 4, keep is 3, and
            // the fourth row moves on with its group. Not even one full repetition moves the whole
            // table.
            const size_t keep = i - i % size_t(c.templates);
            if (keep == 0)
                whole = true;
            else
                splitEnd = keep;
        } else if (placed == 0) {
            whole = true;
        }
        // A table at the top of a page cannot move on as a whole.
        if (whole && c.yBefore == 0)
            whole = false;
    } else if (c.paging == kPagingRepetitions) {
        // Counted from the table's first data row, not from this part's. With 3 rows to a
        // repetition and a part starting at 3, i = 8 splits at 6; i = 5 would give 3 again, so the
        // split stays at 5.
        const size_t keep = i - i % size_t(c.templates);
        if (keep > c.resumeAt)
            splitEnd = keep;
    }
    if (whole) {
        m_y = c.yBefore;
        carry(Carry::Chart);
        return;
    }
    // A part at the top of its page takes at least one data row, so that a
    // header filling the page cannot repeat without end.
    if (splitEnd == c.resumeAt && (continued || placed == 0))
        splitEnd = c.resumeAt + 1;

    std::string commandLine = continued ? c.continuationCommand : c.commandLine;
    // A bottom caption is taken from the first part and left to the continuation; another caption
    // stays here and is switched off for the parts that follow.
    if (!continued && c.hasCaption) {
        if (c.captionBottom)
            switchOffCaption(commandLine);
        else
            switchOffCaption(c.continuationCommand);
    }
    // The loop stops at a data row and the end row is last, so splitEnd is still a valid index
    // after the step of one. Without this case the next page would get a part holding nothing but
    // the end row.
    if (StartsWith(c.rows[splitEnd], "@Chart_End")) {
        // The row taken at the top was the last: the table ends here.
        chartWritePart(top, commandLine, columnLine, c.resumeAt, splitEnd + 1, true);
        m_y = c.nextPos ? top + (c.headerCount + placed + 1) * pitch : (continued ? yBefore : c.yBefore);
        return;
    }
    chartWritePart(top, commandLine, columnLine, c.resumeAt, splitEnd, false);
    c.resumeAt = splitEnd;
    carry(Carry::ChartContinued);
}

//----- "@Hyou_Begin"

bool OrvinLayoutPass::hyouRowFits(int rowsPlaced) const
{
    // Works on m_hyou, so a changed row height must be stored there as well. rowsPlaced is for
    // rows not yet added to m_pageLine: hyouBegin passes its count, hyouContinue counts at once
    // and passes 0.
    const int pitch = m_hyou.e + m_hyou.rowHeight + m_hyou.reduction;
    return m_y + pitch <= m_H && m_pageLine + rowsPlaced <= m_settings.page.Line;
}

// Unlike a chart, this table is read row by row while it is placed, and nothing is written until
// the end row or the first row that does not fit. Rows already read but not laid go to
// m_hyou.kept; the others are still in the input, where hyouContinue reads on.
void OrvinLayoutPass::hyouBegin(const std::string &line)
{
    HyouState t;
    t.commandLine = line;
    t.paging = paramInt(line, "Paging", 0);
    std::string value;
    t.x = GetParam(line, "@Left", value) ? MmToLoEnglish(CAtof(value))
                                         : paramInt(line, "LeftMargin", 0) * m_cellWidth;
    int top = m_y;
    if (GetParam(line, "@Top", value))
        top = MmToLoEnglish(CAtof(value));
    double scale = 1;
    GetParamDouble(line, "Scale", scale);
    // The fraction is cut, not rounded: a scale of 1.259 gives 125.
    const int percent = int(std::trunc(scale * 100));
    t.rowHeight = m_links.tableFit ? m_links.tableFit->ScaleHeight(percent, m_defaultSize)
                                   : std::max(1, int(std::trunc(percent * 0.01 * m_defaultSize)));
    t.reduction = paramInt(line, "Reduction", 0);
    t.e = paramInt(line, "ExternalLeading", m_lineSpacing);
    t.h = GetScaledFontSize(m_dc, line).cy;
    m_hyou = t;
    if (m_pageTables >= kMaxTablesPerPage) {
        std::string first;
        // The first row is read now, because hyouContinue takes its first kept row without a room
        // test.
        if (!readRaw(first))
            first = "@Chart_End\n";
        m_hyou.kept = {first};
        carry(Carry::HyouContinued);
        return;
    }

    const int yBefore = m_y;
    m_y = top;
    int pitch = t.e + t.rowHeight + t.reduction;
    const bool reduce = !m_settings.pagelayout.empty() && m_settings.pagelayout[0].reduce != 0;
    const int minPercent = m_settings.pagelayout.empty() ? 0 : m_settings.pagelayout[0].scale;
    // Rounded, while the row height without m_links.tableFit is cut: with a scale of 1.25 and size
    // 15 this is 19, the row height 18.
    const int baseHeight = int(std::trunc(m_defaultSize * scale + 0.5));
    bool reducing = false;
    long long savedPosition = 0;
    size_t savedRows = 0;
    const int naturalHeight = t.rowHeight;
    std::vector<std::string> rows;
    std::string row;
    while (true) {
        const long long rowStart = m_input.tell();
        if (!readRaw(row)) {
            // A table without an end row is closed as if it had one.
            row = "@Chart_End\n";
        }
        if (StartsWith(row, "@Chart_End")) {
            int recordHeight = t.h;
            if (reducing && m_links.tableFit) {
                const int r = m_links.tableFit->FitPercent(minPercent, 99, int(rows.size()), t.e + t.reduction, top,
                                                           m_H, m_dc, baseHeight);
                m_y = top + int(rows.size()) * (r + t.e + t.reduction);
                // Drawn at the reduced pitch, as a text group writes it.
                recordHeight = r;
            }
            ++m_pageTables;
            write(line);
            write(record(t.x, top, recordHeight, t.reduction, t.e));
            for (const std::string &r : rows)
                write(r);
            write(row);
            if (!onTitlePage()) {
                m_lineTotal += int(rows.size());
                m_pageLine += int(rows.size());
            }
            m_placed = true;
            return;
        }
        // At the top of a page a row is taken whatever its height.
        if (hyouRowFits(int(rows.size())) || (rows.empty() && yBefore == 0 && top == 0)) {
            rows.push_back(row);
            m_y += pitch;
            continue;
        }
        // Smaller rows help against missing height, not against the line limit, so reduction is
        // tried only while lines are left.
        const bool lineRoom = m_pageLine + int(rows.size()) <= m_settings.page.Line;
        if (lineRoom && reduce && !reducing && m_links.tableFit) {
            const int m = m_links.tableFit->ScaleHeight(minPercent, baseHeight);
            // With top = 0, m_H = 100 and a pitch of 20 the sixth row does not fit; at a reduced
            // pitch of 16 it does, as 6 * 16 = 96. The seventh would need 112, and the branch
            // below goes back to five rows.
            if (top + (m + t.e + t.reduction) * (int(rows.size()) + 1) <= m_H) {
                reducing = true;
                savedPosition = rowStart;
                savedRows = rows.size();
                t.rowHeight = m;
                m_hyou.rowHeight = m;
                pitch = m + t.e + t.reduction;
                rows.push_back(row);
                m_y = top + int(rows.size()) * pitch;
                continue;
            }
        } else if (reducing) {
            // Back to the row where the reduction began; the table splits there.
            reducing = false;
            rows.resize(savedRows);
            t.rowHeight = naturalHeight;
            m_hyou.rowHeight = naturalHeight;
            pitch = naturalHeight + t.e + t.reduction;
            m_y = top + int(rows.size()) * pitch;
            // Rows taken at the reduced height are given back to the input, and the first of them
            // is read again as the row that does not fit.
            m_input.seek(savedPosition);
            m_lastLine = false;
            if (!readRaw(row))
                row = "@Chart_End\n";
        }
        break;
    }
    // Nothing has been written yet, so the table can move on as a whole, with the row in hand kept
    // too, since the input is already past it. At the top of a page it is split instead.
    if (t.paging == kPagingWhole && yBefore > 0) {
        m_y = yBefore;
        m_hyou.kept = rows;
        m_hyou.kept.push_back(row);
        carry(Carry::Hyou);
        return;
    }
    if (!rows.empty()) {
        ++m_pageTables;
        write(line);
        write(record(t.x, top, t.h, t.reduction, t.e));
        for (const std::string &r : rows)
            write(r);
        write("@Chart_End__New\n");
        if (!onTitlePage()) {
            m_lineTotal += int(rows.size());
            m_pageLine += int(rows.size());
        }
        m_placed = true;
    } else {
        m_y = yBefore;
    }
    // This row was read but not laid; it becomes the first one on the next page.
    m_hyou.kept = {row};
    carry(Carry::HyouContinued);
}

// Opens the table again with its own command and record, then lays the kept rows before reading
// new ones, which keeps the source order. The first kept row is taken even if it does not fit, so
// each page gets on by at least one row.
void OrvinLayoutPass::hyouContinue()
{
    HyouState &t = m_hyou;
    const int pitch = t.e + t.rowHeight + t.reduction;
    ++m_pageTables;
    write(t.commandLine);
    write(record(t.x, m_y, t.h, t.reduction, t.e));
    m_placed = true;
    std::vector<std::string> kept;
    // Emptied first, because t.kept is filled again if the rows run over this page too.
    kept.swap(t.kept);
    const auto take = [&](const std::string &row) {
        write(row);
        if (!onTitlePage()) {
            ++m_lineTotal;
            ++m_pageLine;
        }
        m_y += pitch;
    };
    bool first = true;
    for (size_t k = 0; k < kept.size(); ++k) {
        if (StartsWith(kept[k], "@Chart_End")) {
            write(kept[k]);
            return;
        }
        if (!first && !hyouRowFits(0)) {
            write("@Chart_End__New\n");
            // Everything from row k on waits for the next page; the input has not been touched.
            t.kept.assign(kept.begin() + k, kept.end());
            carry(Carry::HyouContinued);
            return;
        }
        take(kept[k]);
        first = false;
    }
    std::string row;
    while (true) {
        if (!readRaw(row))
            row = "@Chart_End\n";
        if (StartsWith(row, "@Chart_End")) {
            write(row);
            return;
        }
        if (!hyouRowFits(0)) {
            write("@Chart_End__New\n");
            t.kept = {row};
            carry(Carry::HyouContinued);
            return;
        }
        take(row);
    }
}

//----- a table split by a text group

void OrvinLayoutPass::resumeGroupTable(const GroupContinuation &c)
{
    if (c.kind == kSplitChart) {
        if (c.rows.empty())
            return;
        // chartSetup reads the command line afresh; the values the group worked with then replace
        // its position, height and leading. The template count is set afterwards, as it needs the
        // header count: 6 rows with the end row and one header row give 4.
        chartSetup(c.commandLine, c.columnLine, c.rows, 1);
        ChartState &chart = m_chart;
        chart.x = c.leftX;
        chart.h = c.height;
        chart.e = c.leading;
        chart.nextPos = c.nextPos;
        chart.templates = std::max(1, int(c.rows.size()) - 1 - chart.headerCount);
        if (c.wholeTable) {
            carry(Carry::Chart);
            return;
        }
        // resumeRow counts the header rows, chart.rows does not: row 4 with one header row is
        // index 3. The clamp below keeps the index on the end row at most.
        chart.resumeAt = c.resumeRow > size_t(chart.headerCount) ? c.resumeRow - size_t(chart.headerCount) : 0;
        if (chart.resumeAt >= chart.rows.size())
            chart.resumeAt = chart.rows.size() - 1;
        chart.pendingTop = c.pendingTopBorder;
        chart.columnList = c.columnList;
        carry(Carry::ChartContinued);
        return;
    }
    HyouState t;
    t.commandLine = c.commandLine;
    t.kept = c.keptRows;
    t.x = c.leftX;
    t.rowHeight = c.height;
    t.reduction = c.reduction;
    t.e = c.leading;
    t.paging = paramInt(c.commandLine, "Paging", 0);
    t.h = GetScaledFontSize(m_dc, c.commandLine).cy;
    m_hyou = t;
    // hyouContinue needs at least one kept row; the end row makes it close the table at once.
    if (m_hyou.kept.empty())
        m_hyou.kept.push_back("@Chart_End\n");
    carry(Carry::HyouContinued);
}
