/*
 * Paints one loaded page in two passes over the same object list. The first pass in Draw walks the
 * page's text lines, keeping a y position, an absolute line number and an object cursor in step,
 * so that lines owned by an object leave room instead of printing text. The second pass,
 * DrawPageObjects, draws the objects themselves, taking their strings from a shared text list by
 * running cursors. Shapes go either to a plain pen or, for wide patterned borders, to a walker
 * that places single dots and dashes along the outline. Both passes depend on the prefix offset
 * that Draw sets first.
 */
#include "viewer/layout/CPageRenderer.h"

#include "platform/sjis/Sjis.h"
#include "viewer/layout/COrvinPageDoc.h"
#include "viewer/layout/MarkupText.h"
#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/Helpers.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/report/SourceLanguage.h"
#include "viewer/typeset/CRKEquations.h"
#include "viewer/typeset/CRkTextParser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

using platform::dc::DrawDc;
using platform::dc::rgb;

namespace {

constexpr platform::dc::ColorRef kRed = rgb(255, 0, 0);
constexpr platform::dc::ColorRef kGrey = rgb(150, 150, 150);
constexpr platform::dc::ColorRef kBlack = rgb(0, 0, 0);

// Limits a 64-bit result to plus or minus 1073741824. Callers do their sums in long long and
// narrow only here, so a huge record value ends at the limit instead of wrapping, and a modest
// margin can still be added to the result without overflow.
int clampInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
}

// The top of the next line in the flow: a negative leading or spacing
// holds it at the page top, as the layout does.
int lineTop(long long y)
{
    // With y up and the page top at 0, a positive y would lie above the page. From y = -10 with a
    // pitch of -30 the sum is 20, which becomes 0.
    return clampInt(std::min(y, 0LL));
}

//----- ruled text: the box-drawing characters and their strokes

