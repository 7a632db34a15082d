/*
 * Works out and draws what printing adds around a report page. DecorationJob::Begin fixes the
 * values shared by the whole job, ForPage joins them with the view's margins and the printer's
 * sheet into one PageDecorationInput, and CPageDecoration::DrawPage draws from that input without
 * changing it. Edges and header positions are reckoned with y downward and change sign only when
 * text is put out, because the device context has y up.
 */
#include "viewer/layout/CPageDecoration.h"

#include "viewer/layout/COrvinPageDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/report/DeviceHelpers.h"
#include "viewer/layout/ReportClock.h"

#include "platform/dc/DrawDc.h"
#include "platform/dc/MeasureDc.h"
#include "platform/path/Path.h"
#include "platform/print/Printer.h"

#include <QCoreApplication>

#include <algorithm>

using platform::dc::DrawDc;
using platform::dc::LogFont;

namespace {

// Where a header or footer stands; its "Mode" key holds 0 left, 1 centre,
// 2 right (any other number reads as left).
enum class HeaderAlign { Left, Centre, Right };

HeaderAlign headerAlign(int mode)
{
    return mode == 1 ? HeaderAlign::Centre : mode == 2 ? HeaderAlign::Right : HeaderAlign::Left;
}

// Sums are made in long long and cut to a thousand million either way, so the cast to int cannot
// overflow and the result can still be negated.
int clampUnits(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, -1000000000LL, 1000000000LL));
}

// Limits a setting to 10 metres either way before converting it, so an extreme number in the
// settings cannot upset the sums that follow.
int mmUnits(int mm)
{
    return MmToLoEnglish(std::clamp(mm, -10000, 10000));
}

LogFont minchoFont(const platform::dc::MeasureDc &dc, double points, int escapement)
{
    LogFont font;
    // A negative height asks for the height of the characters, not of the whole cell, as in a
    // Windows LOGFONT. The escapement is in tenths of a degree, counterclockwise, so 2700 runs
    // downward.
    font.height = -PtToDeviceY(points, dc);
    font.escapement = escapement;
    font.orientation = escapement;
    font.weight = platform::dc::FW_NORMAL;
    font.charSet = platform::dc::SHIFTJIS_CHARSET;
    font.setFaceName(DefaultFaceName());
    return font;
}

}

//----- header macros

HeaderMacroValues HeaderMacroValues::ForPage(const PageTables &pages, int page)
{
    HeaderMacroValues values;
    values.pageNumber = pages.PrintedNumber(page);
    int last = pages.PageCount();
    // Steps back over trailing pages without a printed number: of 6 pages whose last two have
    // none, page 4 gives the number. It stops at page 1 even if that has none.
    while (last > 1 && pages.PrintedNumber(last) == kNoPageNumber)
        --last;
    values.lastPageNumber = pages.PrintedNumber(last);
    return values;
}

std::string HeaderMacroValues::OwnProgramPath()
{
    // Qt knows the application's file path only once the application object exists; before that
    // the path is left empty.
    if (!QCoreApplication::instance())
        return {};
    return platform::path::fromOsName(QCoreApplication::applicationFilePath().toStdString());
}

std::string ExpandHeaderMacros(const std::string &text, const HeaderMacroValues &values)
{
    std::string result = text;
    // "&PAGEALL" must go before "&PAGE", which is its beginning. On page 3 of 12, "&PAGE/&PAGEALL"
    // becomes "3/12"; in the other order it would become "3/3ALL".
    ReplaceAll(result, "&PAGEALL", std::to_string(values.lastPageNumber));
    ReplaceAll(result, "&PAGE", std::to_string(values.pageNumber));
    ReplaceAll(result, "&FILE", values.reportPath);
    // The program file's version is looked up only when the text asks for it.
    if (result.find("&VERSION") != std::string::npos)
        ReplaceAll(result, "&VERSION", GetFileVersionString(values.programPath));
    ReplaceAll(result, "&DATE", FormatTime("%Y/%m/%d", values.printTime));
    ReplaceAll(result, "&TIME", FormatTime("%H:%M:%S", values.printTime));
    return result;
}

//----- the printed page

PageEdges PrintPageEdges(const int margins[4], const SheetGeometry &sheet, bool turnMargins)
{
    int left = margins[0], top = margins[1], right = margins[2], bottom = margins[3];
    if (turnMargins) {
        // The old values are copied first because each assignment overwrites one that a later line
        // needs. Margins 20, 15, 25, 10 become left 10, top 20, right 15, bottom 25.
        const int l = left, t = top, r = right, b = bottom;
        left = b;
        top = l;
        right = t;
        bottom = r;
    }
    PageEdges edges;
    // Margins count from the paper's edge but the origin is the printable area's corner, hence the
    // offset in all four edges. On paper 827 wide with offset 17 and margins that convert to 79,
    // left is 62 and right is 827 - 17 - 79 = 731. A margin smaller than the offset gives a
    // negative edge.
    edges.left = clampUnits(static_cast<long long>(mmUnits(left)) - sheet.offsetX);
    edges.top = clampUnits(static_cast<long long>(mmUnits(top)) - sheet.offsetY);
    edges.right = clampUnits(static_cast<long long>(sheet.paperWidth) - sheet.offsetX - mmUnits(right));
    edges.bottom = clampUnits(static_cast<long long>(sheet.paperHeight) - sheet.offsetY - mmUnits(bottom));
    return edges;
}

