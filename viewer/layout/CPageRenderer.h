// Draws the loaded page of a document onto any drawing device: the page's
// text lines from top to bottom with line numbers and end markers, then
// every page object (text lines in their own font, text boxes, shapes,
// equations, ruled text blocks; tables, figures and the contents block
// through the painters their owners install). The view's state is passed
// in; the renderer keeps none between paints.
//
// Coordinates: hundredths of an inch, y up, the page rectangle's top-left
// corner at (0, 0). The caller sets the mapping (MM_LOENGLISH, origins);
// on a screen device Draw zooms by the scale factor itself.
#pragma once

#include "platform/dc/DrawDc.h"
#include "viewer/layout/PageObject.h"
#include "viewer/report/CFormatedFont.h"

#include <string>
#include <vector>

class COrvinPageDoc;
class CTextbox;
class ReportSettings;

// What the view holds for drawing.
struct PageViewState {
    double scaleFactor = 1.0;    // ViewRate / 100: the page shows at 1 / factor
    bool viewLineNum = false;    // ViewLineNum
    bool viewSymbol = true;      // ViewSymbol: "[EOF]" and "[PageEnd]"
    int highlightedLine = -1;    // absolute line number, -1 none
    bool highlightEnabled = true;
    bool endMarker = false;      // the loaded page ended at an explicit break
    int lineHeight = 15;         // the default character size
    int cellWidth = 7;           // half the size plus Page Dx
    int leftMargin = 20;         // millimetres, for the contents block
};

//----- painters of other parts

// Tables and figures. The table painter takes its caption and row boxes
// from the text box list, starting at the cursor, and leaves the cursor
// after them.
class IPageObjectPainter {
public:
    virtual ~IPageObjectPainter() = default;
    virtual void DrawTable(platform::dc::DrawDc &dc, const COrvinPageDoc &doc, const PageObject &table,
                           size_t &textboxCursor, int prefixOffset) = 0;
    virtual void DrawFigure(platform::dc::DrawDc &dc, const PageObject &figure, int prefixOffset) = 0;
};

// The contents block: reads the block from the page line list at first,
// draws it at the prefix width.
class IContentsPainter {
public:
    virtual ~IContentsPainter() = default;
    virtual void DrawContentsBlock(platform::dc::DrawDc &dc, const std::vector<std::string> &pageLines, size_t first,
                                   int prefixWidth, int leftMargin) = 0;
};

class CPageRenderer {
public:
    CPageRenderer(const COrvinPageDoc &doc, const ReportSettings &settings);

    // Text is measured here (an information context in MM_LOENGLISH);
    // null measures on the drawing device.
    void SetMeasureDc(platform::dc::MeasureDc *dc) { m_measure = dc; }
    void SetObjectPainter(IPageObjectPainter *painter) { m_objectPainter = painter; }
    void SetContentsPainter(IContentsPainter *painter) { m_contentsPainter = painter; }

    // Draws the loaded page; nothing when no page is loaded. The font and
    // the mapping of the device are restored at the end.
    void Draw(platform::dc::DrawDc &dc, const PageViewState &state);

    // Problems met while drawing (an oversize circle, for one); never shown
    // from inside a paint. Cleared by every Draw.
    const std::vector<std::string> &Problems() const { return m_problems; }

    //----- the painters

    void DrawPageObjects(platform::dc::DrawDc &dc);
    void DrawLineNumber(platform::dc::DrawDc &dc, int x, int y, int number);
    void DrawFontLine(platform::dc::DrawDc &dc, const PageObject &record, const std::string &text);
    void DrawTextBox(platform::dc::DrawDc &dc, const PageObject &record);
    void DrawShape(platform::dc::DrawDc &dc, const PageObject &record);
    void DrawSolidShape(platform::dc::DrawDc &dc, int kind, int style, int penWidth, int x, int y, int width,
                        int height);
    void DrawRoundDotShape(platform::dc::DrawDc &dc, int kind, int w, int x, int y, int width, int height);
    void DrawSquareDotShape(platform::dc::DrawDc &dc, int kind, int w, int x, int y, int width, int height);
    void DrawDashedShape(platform::dc::DrawDc &dc, int kind, int w, int x, int y, int width, int height);
    void DrawDashDotShape(platform::dc::DrawDc &dc, int kind, int w, int x, int y, int width, int height);
    void DrawEquation(platform::dc::DrawDc &dc, const PageObject &record);
    void DrawRuledBlock(platform::dc::DrawDc &dc, const PageObject &record, size_t &textCursor);

    // The x offset of the line-number column: the prefix (seven blanks with
    // line numbers, two without, none when printing) times the cell width
    // when the prefix is longer than one character.
    int PrefixOffset() const { return m_prefixOffset; }

private:
    enum class Pattern { RoundDots, SquareDots, Dashes, DashDot };
    void DrawPatternShape(platform::dc::DrawDc &dc, Pattern pattern, int kind, int w, int x, int y, int width,
                          int height);
    CFormatedFont RecordFormat(const PageObject &record) const;
    void Problem(const std::string &textCp932);

    const COrvinPageDoc &m_doc;
    const ReportSettings &m_settings;
    platform::dc::MeasureDc *m_measure = nullptr;
    IPageObjectPainter *m_objectPainter = nullptr;
    IContentsPainter *m_contentsPainter = nullptr;

    // Valid during Draw.
    const PageViewState *m_state = nullptr;
    bool m_screen = true;
    int m_prefixOffset = 0;
    std::vector<std::string> m_problems;
};
