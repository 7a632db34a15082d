// Drawing of a DXF figure's entity list fitted into its frame.
#include "viewer/typeset/CDxfAccess.h"
#include "viewer/typeset/CDxfDBase.h"

#include "platform/dc/DrawDc.h"
#include "viewer/report/Helpers.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <numbers>

using platform::dc::DrawDc;
using platform::dc::Point;

namespace {

// Round45 of a value kept inside the int range.
int round45Clamped(double v)
{
    // NaN passes std::clamp unchanged and its conversion to int is undefined, so non-finite values
    // leave first; infinity too gives 0, not the limit.
    if (!std::isfinite(v))
        return 0;
    return Round45(std::clamp(v, -1.0e9, 1.0e9));
}

// Truncation toward zero, kept inside the int range.
int truncClamped(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9));
}

} // namespace

// Finds one scale for both axes, which keeps the proportions, and the slack that aligns the figure
// along the axis with room left. A frame of 2000 by 1000 with extents of 100 by 100 gives 20 by
// width; the height would then need 2000, so the scale becomes 10, and slackX is 500 for alignment
// 1 or 1000 for alignment 2.
CDxfAccess::Fit CDxfAccess::ComputeFit(const CDxfDBase &settings) const
{
    Fit fit;
    const platform::dc::Rect &f = settings.GetFrameRect();
    const double w = static_cast<double>(f.right) - f.left;
    const double h = static_cast<double>(f.bottom) - f.top;
    if (w == 0.0 || h == 0.0)
        return fit;
    fit.valid = true;
    if (!HasExtents())
        return fit; // nothing to fit: scale 0
    const double dx = m_max.x - m_min.x;
    const double dy = m_max.y - m_min.y;
    double s = 0.0;
    bool byHeight = false;
    if (w < 99999.0) {
        s = w / std::fabs(dx);
        // With dx 0 and dy above 0, s is infinity and the height ratio replaces it. With both 0
        // the product is NaN, the comparison is false and infinity stays for the one-point case
        // below.
        if (h < s * std::fabs(dy)) {
            s = h / std::fabs(dy);
            byHeight = true;
        }
    } else {
        // In a frame this wide the height alone sets the scale, unless the extents have no height.
        s = h / std::fabs(dy);
        byHeight = true;
        if (!std::isfinite(s)) {
            s = w / std::fabs(dx);
            byHeight = false;
        }
    }
    // Extents that are one point cannot be fitted: the point is placed at
    // the frame's left edge, at the top, middle or bottom by the placement.
    if (!std::isfinite(s)) {
        s = 0.0;
        byHeight = false;
    }
    fit.s = s;
    if (byHeight) {
        // A figure wider than its frame would give negative slack; the limit at 0 keeps it at the
        // left edge.
        if (settings.GetHAlign() == 1)
            fit.slackX = std::max(0.0, w / 2 - s * dx / 2);
        else if (settings.GetHAlign() == 2)
            fit.slackX = std::max(0.0, w - s * dx);
    } else {
        // Slack counts upward from the frame's bottom: with h 1000 and a fitted height of 500 it
        // is 500 for alignment 0 (top), 250 for alignment 1, and otherwise 0.
        if (settings.GetVAlign() == 0)
            fit.slackY = std::max(0.0, h - s * dy);
        else if (settings.GetVAlign() == 1)
            fit.slackY = std::max(0.0, h / 2 - s * dy / 2);
    }
    return fit;
}

double CDxfAccess::FitScale(const CDxfDBase &settings) const
{
    const platform::dc::Rect &f = settings.GetFrameRect();
    const double w = static_cast<double>(f.right) - f.left;
    const double h = static_cast<double>(f.bottom) - f.top;
    if (w == 0.0 || h == 0.0 || !HasExtents())
        return 0.0;
    double s = w / std::fabs(m_max.x - m_min.x);
    if (h < s * std::fabs(m_max.y - m_min.y))
        s = h / std::fabs(m_max.y - m_min.y);
    return std::isfinite(s) ? s : 0.0;
}

Point CDxfAccess::WorldToDevice(const CDxfDBase &settings, const DxfVec3 &p, bool absolute) const
{
    const Fit fit = ComputeFit(settings);
    if (!fit.valid)
        return {0, 0};
    // Rounding comes before the frame's position is added, so a moved frame does not change the
    // figure's shape.
    const int x = round45Clamped(fit.slackX + fit.s * (p.x - m_min.x));
    const int y = round45Clamped(fit.slackY + fit.s * (p.y - m_min.y));
    const platform::dc::Rect &f = settings.GetFrameRect();
    // Logical y grows upward while the frame's top and bottom count downward. With top 100, bottom
    // 1100 and y 400 the absolute result is -700 and the relative one -600; blitting at -100
    // brings them together.
    if (absolute)
        return {SaturateToInt(static_cast<long long>(f.left) + x), SaturateToInt(static_cast<long long>(y) - f.bottom)};
    return {x, SaturateToInt(static_cast<long long>(y) - (static_cast<long long>(f.bottom) - f.top))};
}