SheetGeometry PrinterSheet(const platform::dc::MeasureDc &printer, int printableWidth, int printableHeight)
{
    SheetGeometry sheet;
    // A device that reports no resolution counts as 1 pixel per inch, which keeps the divisions
    // below from dividing by zero.
    const int dpiX = std::max(1, printer.logPixelsX());
    const int dpiY = std::max(1, printer.logPixelsY());
    sheet.printableWidth = printableWidth;
    sheet.printableHeight = printableHeight;
    sheet.offsetX = static_cast<int>(static_cast<long long>(printer.physicalOffset().x) * 100 / dpiX);
    sheet.offsetY = static_cast<int>(static_cast<long long>(printer.physicalOffset().y) * 100 / dpiY);
    // Multiplying first, in long long, keeps the precision: 4960 pixels at 600 per inch give 826,
    // where dividing first would give 800.
    sheet.paperWidth = static_cast<int>(static_cast<long long>(printer.physicalSize().cx) * 100 / dpiX);
    sheet.paperHeight = static_cast<int>(static_cast<long long>(printer.physicalSize().cy) * 100 / dpiY);
    return sheet;
}

bool IsLandscapePage(int orientation, const SheetGeometry &sheet)
{
    // An explicit orientation wins over the sheet's shape, and a square sheet without one is not
    // landscape.
    return orientation == platform::print::kLandscape || (orientation == 0 && sheet.paperWidth > sheet.paperHeight);
}

DecorationJob DecorationJob::Begin(const ReportSettings &app, const COrvinPageDoc &document, const RotateSettings &rotates,
                                   const std::string &reportPath, std::time_t printTime)
{
    DecorationJob job;
    job.printTime = printTime;
    job.rotates = rotates;
    job.reportPath = reportPath;
    job.programPath = HeaderMacroValues::OwnProgramPath();
    job.turnedLogo = CLogo(app).PrepareTurnedLogo(document, rotates.Logo);
    return job;
}

PageDecorationInput DecorationJob::ForPage(const COrvinView &view, const COrvinPageDoc &document,
                                           const platform::dc::MeasureDc &printer, int page) const
{
    PageDecorationInput input;
    input.page = page;
    input.pageKind = document.GetPageKind();
    for (int i = 0; i < 4; ++i)
        input.margins[i] = view.m_margins[i];
    input.sheet = PrinterSheet(printer, view.m_printableWidth, view.m_printableHeight);
    input.landscape = IsLandscapePage(view.m_orientation, input.sheet);
    input.rotates = rotates;
    input.macros = HeaderMacroValues::ForPage(document.GetPageTables(), page);
    // These fields are set after the assignment above, which replaces the whole struct and would
    // wipe them.
    input.macros.reportPath = reportPath;
    input.macros.programPath = programPath;
    input.macros.printTime = printTime;
    // Points into this job's own turnedLogo, so the job must outlive the input and must not be
    // moved or reassigned while it is in use.
    input.turnedLogo = turnedLogo ? &*turnedLogo : nullptr;
    return input;
}

// Settings and document are kept by reference and must outlive the object.
CPageDecoration::CPageDecoration(const ReportSettings &app, const COrvinPageDoc &document)
    : m_app(app), m_document(document)
{
}

void CPageDecoration::DrawPage(DrawDc &dc, const PageDecorationInput &input) const
{
    // The frame comes first because its result decides which margins the logo is placed by.
    const bool settingsFrame = DrawFrame(dc, input);
    DrawLogo(dc, input, settingsFrame);
    if (m_app.page.DmyPagePrint)
        DrawPageIndex(dc, input);
    DrawHeader(dc, input);
    DrawFooter(dc, input);
}

bool CPageDecoration::DrawFrame(DrawDc &dc, const PageDecorationInput &input) const
{
    const CFrame frame(m_app);
    const bool turned = input.landscape && input.rotates.Frame;
    if (m_app.reportFrameMode == ReportSettings::kDecorationReport) {
        frame.DrawFromReport(dc, input.sheet, turned);
        // False although the report's frame was drawn: the result stands for the settings' frame
        // alone, so the logo keeps to the page margins.
        return false;
    }
    const FrameSettings &f = m_app.frame;
    if (m_app.reportFrameMode == ReportSettings::kDecorationSettings && f.Switch
        && InPageRange(input.page, f.StartPage, f.EndPage)) {
        frame.DrawFromSettings(dc, f.Top, f.Bottom, f.Left, f.Right, f.BorderStyle, f.BorderWidth, input.sheet,
                               turned);
        return true;
    }
    return false;
}

