/*
 * Keeps the settings one DXF figure is drawn with, lends pens to the drawing code and owns the
 * off-screen bitmap. A setter marks the settings dirty only when a value that affects the picture
 * really changes, and CDxfAccess::Draw then has the bitmap made and drawn again. For each entity
 * SelectEntityPen builds a pen from the colour and width tables and puts it into the DC that
 * GetDrawDC chooses; ReleaseEntityPen must follow to give that DC its former pen back.
 * PrepareBitmap only makes and clears the bitmap: drawing into it and resetting the dirty mark are
 * left to the caller.
 */
#include "viewer/typeset/CDxfDBase.h"

#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"
#include "viewer/report/Helpers.h"
#include "viewer/report/ReportSettings.h"

#include <algorithm>
#include <cmath>

using platform::dc::ColorRef;
using platform::dc::rgb;

namespace {

constexpr ColorRef kDefaultColors[8] = {rgb(0, 0, 0),     rgb(255, 0, 0),   rgb(255, 255, 0), rgb(0, 255, 0),
                                        rgb(0, 255, 255), rgb(0, 0, 255),   rgb(255, 0, 255), rgb(0, 0, 0)};
// Entry 0 is the width of all entities while widths do not follow the colour.
constexpr int kDefaultWidths[8] = {10, 20, 40, 30, 60, 80, 120, 10};

// A bitmap larger than this many pixels is not made; the figure then draws directly.
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;

// Reading maps a number outside 1 to 7 to entry 0, so 8 and -1 both give 0; the setters ignore
// indexes outside 0 to 7 instead.
int tableIndex(int index) { return index >= 1 && index <= 7 ? index : 0; }

} // namespace

CDxfDBase::CDxfDBase() : m_fontFace(platform::sjis::fromUtf8(u8"ＭＳ 明朝"))
{
    std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), m_penColor);
    std::copy(std::begin(kDefaultWidths), std::end(kDefaultWidths), m_penWidth);
}

CDxfDBase::~CDxfDBase()
{
    ReleaseEntityPen();
}

//----- pen table

void CDxfDBase::SetPenWidth(int index, int width)
{
    if (index < 0 || index > 7 || m_penWidth[index] == width)
        return;
    m_penWidth[index] = width;
    m_dirty = true;
}

int CDxfDBase::GetPenWidth(int index) const
{
    return m_penWidth[tableIndex(index)];
}

void CDxfDBase::SetPenColor(int index, ColorRef color)
{
    if (index < 0 || index > 7 || m_penColor[index] == color)
        return;
    m_penColor[index] = color;
    m_dirty = true;
}

ColorRef CDxfDBase::GetPenColor(int index) const
{
    return m_penColor[tableIndex(index)];
}

//----- settings

void CDxfDBase::SetFrameRect(const platform::dc::Rect &frame)
{
    // A move alone keeps the bitmap.
    const auto width = [](const platform::dc::Rect &r) { return static_cast<long long>(r.right) - r.left; };
    const auto height = [](const platform::dc::Rect &r) { return static_cast<long long>(r.bottom) - r.top; };
    // The bitmap is drawn relative to the frame's corner, so only the size matters: going from (0,
    // 0, 1000, 500) to (200, 300, 1200, 800) keeps it.
    if (width(frame) != width(m_frame) || height(frame) != height(m_frame))
        m_dirty = true;
    m_frame = frame;
}

void CDxfDBase::SetFontFace(const std::string &face)
{
    if (face == m_fontFace)
        return;
    m_fontFace = face;
    m_dirty = true;
}

void CDxfDBase::SetDrawFlags(int flags)
{
    const bool colors = (flags & kUseDxfColors) != 0;
    const bool widths = (flags & kWidthByColor) != 0;
    const bool black = (flags & kColors0And7Black) != 0;
    if (colors != m_useDxfColors || widths != m_widthByColor || black != m_colors0And7Black)
        m_dirty = true;
    m_useDxfColors = colors;
    m_widthByColor = widths;
    m_colors0And7Black = black;
    const ColorRef c = black ? rgb(0, 0, 0) : rgb(255, 255, 255);
    // Entries 0 and 7 are overwritten on each call, so colours set for them by SetPenColor last
    // only until the next one.
    SetPenColor(0, c);
    SetPenColor(7, c);
}

int CDxfDBase::GetDrawFlags() const
{
    return (m_useDxfColors ? kUseDxfColors : 0) | (m_widthByColor ? kWidthByColor : 0)
           | (m_colors0And7Black ? kColors0And7Black : 0);
}

void CDxfDBase::SetArcMode(int mode)
{
    if (mode == m_arcMode)
        return;
    m_arcMode = mode;
    m_dirty = true;
}

void CDxfDBase::SetHAlign(int h)
{
    if (h == m_hAlign)
        return;
    m_hAlign = h;
    m_dirty = true;
}

void CDxfDBase::SetVAlign(int v)
{
    if (v == m_vAlign)
        return;
    m_vAlign = v;
    m_dirty = true;
}

int CDxfDBase::DrawFlagsOfMode(int drawMode)
{
    const int colours = drawMode == 1 ? kUseDxfColors : drawMode == 2 ? kWidthByColor : 0;
    return colours | kColors0And7Black;
}

