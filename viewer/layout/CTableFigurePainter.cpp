/*
 * Draws a page's tables and figures in y-up coordinates, where going down the page means
 * subtracting. A table takes its text boxes from the document's list through a cursor shared with
 * the caller: one entry for a caption, then one per row, so tables must be drawn in the order the
 * list was built. A cell that names a figure follows the path of a standalone figure: the name is
 * resolved, the file is tried as an image, then as DXF, and a placeholder text is the last resort.
 * DXF figures and their settings come from a cache by path and zoom.
 */
#include "viewer/layout/CTableFigurePainter.h"

#include "platform/image/CImageImpl.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/layout/CChartBorderSelecter.h"
#include "viewer/layout/COrvinPageDoc.h"
#include "viewer/report/DeviceHelpers.h"
#include "viewer/layout/MarkupText.h"
#include "viewer/layout/SourcePreprocessor.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/typeset/CDxfAccess.h"
#include "viewer/typeset/CDxfCash.h"
#include "viewer/typeset/CDxfDBase.h"
#include "viewer/typeset/CRkTextParser.h"

#include <algorithm>
#include <memory>

using platform::dc::DrawDc;

namespace {

// Page coordinates stay far inside the int range whatever a damaged
// record holds.
constexpr long long kCoordLimit = 1LL << 28;

// Callers add and multiply in long long and clamp only the result, so an oversized sum is cut to
// the limit instead of wrapping in int.
int clampCoord(long long v)
{
    return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit));
}

// Both heads are converted to Shift-JIS once, on first use, and returned by reference; they differ
// only in the Align value.
const std::string &placeholderHead(bool centred)
{
    static const std::string centre =
        platform::sjis::fromUtf8(u8"@Underline;@Face=ＭＳ ゴシック;@Size=9pt;@Align=center;");
    static const std::string left =
        platform::sjis::fromUtf8(u8"@Underline;@Face=ＭＳ ゴシック;@Size=9pt;@Align=left;");
    return centred ? centre : left;
}

// The "@Grap=" value of a figure cell, without the group's closing brace
// when the value runs to it.
std::string cellFigureName(const std::string &cell)
{
    std::string name;
    GetParam(cell, "@Grap", name);
    // A value of "a.dxf }" is cut to "a.dxf " here; the trim has to come after the cut, because
    // the space is at the end only once the brace is gone.
    const size_t brace = name.find('}');
    if (brace != std::string::npos)
        name.erase(brace);
    TrimChar(name, ' ');
    return name;
}

void line(DrawDc &dc, long long x1, long long y1, long long x2, long long y2)
{
    dc.moveTo(clampCoord(x1), clampCoord(y1));
    dc.lineTo(clampCoord(x2), clampCoord(y2));
}

// Pairs the begin and end calls by scope, so the early returns of DrawFigure also end the wait
// cursor. With a null progress link it does nothing.
struct WaitCursor {
    ILayoutProgress *progress;
    explicit WaitCursor(ILayoutProgress *p) : progress(p)
    {
        if (progress)
            progress->BeginWaitCursor();
    }
    ~WaitCursor()
    {
        if (progress)
            progress->EndWaitCursor();
    }
};

}

CTableFigurePainter::CTableFigurePainter(const COrvinPageDoc &doc, const ReportSettings &settings, CDxfCash &cache)
    : m_doc(doc), m_settings(settings), m_cache(cache)
{
}

// The preprocessor rewrites a copy of the name in place; without a preprocessor the name is used
// as it stands.
std::string CTableFigurePainter::ResolvePath(const std::string &name) const
{
    std::string path = name;
    if (const SourcePreprocessor *pre = m_doc.GetPageLinks().preprocessor)
        pre->ResolveIncludePath(path);
    return path;
}

//----- tables

