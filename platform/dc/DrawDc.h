// The drawing device context: a measuring device that also draws, over one
// QPainter (an image, a window's paint event, a printer or a PDF writer).
// Drawing is never clipped.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/dc/MeasureDc.h"

class QPainter;
class QImage;
class QPainterPath;
class QGlyphRun;
class QPen;
class QPointF;
class QTransform;
class QPagedPaintDevice;

namespace platform::dc {

class DrawDc : public MeasureDc {
public:
    // Draws through an active painter that the caller keeps alive; the
    // painter's own transform is kept as the device's base. A preview
    // passes the printer's facts and a painter scaled onto the screen.
    DrawDc(QPainter &painter, const DeviceFacts &facts);
    // Draws into an image through a painter of its own.
    explicit DrawDc(QImage &image);
    ~DrawDc() override;
    DrawDc(const DrawDc &) = delete;
    DrawDc &operator=(const DrawDc &) = delete;

    bool canDraw() const override { return true; }
    // The painter itself, for the platform's printing layer only.
    QPainter &painter() { return *m_painter; }

    //----- text drawing

    // TextOut at the reference point, aligned by textAlign(), turned by the
    // font's escapement; an opaque background fills the text's cell.
    bool textOut(int x, int y, std::string_view bytes);
    // ExtTextOut with one advance per byte in logical units (0 at lead
    // bytes); an empty span uses the font's own advances.
    bool extTextOut(int x, int y, std::string_view bytes, std::span<const int> advances);
    // DrawText of one line in a rectangle (DT_LEFT/CENTER/RIGHT,
    // DT_TOP/VCENTER/BOTTOM), without clipping; returns the text height.
    int drawText(const Rect &rect, std::string_view bytes, unsigned flags);

    //----- pens and brushes

    // Both return the previous one.
    Pen selectPen(const Pen &pen);
    const Pen &currentPen() const { return m_state.pen; }
    Brush selectBrush(const Brush &brush);
    const Brush &currentBrush() const { return m_state.brush; }

    //----- lines and shapes (inside a path they add to it instead)

    // Returns the previous position.
    Point moveTo(int x, int y);
    Point currentPosition() const { return m_state.position; }
    bool lineTo(int x, int y);
    bool polyline(std::span<const Point> points);
    // Outline with the pen, inside with the brush.
    bool polygon(std::span<const Point> points);
    bool rectangle(int left, int top, int right, int bottom);
    bool ellipse(int left, int top, int right, int bottom);
    // FillRect / FillSolidRect: the brush or colour, no outline.
    void fillRect(const Rect &rect, const Brush &brush);
    void fillSolidRect(const Rect &rect, ColorRef color);
    // Arc of the ellipse in the box, counter-clockwise on the page from the
    // radial through start to the radial through end (equal points: the
    // whole ellipse). False, drawing nothing, when a coordinate lies beyond
    // GDI's 16-bit range (-32768..32767) in logical or device units.
    bool arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    bool setPixel(int x, int y, ColorRef color);

    //----- paths

    bool beginPath();
    bool closeFigure();
    bool endPath();
    // Strokes the ended path with the current pen (caps and joins apply to
    // each figure as a whole) and discards it.
    bool strokePath();
    void abortPath();

    //----- images

    // StretchDIBits of a whole image into a logical rectangle.
    bool stretchImage(const QImage &image, const Rect &dest);

    //----- off-screen devices and raster operations

    // CreateCompatibleDC with a bitmap of widthPx x heightPx device pixels:
    // the same facts, mapping, extents and origins as this device.
    std::unique_ptr<DrawDc> createCompatible(int widthPx, int heightPx) const;
    // BitBlt with SRCAND: destination AND source, logical units on both.
    bool blitAnd(int x, int y, int width, int height, const DrawDc &source, int xSrc, int ySrc);
    // The image behind an image device (null for others).
    const QImage *image() const { return m_image; }

    //----- palettes (no-ops on true-colour devices)

    void realizePalette() {}

    //----- pages (printers and PDF writers)

    // Ends the page and starts the next. A paper code (9 A4, 8 A3) and an
    // orientation (1 portrait, 2 landscape) change the next sheet first;
    // 0 keeps what is set. The device facts follow the new sheet. False on
    // a device without pages.
    bool newPage(int paperCode = 0, int orientation = 0);

private:
    enum class PathState { None, Open, Closed };

    DrawDc(std::unique_ptr<QImage> image, const DeviceFacts &facts);
    // Device position of a logical point, rounded as GDI does.
    QPointF device(int x, int y) const;
    void usePen(bool withBrush);
    bool drawChars(int x, int y, std::string_view bytes, const int *advances);
    bool inOpenPath() const { return m_pathState == PathState::Open; }

    std::unique_ptr<QImage> m_ownedImage;
    std::unique_ptr<QPainter> m_ownedPainter;
    QPainter *m_painter = nullptr;
    QImage *m_image = nullptr;
    std::unique_ptr<QTransform> m_base;
    PathState m_pathState = PathState::None;
    std::unique_ptr<QPainterPath> m_path;
    std::unique_ptr<QGlyphRun> m_run; // kept from one text run to the next
    // The pen of the last text colour, kept so that the painter finds the
    // same pen again at once.
    std::unique_ptr<QPen> m_textPen;
    ColorRef m_textPenColor = 0;
};

}