void CDxfDBase::ApplyReportSettings(const int widthIndexes[7], int drawMode, int arcMode, const std::string &face)
{
    SetFontFace(face);
    SetDrawFlags(DrawFlagsOfMode(drawMode));
    // The first index belongs to pen 1; entry 0 keeps its width.
    for (int i = 1; i <= 7; ++i)
        SetPenWidth(i, DxfPenWidth(widthIndexes[i - 1]));
    SetArcMode(arcMode);
}

void CDxfDBase::ApplyReportSettings(const DxfPenSettings &dxf, const std::string &face)
{
    // The report's Color array is used as width indexes here, not as colours.
    ApplyReportSettings(dxf.Color, dxf.DrawMode, dxf.ArcMode, face);
}

//----- drawing

platform::dc::DrawDc *CDxfDBase::GetDrawDC() const
{
    if (!m_target || m_target->isPrinter() || m_direct || !m_offscreen)
        return m_target;
    return m_offscreen.get();
}

platform::dc::Pen CDxfDBase::EntityPen(int n) const
{
    // Without DXF colours all entities share entry 7, the black or white set by SetDrawFlags.
    const ColorRef color = GetPenColor(m_useDxfColors ? n : 7);
    const int width = GetPenWidth(m_widthByColor ? n : 0);
    const double scale = m_scale > 0.0 && std::isfinite(m_scale) ? m_scale : 0.01;
    // Adding 0.5 makes the later cast round to nearest: width 40 at scale 0.1 gives 4.5 and so 4
    // units. An unusable scale counts as 0.01, where a width of 40 stays 40.
    const double units = std::clamp(width * 0.01 / scale + 0.5, 0.0, 1.0e6);
    return platform::dc::Pen::geometricPen(platform::dc::PenStyle::Solid, static_cast<int>(units), color,
                                           platform::dc::PenCap::Flat, platform::dc::PenJoin::Mitre);
}

void CDxfDBase::SelectEntityPen(int colorNumber)
{
    // A second selection without this would save our own pen as the replaced one and lose the DC's
    // original.
    ReleaseEntityPen();
    platform::dc::DrawDc *dc = GetDrawDC();
    if (!dc)
        return;
    m_replacedPen = std::make_unique<platform::dc::Pen>(dc->selectPen(EntityPen(colorNumber)));
    // The DC is remembered because GetDrawDC may choose another one by the time the pen is
    // released.
    m_penDc = dc;
    m_penSelected = true;
}

void CDxfDBase::ReleaseEntityPen()
{
    if (!m_penSelected)
        return;
    if (m_penDc && m_replacedPen)
        m_penDc->selectPen(*m_replacedPen);
    m_replacedPen.reset();
    m_penDc = nullptr;
    m_penSelected = false;
}

bool CDxfDBase::PrepareBitmap(platform::dc::DrawDc &target, int width, int height)
{
    // The pen may still be selected into the old bitmap's DC, so it is released before that DC is
    // destroyed.
    ReleaseEntityPen();
    m_offscreen.reset();
    const platform::dc::Size px = target.lpToDpSize({std::max(width, 1), std::max(height, 1)});
    const long long w = static_cast<long long>(px.cx) + 1;
    const long long h = static_cast<long long>(px.cy) + 1;
    // The pixel limit is 67108864: 8192 by 8192 still passes, 8192 by 8193 does not.
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767 || w * h > kMaxBitmapPixels)
        return false;
    m_offscreen = target.createCompatible(static_cast<int>(w), static_cast<int>(h));
    if (!m_offscreen)
        return false;
    ++m_bitmapGeneration;
    platform::dc::DrawDc &dc = *m_offscreen;
    // The window origin follows the target only in the scaled modes; in the
    // fixed modes the bitmap's logical origin is its top-left pixel.
    const platform::dc::MapMode mode = target.mapMode();
    if (mode != platform::dc::MapMode::Isotropic && mode != platform::dc::MapMode::Anisotropic)
        dc.setWindowOrg({0, 0});
    dc.setViewportOrg({0, 0});

    const ColorRef background = target.bkColor();
    // The pen has the fill colour, so the rectangles leave no visible border.
    const platform::dc::Pen previousPen = dc.selectPen(platform::dc::Pen::create(platform::dc::PenStyle::Solid, 0, background));
    const platform::dc::Brush previousBrush = dc.selectBrush(platform::dc::Brush::solid(background));
    constexpr int kTile = 32767;
    for (long long x = 0; x < width; x += kTile) {
        for (long long y = 0; y < height; y += kTile) {
            const int x1 = static_cast<int>(std::min<long long>(x + kTile, width));
            const int y1 = static_cast<int>(std::min<long long>(y + kTile, height));
            // y is negated because the figure lies below the logical origin, from 0 down to
            // -height.
            dc.rectangle(static_cast<int>(x), -static_cast<int>(y), x1, -y1);
        }
    }
    dc.selectPen(previousPen);
    dc.selectBrush(previousBrush);
    // Text drawn later then does not paint its background over lines already there.
    dc.setBkMode(platform::dc::BkMode::Transparent);
    return true;
}
