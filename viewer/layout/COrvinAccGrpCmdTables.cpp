// Tables inside a kept-together text group, measured by the table rules
// and resumed by the layout pass from the continuation they leave.
#include "viewer/layout/COrvinAccGrpCmd.h"

#include "viewer/layout/GroupTables.h"
#include "viewer/report/ReportSettings.h"

namespace {

// The frame borrows dc, and its two callbacks capture group and queue by reference, so it must not
// outlive the AddTable call that builds it. Text given to enqueue goes straight onto the group's
// queue, in call order.
TableGroupFrame frameOf(COrvinAccGrpCmd &group, platform::dc::MeasureDc &dc, const GroupGeometry &geometry,
                        const ReportSettings &settings, int margin, std::vector<std::string> &queue)
{
    TableGroupFrame frame;
    frame.dc = &dc;
    frame.charWidth = geometry.cellWidth;
    frame.margin = margin;
    frame.usableHeight = geometry.usableHeight;
    frame.lineLimit = settings.page.Line;
    frame.defaultLineHeight = geometry.lineHeight;
    frame.defaultExternalLeading = geometry.lineSpacing;
    // With no page layout configured, chart keeps its default, because there is no first element
    // to read.
    if (!settings.pagelayout.empty())
        frame.chart = settings.pagelayout[0];
    frame.positionRecord = [&group](int x, int y, int height, int external, int interval, bool marker) {
        return group.PositionRecord(x, y, height, external, interval, marker);
    };
    frame.enqueue = [&queue](const std::string &text) { queue.push_back(text); };
    return frame;
}

void takeContinuation(const TableContinuation &from, GroupContinuation &to)
{
    // The whole record is replaced first, so nothing survives from an earlier interrupted table.
    // That includes rows, which this function does not set.
    to = GroupContinuation{};
    to.pending = from.pending;
    to.kind = from.kind;
    to.commandLine = from.commandLine;
    to.leftX = from.x;
    to.height = from.rowHeight;
    to.leading = from.externalLeading;
    to.wholeTable = from.wholeTable;
    to.columnLine = from.columnLine;
    to.header = from.header;
    to.external = from.external;
    to.nextPos = from.nextPos;
    to.resumeRow = from.resumeRow;
    to.pendingTopBorder = from.pendingTopBorder;
    to.columnList = from.columnList;
    to.keptRows = from.keptRows;
    to.reduction = from.reduction;
}

}

// Runs add on a working copy of the group's position and counters, then writes the copy back
// whatever the result. Any result but 1 deactivates the group, and -1 also stores the continuation
// from which the table is resumed.
int COrvinAccGrpCmd::AddTable(
    std::string &line, const std::function<int(const TableGroupFrame &, TableGroupState &, TableContinuation &)> &add)
{
    // Done before add runs, because the callers' lambdas use this same line by reference.
    InheritGroupKeys(line);
    TableGroupFrame frame = frameOf(*this, m_dc, m_geometry, m_settings, m_leftMargin, m_queue);
    TableGroupState state;
    state.y = m_y;
    state.linesQueued = m_lines;
    state.tablesQueued = m_tablesQueued;
    state.positionMode = m_tablePositionMode;
    TableContinuation continuation;
    const int result = add(frame, state, continuation);
    m_y = state.y;
    m_lines = state.linesQueued;
    m_tablesQueued = state.tablesQueued;
    m_tablePositionMode = state.positionMode;
    if (result == -1)
        takeContinuation(continuation, m_continuation);
    if (result != 1)
        m_active = false;
    return result;
}

int COrvinAccGrpCmd::AddChart(std::string &line, SourceLineReader &input)
{
    std::vector<CMyString> rows;
    const int result = AddTable(line, [&](const TableGroupFrame &frame, TableGroupState &state,
                                          TableContinuation &continuation) {
        return AddChartToGroup(line, input, rows, frame, state, continuation);
    });
    // This has to follow AddTable, which resets m_continuation when it stores a -1 result; rows
    // assigned earlier would be lost.
    if (result == -1)
        m_continuation.rows.assign(rows.begin(), rows.end());
    return result;
}

// No row buffer is kept here, so after a -1 result the continuation's rows stay as the reset left
// them.
int COrvinAccGrpCmd::AddHyou(std::string &line, SourceLineReader &input)
{
    return AddTable(line, [&](const TableGroupFrame &frame, TableGroupState &state, TableContinuation &continuation) {
        return AddHyouToGroup(line, input, frame, state, continuation);
    });
}
