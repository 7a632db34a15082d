// The measuring device context: coordinates and mapping, device facts,
// fonts and text metrics. It draws nothing; DrawDc adds drawing.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dc/DcTypes.h"
#include "platform/dc/DeviceFacts.h"
#include "platform/dc/LogFont.h"

namespace platform::dc {

class RealizedFont;

class MeasureDc {
public:
    explicit MeasureDc(const DeviceFacts &facts);
    MeasureDc(const MeasureDc &other);
    MeasureDc &operator=(const MeasureDc &other);
    virtual ~MeasureDc();

    //----- device facts

    const DeviceFacts &facts() const { return m_facts; }
    int logPixelsX() const { return m_facts.logPixelsX; }
    int logPixelsY() const { return m_facts.logPixelsY; }
    // TECHNOLOGY == DT_RASPRINTER.
    bool isPrinter() const { return m_facts.printer; }
    // True when the device also draws (a DrawDc).
    virtual bool canDraw() const { return false; }
    // One device pixel in logical units, as DPtoLP of the size (1, 1).
    Size devicePixelSize() const;
    // Printable area in pixels (HORZRES, VERTRES) and millimetres.
    Size printableSizePixels() const { return {m_facts.horzRes, m_facts.vertRes}; }
    Size printableSizeMm() const { return {m_facts.horzSizeMm, m_facts.vertSizeMm}; }
    // Sheet size and the offset of the printable area, pixels.
    Size physicalSize() const { return {m_facts.physicalWidth, m_facts.physicalHeight}; }
    Point physicalOffset() const { return {m_facts.physicalOffsetX, m_facts.physicalOffsetY}; }

    //----- coordinates and mapping

    // Sets the mode and, except for the isotropic and anisotropic modes, its
    // extents; switching to those two keeps the current extents. Returns
    // the previous mode.
    MapMode setMapMode(MapMode mode);
    MapMode mapMode() const { return m_state.mapMode; }
    // Extents take effect only in the isotropic and anisotropic modes.
    Size setWindowExt(Size ext);
    Size windowExt() const { return m_state.windowExt; }
    Size setViewportExt(Size ext);
    Size viewportExt() const { return m_state.viewportExt; }
    // Origins return the previous value.
    Point setWindowOrg(Point org);
    Point offsetWindowOrg(int dx, int dy);
    Point windowOrg() const { return m_state.windowOrg; }
    Point setViewportOrg(Point org);
    Point offsetViewportOrg(int dx, int dy);
    Point viewportOrg() const { return m_state.viewportOrg; }

    // SaveDC: the whole state (mapping, font, text, pen, brush, position);
    // returns the new level (1 for the first save).
    int save();
    // RestoreDC: a negative level counts back from the last save, a
    // positive one restores that level; false when no such level exists.
    bool restore(int level = -1);

    // LPtoDP / DPtoLP of points, rounded to the nearest unit as GDI does.
    Point lpToDp(Point p) const;
    Point dpToLp(Point p) const;
    Rect lpToDp(const Rect &r) const;
    Rect dpToLp(const Rect &r) const;
    // The same for sizes, as magnitudes (MFC's CDC::LPtoDP(LPSIZE)).
    Size lpToDpSize(Size s) const;
    Size dpToLpSize(Size s) const;
    // HIMETRIC (0.01 mm) to device pixels by the logical dpi, then to
    // logical units as a size (MFC's HIMETRICtoDP and HIMETRICtoLP).
    Size himetricToDp(Size s) const;
    Size himetricToLp(Size s) const;
    // Unrounded device position of a logical point (for drawing).
    double deviceX(double x) const;
    double deviceY(double y) const;
    // Device pixels per logical unit on each axis (signed: y up is < 0).
    double scaleX() const;
    double scaleY() const;

    //----- fonts and metrics

    // Selects a font made from the description; returns the previous one.
    LogFont selectFont(const LogFont &font);
    // The description of the selected font (GetObject on the current font).
    const LogFont &currentFont() const { return m_state.font; }
    // GetTextExtentPoint32 of CP932 bytes: the sum of whole device advances
    // (a double-byte character is one advance) and the cell height, both
    // converted to logical units.
    Size textExtent(std::string_view bytes) const;
    // Advances of each character in logical units: one entry per byte, the
    // lead byte of a double-byte character 0 and its trail byte the advance.
    std::vector<int> charAdvances(std::string_view bytes) const;
    TextMetrics textMetrics() const;
    // ABC widths of one character: a byte, or (lead << 8) | trail.
    AbcWidths charAbcWidths(unsigned code) const;

    //----- text state

    unsigned setTextAlign(unsigned flags);
    unsigned textAlign() const { return m_state.textAlign; }
    ColorRef setTextColor(ColorRef color);
    ColorRef textColor() const { return m_state.textColor; }
    ColorRef setBkColor(ColorRef color);
    ColorRef bkColor() const { return m_state.bkColor; }
    BkMode setBkMode(BkMode mode);
    BkMode bkMode() const { return m_state.bkMode; }

protected:
    // Everything SaveDC keeps.
    struct State {
        MapMode mapMode = MapMode::Text;
        Size windowExt{1, 1};
        Size viewportExt{1, 1};
        Point windowOrg;
        Point viewportOrg;
        LogFont font;
        unsigned textAlign = TA_LEFT | TA_TOP;
        ColorRef textColor = 0;
        ColorRef bkColor = rgb(255, 255, 255);
        BkMode bkMode = BkMode::Opaque;
        Pen pen = Pen::create(PenStyle::Solid, 0, 0);
        Brush brush = Brush::solid(rgb(255, 255, 255));
        Point position;
    };

    // The selected font realised for this device's scale.
    const RealizedFont &realized() const;

    DeviceFacts m_facts;
    State m_state;
    std::vector<State> m_saved;

private:
    // Sets the window or viewport extent (target is one of m_state's).
    Size setExtent(Size &target, Size ext);

    mutable std::shared_ptr<const RealizedFont> m_realized;
};

}