enum Stroke { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

// The heavy bits only take effect for strokes also set in the strokes field, because the drawing
// code tests that field first.
struct BoxChar {
    const char8_t *utf8;
    int strokes; // Stroke bits
    int heavy;   // the strokes drawn heavy
};

// In the order they are looked for.
const BoxChar kBoxChars[32] = {
    {u8"─", kLeft | kRight, 0},
    {u8"┌", kRight | kDown, 0},
    {u8"┐", kLeft | kDown, 0},
    {u8"└", kRight | kUp, 0},
    {u8"┘", kLeft | kUp, 0},
    {u8"┬", kLeft | kRight | kDown, 0},
    {u8"┴", kLeft | kRight | kUp, 0},
    {u8"│", kUp | kDown, 0},
    {u8"┼", kLeft | kRight | kUp | kDown, 0},
    {u8"├", kRight | kUp | kDown, 0},
    {u8"┤", kLeft | kUp | kDown, 0},
    {u8"━", kLeft | kRight, kLeft | kRight},
    {u8"┏", kRight | kDown, kRight | kDown},
    {u8"┓", kLeft | kDown, kLeft | kDown},
    {u8"┗", kRight | kUp, kRight | kUp},
    {u8"┛", kLeft | kUp, kLeft | kUp},
    {u8"┳", kLeft | kRight | kDown, kLeft | kRight | kDown},
    {u8"┻", kLeft | kRight | kUp, kLeft | kRight | kUp},
    {u8"┃", kUp | kDown, kUp | kDown},
    {u8"╋", kLeft | kRight | kUp | kDown, kLeft | kRight | kUp | kDown},
    {u8"┣", kRight | kUp | kDown, kRight | kUp | kDown},
    {u8"┫", kLeft | kUp | kDown, kLeft | kUp | kDown},
    {u8"┠", kRight | kUp | kDown, kUp | kDown},
    {u8"┯", kLeft | kRight | kDown, kLeft | kRight},
    {u8"┨", kLeft | kUp | kDown, kUp | kDown},
    {u8"┷", kLeft | kRight | kUp, kLeft | kRight},
    {u8"┿", kLeft | kRight | kUp | kDown, kLeft | kRight},
    {u8"┝", kRight | kUp | kDown, kRight},
    {u8"┰", kLeft | kRight | kDown, kDown},
    {u8"┥", kLeft | kUp | kDown, kLeft},
    {u8"┸", kLeft | kRight | kUp, kUp},
    {u8"╂", kLeft | kRight | kUp | kDown, kUp | kDown},
};

const std::vector<std::string> &boxCharsCp932()
{
    // Converted once, on the first call, then shared. Entry k must stay the CP932 form of
    // kBoxChars[k]: DrawRuledBlock finds an index here and uses it there.
    static const std::vector<std::string> chars = [] {
        std::vector<std::string> v;
        for (const BoxChar &c : kBoxChars)
            v.push_back(platform::sjis::fromUtf8(c.utf8));
        return v;
    }();
    return chars;
}

//----- patterns along a path

struct PointF {
    double x = 0;
    double y = 0;
};

// A polyline with the length run up to each point.
class PathWalk {
public:
    explicit PathWalk(std::vector<PointF> points) : m_points(std::move(points))
    {
        // Point 0 lies at length 0. For points (0,0), (3,4), (3,10) the run is 0, 5, 11, so a
        // non-empty path has one run entry per point.
        m_run.push_back(0);
        for (size_t i = 1; i < m_points.size(); ++i)
            m_run.push_back(m_run.back() + std::hypot(m_points[i].x - m_points[i - 1].x, m_points[i].y - m_points[i - 1].y));
    }
    double Length() const { return m_run.empty() ? 0 : m_run.back(); }
    // Finds the segment holding length d and interpolates in it. With runs 0, 5, 11 and d = 8 the
    // second segment is chosen, t = (8 - 5) / 6 = 0.5, and (3,4) to (3,10) gives (3,7). A length
    // past the end yields the last point, an empty path the origin.
    PointF At(double d) const
    {
        if (m_points.empty())
            return {};
        size_t i = 1;
        while (i < m_points.size() && m_run[i] < d)
            ++i;
        if (i >= m_points.size())
            return m_points.back();
        const double span = m_run[i] - m_run[i - 1];
        // A zero span can occur only in the first segment with d at or below 0; later segments are
        // reached only when their start lies before d.
        const double t = span > 0 ? (d - m_run[i - 1]) / span : 0;
        return {m_points[i - 1].x + t * (m_points[i].x - m_points[i - 1].x),
                m_points[i - 1].y + t * (m_points[i].y - m_points[i - 1].y)};
    }
    // The points from d0 to d1 along the path (chords between the walk's points).
    std::vector<platform::dc::Point> Between(double d0, double d1) const
    {
        std::vector<platform::dc::Point> out;
        auto add = [&out](PointF p) {
            out.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
        };
        add(At(d0));
        // Strict comparisons leave out points lying exactly at d0 or d1, since At already supplies
        // both ends.
        for (size_t i = 0; i < m_points.size(); ++i)
            if (m_run[i] > d0 && m_run[i] < d1)
                add(m_points[i]);
        add(At(d1));
        return out;
    }

private:
    std::vector<PointF> m_points;
    std::vector<double> m_run;
};

// The half ellipses of the box, both starting at one end of the longer
// axis, walked along that axis in steps of one unit.
std::pair<std::vector<PointF>, std::vector<PointF>> halfEllipses(int x, int y, int width, int height)
{
    // With y up the box hangs down from y, so the centre is half a height below it. For width 10
    // and height 6, a is 5 and b is 3; one unit from the left end t is -0.8 and the offset is 3 *
    // 0.6 = 1.8.
    const double a = width / 2.0, b = height / 2.0;
    const double cx = x + a, cy = y - b;
    std::vector<PointF> upper, lower;
    // Stepping along the longer axis keeps neighbouring points closer together than stepping along
    // the shorter one. For a tall box the walk runs downward from the top, and "upper" holds the
    // right half, "lower" the left.
    const bool alongX = width >= height;
    const int steps = std::min(alongX ? width : height, 1 << 16);
    for (int s = 0; s <= steps; ++s) {
        if (alongX) {
            const double t = (x + s - cx) / a;
            // At both ends of the axis t is -1 or 1 and the offset 0, so the two halves meet
            // there. The max keeps the square root's argument from going below zero.
            const double off = b * std::sqrt(std::max(0.0, 1 - t * t));
            upper.push_back({double(x + s), cy + off});
            lower.push_back({double(x + s), cy - off});
        } else {
            const double t = (y - s - cy) / b;
            const double off = a * std::sqrt(std::max(0.0, 1 - t * t));
            upper.push_back({cx + off, double(y - s)});
            lower.push_back({cx - off, double(y - s)});
        }
    }
    return {upper, lower};
}

}

// Both arguments are kept as references, so the document and the settings must outlive the
// renderer.
CPageRenderer::CPageRenderer(const COrvinPageDoc &doc, const ReportSettings &settings) : m_doc(doc), m_settings(settings)
{
}

