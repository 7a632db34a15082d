// The report settings: how a report is laid out and printed beyond what its
// source says. The application holds one ReportSettings; layout, rendering
// and printing read it. LoadReportSettings, SaveReportSettings and
// CopyReportSettings move the values between a settings store and here.
#pragma once

#include "viewer/report/IProfile.h"
#include "viewer/report/CFormatedFont.h"
#include "viewer/report/CParaFormat.h"

#include <string>
#include <vector>

//----- section names (CP932; three are half-width katakana)

namespace ReportSections {
const std::string &Font();
const std::string &Page();
const std::string &Header(); // "ﾍｯﾀﾞ"
const std::string &Footer(); // "ﾌｯﾀ"
const std::string &Margin(); // "ﾏｰｼﾞﾝ"
const std::string &Frame();
const std::string &Logo();
const std::string &Dxf();
const std::string &Layout();
// Section1 to Section3 for level 1 to 3.
const std::string &Heading(int level);
const std::string &FilePath();
}

//----- the groups of values

struct PageSettings {
    int Line = 60;         // lines per page
    int Width = 132;       // characters per line
    int Tab = 4;
    int Dy = 0;            // extra line spacing
    int Dx = 0;            // extra character spacing
    int DmyPagePrint = 0;  // print the page index in the margin
    int StartPage = 1;     // number of the first page
    bool operator==(const PageSettings &) const = default;
};

// Header ("ﾍｯﾀﾞ", Dy -2) and footer ("ﾌｯﾀ", Dy 2).
struct HeaderFooterSettings {
    std::string Text;
    int Mode = 0;
    int Dy = 0;
    int Dx = 0;
    int Flag = 0;
    int StartPage = 1;
    int EndPage = -1; // -1: up to the last page
    bool operator==(const HeaderFooterSettings &) const = default;
};

struct FrameSettings {
    bool Switch = false;
    int Top = 15;
    int Bottom = 15;
    int Right = 15;
    int Left = 20;
    int BorderStyle = 0;
    std::string BorderWidth = "0.75"; // points, kept as its text
    int StartPage = 1;
    int EndPage = -1;
    bool operator==(const FrameSettings &) const = default;
};

struct LogoSettings {
    enum Align : int { kLeft = 0, kCentre = 1, kRight = 2 };
    enum Valign : int { kTop = 0, kMiddle = 1, kBottom = 2 };
    bool Switch = false;
    std::string BitmapFile;
    int Dy = 0;
    int Dx = 0;
    int Width = 100;
    int Height = 10;
    int Align = kCentre;
    int Valign = kBottom;
    int StartPage = 1;
    int EndPage = -1;
    bool operator==(const LogoSettings &) const = default;
};

// Pen width indexes of DXF colours 1 to 7, the draw mode, and the arc mode,
// which lives in the application profile rather than the report settings.
struct DxfPenSettings {
    int Color[7] = {1, 3, 2, 4, 5, 6, 0};
    int DrawMode = 0;
    int ArcMode = 0;
    bool operator==(const DxfPenSettings &) const = default;
};

// One entry of `pagelayout`: 0 tables, 1 figures.
struct PageLayoutOption {
    int reduce = 0;  // reduce to fit
    int scale = 0;   // smallest scale in percent
    bool operator==(const PageLayoutOption &) const = default;
};

// Section1 to Section3. Level 1 has no Indent key.
struct HeadingNumberSettings {
    int Indent = 3;
    int Style = 0;
    int StartNum = 1;
    std::string Text;
    bool operator==(const HeadingNumberSettings &) const = default;
};

// The Font section: the standard view's font.
struct FontSettings {
    int Height = 15;
    int Width = 0;
    int Escapement = 0;
    int Weight = 400;
    int Italic = 0;
    int OutPrecision = 3;
    std::string FaceName; // CP932; empty means the default face
    bool operator==(const FontSettings &) const = default;
};

// The ﾏｰｼﾞﾝ section, millimetres, as stored (no minimum applied).
struct MarginSettings {
    int Up = 15;
    int Down = 15;
    int Left = 20;
    int Right_ = 20;
    bool operator==(const MarginSettings &) const = default;
};

// The five Rotate keys, read only where they are used.
struct RotateSettings {
    int Margin = 0;
    bool Header = false;
    bool Footer = false;
    bool Frame = false;
    bool Logo = false;
    bool operator==(const RotateSettings &) const = default;
};

//----- defaults

// "ＭＳ 明朝" in CP932.
const std::string &DefaultFaceName();
// The table defaults of Section1 to Section3 ("&1", "&1-&2", "&1-&2-&3").
HeadingNumberSettings DefaultHeadingNumber(int level);

class ReportSettings {
public:
    ReportSettings();

    // Page, ﾍｯﾀﾞ, ﾌｯﾀ, Section1-3, Layout, Frame, Logo and DXF from the store;
    // ArcMode from the application profile when one is given. Page Dy and Dx
    // become the line spacing of the default paragraph format and the
    // character spacing of the default character format. Resets the heading
    // working values and the report's own frame and logo.
    void LoadReportSettings(const IProfile &store, const IProfile *appProfile);
    // The same values except Layout into the user store; ArcMode into the
    // application profile when one is given.
    void SaveReportSettings(IProfile &userStore, IProfile *appProfile) const;
    // Every copied key, read from source with its default and written to
    // destination with the same type.
    static void CopyReportSettings(const IProfile &source, IProfile &destination);

    //----- the sections that LoadReportSettings leaves to their commands
    static FontSettings LoadFont(const IProfile &store);
    static void WriteFont(IProfile &store, const FontSettings &font);
    static MarginSettings LoadMargins(const IProfile &store);
    static void WriteMargins(IProfile &store, const MarginSettings &margins);
    static RotateSettings LoadRotates(const IProfile &store);
    static void WriteRotates(IProfile &store, const RotateSettings &rotates);
    // FilePath/Graphic: the folder for figure names.
    static std::string LoadGraphicFolder(const IProfile &store);

    PageSettings page;
    HeaderFooterSettings header;
    HeaderFooterSettings footer;
    FrameSettings frame;
    LogoSettings logo;
    DxfPenSettings dxf;
    std::vector<PageLayoutOption> pagelayout;
    HeadingNumberSettings heading[3];

    // Heading working values that a load resets.
    int headingBaseLevel = 1;
    int contentsLevelsLeftOut = 0;
    bool hasContentsBlock = false;

    // The report's own "@Frame" and "@Logo" commands and their modes (the
    // work file's page-end record keeps the numbers).
    enum DecorationMode : int {
        kDecorationSettings = 0,   // the settings apply
        kDecorationReport = 1,     // the report's command is in force
        kDecorationOff = -1,       // switched off by the report
    };
    std::string reportFrameText;
    int reportFrameMode = kDecorationSettings;
    std::string reportLogoText;
    int reportLogoMode = kDecorationSettings;

    // The report's standard character and paragraph formats.
    CFormatedFont defaultFont;
    CParaFormat defaultPara;
};
