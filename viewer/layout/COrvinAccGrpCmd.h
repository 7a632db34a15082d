// The text-group handler of the layout pass: a block from "@Text_Begin" to
// "@Text_End" whose lines inherit the group's character settings and,
// unless its "Paging" is 0, is measured, queued and placed as one piece,
// below the current content or at the top of the next page.
#pragma once

#include "viewer/layout/LayoutSeams.h"
#include "viewer/layout/TableRows.h"

#include "platform/dc/MeasureDc.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class PageTables;
class ReportSettings;
struct TableContinuation;
struct TableGroupFrame;
struct TableGroupState;
class SourceLineReader;
class WorkFileWriter;
struct ContentsList;

// The page geometry handed over at the group start (hundredths of an inch).
struct GroupGeometry {
    int cellWidth = 1;      // character width unit
    int usableHeight = 0;   // limit for y
    int usableWidth = 0;    // for alignment
    int startY = 0;         // space already used on the page
    int linesOnPage = 0;    // lines already on the page
    int yOffset = 0;        // added to every position record
    int lineHeight = 0;     // default line height
    int lineSpacing = 0;    // default line spacing
};

// The values of the page-end record in force, for a group that moves.
struct GroupPageEnd {
    int frameMode = 0;
    std::string frameLine;
    int logoMode = 0;
    std::string logoLine;
    std::string defaultFontLine;
    std::string pageParameterLine;
    int paperCode = 0;
    int orientation = 0;
};

// Running values of the pass that headings inside the group use.
struct GroupPassValues {
    int counters[3] = {0, 0, 0};  // chapter, section, subsection
    int contentsIndex = 0;
    int pageCount = 0;
    int printedNumber = 0;
    int lineTotal = 1;
};

// "Paging" of a text group: 0 only hands its keys on; 1 keeps the block
// together (other values collect the lines but never place them).
enum GroupPaging : int {
    kGroupKeysOnly = 0,
    kGroupTogether = 1,
};

// An element split across pages, resumed by the pass at the next top.
struct GroupContinuation {
    bool pending = false;
    int kind = kSplitHyou;  // SplitKind
    std::string commandLine;
    std::string pendingLine;
    int leftX = 0;
    int height = 0;
    int lines = 0;
    int leading = 0;
    int charWidth = 0;
    // tables
    bool wholeTable = false;              // nothing placed: the table starts anew
    std::string columnLine;
    std::vector<std::string> rows;        // "@Chart_Begin": header rows first, "@Chart_End" last
    int header = 0;
    int external = 0;
    bool nextPos = true;
    size_t resumeRow = 0;                 // index into rows
    std::string pendingTopBorder;
    std::string columnList;
    std::vector<std::string> keptRows;    // "@Hyou_Begin" rows not placed
    int reduction = 0;
};

class COrvinAccGrpCmd {
public:
    enum class Placed { Stayed, Moved, NoPage };

    // Queue markers, removed before the lines reach the work file.
    static const std::string &RecordMarker();   // before a position record
    static const std::string &FigureMarker();   // a relatively placed figure
    static const std::string &EquationMarker(); // an equation block's first line

    COrvinAccGrpCmd(platform::dc::MeasureDc &dc, ReportSettings &settings, ContentsList *contents,
                    ILayoutTitleList *titles, ILayoutTableFit *tableFit);

    void BeginGroup(const std::string &line, const GroupGeometry &geometry);
    // Adds the group's keys the line lacks (line end in and out).
    void InheritGroupKeys(std::string &line) const;
    // 1 taken, 0 the element does not fit with the group (the group ends),
    // -1 an element was split (see Continuation()).
    int AddLine(std::string line, SourceLineReader &input, GroupPassValues &pass);
    // At "@Text_End": places a group still collecting, then leaves it.
    Placed EndGroup(PageTables &pages, WorkFileWriter &writer, int &y, int &linesOnPage, int &lineTotal,
                    const GroupPageEnd &pageEnd, GroupPassValues &pass);
    // Places the queued group on this page or at the top of the next.
    Placed PlaceGroup(PageTables &pages, WorkFileWriter &writer, int &y, int &linesOnPage, int &lineTotal,
                      const GroupPageEnd &pageEnd, GroupPassValues &pass);

    bool InGroup() const { return m_inGroup; }
    bool IsActive() const { return m_active; }
    int Paging() const { return m_paging; }
    const GroupContinuation &Continuation() const { return m_continuation; }
    // The queued lines, markers included (for tests).
    const std::vector<std::string> &Queue() const { return m_queue; }
    int GroupY() const { return m_y; }
    int QueuedLines() const { return m_lines; }

    std::string PositionRecord(int x, int y, int height, int external, int interval, bool withMarker) const;
    void AlignToGroup(const std::string &line, int &x, int width, int height) const;

private:
    bool fits(int height, int leading, int lineCount) const;
    // Moves the group's y down past a line; a negative leading holds the
    // next line's top at the group's top.
    void advance(int height) { m_y = std::max(0, m_y + height); }
    int AddFontLine(std::string &line);
    int AddTitle(std::string &line, GroupPassValues &pass);
    int AddFigure(std::string &line);
    int AddPlacedFigure(std::string &line);
    int AddEquation(std::string &line, SourceLineReader &input);
    int AddTextbox(std::string &line);
    int AddChart(std::string &line, SourceLineReader &input);
    int AddHyou(std::string &line, SourceLineReader &input);
    // A table of the group, measured by add from the group's frame and
    // state; the state it leaves and its continuation are taken back.
    int AddTable(std::string &line,
                 const std::function<int(const TableGroupFrame &, TableGroupState &, TableContinuation &)> &add);
    int AddText(std::string &line);
    void FlushGroup(WorkFileWriter &writer, bool stays);
    int lineLimit() const;
    int headingIndent(int level) const;

    platform::dc::MeasureDc &m_dc;
    ReportSettings &m_settings;
    ContentsList *m_contents;
    ILayoutTitleList *m_titles;
    ILayoutTableFit *m_tableFit;

    bool m_inGroup = false;
    bool m_active = false;
    int m_paging = kGroupKeysOnly;  // GroupPaging

    std::string m_faceName;
    int m_fontSize = -99999;
    float m_scale = 1;
    bool m_hasScale = false;
    int m_charHeight = 0;
    int m_external = 0;
    int m_leftMargin = 0;
    int m_underline = 0;
    int m_externalLeading = 0;
    std::string m_align = "left";

    GroupGeometry m_geometry;
    int m_y = 0;
    int m_lines = 0;
    std::vector<std::string> m_queue;
    std::vector<int> m_contentsQueued;
    int m_tablePositionMode = kPositionNone;  // TablePosition
    int m_tablesQueued = 0;
    GroupContinuation m_continuation;
};