bool CDxfAccess::Draw(DrawDc &target, CDxfDBase &settings, bool useBitmap)
{
    // DrawEntities and DrawText read m_settings, and the pens go to the settings' target, so both
    // are set before either way of drawing.
    m_settings = &settings;
    settings.SetTarget(&target);
    m_useBitmap = useBitmap;
    m_pattern.SetScale(settings.GetScale());

    auto drawDirectly = [&] {
        // The flag makes GetDrawDC return the target even while a bitmap from an earlier call
        // exists; otherwise the pens would go into the bitmap and the strokes onto the page.
        settings.SetDrawDirect(true);
        DrawEntities(target, *m_entities, true);
        settings.SetDrawDirect(false);
    };
    if (target.isPrinter() || !useBitmap) {
        drawDirectly();
        return true;
    }

    const platform::dc::Rect frame = settings.GetFrameRect();
    // The bitmap ends at the figure's lower right corner, not the frame's. With top 100, bottom
    // 1100 and slackY 250 the lowest point maps to y -850, so depth is 850 and height 750.
    long long right = WorldToDevice(settings, m_max, true).x;
    long long depth = -static_cast<long long>(WorldToDevice(settings, m_min, true).y);
    const platform::dc::Size px = target.devicePixelSize();
    // The bitmap's edges stay inside the 16-bit range on both axes.
    if (right + 2LL * px.cx > 32767)
        right = 32767 - 2LL * px.cx;
    if (depth + 2LL * px.cy > 32767)
        depth = 32767 - 2LL * px.cy;
    const long long width = right - frame.left;
    const long long height = depth - frame.top;
    // A frame beyond a quarter of the int range (positions from a damaged
    // report) is drawn directly: no bitmap can cover it.
    constexpr long long kReach = 1LL << 29;
    const auto inReach = [&](long long v) { return v >= -kReach && v <= kReach; };
    // Tested before the casts to int below: within this reach both differences stay within 2^30,
    // and 100 more still fits.
    if (!inReach(frame.left) || !inReach(frame.top) || !inReach(right) || !inReach(depth)) {
        drawDirectly();
        return true;
    }

    // An unchanged figure is only blitted. If the bitmap cannot be made the flags stay as they
    // are, so the next call tries again.
    if (m_freshlyLoaded || settings.IsDirty() || !settings.GetOffscreen()) {
        if (!settings.PrepareBitmap(target, static_cast<int>(width + 100), static_cast<int>(height + 100))) {
            drawDirectly();
            return true;
        }
        DrawEntities(*settings.GetOffscreen(), *m_entities, false);
        m_freshlyLoaded = false;
        settings.SetDirty(false);
    }
    // AND with the page: the white background leaves it as it is.
    target.blitAnd(frame.left, static_cast<int>(-static_cast<long long>(frame.top)),
                   static_cast<int>(width + 2LL * px.cx), static_cast<int>(-(height + 2LL * px.cy)),
                   *settings.GetOffscreen(), 0, 0);
    return true;
}