void CTableFigurePainter::DrawTable(DrawDc &dc, const COrvinPageDoc &doc, const PageObject &table, size_t &textboxCursor,
                                    int prefixOffset)
{
    // A table index outside the list draws nothing and leaves the cursor where it was.
    const std::vector<COrvinPageDoc::TableArrays> &tables = doc.GetTables();
    if (table.tableIndex < 0 || static_cast<size_t>(table.tableIndex) >= tables.size())
        return;
    const COrvinPageDoc::TableArrays &arrays = tables[static_cast<size_t>(table.tableIndex)];
    // The column count is held to the number of stored widths, so the width lookups below stay in
    // range even when the record claims more columns.
    const int columns = std::clamp(arrays.columns, 0, static_cast<int>(arrays.widths.size()));
    const int rows = std::max(table.rows, 0);
    const std::vector<COrvinPageDoc::TextboxRow> &boxes = doc.GetTextboxLists();

    // 1. Geometry; colX[k] is the x of column boundary k.
    const long long unit = table.height / 2;
    // Column widths count in halves of the row height. With height 20 and widths 4 and 6 the unit
    // is 10, and the boundaries lie at x0, x0 + 40 and x0 + 100.
    const long long x0 = static_cast<long long>(table.x) + prefixOffset;
    std::vector<long long> colX(static_cast<size_t>(columns) + 1, x0);
    for (int c = 0; c < columns; ++c)
        colX[static_cast<size_t>(c) + 1] = colX[static_cast<size_t>(c)] + unit * arrays.widths[static_cast<size_t>(c)];
    const long long x1 = colX.back();
    const long long pitch = static_cast<long long>(table.height) + table.external + table.interval;
    // For y 100, pitch 25 and 3 rows, top is -100 and bottom is -175. The caption is not among
    // these rows.
    long long top = -static_cast<long long>(table.y);
    long long bottom = top - pitch * rows;

    // 2. Caption.
    if (!table.caption.empty()) {
        if (textboxCursor < boxes.size()) {
            const COrvinPageDoc::TextboxRow &captionRow = boxes[textboxCursor];
            CTextbox *box = captionRow.empty() ? nullptr : captionRow.front().get();
            if (box) {
                // A bottom caption takes the strip one pitch high under the last row, any other
                // position the strip at the top.
                if (table.captionPosition == "bottom")
                    box->Draw(dc, LogRect{clampCoord(x0), clampCoord(bottom), clampCoord(x1), clampCoord(bottom - pitch)});
                else
                    box->Draw(dc, LogRect{clampCoord(x0), clampCoord(top), clampCoord(x1), clampCoord(top - pitch)});
            }
        }
        // The caption's entry is consumed even when it has no box to draw; otherwise the first row
        // of cells would be taken from the caption's entry.
        ++textboxCursor;
        if (table.captionPosition != "bottom") {
            // A caption above the table pushes rows and rules down by one pitch: -100 and -175
            // become -125 and -200. The rules below use these moved values.
            top -= pitch;
            bottom -= pitch;
        }
    }

    // 3. Rows of cells.
    long long rowTop = top;
    for (int r = 0; r < rows; ++r, rowTop -= pitch) {
        // When the list runs out, the remaining cells stay empty, but the rules are still drawn
        // for all rows.
        if (textboxCursor >= boxes.size())
            break;
        const COrvinPageDoc::TextboxRow &row = boxes[textboxCursor++];
        for (int c = 0; c < columns && static_cast<size_t>(c) < row.size(); ++c) {
            CTextbox *box = row[static_cast<size_t>(c)].get();
            if (!box)
                continue;
            const long long x = colX[static_cast<size_t>(c)];
            std::string text = box->GetText();
            // Plain text is drawn by its own box from the cell's corner. Only a cell holding a
            // figure group needs the rectangle worked out below.
            if (FindFrom(text, "{@Grap=", 0) < 0) {
                box->Draw(dc, clampCoord(x), clampCoord(rowTop));
                continue;
            }
            // The defaults stand for a cell of one column and one row; the codes of -1 mean no
            // alignment was given, which DrawDxfFigure turns into 1.
            int span = 1, hCode = -1, rowSpan = 1, vCode = -1;
            ParseCellSuffix(text, span, hCode, rowSpan, vCode);
            // The right boundary index is capped at the column count, the last entry of colX. In a
            // 4-column table a cell at column 2 with span 5 ends at boundary 4.
            const int last = std::min(c + std::max(span, 1), columns);
            // Margins are in millimetres, in the order left, top, right, bottom, and start at 1
            // for those the cell doesn't give.
            double margins[4] = {1, 1, 1, 1};
            GetParamDouble(text, "LeftMargin", margins[0]);
            GetParamDouble(text, "TopMargin", margins[1]);
            GetParamDouble(text, "RightMargin", margins[2]);
            GetParamDouble(text, "BottomMargin", margins[3]);
            // Margins move the edges inward, so the top one is subtracted and the bottom one added
            // in y-up coordinates. A row span of 2 puts the bottom edge two pitches below the
            // row's top.
            LogRect rect{clampCoord(x + MmToDeviceX(margins[0], dc)),
                         clampCoord(rowTop - MmToDeviceY(margins[1], dc)),
                         clampCoord(colX[static_cast<size_t>(last)] - MmToDeviceX(margins[2], dc)),
                         clampCoord(rowTop - pitch * std::max(rowSpan, 1) + MmToDeviceY(margins[3], dc))};
            DrawCellFigure(dc, cellFigureName(text), rect, table.faceName, hCode, vCode);
        }
    }

    // 4. Rules: the top rule first.
    CChartBorderSelecter selecter(table.outerRuleWidth, table.innerRuleWidth, columns, rows,
                                  table.verticalRuleWidths, table.rowRuleWidths);
    const std::vector<RowRuleRecord> &records = table.ruleRecords;
    int mode = arrays.ruleMode;
    selecter.SelectRowPen(dc, 0);
    if (mode == 4) {
        // In mode 4 the first record says, column by column, which pieces of the top rule are
        // drawn; without records there is no top rule. The table then goes on as mode 3, row by
        // row.
        const RuleFlags *topFlags = records.empty() ? nullptr : &records.front().flags;
        for (int c = 0; c < columns && topFlags; ++c)
            if ((*topFlags)[static_cast<size_t>(c)])
                line(dc, colX[static_cast<size_t>(c)], top, colX[static_cast<size_t>(c) + 1], top);
        mode = 3;
    } else {
        line(dc, x0, top, x1, top);
    }

    if (mode != 1 && mode != 3) {
        // 5. Every rule.
        for (int k = 0; k <= columns; ++k) {
            selecter.SelectColumnPen(dc, k);
            line(dc, colX[static_cast<size_t>(k)], top, colX[static_cast<size_t>(k)], bottom);
        }
        for (int r = 1; r <= rows; ++r) {
            selecter.SelectRowPen(dc, r);
            line(dc, x0, top - pitch * r, x1, top - pitch * r);
        }
    } else {
        // 6. Row by row; the first record (the top-rule flags) is no row's.
        size_t next = !records.empty() && records.front().rowLine == 0 ? 1 : 0;
        for (int r = 1; r <= rows; ++r) {
            const long long upper = top - pitch * (r - 1);
            const long long lower = top - pitch * r;
            if (next < records.size() && records[next].rowLine == r) {
                const RuleFlags &flags = records[next].flags;
                for (int k = 0; k <= columns; ++k) {
                    // Even flags are the vertical rules and odd ones the pieces under the columns.
                    // With 2 columns, flags 0, 2 and 4 are the three verticals, and 1 and 3 the
                    // two bottom pieces.
                    if (flags[static_cast<size_t>(2 * k)]) {
                        selecter.SelectColumnPen(dc, k);
                        line(dc, colX[static_cast<size_t>(k)], upper, colX[static_cast<size_t>(k)], lower);
                    }
                }
                selecter.SelectRowPen(dc, r);
                for (int c = 0; c < columns; ++c)
                    if (flags[static_cast<size_t>(2 * c + 1)])
                        line(dc, colX[static_cast<size_t>(c)], lower, colX[static_cast<size_t>(c) + 1], lower);
                ++next;
            } else {
                // A row without a record of its own gets its full set of rules.
                for (int k = 0; k <= columns; ++k) {
                    selecter.SelectColumnPen(dc, k);
                    line(dc, colX[static_cast<size_t>(k)], upper, colX[static_cast<size_t>(k)], lower);
                }
                selecter.SelectRowPen(dc, r);
                line(dc, x0, lower, x1, lower);
            }
        }
    }

    // 7. The pen from before the rules; the selecter deletes its own.
    selecter.RestorePen(dc);
}