void CPageRenderer::Problem(const std::string &textCp932)
{
    // A repeated message is kept once, so several oversize circles on a page leave a single entry.
    if (std::find(m_problems.begin(), m_problems.end(), textCp932) == m_problems.end())
        m_problems.push_back(textCp932);
}

// Starts from the default font and replaces only face, size and underline; other attributes, such
// as colour, come from the settings.
CFormatedFont CPageRenderer::RecordFormat(const PageObject &record) const
{
    CFormatedFont format = m_settings.defaultFont;
    format.SetFaceName(record.faceName);
    format.SetSize(record.height);
    format.SetUnderline(static_cast<unsigned char>(record.underline ? 1 : 0));
    return format;
}

//----- the page

void CPageRenderer::Draw(DrawDc &dc, const PageViewState &state)
{
    // Cleared before the early return below, so a call without a loaded page leaves no messages
    // from the paint before.
    m_problems.clear();
    const PageTables &pages = m_doc.GetPageTables();
    const PageObject *head = m_doc.GetPageHead();
    if (pages.currentPage <= 0 || !head)
        return;
    // Borrowed from the caller until the end of this call. DrawLineNumber prints nothing while it
    // is null, so it has to be set before the first line is drawn.
    m_state = &state;
    m_screen = !dc.isPrinter();
    const int saved = dc.save();
    if (m_screen) {
        const platform::dc::Size ext = dc.windowExt();
        const double scale = state.scaleFactor > 0 ? state.scaleFactor : 1.0;
        dc.setMapMode(platform::dc::MapMode::Anisotropic);
        // A larger window extent fits more logical units into the same viewport: an extent of 1000
        // at factor 1.5 becomes 1500, and the page shrinks to two thirds. The lower bound of 1
        // prevents a zero extent when a small factor rounds down.
        dc.setWindowExt({std::max(1, static_cast<int>(std::lround(ext.cx * scale))),
                         std::max(1, static_cast<int>(std::lround(ext.cy * scale)))});
    }
    const int prefixLength = m_screen ? (state.viewLineNum ? 7 : 2) : 0;
    // With line numbers and a cell width of 7 this is 49 units. Numbers are printed six characters
    // wide, which leaves one cell free before the text.
    m_prefixOffset = prefixLength > 1 ? prefixLength * state.cellWidth : 0;

    const std::vector<std::string> &lines = m_doc.GetPageLines();
    const bool title = pages.pageKind == kPageTitle;
    const int dy = m_settings.page.Dy;
    int y = 0;
    // n is the absolute number of the line about to be handled, while i counts lines within the
    // page from 1 and is what an object's lineId is compared with. Both are stepped at the top of
    // the loop, so the current line's number is n - 1 from there on.
    int n = pages.LinesBefore(pages.currentPage);
    int i = 0;
    // The head is only an anchor for this walk; the first object considered is the one after it.
    const PageObject *obj = head->next.get();
    const long count = static_cast<long>(lines.size());
    for (long idx = 0; idx < count; ++idx) {
        const bool red = m_screen && state.highlightEnabled && state.highlightedLine == n;
        ++n;
        ++i;
        // Objects with lineId -1 are tied to no text line and take no part in the flow;
        // DrawPageObjects still visits them.
        while (obj && obj->lineId == -1)
            obj = obj->next.get();
        // The cursor only moves forward, so the list has to be in ascending line order. An object
        // whose lineId is already behind i is never matched and holds back those after it.
        if (obj && obj->lineId == i) {
            const int pitch = clampInt(static_cast<long long>(obj->interval) + obj->external + obj->height);
            const bool positioned = (obj->kind == kObjectDxfFigure || obj->kind == kObjectImageFigure) && obj->rows == -1;
            // These kinds take no numbered line of their own. They may move y, then undo the step
            // of i so that the next object or text line is matched at the same place.
            if (obj->kind == kObjectPageHead || obj->kind == kObjectEquation || positioned
                || (obj->kind == kObjectTable && obj->flowMode >= 0)) {
                // An equation pushes the flow down from where it is. From y = -30 with height 20,
                // 2 rows and an interval of 5 the next line starts at -75.
                if (obj->kind == kObjectEquation)
                    y = lineTop(static_cast<long long>(y) - static_cast<long long>(obj->height) * obj->rows - obj->interval);
                else if (positioned)
                    y = clampInt(-(static_cast<long long>(obj->y) + obj->boxHeight));
                else if (obj->kind == kObjectTable && obj->flowMode == PageObject::kFlowBelow)
                    y = clampInt(-(static_cast<long long>(obj->y) + static_cast<long long>(pitch) * obj->rows
                                   + (obj->caption.empty() ? 0 : pitch)));
                --i;
                // On a title page n keeps its step, so the numbering there also counts these
                // objects.
                if (!title)
                    --n;
                // The text line the item is tied to is walked again below it.
                if (positioned || obj->kind == kObjectTable)
                    --idx;
                // Moving on is what ends the repetition: when idx was stepped back, the same line
                // is walked again with the next object, never with this one.
                obj = obj->next.get();
                continue;
            }
            // An object that owns text lines uses up one page line per row, with at least one.
            // Only numbers are drawn here; the content follows in DrawPageObjects. Stepping i with
            // each row keeps later lineIds matched. With 3 rows the loop handles two lines and the
            // code after it the third.
            const int rows = std::max(obj->rows, 1);
            for (int r = 1; r < rows && idx + 1 < count; ++r) {
                DrawLineNumber(dc, 0, y, n - 1);
                y = lineTop(static_cast<long long>(y) - pitch);
                ++idx;
                ++n;
                ++i;
            }
            DrawLineNumber(dc, 0, y, n - 1);
            obj = obj->next.get();
            y = lineTop(static_cast<long long>(y) - pitch);
            continue;
        }
        const std::string &line = lines[static_cast<size_t>(idx)];
        // The rest of the line list is left to the contents painter. The loop ends here even
        // without one, so the lines from this marker on are not drawn as text.
        if (line.rfind("@Contents_Begin;", 0) == 0) {
            if (m_contentsPainter)
                m_contentsPainter->DrawContentsBlock(dc, lines, static_cast<size_t>(idx), m_prefixOffset,
                                                     state.leftMargin);
            break;
        }
        DrawLineNumber(dc, 0, y, n - 1);
        CFormatedFont format = m_settings.defaultFont;
        if (red)
            format.SetTextColor(kRed);
        DrawMarkupText(dc, m_prefixOffset, y, line, format, m_measure);
        // The step is fixed by the view's line height and the page's Dy, not by the size of the
        // text just drawn.
        y = lineTop(static_cast<long long>(y) - (state.lineHeight + dy));
    }

    const bool lastPage = pages.currentPage == pages.PageCount();
    if (m_screen && (lastPage || state.endMarker)) {
        // Objects still waiting at the cursor were not reached by a text line. Those with a fixed
        // place move y below themselves so the end marker follows them; each one replaces y, so
        // the last in the list decides.
        for (const PageObject *o = obj; o; o = o->next.get()) {
            if ((o->kind == kObjectDxfFigure || o->kind == kObjectImageFigure) && o->rows == -1 && o->lineId != -1)
                y = clampInt(-(static_cast<long long>(o->y) + o->boxHeight));
            else if (o->kind == kObjectTable && o->flowMode == PageObject::kFlowBelow) {
                const long long pitch = static_cast<long long>(o->interval) + o->external + o->height;
                y = clampInt(-(o->y + pitch * o->rows + (o->caption.empty() ? 0 : pitch)));
            }
        }
        // n has already been stepped past the last line, so the marker gets the next number, even
        // when the symbol itself is switched off.
        DrawLineNumber(dc, 0, y, n);
        if (state.viewSymbol) {
            CFormatedFont format = m_settings.defaultFont;
            format.SetTextColor(kGrey);
            format.SetBackColor(kSysWindowColor);
            DrawMarkupText(dc, m_prefixOffset, y, lastPage ? "[EOF]" : "[PageEnd]", format, m_measure);
        }
    }

    // Comes after the text, so objects are painted over lines they overlap.
    DrawPageObjects(dc);

    if (m_screen) {
        char buf[48];
        // Page 3 of 12 is padded on both outer sides and ends as "3/12" after trimming. Two ints
        // of up to 11 characters, the slash and the terminator need 24 bytes, so the buffer
        // suffices.
        std::snprintf(buf, sizeof buf, "%9d/%-9d", pages.currentPage, pages.PageCount());
        std::string status = buf;
        // TrimChar takes one blank from each end; the pane shows none.
        while (TrimChar(status, ' ') > 0) {
        }
        SetStatusText(5, status);
    }
    // Undoes the zoom and the other device state changed since the save. Any return added between
    // the two has to restore as well and reset m_state.
    dc.restore(saved);
    m_state = nullptr;
}

