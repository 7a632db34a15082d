// The running state of one layout pass of the standard view, shared by
// the driver, the command handlers and the tables in the flow. Internal
// to the layout; the view's LayoutDocument creates one per run.
#pragma once

#include "viewer/layout/COrvinAccGrpCmd.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/report/SourceLanguage.h"
#include "viewer/report/WorkFile.h"
#include "viewer/report/ReportSettings.h"

#include "platform/dc/LayoutDc.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class OrvinLayoutPass {
public:
    OrvinLayoutPass(COrvinView &view, const OrvinLayoutLinks &links);
    ~OrvinLayoutPass();

    void Run();

private:
    // What is kept for the top of the next page.
    enum class Carry {
        None,
        PlainLine,
        FontLine,
        TitleLine,
        Figure,
        PlacedFigure,
        Textbox,
        Equation,
        Chart,
        ChartContinued,
        Hyou,
        HyouContinued,
        Contents,
    };

    // "@Chart_Begin" table being laid out or continued.
    struct ChartState {
        std::string commandLine;
        std::string continuationCommand;
        std::string columnLine;
        std::vector<std::string> header;
        std::vector<std::string> rows;  // data rows, "@Chart_End" last
        size_t resumeAt = 0;
        int x = 0;
        int h = 0;
        int external = 0;
        int e = 0;
        int headerCount = 0;
        int paging = kPagingSplit;  // TablePaging
        int templates = 1;   // data templates
        bool nextPos = true;
        bool captionBottom = false;
        bool hasCaption = false;
        int splitLine = 0;
        int fontSize = 0;
        std::string pendingTop;   // "@T=" width ";"
        std::string columnList;   // for "Switch"
        int yBefore = 0;
        bool topAbsolute = false;
        int topValue = 0;         // absolute top, or the offset from y
        double vspaceMm = 0;
        bool reduce = false;      // "ReduceChart"
        int minPercent = 0;       // "ChartScale"
        int commandHeight = 0;    // the command line's character height
    };

    // "@Hyou_Begin" table being laid out or continued.
    struct HyouState {
        std::string commandLine;
        std::vector<std::string> kept;  // rows for the next page
        int x = 0;
        int h = 0;
        int rowHeight = 0;
        int reduction = 0;
        int e = 0;
        int paging = kPagingSplit;  // TablePaging
        int commandHeight = 0;
    };

    //----- driver
    bool openInput();
    void startPage();
    void endPage();
    bool readLine(std::string &line);
    bool readRaw(std::string &line);
    void keepWholeCharacters(std::string &piece);
    void step();
    // Lays one line out; a heading line is taken over.
    void dispatch(std::string &line);
    void layCarried();
    enum class End { Input, Limit, PageStart };
    void finish(End end);
    // The source lines from this offset of the input to its end.
    long long linesFrom(long long offset);
    GroupPageEnd pageEndValues() const;
    void setDerivedGeometry();
    void computePageRect();

    //----- commands
    void plainLine(const std::string &line);
    void pageBreak(const std::string &line);
    void pageCommand(const std::string &line);
    void frameOrLogo(const std::string &line, bool frame);
    void defaultFont(const std::string &line);
    void defaultPage(const std::string &line);
    void defaultContents(const std::string &line);
    void defaultDxf(const std::string &line);
    void timeLine(const std::string &line);
    void fontLine(std::string line, bool carried);
    void titleLine(std::string line, bool carried);
    void textbox(std::string line, bool carried);
    void figure(std::string line, bool carried);
    void placedFigure(std::string line, bool carried);
    void equation(std::string line);
    void equationBody(bool resumed);
    void textBegin(const std::string &line);
    void textEnd();
    void groupPlaced(COrvinAccGrpCmd::Placed placed);
    void titlePageBegin(const std::string &line);
    void titlePageEnd(const std::string &line);
    void contentsBegin(const std::string &line, bool block);
    void contentsPlace();

    //----- tables in the flow
    void chartBegin(const std::string &line);
    void chartSetup(const std::string &line, const std::string &columnLine, const std::vector<std::string> &rows,
                    int templates);
    void chartPlace(bool continued);
    void resumeGroupTable(const GroupContinuation &c);
    void chartWritePart(int top, const std::string &commandLine, const std::string &columnLine, size_t from,
                        size_t to, bool last, int recordHeight = 0);
    void hyouBegin(const std::string &line);
    void hyouContinue();
    bool hyouRowFits(int rowsPlaced) const;

    //----- helpers
    int printedNumber() const;
    bool lineRoom(int lines) const { return m_pageLine + lines - 1 <= m_settings.page.Line; }
    void write(std::string_view text) { m_writer.Write(text); }
    void write(const PositionRecordText &record) { m_writer.Write(record.view()); }
    PositionRecordText record(int x, int y, int h, int external, int interval) const;
    bool onTitlePage() const;
    // The title page's face, underline and presets into a block's command line.
    void titlePageKeys(std::string &line, const char *keyword) const;
    void carry(Carry kind) { m_carry = kind; m_pageEnded = true; }
    // Moves y down past a line; a negative leading or spacing holds the
    // next line's top at the page top.
    void advance(int height) { m_y = std::max(0, m_y + height); }
    int defaultExternalLeading() const { return m_lineSpacing; }
    std::string defaultFace() const;

    COrvinView &m_view;
    OrvinLayoutLinks m_links;
    ReportSettings &m_settings;
    PageTables &m_pages;
    platform::dc::LayoutDc m_dc;
    std::unique_ptr<COrvinAccGrpCmd> m_group;

    SourceLineReader m_input;
    WorkFileWriter m_writer;
    std::string m_inputPath;

    // geometry
    int m_W = 0;
    int m_H = 0;
    int m_defaultSize = 15;
    int m_cellWidth = 7;
    int m_lineSpacing = 0;
    int m_linePitch = 15;

    // running state
    int m_y = 0;
    int m_pageLine = 1;
    int m_pageTables = 0;       // table parts written on the current page
    int m_lineTotal = 1;
    bool m_pageEnded = false;
    bool m_finished = false;
    bool m_stopped = false;     // cut off at the page limit
    bool m_placed = false;      // something besides frame and logo lines stands on the page
    bool m_lastLine = false;
    long long m_lineStart = 0;  // where the line read last began
    bool m_explicitBreak = false;
    bool m_firstPage = true;

    int m_frameMode = 0;
    std::string m_frameLine;
    int m_logoMode = 0;
    std::string m_logoLine;
    std::string m_defaultFontLine = "NULL";
    std::string m_pageParameterLine = "NULL";
    int m_paperCode = 0;
    int m_orientation = 0;

    Carry m_carry = Carry::None;
    std::string m_carriedLine;
    // A prepared "@Font" or "@Title" line waiting for its page.
    int m_carriedX = 0;
    int m_carriedH = 0;
    int m_carriedE = 0;
    int m_titleLevel = 1;
    int m_titleNumbers[3] = {0, 0, 0};
    std::string m_titleText;
    std::string m_titleListed;
    std::string m_titleNumbered; // kept from heading to heading for its room
    ChartState m_chart;
    HyouState m_hyou;
    // equation block
    std::string m_eqBegin;
    std::string m_eqKept;
    int m_eqH = 0;
    int m_eqE = 0;
    std::string m_eqFace;

    GroupPassValues m_passValues;  // heading counters and contents index
    bool m_contentsOpen = false;
};