//----- figures

void CTableFigurePainter::DrawFigure(DrawDc &dc, const PageObject &figure, int prefixOffset)
{
    WaitCursor wait(m_doc.GetPageLinks().progress);
    const int x = clampCoord(static_cast<long long>(figure.x) + prefixOffset);
    // A rows value of -1 marks a figure with a box of its own. Any other value is the number of
    // text rows the figure takes up, which gives its height only.
    const bool positioned = figure.rows == -1;
    int width = 0;
    int h = 0;
    if (positioned) {
        width = figure.width;
        h = clampCoord(-static_cast<long long>(figure.boxHeight));
    } else {
        // Five rows at interval 2, external 3 and height 20 give a pitch of 25 and an h of -125.
        // The width stays 0, so an image takes it from its aspect ratio.
        const long long pitch = static_cast<long long>(figure.interval) + figure.external + figure.height;
        h = clampCoord(-static_cast<long long>(figure.rows) * pitch);
    }
    const int top = clampCoord(-static_cast<long long>(figure.y));

    const std::string path = ResolvePath(figure.fileName);
    // An image is tried first, and a file the image loader rejects goes on to the DXF reader. A
    // missing file goes straight to the placeholder.
    if (platform::path::exists(path)) {
        if (DrawImageFile(dc, path, x, top, width, h))
            return;
        if (DrawDxfFigure(dc, path, figure.penWidths, figure.drawMode, figure.faceName, x, top, width, h,
                          figure.align, figure.verticalAlign))
            return;
    }
    DrawPlaceholder(dc, path, positioned,
                    LogRect{x, top, clampCoord(static_cast<long long>(x) + width), clampCoord(static_cast<long long>(top) + h)});
}