void CPageRenderer::DrawLineNumber(DrawDc &dc, int x, int y, int number)
{
    if (!m_screen || !m_state || !m_state->viewLineNum)
        return;
    const PageTables &pages = m_doc.GetPageTables();
    // On a title page, numbers above titlePageLine are left blank, though the lines themselves
    // still take their space.
    if (pages.pageKind == kPageTitle && number > pages.titlePageLine)
        return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6d", number);
    CFormatedFont format = m_settings.defaultFont;
    // Uses the same test as the text in Draw, which passes the matching number, so a highlighted
    // line and its number turn red together.
    const bool red = m_state->highlightEnabled && m_state->highlightedLine == number;
    format.SetTextColor(red ? kRed : kGrey);
    DrawMarkupText(dc, x, y, buf, format, m_measure);
}

void CPageRenderer::DrawPageObjects(DrawDc &dc)
{
    const PageObject *head = m_doc.GetPageHead();
    if (!head)
        return;
    const std::vector<std::string> &texts = m_doc.GetObjectTexts();
    // Both cursors depend on list order. A font text takes one string and a ruled block one per
    // row, so skipping an object without moving its cursor would shift the strings of those after
    // it.
    size_t textCursor = 0;
    size_t boxCursor = 0;
    for (const PageObject *o = head->next.get(); o; o = o->next.get()) {
        switch (o->kind) {
        case kObjectFontText: {
            // When the text list is too short an empty string is drawn and the cursor still
            // advances.
            const std::string text = textCursor < texts.size() ? texts[textCursor] : std::string();
            ++textCursor;
            DrawFontLine(dc, *o, text);
            break;
        }
        case kObjectTable: {
            // The cursor always ends after this table's boxes, whatever the painter does.
            const size_t next = boxCursor + (o->caption.empty() ? 0 : 1) + static_cast<size_t>(std::max(o->rows, 0));
            if (m_objectPainter)
                m_objectPainter->DrawTable(dc, m_doc, *o, boxCursor, m_prefixOffset);
            // A table with a caption and 4 rows moves the cursor by 5, so the next table begins at
            // its own boxes. The painter's changes to the cursor are overwritten.
            boxCursor = next;
            break;
        }
        case kObjectDxfFigure:
        case kObjectImageFigure:
            if (m_objectPainter)
                m_objectPainter->DrawFigure(dc, *o, m_prefixOffset);
            break;
        case kObjectTextbox:
            DrawTextBox(dc, *o);
            break;
        case kObjectLine:
        case kObjectBox:
        case kObjectCircle:
            DrawShape(dc, *o);
            break;
        case kObjectEquation:
            DrawEquation(dc, *o);
            break;
        case kObjectRuledBlock:
            DrawRuledBlock(dc, *o, textCursor);
            break;
        default:
            break;
        }
    }
}

