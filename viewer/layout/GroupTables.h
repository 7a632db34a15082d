// Tables inside a kept-together text group: a "@Chart_Begin" or
// "@Hyou_Begin" table is measured against a whole page, shrunk under the
// table reduction setting when it would not fit, and queued with positions
// relative to the group's top; a table that still does not fit is split and
// leaves a continuation state for the next page. The group handler lends
// its geometry and queue through TableGroupFrame and TableGroupState.
#pragma once

#include "viewer/report/CMyString.h"
#include "viewer/report/SourceLanguage.h"
#include "viewer/layout/TableRows.h"
#include "viewer/report/ReportSettings.h"

#include "platform/dc/MeasureDc.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// What the group lends to a table it measures.
struct TableGroupFrame {
    const platform::dc::MeasureDc *dc = nullptr;
    int charWidth = 0;              // character width unit ("LeftMargin" multiplier)
    int margin = 0;                 // the group's left margin, page units
    int usableHeight = 0;           // limit for y
    int lineLimit = 0;              // Page "Line"
    int defaultLineHeight = 0;      // the default line height
    int defaultExternalLeading = 0; // the application's default external leading
    PageLayoutOption chart;         // the table entry of pagelayout
    // The group's position record (x, y relative to the group, height,
    // external, interval, with the text-record marker), without newline.
    std::function<std::string(int x, int y, int height, int external, int interval, bool marker)> positionRecord;
    // Appends one text to the group's line queue.
    std::function<void(const std::string &text)> enqueue;
};

// The group's running values, read and updated by the tables.
struct TableGroupState {
    int y = 0;             // y inside the group
    int linesQueued = 0;   // text lines queued ("@Hyou_Begin" rows count)
    int tablesQueued = 0;  // "@Chart_Begin" tables queued
    int positionMode = kPositionNone;  // TablePosition of the last "@Chart_Begin" table
};

// What a split table needs to go on at the top of the next page.
struct TableContinuation {
    bool pending = false;
    int kind = -1;                  // kSplitHyou or kSplitChart; -1 none
    std::string commandLine;        // to resume with (caption possibly switched off)
    int x = 0;
    int rowHeight = 0;              // the row height before any reduction
    int externalLeading = 0;
    // kSplitChart
    bool wholeTable = false;        // nothing was placed: the table starts anew, caption included
    std::string columnLine;
    std::string headerText;         // the header rows, repeated on every part
    int external = 0;
    int header = 0;
    bool nextPos = true;
    size_t resumeRow = 0;           // index in the layout pass's row list
    std::string pendingTopBorder;   // "@T=" width ";" for the first row of the next part
    std::string columnList;         // "Switch" column list ("n;" each), from the last row placed
    // kSplitHyou
    std::vector<std::string> keptRows; // rows read but not placed
    int reduction = 0;
    int rowsPlaced = 0;
};

// A table that was reduced to fit writes the reduced row height into its
// position record (the loader and renderer take the row pitch from it).

// A "@Chart_Begin" table in the group; rows receives the prepared row list
// (ending with "@Chart_End"). 1 taken (or a table without rows, which leaves
// nothing), -1 split (continuation set), 0 refused without reading the input
// because the group already holds kMaxTablesPerPage tables.
int AddChartToGroup(const std::string &line, SourceLineReader &input, std::vector<CMyString> &rows,
                    const TableGroupFrame &frame, TableGroupState &state, TableContinuation &continuation);

// A "@Hyou_Begin" table in the group: 1 taken, -1 split.
int AddHyouToGroup(const std::string &line, SourceLineReader &input, const TableGroupFrame &frame,
                   TableGroupState &state, TableContinuation &continuation);

//----- the part of a split "@Chart_Begin" table left on a page

// Applies the split rules to the part written on this page: on the first
// split the caption is switched off ("Caption=" becomes "_aption=") in this
// part's command line with "CaptionPos" "bottom", else in the continuation's;
// with "SplitLine" not 0 the last placed row loses its bottom rules; its
// "@B" width becomes the continuation's pending top border; with "Switch"
// 1, 3 or 4 the continuation's column list is built from its ruling.
void PrepareSplitPart(std::string &partCommandLine, std::vector<std::string> &placedRows, bool firstSplit,
                      const ChartKeys &keys, const std::string &columnLine, TableContinuation &continuation);

// The row ruling after "SplitLine": "2" -> "0", "3" -> "1", "4,list" keeps
// the even line numbers ("0" when none is left); others unchanged.
std::string DropBottomRules(const std::string &ruling);
// The "Switch" column list of a ruling: all columns for "2" and "3", each
// even line number halved for "4"; every entry followed by ";".
std::string SwitchColumnList(const std::string &ruling, int columns);
