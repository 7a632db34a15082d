// The logo: an image file from the Logo settings or from the report's own
// "@Logo" line, placed by the Logo settings beside or inside the page's
// margins and drawn stretched into its place.
#pragma once

#include "viewer/layout/CFrame.h"

#include "platform/image/CImageImpl.h"

#include <optional>
#include <string>

class COrvinPageDoc;
class ReportSettings;
struct LogoSettings;

// A placed logo: x and y (y measured downward from the printable area's
// top edge) and its size, hundredths of an inch.
struct LogoPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LogoPlacement &) const = default;
    // The rectangle to draw into, y-up.
    LogRect DrawRect() const;
};

class CLogo {
public:
    explicit CLogo(const ReportSettings &app) : m_app(app) {}

    // From the settings: BitmapFile through the document's figure path
    // rule. From the report: the "File=" value of its "@Logo" line made
    // absolute; empty when the line names no file.
    std::string GetLogoPath(const COrvinPageDoc &document, bool fromSettings) const;
    // The document's figure and logo path rule: a name ending in "DXF" or
    // "BMP" (any case, blanks trimmed) first goes through the include path
    // resolution; then every name is made absolute. Empty for an empty name.
    static std::string ResolveFigurePath(const COrvinPageDoc &document, const std::string &name);

    // margins: y-up rectangle turned into positive distances below the
    // printable area's top edge (its top and bottom), left and right as
    // they are. Placement by the Logo settings, or, where the report's
    // "@Logo" line in force gives them, by its Width, Height, Dx, Dy,
    // Align and Valign.
    LogoPlacement PlaceLogo(const LogRect &margins, bool turned) const;
    static LogoPlacement PlaceLogo(const LogoSettings &logo, const LogRect &margins, bool turned);

    // The logo's values for placing it: the settings, with the keys of the
    // report's line in force when its logo mode is 1.
    LogoSettings PlacementSettings() const;

    // Reads the image of a path (CP932); none when it is missing,
    // unreadable or not a BMP, JPEG or PNG file.
    static std::optional<platform::image::CImageImpl> ReadImage(const std::string &pathCp932);
    // The logo of the print job turned by 90 degrees, made at its start
    // when the user store's Logo Rotate is set and a logo is in use.
    std::optional<platform::image::CImageImpl> PrepareTurnedLogo(const COrvinPageDoc &document, bool logoRotate) const;

    // Whether page p carries the logo: the report's logo mode is 1, or
    // the Logo Switch is on and the report did not switch it off; and p
    // lies in the Logo range.
    bool IsDrawnOn(int page) const;
    // The logo of page p: margins are the page's or the settings frame's
    // (millimetres). turnedImage is the job's turned logo on a landscape
    // page (else null): then the margins are turned and it is drawn;
    // otherwise the image read from the logo path is, stretched.
    void Draw(platform::dc::DrawDc &dc, const COrvinPageDoc &document, int page, const DecorationMargins &margins,
              const SheetGeometry &sheet, const platform::image::CImageImpl *turnedImage) const;

private:
    const ReportSettings &m_app;
};

// Page p lies in the range: p >= start and (end >= p or end < 0).
bool InPageRange(int page, int startPage, int endPage);
