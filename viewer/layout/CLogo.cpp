/*
 * Decides whether a page carries the logo, finds its image, works out its place and draws it
 * stretched to that place. Draw runs the whole path: the page test, the margin rectangle from
 * CFrame, the placement with y counted downward, and DrawRect, which turns y up again. A turned
 * logo is prepared beforehand by PrepareTurnedLogo and handed in, while an upright one is read
 * from its file on each Draw. The report's line can replace the file and the placement values, but
 * the page range comes from the settings in both cases.
 */
#include "viewer/layout/CLogo.h"

#include "viewer/layout/COrvinPageDoc.h"
#include "viewer/layout/SourcePreprocessor.h"
#include "viewer/report/ReportSettings.h"

#include "platform/dc/DrawDc.h"
#include "platform/path/Path.h"

#include <algorithm>
#include <cctype>

namespace {

// Sizes and offsets beyond ten metres come only from damaged numbers.
int clampMm(int mm)
{
    return std::clamp(mm, -10000, 10000);
}

int clampUnits(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, -1000000000LL, 1000000000LL));
}

// The report's own "@Logo" is in force.
bool fromReport(const ReportSettings &app)
{
    return app.reportLogoMode == ReportSettings::kDecorationReport;
}

}

bool InPageRange(int page, int startPage, int endPage)
{
    return page >= startPage && (endPage >= page || endPage < 0);
}

LogRect LogoPlacement::DrawRect() const
{
    // Negating y turns the downward distance into a y-up coordinate: x 50, y 20, width 100 and
    // height 40 give left 50, top -20, right 150 and bottom -60. The sums are made in long long
    // and then clamped, so they cannot overflow.
    return LogRect{x, -y, clampUnits(static_cast<long long>(x) + width),
                   clampUnits(-static_cast<long long>(y) - height)};
}

std::string CLogo::ResolveFigurePath(const COrvinPageDoc &document, const std::string &name)
{
    if (name.empty())
        return {};
    std::string trimmed = name;
    // The trimmed copy serves the extension test; the name that is resolved keeps its blanks.
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.pop_back();
    std::string last = trimmed.size() >= 3 ? trimmed.substr(trimmed.size() - 3) : trimmed;
    // toupper is undefined for negative values other than EOF, and bytes of a double-byte name can
    // be negative as char.
    for (char &c : last)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string resolved = name;
    if ((last == "DXF" || last == "BMP") && document.GetPageLinks().preprocessor)
        document.GetPageLinks().preprocessor->ResolveIncludePath(resolved);
    return MakeAbsolutePath(resolved);
}

std::string CLogo::GetLogoPath(const COrvinPageDoc &document, bool fromSettings) const
{
    if (fromSettings)
        return ResolveFigurePath(document, m_app.logo.BitmapFile);
    std::string file;
    if (!GetParam(m_app.reportLogoText, "File", file) || file.empty())
        return {};
    // The report's file name is made absolute directly, without the include path step that a
    // settings name may go through.
    return MakeAbsolutePath(file);
}

LogoSettings CLogo::PlacementSettings() const
{
    // Works on a copy, so the report's keys override the settings for this placement and leave the
    // stored ones unchanged.
    LogoSettings logo = m_app.logo;
    if (fromReport(m_app)) {
        const std::string &line = m_app.reportLogoText;
        GetParamInt(line, "Dy", logo.Dy);
        GetParamInt(line, "Dx", logo.Dx);
        GetParamInt(line, "Width", logo.Width);
        GetParamInt(line, "Height", logo.Height);
        GetParamInt(line, "Align", logo.Align);
        GetParamInt(line, "Valign", logo.Valign);
    }
    return logo;
}

LogoPlacement CLogo::PlaceLogo(const LogRect &margins, bool turned) const
{
    return PlaceLogo(PlacementSettings(), margins, turned);
}