//----- text lines, boxes and equations

void CPageRenderer::DrawFontLine(DrawDc &dc, const PageObject &record, const std::string &text)
{
    // Position is already in hundredths of an inch, unlike text boxes and shapes, which are stored
    // in millimetres. y is stored downward and therefore negated.
    DrawMarkupText(dc, clampInt(static_cast<long long>(record.x) + m_prefixOffset), clampInt(-static_cast<long long>(record.y)),
                   text, RecordFormat(record), m_measure);
}

void CPageRenderer::DrawTextBox(DrawDc &dc, const PageObject &record)
{
    // An inset of one millimetre, about 4 units, applied at the left and the top.
    const int m = MmToLoEnglish(1);
    const int left = clampInt(static_cast<long long>(MmToLoEnglish(record.x)) + m_prefixOffset);
    int top = MmToLoEnglish(record.y);
    // Either sign is accepted for the position and for the height; both are turned to point down
    // the page.
    if (top > 0)
        top = -top;
    const int width = MmToLoEnglish(record.width);
    int height = MmToLoEnglish(record.boxHeight);
    if (height > 0)
        height = -height;
    const long long bottom = static_cast<long long>(top) + height;
    const CFormatedFont format = RecordFormat(record);
    const long long pitch = static_cast<long long>(record.interval) + record.external + record.height;
    long long lineY = static_cast<long long>(top) - m;
    bool first = true;
    for (const std::string &line : FillTextboxLines(record.text, record.advance, width)) {
        // The first line is drawn even in a box too low for it; a later one is dropped when its
        // foot would pass the bottom. With top -100, height 50, inset 4, character height 15 and
        // pitch 20, lines start at -104 and -124; the third would reach -159, below -150, and ends
        // the loop.
        if (!first && lineY - record.height < bottom)
            break;
        DrawMarkupText(dc, left + m, clampInt(lineY), line, format, m_measure);
        first = false;
        lineY -= pitch;
        if (pitch <= 0 && lineY - record.height < bottom)
            break;
    }
}