void CTableFigurePainter::DrawCellFigure(DrawDc &dc, const std::string &name, const LogRect &rect,
                                         const std::string &face, int hCode, int vCode)
{
    const std::string path = ResolvePath(name);
    // The height comes out negative for a y-up rectangle, the same form DrawFigure passes on.
    const int width = clampCoord(static_cast<long long>(rect.right) - rect.left);
    const int h = clampCoord(static_cast<long long>(rect.bottom) - rect.top);
    if (!path.empty() && platform::path::exists(path)) {
        if (DrawImageFile(dc, path, rect.left, rect.top, width, h))
            return;
        // A cell's figure carries no pen widths of its own, so the seven colours of the settings
        // are turned into widths.
        int pens[7];
        for (int i = 0; i < 7; ++i)
            pens[i] = DxfPenWidth(m_settings.dxf.Color[i]);
        if (DrawDxfFigure(dc, path, pens, m_settings.dxf.DrawMode, face, rect.left, rect.top, width, h, hCode, vCode))
            return;
    }
    DrawPlaceholder(dc, path, true, rect);
}

bool CTableFigurePainter::DrawImageFile(DrawDc &dc, const std::string &path, int x, int y, int width, int height)
{
    platform::image::CImageImpl image;
    if (image.load(platform::path::resolveOsName(path)) != platform::image::LoadResult::Ok)
        return false;
    const long long iw = image.width();
    const long long ih = image.height();
    long long w = width;
    long long hgt = height;
    // The sign of the height has to be turned when one side is derived from the other, as heights
    // run downward. For a 400 by 300 image, height -150 gives width 200, and width 200 gives
    // height -150.
    if (w == 0 && hgt != 0) {
        w = -hgt * iw / ih;
    } else if (hgt == 0 && w != 0) {
        hgt = -(w * ih / iw);
    } else if (w == 0 && hgt == 0) {
        w = iw;
        hgt = -ih;
    }
    image.draw(dc, LogRect{x, y, clampCoord(x + w), clampCoord(y + hgt)});
    return true;
}

