// What the layout pass needs of its neighbours: the heading list, the
// title-page and contents handlers, the table fit rules, and the view's
// progress display. Each is an interface the owner of that piece
// implements; the pass works without any of them (see each one's note).
#pragma once

#include "platform/dc/MeasureDc.h"

#include <string>
#include <vector>

class SourceLineReader;
class WorkFileWriter;

//----- heading list

// The heading list of the open report. Without one, headings keep their
// text unnumbered and no heading is recorded.
class ILayoutTitleList {
public:
    virtual ~ILayoutTitleList() = default;
    // The first pass after an open collects the headings afresh.
    virtual bool IsCollecting() const = 0;
    virtual void RemoveAll() = 0;
    virtual void BeginPass() = 0;
    // Clears the collecting flag (end of the pass).
    virtual void EndPass() = 0;
    virtual bool HasHiddenTitles() const = 0;
    // The filtered copy written from the source; empty on failure.
    virtual std::string WriteFilteredSource(const std::string &sourcePath) = 0;
    // numbers: chapter, section, subsection, or nullptr for an unnumbered heading.
    virtual void AddTitle(const int *numbers, const std::string &text, int page, int line, bool notPending) = 0;
    virtual void FlushPending(bool stayed) = 0;
    // The contents heading is hidden: contents blocks are skipped.
    virtual bool IsContentsHidden() const = 0;
    // Indent, number and text; out (when given) receives number and text.
    virtual std::string FormatTitleNumber(const std::string &text, int level, int &c1, int &c2, int &c3,
                                          std::string *out) = 0;
};

//----- title page

// The title-page handler. Without one, "@TitlePage_Begin;" opens nothing
// and its lines are ordinary lines.
class ILayoutTitlePage {
public:
    virtual ~ILayoutTitlePage() = default;
    virtual void Begin(const std::string &line) = 0;
    virtual bool IsActive() const = 0;
    // Closes the page; adds 1 to the counter.
    virtual void End(int &lineTotal) = 0;
    // Copies the title page's defaults into the line's keys (face, size,
    // scale, margin, underline, leading, align) where the line lacks them.
    virtual void ApplyDefaults(std::string &line) = 0;
    // Inserts the title page's face and underline at position where the
    // line lacks them (equation blocks and tables).
    virtual void InsertKeys(std::string &line, size_t position) const = 0;
    // Its size, scale, margin and leading as presets of those blocks.
    virtual void InsertPresets(std::string &line, size_t position) const = 0;
    // False when the line does not fit: the title page's page ends.
    virtual bool WriteLine(platform::dc::MeasureDc &dc, int &y, WorkFileWriter &writer, const std::string &line,
                           int cellWidth, int limit, int width, int yOffset) = 0;
};

//----- contents block

// The contents handler. Without one a contents block is consumed and
// leaves no page.
class ILayoutContents {
public:
    virtual ~ILayoutContents() = default;
    virtual void SetDefaults(const std::string &line) = 0;
    virtual void AddLine(platform::dc::MeasureDc &dc, int topOffset, const std::string &line, int cellWidth,
                         int width) = 0;
    virtual bool HasHeading() const = 0;
    virtual bool HasLevel(int level) const = 0;
    // The space the contents need above their first entry.
    virtual int StartSpace() const = 0;
    // Writes one page of contents from y; 1 while entries remain.
    virtual int Paginate(WorkFileWriter &writer, int y, int limit) = 0;
};

//----- table fit

// The fit rules of tables and figures: row filling from data files, row
// borders and the reduction searches. Without one, no table is reduced,
// no data file is read and no border is added; figures are not shrunk.
class ILayoutTableFit {
public:
    virtual ~ILayoutTableFit() = default;
    // Fills the template rows from the data file named by "CSV" (a no-op
    // when the file does not open) and applies "HBorder"; appends the
    // "@Chart_End" row.
    virtual void PrepareChartRows(const std::string &commandLine, const std::string &columnLine, int header,
                                  std::vector<std::string> &rows) = 0;
    virtual int ScaleHeight(int percent, int baseHeight) = 0;
    virtual int HeightAtPercent(int pointSize, int percent, platform::dc::MeasureDc &dc, int &extra) = 0;
    virtual int FitPercent(int low, int high, int rows, int leading, int top, int limit,
                           platform::dc::MeasureDc &dc, int baseHeight) = 0;
    virtual int FitFontPercent(int pointSize, int low, int high, int rows, int leading, int &extra, int top,
                               int limit, platform::dc::MeasureDc &dc) = 0;
    virtual int ReduceToFit(int reduce, int minimum, int maximum, int rows, int leading, int &extra, int &height,
                            int top, int limit, platform::dc::MeasureDc &dc) = 0;
};

//----- progress

// Wait cursor of the view; the status texts go through SetStatusText.
class ILayoutProgress {
public:
    virtual ~ILayoutProgress() = default;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

//----- times

// The text of "@Time;": switch 0 the report file's creation time, 1 the
// current time, formatted by the strftime-like format; any other switch
// an empty text.
class ILayoutClock {
public:
    virtual ~ILayoutClock() = default;
    virtual std::string FormatTimeText(const std::string &format, int timeSwitch) = 0;
};