void CPageRenderer::DrawEquation(DrawDc &dc, const PageObject &record)
{
    const int x = clampInt(static_cast<long long>(record.x) + m_prefixOffset);
    // Five leading @ signs mark a field that carries markup text itself: the rest is drawn
    // directly instead of being passed to BuildEquations. In both branches y is used as stored,
    // without the negation applied to font lines.
    if (record.fileName.rfind("@@@@@", 0) == 0) {
        DrawMarkupText(dc, x, record.y, record.fileName.substr(5), RecordFormat(record), m_measure);
        return;
    }
    // The result is owned here and freed on return; a null result draws nothing.
    std::unique_ptr<CRKEquations> block(BuildEquations(record.fileName, record.height, record.faceName, record.interval));
    if (block)
        block->Draw(dc, x, record.y);
}

void CPageRenderer::DrawRuledBlock(DrawDc &dc, const PageObject &record, size_t &textCursor)
{
    CFormatedFont format = RecordFormat(record);
    LogPoint origin;
    LogRect box;
    // The letter's box gives the size of a half-width cell, c wide and t high. Ruled strokes are
    // placed by multiples of c, so they line up with the text only in a font of fixed pitch.
    format.MeasureText(m_measure ? m_measure : &dc, origin, box, "A");
    const long long c = std::abs(box.right - box.left);
    const long long t = std::abs(box.top - box.bottom);
    const long long gap = static_cast<long long>(record.interval) + 1;
    const long long x0 = static_cast<long long>(record.x) + m_prefixOffset;
    long long y = -static_cast<long long>(record.y);
    const std::vector<std::string> &texts = m_doc.GetObjectTexts();
    const std::vector<std::string> &chars = boxCharsCp932();

    for (int row = 0; row < record.rows; ++row) {
        std::string text = textCursor < texts.size() ? texts[textCursor] : std::string();
        // Advances once per row even past the end of the list, so the caller's cursor has moved by
        // exactly the row count afterwards.
        ++textCursor;
        // Each pass turns one box character into strokes. A pass blanks two bytes, so the string's
        // length is more than enough passes, and the loop ends early once none is left.
        for (size_t repeat = 0; repeat < text.size(); ++repeat) {
            int found = -1, at = -1;
            for (size_t k = 0; k < chars.size() && found < 0; ++k) {
                const int pos = FindFrom(text, chars[k], 0);
                if (pos >= 0) {
                    found = static_cast<int>(k);
                    at = pos;
                }
            }
            if (found < 0)
                break;
            const BoxChar &glyph = kBoxChars[found];
            // The byte offset serves as the column, since a box character takes two bytes in CP932
            // and two cells on the page. With x0 = 10, c = 7 and at = 4 the cell runs from 38 to
            // 52 with its centre at 45.
            const int cellLeft = clampInt(x0 + c * at);
            const int cellRight = clampInt(x0 + c * (at + 2));
            const int centre = clampInt(x0 + c * (at + 1));
            const int mid = clampInt(y - t / 2);
            auto stroke = [&](int bit, int x1, int y1, int x2, int y2) {
                if (!(glyph.strokes & bit))
                    return;
                const int w = (glyph.heavy & bit) ? 2 : 1;
                // DrawSolidShape measures height downward, so y1 - y2 makes the line end exactly
                // at y2.
                DrawSolidShape(dc, kObjectLine, 1, w, x1, y1, x2 - x1, y1 - y2);
            };
            stroke(kLeft, centre, mid, cellLeft, mid);
            stroke(kRight, centre, mid, cellRight, mid);
            stroke(kUp, centre, clampInt(y), centre, mid);
            // Runs through the gap between rows to meet the up stroke below. With y = 0, t = 16
            // and an interval of 4 it ends at -21; the next row, for height 16 and no external
            // leading, starts at -20.
            stroke(kDown, centre, mid, centre, clampInt(y - t / 2 - (t / 2 + gap)));
            // Two blanks replace the two bytes, which keeps later characters in their columns and
            // stops the next pass from finding this one again.
            text[static_cast<size_t>(at)] = ' ';
            text[static_cast<size_t>(at) + 1] = ' ';
        }
        DrawMarkupText(dc, clampInt(x0), clampInt(y), text, format, m_measure);
        y -= static_cast<long long>(record.external) + record.interval + record.height;
    }
}

//----- shapes