bool CTableFigurePainter::DrawDxfFigure(DrawDc &dc, const std::string &path, const int penWidths[7], int drawMode,
                                        const std::string &face, int x, int top, int width, int h, int align,
                                        int vAlign)
{
    // 1. The cached figure, or the file read anew.
    const float zoom = static_cast<float>(m_scaleFactor);
    CDxfAccess *reader = nullptr;
    CDxfDBase *settings = nullptr;
    // A figure already read at this path and zoom is reused; otherwise the file is read, measured
    // and handed to the cache.
    if (!m_cache.FindFigure(path, reader, settings, zoom)) {
        auto fresh = std::make_unique<CDxfAccess>();
        fresh->OpenDxf(path, CDxfAccess::kOpenRead);
        fresh->ReadDxf(CDxfAccess::kHeader | CDxfAccess::kTables | CDxfAccess::kBlocks | CDxfAccess::kEntities);
        // A file without entities is not cached, so it is read again at the next draw.
        if (fresh->GetEntityCount() == 0)
            return false;
        fresh->CalcExtents();
        auto freshSettings = std::make_unique<CDxfDBase>();
        // The plain pointers are taken before the owners move into the cache. Moving a unique_ptr
        // leaves the object at its address, so they still point to the same figure and settings.
        reader = fresh.get();
        settings = freshSettings.get();
        m_cache.AddFigure(path, std::move(fresh), std::move(freshSettings), zoom);
    }

    // 2. A free side does not limit the fit.
    if (width == 0 && h != 0)
        width = 9999;
    else if (h == 0 && width != 0)
        h = 9999;
    // Negative codes stand for an alignment that was not given and become 1.
    if (align < 0)
        align = 1;
    if (vAlign < 0)
        vAlign = 1;

    // 3. The settings; the frame's y runs downward.
    const bool printing = dc.isPrinter();
    // Printing works in thousandths of an inch, so the frame grows tenfold. For x 100, top -200,
    // width 300 and h -150 the frame is 100, 200, 400, 350 on the screen and 1000, 2000, 4000,
    // 3500 on the printer.
    const long long m = printing ? 10 : 1;
    settings->SetFrameRect(platform::dc::Rect{
        clampCoord(m * x), clampCoord(-m * top), clampCoord(m * (static_cast<long long>(x) + width)),
        clampCoord(m * (-static_cast<long long>(top) - h))});
    // 0.0254 is the number of millimetres in a thousandth of an inch, the printer's unit here. The
    // screen value falls as the zoom rises: 0.2 at factor 1, 0.1 at factor 2.
    settings->SetScale(printing ? 0.0254 : 0.2 / m_scaleFactor);
    // The settings object belongs to the cached figure, so values from an earlier draw may still
    // be in it. Alignment, font, flags and pens are therefore set on each call, not just after
    // reading.
    settings->SetHAlign(align);
    settings->SetVAlign(vAlign);
    settings->SetFontFace(face);
    settings->SetDrawFlags(CDxfDBase::DrawFlagsOfMode(drawMode));
    // Colours are numbered from 1 and the array from 0.
    for (int i = 1; i <= 7; ++i)
        settings->SetPenWidth(i, penWidths[i - 1]);
    settings->SetArcMode(m_settings.dxf.ArcMode);
    dc.setBkColor(platform::dc::sysColorWindow());

    // 4. A printer draws in thousandths of an inch meanwhile.
    if (printing) {
        // The window origin must grow by the same factor as the unit, or the figure would land
        // elsewhere on the sheet: (50, -20) becomes (500, -200). Both are put back afterwards,
        // because the rest of the page is drawn in hundredths.
        const platform::dc::MapMode mode = dc.mapMode();
        const platform::dc::Point origin = dc.windowOrg();
        dc.setMapMode(platform::dc::MapMode::HiEnglish);
        dc.setWindowOrg({clampCoord(origin.x * 10LL), clampCoord(origin.y * 10LL)});
        reader->Draw(dc, *settings, true);
        dc.setMapMode(mode);
        dc.setWindowOrg(origin);
    } else {
        reader->Draw(dc, *settings, true);
    }
    return true;
}

void CTableFigurePainter::DrawPlaceholder(DrawDc &dc, const std::string &path, bool centred, const LogRect &rect)
{
    // The page's own parser is preferred, and the application's is used when the page has none.
    CRkTextParser &parser = m_doc.GetPageLinks().parser ? *m_doc.GetPageLinks().parser : AppTextParser();
    // The path is escaped before it joins the head, so that characters in a file name are not read
    // as markup.
    std::unique_ptr<CTextbox> box(parser.Parse(m_measure ? m_measure : &dc, placeholderHead(centred) + EscapeMarkup(path)));
    if (box) {
        box->m_verticalAlign = CTextbox::AlignCenter;
        box->Draw(dc, rect);
    }
    // Alignment and colour are reset even when the parser returned no box.
    dc.setTextAlign(0);
    dc.setTextColor(0);
}
