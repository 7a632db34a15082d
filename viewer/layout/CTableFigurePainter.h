// Tables and figures of the loaded page: a table's caption and cells from
// the text boxes the page loader built, figures named in its cells and its
// rules; a figure file as an image, as a DXF figure through the view's
// cache, or as a placeholder with the file's path. The same code draws on
// the screen and on the printer.
//
// Coordinates: hundredths of an inch, y up, the page rectangle's top-left
// corner at the origin (thousandths of an inch while a DXF figure prints).
#pragma once

#include "viewer/layout/CPageRenderer.h"
#include "viewer/report/Helpers.h"

#include <string>

class CDxfCash;
class COrvinPageDoc;
class ReportSettings;

class CTableFigurePainter : public IPageObjectPainter {
public:
    // The document resolves figure names again (its preprocessor) and
    // shows the wait cursor (its progress link); the settings give the DXF
    // pens; the cache is the view's and outlives this painter.
    CTableFigurePainter(const COrvinPageDoc &doc, const ReportSettings &settings, CDxfCash &cache);

    // The view's scale factor (ViewRate / 100), the zoom the DXF cache
    // keys on and the screen's DXF scale divides by.
    void SetScaleFactor(double factor) { m_scaleFactor = factor > 0 ? factor : 1.0; }
    double ScaleFactor() const { return m_scaleFactor; }
    // Where marked-up placeholder texts are measured; null: the drawing device.
    void SetMeasureDc(platform::dc::MeasureDc *dc) { m_measure = dc; }

    //----- the renderer's seam

    void DrawTable(platform::dc::DrawDc &dc, const COrvinPageDoc &doc, const PageObject &table, size_t &textboxCursor,
                   int prefixOffset) override;
    void DrawFigure(platform::dc::DrawDc &dc, const PageObject &figure, int prefixOffset) override;

    //----- figure drawing

    // A figure of a table cell fitted into the rectangle (y-up form), with
    // the DXF settings' pens and draw mode and a centred placeholder.
    void DrawCellFigure(platform::dc::DrawDc &dc, const std::string &path, const LogRect &rect,
                        const std::string &face, int hCode, int vCode);
    // An image file stretched into (x, y) - (x + width, y + height); a
    // width of 0 follows the height by the image's aspect ratio, a height
    // of 0 the width (downward); both 0 draw it one logical unit per pixel.
    // False for a file the image kit does not read (GIF among them).
    bool DrawImageFile(platform::dc::DrawDc &dc, const std::string &path, int x, int y, int width, int height);
    // A DXF figure fitted into the frame (x, top) - (x + width, top + h);
    // pen widths in hundredths of a millimetre for colours 1 to 7. False
    // when the file holds no entity.
    bool DrawDxfFigure(platform::dc::DrawDc &dc, const std::string &path, const int penWidths[7], int drawMode,
                       const std::string &face, int x, int top, int width, int h, int align, int vAlign);

private:
    void DrawPlaceholder(platform::dc::DrawDc &dc, const std::string &path, bool centred, const LogRect &rect);
    std::string ResolvePath(const std::string &name) const;

    const COrvinPageDoc &m_doc;
    const ReportSettings &m_settings;
    CDxfCash &m_cache;
    double m_scaleFactor = 1.0;
    platform::dc::MeasureDc *m_measure = nullptr;
};