void CPageRenderer::DrawShape(DrawDc &dc, const PageObject &record)
{
    const int x = clampInt(static_cast<long long>(MmToLoEnglish(record.x)) + m_prefixOffset);
    int y = MmToLoEnglish(record.y);
    if (y > 0)
        y = -y;
    const int width = MmToLoEnglish(record.width);
    const int height = MmToLoEnglish(record.boxHeight);
    const int w = PtTenthsToLoEnglish(record.borderWidth * 10);
    const int style = record.borderStyle;
    if (style == kBorderNone)
        return;
    // Below 2 units a pattern is left to the pen's own dot and dash styles; from 2 units on the
    // elements are placed one by one. An unknown style of that width draws nothing.
    if (style == kBorderSolid || w < 2) {
        DrawSolidShape(dc, record.kind, style, w, x, y, width, height);
        return;
    }
    switch (style) {
    case kBorderRoundDots: DrawRoundDotShape(dc, record.kind, w, x, y, width, height); break;
    case kBorderSquareDots: DrawSquareDotShape(dc, record.kind, w, x, y, width, height); break;
    case kBorderDashes: DrawDashedShape(dc, record.kind, w, x, y, width, height); break;
    case kBorderDashDot: DrawDashDotShape(dc, record.kind, w, x, y, width, height); break;
    default: break;
    }
}

// Despite its name it also draws thin dotted and dashed outlines, choosing the pen from the style;
// any other style value gives a solid line. The height counts downward from y, and the previous
// pen is put back at the end.
void CPageRenderer::DrawSolidShape(DrawDc &dc, int kind, int style, int penWidth, int x, int y, int width, int height)
{
    using platform::dc::Pen;
    using platform::dc::PenStyle;
    PenStyle penStyle = PenStyle::Solid;
    if (style == kBorderRoundDots || style == kBorderSquareDots)
        penStyle = PenStyle::Dot;
    else if (style == kBorderDashes)
        penStyle = PenStyle::Dash;
    else if (style == kBorderDashDot)
        penStyle = PenStyle::DashDot;
    const Pen old = dc.selectPen(Pen::geometricPen(penStyle, std::max(penWidth, 0), kBlack, platform::dc::PenCap::Round,
                                                   platform::dc::PenJoin::Round));
    const int right = clampInt(static_cast<long long>(x) + width);
    const int bottom = clampInt(static_cast<long long>(y) - height);
    if (kind == kObjectLine) {
        dc.moveTo(x, y);
        dc.lineTo(right, bottom);
    } else if (kind == kObjectBox) {
        // The first corner is repeated as the fifth point, because a polyline does not close
        // itself.
        const platform::dc::Point outline[5] = {{x, y}, {right, y}, {right, bottom}, {x, bottom}, {x, y}};
        dc.polyline(outline);
    } else if (kind == kObjectCircle) {
        // DrawArc would ask about an oversize circle: never from a paint.
        if (CheckArcSize(x, y, right, bottom) == 1)
            Problem(platform::sjis::fromUtf8(u8"円か円弧の値は不正です！"));
        else
            DrawArc(dc, x, y, right, bottom);
    }
    dc.selectPen(old);
}

void CPageRenderer::DrawRoundDotShape(DrawDc &dc, int kind, int w, int x, int y, int width, int height)
{
    DrawPatternShape(dc, Pattern::RoundDots, kind, w, x, y, width, height);
}

void CPageRenderer::DrawSquareDotShape(DrawDc &dc, int kind, int w, int x, int y, int width, int height)
{
    DrawPatternShape(dc, Pattern::SquareDots, kind, w, x, y, width, height);
}

void CPageRenderer::DrawDashedShape(DrawDc &dc, int kind, int w, int x, int y, int width, int height)
{
    DrawPatternShape(dc, Pattern::Dashes, kind, w, x, y, width, height);
}

void CPageRenderer::DrawDashDotShape(DrawDc &dc, int kind, int w, int x, int y, int width, int height)
{
    DrawPatternShape(dc, Pattern::DashDot, kind, w, x, y, width, height);
}