// Needs m_settings set and dc equal to what GetDrawDC returns, since the pens are selected there.
// A case that selects a pen also releases it, so the next entity starts with dc's own pen.
void CDxfAccess::DrawEntities(DrawDc &dc, const DxfEntityList &list, bool absolute)
{
    CDxfDBase &settings = *m_settings;
    auto map = [&](const DxfVec3 &p) { return WorldToDevice(settings, p, absolute); };
    const double fitScale = FitScale(settings);
    const int arcMode = settings.GetArcMode();
    for (const auto &elem : list) {
        switch (elem->m_type) {
        case kDxfLine: {
            const auto &l = static_cast<const CDxfLine &>(*elem);
            settings.SelectEntityPen(l.GetColor());
            m_pattern.StrokeLine(dc, map(l.m_start), map(l.m_end), l.GetLineType());
            settings.ReleaseEntityPen();
            break;
        }
        case kDxfCircle: {
            const auto &c = static_cast<const CDxfCircle &>(*elem);
            settings.SelectEntityPen(c.GetColor());
            m_pattern.DrawArc(dc, map(c.m_centre), round45Clamped(fitScale * c.m_radius), 0.0,
                              2.0 * std::numbers::pi, c.GetLineType(), arcMode);
            settings.ReleaseEntityPen();
            break;
        }
        case kDxfArc: {
            const auto &a = static_cast<const CDxfArc &>(*elem);
            settings.SelectEntityPen(a.GetColor());
            m_pattern.DrawArc(dc, map(a.m_centre), round45Clamped(fitScale * a.m_radius), DegToRad(a.m_startAngle),
                              DegToRad(a.m_endAngle), a.GetLineType(), arcMode);
            settings.ReleaseEntityPen();
            break;
        }
        case kDxfText: {
            const auto &t = static_cast<const CDxfText &>(*elem);
            settings.SelectEntityPen(t.GetColor());
            DrawText(dc, t, absolute);
            settings.ReleaseEntityPen();
            break;
        }
        case kDxfSolid:
        case kDxfTrace: {
            // Outline only: these entities carry no line type.
            const auto &s = static_cast<const CDxfSolid &>(*elem);
            settings.SelectEntityPen(s.GetColor());
            const Point c[4] = {map(s.m_corner[0]), map(s.m_corner[1]), map(s.m_corner[2]), map(s.m_corner[3])};
            // DXF stores the last two corners crosswise: a square comes as (0,0), (1,0), (0,1),
            // (1,1). Joining them in stored order would draw the diagonals.
            m_pattern.StrokeLine(dc, c[0], c[1], std::string());
            m_pattern.StrokeLine(dc, c[0], c[2], std::string());
            m_pattern.StrokeLine(dc, c[1], c[3], std::string());
            m_pattern.StrokeLine(dc, c[2], c[3], std::string());
            settings.ReleaseEntityPen();
            break;
        }
        case kDxfPolyLine: {
            const auto &pl = static_cast<const CDxfPolyLine &>(*elem);
            settings.SelectEntityPen(pl.GetColor());
            std::vector<Point> points;
            for (const auto &v : pl.m_vertices) {
                // Spline frame points steer the curve without lying on it, so joining them would
                // distort the outline.
                if (v->m_flags != CDxfVertex::kSplineFrame)
                    points.push_back(map(v->m_point));
            }
            // Only these exact flag values close the outline.
            using Flags = CDxfPolyLine::Flags;
            // All vertices may have been skipped, and front() of an empty vector is undefined.
            if (!points.empty()
                && (pl.m_flags == Flags::kClosed || pl.m_flags == Flags::kMeshClosedN
                    || pl.m_flags == (Flags::kClosed | Flags::kContinuousPattern)))
                points.push_back(points.front());
            m_pattern.StrokePolyline(dc, points, std::string());
            settings.ReleaseEntityPen();
            break;
        }
        case kDxfDimension:
            // The nested entities use the same mapping and select their own pens, so none is
            // selected here.
            DrawEntities(dc, static_cast<const CDxfDimension &>(*elem).m_entities, absolute);
            break;
        default: // POINT, INSERT, ENDBLK
            break;
        }
    }
}

void CDxfAccess::DrawText(DrawDc &dc, const CDxfText &text, bool absolute)
{
    if (text.m_text.empty())
        return;
    const CDxfDBase &settings = *m_settings;
    const Point insert = WorldToDevice(settings, text.m_insert, absolute);
    const Point align = WorldToDevice(settings, text.m_align, absolute);
    // The height is cut, not rounded: scale 10 and text height 2.59 give 25.
    const int height = truncClamped(FitScale(settings) * text.m_height);
    const platform::dc::ColorRef previousText = dc.textColor();
    const platform::dc::ColorRef previousBk = dc.bkColor();
    if (settings.Colors0And7Black()) {
        dc.setTextColor(platform::dc::sysColorWindowText());
        dc.setBkColor(platform::dc::sysColorWindow());
    } else {
        dc.setTextColor(platform::dc::rgb(255, 255, 255));
        dc.setBkColor(platform::dc::rgb(0, 0, 0));
    }
    CDxfLinePattern::TextStyle style;
    style.face = settings.GetFontFace();
    style.rotation = text.m_rotation;
    style.widthFactor = text.m_widthFactor;
    style.hJustify = text.m_hJustify;
    style.vJustify = text.m_vJustify;
    m_pattern.DrawTextChars(dc, text.m_text, insert, align, height, style);
    // dc may be the page itself, so its own colours are put back.
    dc.setTextColor(previousText);
    dc.setBkColor(previousBk);
}