void CPageDecoration::DrawLogo(DrawDc &dc, const PageDecorationInput &input, bool settingsFrameDrawn) const
{
    // The input holds left, top, right, bottom, while this struct takes top, bottom, left, right.
    // Margins 20, 15, 25, 10 are therefore passed as 15, 10, 20, 25.
    DecorationMargins margins{input.margins[1], input.margins[3], input.margins[0], input.margins[2]};
    if (settingsFrameDrawn)
        margins = {m_app.frame.Top, m_app.frame.Bottom, m_app.frame.Left, m_app.frame.Right};
    // The turned picture is passed on landscape pages only; other pages get null even when the job
    // holds one.
    const platform::image::CImageImpl *turned = input.landscape ? input.turnedLogo : nullptr;
    CLogo(m_app).Draw(dc, m_document, input.page, margins, input.sheet, turned);
}

void CPageDecoration::DrawPageIndex(DrawDc &dc, const PageDecorationInput &input) const
{
    const int save = dc.save();
    // Decided by the printable area's shape, not by input.landscape; a square area counts as
    // turned.
    const bool upright = input.sheet.printableWidth < input.sheet.printableHeight;
    // Turned, it runs down from the top edge: run upward from there it
    // would lie wholly outside the printable area.
    dc.selectFont(minchoFont(dc, 6, upright ? 0 : 2700));
    dc.setTextAlign(platform::dc::TA_LEFT | platform::dc::TA_TOP);
    dc.setTextColor(platform::dc::rgb(0, 0, 0));
    dc.setBkMode(platform::dc::BkMode::Transparent);
    const std::string text = std::to_string(input.page);
    // Upright, the number stands at the left edge two thirds of the way down: a height of 1100
    // gives y = -733. Turned, it stands at the top edge a third of the way across: a width of 1100
    // gives x = 366.
    if (upright)
        dc.textOut(0, -(input.sheet.printableHeight * 2 / 3), text);
    else
        dc.textOut(input.sheet.printableWidth / 3, 0, text);
    dc.restore(save);
}

bool CPageDecoration::HasHeaderFooter(const HeaderFooterSettings &section, const PageDecorationInput &input)
{
    // The text is tested before its macros are expanded, so the page's values play no part in this
    // answer.
    return section.Flag && InPageRange(input.page, section.StartPage, section.EndPage) &&
           input.pageKind != kPageTitle && input.pageKind != kPageContents && !section.Text.empty();
}

void CPageDecoration::DrawHeader(DrawDc &dc, const PageDecorationInput &input) const
{
    DrawHeaderFooter(dc, input, m_app.header, input.landscape && input.rotates.Header, false);
}

void CPageDecoration::DrawFooter(DrawDc &dc, const PageDecorationInput &input) const
{
    DrawHeaderFooter(dc, input, m_app.footer, input.landscape && input.rotates.Footer, true);
}

void CPageDecoration::DrawHeaderFooter(DrawDc &dc, const PageDecorationInput &input,
                                       const HeaderFooterSettings &section, bool turned, bool footer) const
{
    using namespace platform::dc;
    if (!HasHeaderFooter(section, input))
        return;
    const std::string text = ExpandHeaderMacros(section.Text, input.macros);
    // The margins turn by their own key, separately from the header's and footer's, so an unturned
    // header may stand on turned margins.
    const PageEdges e = PrintPageEdges(input.margins, input.sheet, input.landscape && input.rotates.Margin == 1);
    const long long dy = mmUnits(section.Dy), dx = mmUnits(section.Dx);

    const HeaderAlign placing = headerAlign(section.Mode);
    // On an unturned page the header's bottom rests on the top edge and the footer's top hangs
    // from the bottom edge, so with Dy 0 both lie in the margin, clear of the contents.
    unsigned align = footer ? TA_TOP : TA_BOTTOM;
    align |= placing == HeaderAlign::Centre ? TA_CENTER : placing == HeaderAlign::Right ? TA_RIGHT : TA_LEFT;
    long long x = 0, y = 0;
    if (!turned) {
        // With left 62 and right 731 the centre is 793 / 2 = 396. Dx then shifts it to the right
        // and Dy shifts the line down, for header and footer alike.
        const long long anchor = placing == HeaderAlign::Centre  ? (static_cast<long long>(e.left) + e.right) / 2
                                 : placing == HeaderAlign::Right ? e.right
                                                                 : e.left;
        x = anchor + dx;
        y = (footer ? e.bottom : e.top) + dy;
    } else {
        // The axes change roles here: the placing is measured from top to bottom, the header takes
        // the right edge and the footer the left, Dx moves the point down and Dy moves it to the
        // left.
        const long long anchor = placing == HeaderAlign::Centre  ? (static_cast<long long>(e.top) + e.bottom) / 2
                                 : placing == HeaderAlign::Right ? e.bottom
                                                                 : e.top;
        x = (footer ? e.left : e.right) - dy;
        y = anchor + dx;
    }

    const int save = dc.save();
    dc.selectFont(minchoFont(dc, 10.5, turned ? 900 : 0));
    dc.setTextAlign(align);
    dc.setTextColor(rgb(0, 0, 0));
    dc.setBkMode(BkMode::Transparent);
    dc.textOut(clampUnits(x), clampUnits(-y), text);
    dc.restore(save);
}