// Turns the outline into one or more paths and sets dots or dashes along each. The pattern starts
// afresh on each path, so every side of a box begins with an element at its corner.
void CPageRenderer::DrawPatternShape(DrawDc &dc, Pattern pattern, int kind, int w, int x, int y, int width, int height)
{
    using platform::dc::Brush;
    using platform::dc::Pen;
    using platform::dc::PenStyle;
    // The step below is a multiple of w; with a width of 0 the walk would never advance.
    if (w <= 0)
        return;
    const double right = static_cast<double>(x) + width, bottom = static_cast<double>(y) - height;
    std::vector<PathWalk> paths;
    if (kind == kObjectLine) {
        paths.emplace_back(std::vector<PointF>{{double(x), double(y)}, {right, bottom}});
    } else if (kind == kObjectBox) {
        // Edges clockwise from the top-left corner, each from its corner.
        paths.emplace_back(std::vector<PointF>{{double(x), double(y)}, {right, double(y)}});
        paths.emplace_back(std::vector<PointF>{{right, double(y)}, {right, bottom}});
        paths.emplace_back(std::vector<PointF>{{right, bottom}, {double(x), bottom}});
        paths.emplace_back(std::vector<PointF>{{double(x), bottom}, {double(x), double(y)}});
    } else if (kind == kObjectCircle) {
        // Any objection to the size goes to the plain outline, where a result of 1 is recorded as
        // a problem and other results are drawn as an arc.
        if (CheckArcSize(x, y, clampInt(static_cast<long long>(right)), clampInt(static_cast<long long>(bottom))) != 0) {
            DrawSolidShape(dc, kind, 1, w, x, y, width, height);
            return;
        }
        // Both halves start at the same end of the longer axis, so the pattern is mirrored across
        // it.
        auto halves = halfEllipses(x, y, std::abs(width), std::abs(height));
        paths.emplace_back(std::move(halves.first));
        paths.emplace_back(std::move(halves.second));
    } else {
        return;
    }

    const Pen oldPen = dc.selectPen(Pen::create(PenStyle::Solid, 0, kBlack));
    const Brush oldBrush = dc.selectBrush(Brush::solid(kBlack));
    // Flat caps end a dash exactly at its length. Round ones would add half a width at each end
    // and narrow the gaps.
    const Pen dashPen = Pen::geometricPen(PenStyle::Solid, w, kBlack, platform::dc::PenCap::Flat, platform::dc::PenJoin::Mitre);
    auto dot = [&](const PathWalk &path, double d) {
        const PointF p = path.At(d);
        // The element is centred on the path. For a point at (100, -50) and w = 4 it spans 98 to
        // 102 across and -48 down to -52.
        const int l = static_cast<int>(std::lround(p.x - w / 2.0));
        const int t = static_cast<int>(std::lround(p.y + w / 2.0));
        if (pattern == Pattern::RoundDots)
            dc.ellipse(l, t, l + w, t - w);
        else
            dc.fillRect(LogRect{l, t, l + w, t - w}, Brush::solid(kBlack));
    };
    auto dash = [&](const PathWalk &path, double d, double length) {
        const std::vector<platform::dc::Point> points = path.Between(d, std::min(d + length, path.Length()));
        const Pen previous = dc.selectPen(dashPen);
        dc.polyline(points);
        dc.selectPen(previous);
    };
    // One period is the element plus its gap: a dot and 2w, a square and 3w, or a 6w dash and 3w.
    // The dash-dot period of 14w is a 6w dash, a 3w gap, a 2w short dash and another 3w gap.
    const double step = pattern == Pattern::RoundDots ? 3.0 * w : pattern == Pattern::SquareDots ? 4.0 * w
                        : pattern == Pattern::Dashes ? 9.0 * w : 14.0 * w;
    // Far beyond any page: one outline instead of endless elements.
    for (const PathWalk &path : paths)
        if (path.Length() / step > 100000) {
            // The paths are checked before any element is drawn, so this fallback never paints
            // over a half-finished pattern. The device objects have to be put back here too,
            // because of the early return.
            dc.selectBrush(oldBrush);
            dc.selectPen(oldPen);
            DrawSolidShape(dc, kind, 1, w, x, y, width, height);
            return;
        }
    for (const PathWalk &path : paths) {
        const double length = path.Length();
        // Elements stop before they would pass the path's end; dashes are cut there.
        for (double d = 0; d < length; d += step) {
            switch (pattern) {
            case Pattern::RoundDots:
            case Pattern::SquareDots:
                // Half a unit of tolerance keeps a last dot that just fits. With w = 4 and a step
                // of 12, the dot at 36 is drawn on a path of length 40 but dropped on one of 39.
                if (d + w <= length + 0.5)
                    dot(path, d);
                break;
            case Pattern::Dashes:
                dash(path, d, 6.0 * w);
                break;
            case Pattern::DashDot:
                dash(path, d, 6.0 * w);
                // The short dash begins 9w into the period and is left out if the path ends before
                // that point.
                if (d + 9.0 * w < length)
                    dash(path, d + 9.0 * w, 2.0 * w);
                break;
            }
        }
    }
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
}