LogoPlacement CLogo::PlaceLogo(const LogoSettings &logo, const LogRect &margins, bool turned)
{
    // The sizes are clamped while still in millimetres, before they are converted; the sums below
    // then run in long long, so large margins cannot overflow them.
    const long long width = MmToLoEnglish(clampMm(logo.Width));
    const long long height = MmToLoEnglish(clampMm(logo.Height));
    const long long dx = MmToLoEnglish(clampMm(logo.Dx));
    const long long dy = MmToLoEnglish(clampMm(logo.Dy));
    const long long m = MmToLoEnglish(1);
    const long long left = margins.left, right = margins.right, top = margins.top, bottom = margins.bottom;
    long long x = 0, y = 0;
    LogoPlacement placed;
    if (!turned) {
        // Centred between left 100 and right 700, a logo of width 200 gets x = 300. An unknown
        // Align leaves x at 0, so the offset alone places the logo.
        switch (logo.Align) {
        case LogoSettings::kLeft: x = left + m; break;
        case LogoSettings::kCentre: x = (left + right - width) / 2; break;
        case LogoSettings::kRight: x = right - width; break;
        default: break;
        }
        // Top and bottom put the logo outside the margin lines, middle puts it between them. With
        // top 100 and height 40, y is 60 and the logo ends exactly on the line; at the bottom it
        // starts one millimetre below.
        switch (logo.Valign) {
        case LogoSettings::kTop: y = top - height; break;
        case LogoSettings::kMiddle: y = (top + bottom - height) / 2; break;
        case LogoSettings::kBottom: y = bottom + m; break;
        default: break;
        }
        x += dx;
        y += dy;
        placed.width = static_cast<int>(width);
        placed.height = static_cast<int>(height);
    } else {
        // On a turned page the logo's width runs down the sheet, so Align now sets y and Valign
        // sets x. The logo's top side faces right: kTop puts it beyond the right margin, kBottom
        // beyond the left one with a millimetre between.
        switch (logo.Align) {
        case LogoSettings::kLeft: y = top + m; break;
        case LogoSettings::kCentre: y = (top + bottom - width) / 2; break;
        case LogoSettings::kRight: y = bottom - width; break;
        default: break;
        }
        switch (logo.Valign) {
        case LogoSettings::kTop: x = right; break;
        case LogoSettings::kMiddle: x = (left + right - height) / 2; break;
        case LogoSettings::kBottom: x = left - height - m; break;
        default: break;
        }
        // The offsets turn with the logo: its downward dy becomes a move to the left and its
        // rightward dx a move down.
        x -= dy;
        y += dx;
        placed.width = static_cast<int>(height);
        placed.height = static_cast<int>(width);
    }
    placed.x = clampUnits(x);
    placed.y = clampUnits(y);
    return placed;
}

std::optional<platform::image::CImageImpl> CLogo::ReadImage(const std::string &pathCp932)
{
    if (pathCp932.empty())
        return std::nullopt;
    platform::image::CImageImpl image;
    if (image.load(platform::path::resolveOsName(pathCp932)) != platform::image::LoadResult::Ok || !image.isValid())
        return std::nullopt;
    return image;
}

std::optional<platform::image::CImageImpl> CLogo::PrepareTurnedLogo(const COrvinPageDoc &document, bool logoRotate) const
{
    // The page range is not tested here, since one turned image serves the whole job; IsDrawnOn
    // decides page by page.
    if (!(fromReport(m_app) || m_app.logo.Switch) || !logoRotate)
        return std::nullopt;
    std::optional<platform::image::CImageImpl> image = ReadImage(GetLogoPath(document, !fromReport(m_app)));
    // A failed rotation gives no image rather than an unturned one, which would be stretched into
    // a box with its sides exchanged.
    if (image && !image->rotate90())
        return std::nullopt;
    return image;
}

bool CLogo::IsDrawnOn(int page) const
{
    const bool wanted =
        fromReport(m_app) || (m_app.logo.Switch && m_app.reportLogoMode != ReportSettings::kDecorationOff);
    return wanted && InPageRange(page, m_app.logo.StartPage, m_app.logo.EndPage);
}

void CLogo::Draw(platform::dc::DrawDc &dc, const COrvinPageDoc &document, int page, const DecorationMargins &margins,
                 const SheetGeometry &sheet, const platform::image::CImageImpl *turnedImage) const
{
    if (!IsDrawnOn(page))
        return;
    // An invalid image counts as none, so margins, placement and image change to the turned form
    // together.
    const bool turned = turnedImage && turnedImage->isValid();
    const LogRect rect = CFrame::MarginRect(margins, sheet, turned);
    // The placement takes the top and bottom as distances below the top edge.
    const LogRect distances{rect.left, -rect.top, rect.right, -rect.bottom};
    const LogoPlacement placed = PlaceLogo(distances, turned);
    if (turned) {
        turnedImage->draw(dc, placed.DrawRect());
        return;
    }
    const std::optional<platform::image::CImageImpl> image = ReadImage(GetLogoPath(document, !fromReport(m_app)));
    // A logo that cannot be read leaves the page without one; no error is reported to the caller.
    if (image)
        image->draw(dc, placed.DrawRect());
}
