// Everything printing adds to a page besides the report's own contents:
// the frame, the logo, the page index, the header and the footer, drawn in
// that order for every printed page, and the header macros.
//
// Coordinates: hundredths of an inch (MM_LOENGLISH), y up, the window
// origin at the printable area's top-left corner, as the printer's device
// context stands before the page itself is drawn.
#pragma once

#include "viewer/layout/CFrame.h"
#include "viewer/layout/CLogo.h"
#include "viewer/layout/PageTables.h"

#include "viewer/report/ReportSettings.h"

#include <ctime>
#include <optional>
#include <string>

namespace platform::dc {
class DrawDc;
class MeasureDc;
}

class COrvinPageDoc;
class COrvinView;

//----- header macros

// The values the macros of one page's header and footer stand for.
struct HeaderMacroValues {
    int pageNumber = 0;      // "&PAGE": the printed number of the page
    int lastPageNumber = 0;  // "&PAGEALL": the printed number of the last page
    std::string reportPath;  // "&FILE" (CP932)
    std::string programPath; // whose FileVersion "&VERSION" gives (CP932)
    std::time_t printTime = 0; // "&DATE" and "&TIME": taken when the job starts

    // The numbers of page p from the page tables; the report and program
    // paths and the print time are the caller's. The last page's number is
    // that of the last page that has one (title and contents pages have none).
    static HeaderMacroValues ForPage(const PageTables &pages, int page);
    // The running program's own file.
    static std::string OwnProgramPath();
};

// Replaces, in this order, "&PAGEALL", "&PAGE", "&FILE", "&VERSION",
// "&DATE" ("%Y/%m/%d") and "&TIME" ("%H:%M:%S").
std::string ExpandHeaderMacros(const std::string &text, const HeaderMacroValues &values);

//----- the printed page

// The page rectangle's edges relative to the printable area's top-left
// corner, y downward as positive distances (hundredths of an inch).
struct PageEdges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PageEdges &) const = default;
};

// The printed page's edges from the view's margins (millimetres: left,
// top, right, bottom), turned when asked (a landscape page with the
// margins' Rotate): left <- bottom, top <- left, right <- top, bottom <- right.
PageEdges PrintPageEdges(const int margins[4], const SheetGeometry &sheet, bool turnMargins);

// The printer's printing offset and physical page size in hundredths of
// an inch (x 100 / pixels per inch, integer division), with the printable
// size of the page rectangle computation.
SheetGeometry PrinterSheet(const platform::dc::MeasureDc &printer, int printableWidth, int printableHeight);

// True for orientation 2, or for no choice (0) on a sheet wider than high.
bool IsLandscapePage(int orientation, const SheetGeometry &sheet);

// One printed page as the decorations see it.
struct PageDecorationInput {
    int page = 1;                    // the document page number
    int pageKind = kPageNormal;      // title and contents pages get no header or footer
    bool landscape = false;
    int margins[4] = {20, 15, 20, 15}; // the view's, millimetres: left, top, right, bottom
    SheetGeometry sheet;
    RotateSettings rotates;          // the user store's Rotate keys
    HeaderMacroValues macros;
    // The job's turned logo (made at its start), or null.
    const platform::image::CImageImpl *turnedLogo = nullptr;
};

// What a print job keeps for the decorations of its pages, made when the
// job begins: the print time, the turned logo (with the user store's Logo
// Rotate), the Rotate keys and the paths the macros name.
struct DecorationJob {
    std::time_t printTime = 0;
    std::optional<platform::image::CImageImpl> turnedLogo;
    RotateSettings rotates;
    std::string reportPath;  // "&FILE"
    std::string programPath; // "&VERSION"

    static DecorationJob Begin(const ReportSettings &app, const COrvinPageDoc &document, const RotateSettings &rotates,
                               const std::string &reportPath, std::time_t printTime);
    // Page p as loaded for printing: the view's margins, orientation and
    // printable size (after its page rectangle was computed for the page),
    // the document's page kind and page tables, the printer's sheet.
    PageDecorationInput ForPage(const COrvinView &view, const COrvinPageDoc &document,
                                const platform::dc::MeasureDc &printer, int page) const;
};

class CPageDecoration {
public:
    CPageDecoration(const ReportSettings &app, const COrvinPageDoc &document);

    // Frame, logo, page index (Page DmyPagePrint), header, footer.
    void DrawPage(platform::dc::DrawDc &dc, const PageDecorationInput &input) const;

    // The report's frame (mode 1), or the Frame settings' (mode 0, Switch
    // on, page in range); true when the settings' frame was drawn.
    bool DrawFrame(platform::dc::DrawDc &dc, const PageDecorationInput &input) const;
    // The logo inside the page's margins, or the settings frame's margins
    // when that frame was drawn.
    void DrawLogo(platform::dc::DrawDc &dc, const PageDecorationInput &input, bool settingsFrameDrawn) const;
    // The document page number in "ＭＳ 明朝" 6 point in the margin.
    void DrawPageIndex(platform::dc::DrawDc &dc, const PageDecorationInput &input) const;
    void DrawHeader(platform::dc::DrawDc &dc, const PageDecorationInput &input) const;
    void DrawFooter(platform::dc::DrawDc &dc, const PageDecorationInput &input) const;

    // Whether the header or footer is drawn on the page, and its text.
    static bool HasHeaderFooter(const HeaderFooterSettings &section, const PageDecorationInput &input);

private:
    void DrawHeaderFooter(platform::dc::DrawDc &dc, const PageDecorationInput &input,
                          const HeaderFooterSettings &section, bool turned, bool footer) const;

    const ReportSettings &m_app;
    const COrvinPageDoc &m_document;
};
