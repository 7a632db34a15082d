/*
 * Converts between logical and device coordinates and measures text in logical units. The window
 * and viewport extents in m_state give the scale of each axis, and the origins shift it. Text is
 * measured in whole device pixels by a RealizedFont and only then converted back. That font is
 * fetched on the first measurement and kept in m_realized, so code that changes the font or the
 * extents has to reset it. save and restore copy the whole state as one value.
 */
#include "platform/dc/MeasureDc.h"

#include <QString>
#include <cmath>
#include <cstdlib>

#include "platform/dc/RealizedFont.h"
#include "platform/sjis/Sjis.h"

namespace platform::dc {

namespace {

// MulDiv: a * b / c rounded to the nearest, halves away from zero.
int mulDiv(long long a, long long b, long long c)
{
    // A zero divisor gives 0 instead of a division fault.
    if (c == 0)
        return 0;
    long long n = a * b;
    bool negative = (n < 0) != (c < 0);
    long long an = std::llabs(n), ac = std::llabs(c);
    // Working on magnitudes makes the rounding symmetrical: 1 * 1 / 2 gives (1 + 1) / 2 = 1, and
    // -1 * 1 / 2 gives -1.
    long long q = (an + ac / 2) / ac;
    if (q > 0x7FFFFFFFLL)
        q = 0x7FFFFFFFLL;
    return int(negative ? -q : q);
}

// a + b saturated to the int range.
int offset(long long a, long long b)
{
    // The sum is formed in 64 bits, so two values near the int limit saturate instead of wrapping.
    long long v = a + b;
    return int(v > 0x7FFFFFFFLL ? 0x7FFFFFFFLL : v < -0x7FFFFFFFLL ? -0x7FFFFFFFLL : v);
}

// MM_ISOTROPIC: the viewport extent shrinks on one axis so that a logical
// unit is equally long both ways, as SetViewportExtEx does there.
void makeIsotropic(Size &window, Size &viewport)
{
    // The axis with the larger scale is cut down to the smaller one and keeps its sign. With a
    // window of 100 x 100 and a viewport of 200 x 50 the scales are 2 and 0.5, so the viewport
    // becomes 50 x 50.
    double sx = std::abs(double(viewport.cx) / window.cx), sy = std::abs(double(viewport.cy) / window.cy);
    if (sx > sy)
        viewport.cx = (viewport.cx < 0 ? -1 : 1) * int(std::lround(sy * std::abs(window.cx)));
    else if (sy > sx)
        viewport.cy = (viewport.cy < 0 ? -1 : 1) * int(std::lround(sx * std::abs(window.cy)));
    // Rounding can bring an extent to 0, which would later be a divisor in dpToLp.
    if (viewport.cx == 0)
        viewport.cx = 1;
    if (viewport.cy == 0)
        viewport.cy = 1;
}

}

MeasureDc::MeasureDc(const DeviceFacts &facts) : m_facts(facts)
{
    installFaceSubstitutions();
    setMapMode(MapMode::Text);
}

// The copy shares the realised font, which holds for it too because facts and state are equal.
// Each object then resets only its own pointer.
MeasureDc::MeasureDc(const MeasureDc &other)
    : m_facts(other.m_facts), m_state(other.m_state), m_saved(other.m_saved), m_realized(other.m_realized)
{
}

MeasureDc &MeasureDc::operator=(const MeasureDc &other)
{
    if (this != &other) {
        m_facts = other.m_facts;
        m_state = other.m_state;
        m_saved = other.m_saved;
        m_realized = other.m_realized;
    }
    return *this;
}

MeasureDc::~MeasureDc() = default;

Size MeasureDc::devicePixelSize() const
{
    return dpToLpSize({1, 1});
}

//----- coordinates and mapping

MapMode MeasureDc::setMapMode(MapMode mode)
{
    MapMode previous = m_state.mapMode;
    int dx = m_facts.logPixelsX, dy = m_facts.logPixelsY;
    // For the fixed-unit modes the window extent is the number of units in an inch and the
    // viewport extent the pixels in an inch. The negative y extent makes logical y grow upwards.
    // At 96 dpi in Twips, 15 units are 15 * 96 / 1440 = 1 pixel.
    auto set = [&](int units) {
        m_state.windowExt = {units, units};
        m_state.viewportExt = {dx, -dy};
    };
    switch (mode) {
    case MapMode::Text:
        m_state.windowExt = {1, 1};
        m_state.viewportExt = {1, 1};
        break;
    case MapMode::LoMetric: set(254); break;
    case MapMode::HiMetric: set(2540); break;
    case MapMode::LoEnglish: set(100); break;
    case MapMode::HiEnglish: set(1000); break;
    case MapMode::Twips: set(1440); break;
    case MapMode::Isotropic:
    case MapMode::Anisotropic:
        break;
    }
    m_state.mapMode = mode;
    // The font was realised for the old scale.
    m_realized.reset();
    return previous;
}

Size MeasureDc::setExtent(Size &target, Size ext)
{
    // In a fixed mode, or when either extent is 0, nothing changes and the current extent is
    // returned. Refusing 0 keeps the divisions in the conversions defined.
    Size previous = target;
    if ((m_state.mapMode == MapMode::Isotropic || m_state.mapMode == MapMode::Anisotropic) && ext.cx != 0
        && ext.cy != 0) {
        target = ext;
        // Either setter may shrink the viewport, and the size asked for is not kept. Setting the
        // window extent first lets the viewport extent be fitted to the final window.
        if (m_state.mapMode == MapMode::Isotropic)
            makeIsotropic(m_state.windowExt, m_state.viewportExt);
        m_realized.reset();
    }
    return previous;
}

Size MeasureDc::setWindowExt(Size ext)
{
    return setExtent(m_state.windowExt, ext);
}

Size MeasureDc::setViewportExt(Size ext)
{
    return setExtent(m_state.viewportExt, ext);
}

Point MeasureDc::setWindowOrg(Point org)
{
    Point previous = m_state.windowOrg;
    m_state.windowOrg = org;
    return previous;
}

Point MeasureDc::offsetWindowOrg(int dx, int dy)
{
    Point previous = m_state.windowOrg;
    m_state.windowOrg = {previous.x + dx, previous.y + dy};
    return previous;
}

Point MeasureDc::setViewportOrg(Point org)
{
    Point previous = m_state.viewportOrg;
    m_state.viewportOrg = org;
    return previous;
}

Point MeasureDc::offsetViewportOrg(int dx, int dy)
{
    Point previous = m_state.viewportOrg;
    m_state.viewportOrg = {previous.x + dx, previous.y + dy};
    return previous;
}

int MeasureDc::save()
{
    m_saved.push_back(m_state);
    return int(m_saved.size());
}

bool MeasureDc::restore(int level)
{
    int count = int(m_saved.size());
    // After three saves, level -1 gives index 2, the newest, and level 1 gives index 0, the
    // oldest. Level 0 and levels beyond the stack are refused without changing anything.
    int index = level < 0 ? count + level : level - 1;
    if (level == 0 || index < 0 || index >= count)
        return false;
    m_state = m_saved[size_t(index)];
    // The restored level is dropped together with those saved after it, so the same level cannot
    // be restored twice.
    m_saved.resize(size_t(index));
    m_realized.reset();
    return true;
}

Point MeasureDc::lpToDp(Point p) const
{
    const State &s = m_state;
    // The 0LL widens the subtraction to 64 bits before it can overflow. In LoEnglish at 96 dpi
    // with zero origins, the point (100, 100) becomes (96, -96).
    return {offset(mulDiv(0LL + p.x - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx), s.viewportOrg.x),
            offset(mulDiv(0LL + p.y - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy), s.viewportOrg.y)};
}

Point MeasureDc::dpToLp(Point p) const
{
    const State &s = m_state;
    return {offset(mulDiv(0LL + p.x - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx), s.windowOrg.x),
            offset(mulDiv(0LL + p.y - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy), s.windowOrg.y)};
}

Rect MeasureDc::lpToDp(const Rect &r) const
{
    // The corners are converted separately and not reordered, so top can end up greater than
    // bottom where the y axis flips.
    Point a = lpToDp(Point{r.left, r.top}), b = lpToDp(Point{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

Rect MeasureDc::dpToLp(const Rect &r) const
{
    Point a = dpToLp(Point{r.left, r.top}), b = dpToLp(Point{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

Size MeasureDc::lpToDpSize(Size s) const
{
    const State &st = m_state;
    // Only the extents lose their sign; a negative size stays negative.
    return {mulDiv(s.cx, std::abs(st.viewportExt.cx), std::abs(st.windowExt.cx)),
            mulDiv(s.cy, std::abs(st.viewportExt.cy), std::abs(st.windowExt.cy))};
}

Size MeasureDc::dpToLpSize(Size s) const
{
    const State &st = m_state;
    return {mulDiv(s.cx, std::abs(st.windowExt.cx), std::abs(st.viewportExt.cx)),
            mulDiv(s.cy, std::abs(st.windowExt.cy), std::abs(st.viewportExt.cy))};
}

Size MeasureDc::himetricToDp(Size s) const
{
    // There are 2540 HIMETRIC units in an inch. The map mode plays no part here.
    return {mulDiv(s.cx, m_facts.logPixelsX, 2540), mulDiv(s.cy, m_facts.logPixelsY, 2540)};
}

Size MeasureDc::himetricToLp(Size s) const
{
    // Going through whole pixels rounds twice: 100 units at 96 dpi are 3.78, so 4 pixels, and 4 *
    // 100 / 96 gives 4 LoEnglish units.
    return dpToLpSize(himetricToDp(s));
}

double MeasureDc::scaleX() const
{
    return double(m_state.viewportExt.cx) / double(m_state.windowExt.cx);
}

double MeasureDc::scaleY() const
{
    return double(m_state.viewportExt.cy) / double(m_state.windowExt.cy);
}

double MeasureDc::deviceX(double x) const
{
    return (x - m_state.windowOrg.x) * scaleX() + m_state.viewportOrg.x;
}

double MeasureDc::deviceY(double y) const
{
    return (y - m_state.windowOrg.y) * scaleY() + m_state.viewportOrg.y;
}

//----- fonts and metrics

LogFont MeasureDc::selectFont(const LogFont &font)
{
    LogFont previous = m_state.font;
    m_state.font = font;
    m_realized.reset();
    return previous;
}

const RealizedFont &MeasureDc::realized() const
{
    // The scales are passed as magnitudes because scaleY is negative in the y-up modes, while font
    // sizes need a positive factor.
    if (!m_realized)
        m_realized = RealizedFont::get(m_state.font, std::abs(scaleX()), std::abs(scaleY()), m_facts.logPixelsY);
    return *m_realized;
}

Size MeasureDc::textExtent(std::string_view bytes) const
{
    const RealizedFont &rf = realized();
    // The buffer is reused between calls on the same thread, which avoids an allocation per run.
    thread_local std::u16string text; // measured for every text run
    rf.decode(bytes, text, nullptr);
    long long width = 0;
    for (char16_t u : text)
        width += rf.advance(QChar(u));
    // Empty text has width 0 but still the height of the cell.
    return dpToLpSize({int(width), rf.heightPx()});
}

std::vector<int> MeasureDc::charAdvances(std::string_view bytes) const
{
    const RealizedFont &rf = realized();
    std::vector<int> starts;
    QString text = rf.decode(bytes, &starts);
    std::vector<int> out(bytes.size(), 0);
    // Positions are summed in device pixels and converted once each, so the
    // logical advances add up to the logical extent.
    long long device = 0;
    int logicalBefore = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        device += rf.advance(text.at(i));
        // In LoEnglish at 96 dpi, two advances of 6 pixels reach 6 and 12 pixels, which convert to
        // 6 and 13. The entries are 6 and 7 and add up to the 13 of textExtent; converting each 6
        // alone would give only 12.
        int logicalAfter = dpToLpSize({int(device), 0}).cx;
        // A character ends one byte before the next one starts, and the last character ends with
        // the text. Bytes that are not the last of their character keep the 0 set above.
        size_t last = i + 1 < text.size() ? size_t(starts[size_t(i + 1)]) - 1 : bytes.size() - 1;
        out[last] = logicalAfter - logicalBefore;
        logicalBefore = logicalAfter;
    }
    return out;
}

TextMetrics MeasureDc::textMetrics() const
{
    const RealizedFont &rf = realized();
    // Each call converts two unrelated values, one per axis, so asc.cx holds the average width and
    // desc.cx the maximum width.
    Size asc = dpToLpSize({rf.aveCharWidthPx(), rf.ascentPx()});
    Size desc = dpToLpSize({rf.maxCharWidthPx(), rf.descentPx()});
    Size all = dpToLpSize({0, rf.heightPx()});
    Size em = dpToLpSize({0, rf.emPx()});
    TextMetrics tm;
    tm.ascent = asc.cy;
    tm.descent = desc.cy;
    tm.height = all.cy;
    // What the cell has beyond the em, held at 0 or more in case the em is the larger.
    tm.internalLeading = all.cy - em.cy > 0 ? all.cy - em.cy : 0;
    tm.aveCharWidth = asc.cx;
    tm.maxCharWidth = desc.cx;
    return tm;
}

AbcWidths MeasureDc::charAbcWidths(unsigned code) const
{
    std::string bytes;
    if (code > 0xFF)
        bytes = {char(code >> 8), char(code & 0xFF)};
    else
        bytes = {char(code)};
    const RealizedFont &rf = realized();
    QString text = rf.decode(bytes, nullptr);
    if (text.isEmpty())
        return {};
    QChar ch = text.at(0);
    int advance = rf.advance(ch);
    QRectF b = rf.bounds(ch);
    // A is negative when the ink starts left of the origin. B runs up to the right edge rounded
    // outwards and is 0 for a character without ink; C takes the rest of the advance and may be
    // negative.
    int aPx = int(std::floor(b.left()));
    int bPx = b.width() > 0 ? int(std::ceil(b.right())) - aPx : 0;
    int cPx = advance - aPx - bPx;
    int aL = dpToLpSize({aPx, 0}).cx;
    int bL = dpToLpSize({bPx, 0}).cx;
    // C is found by subtraction so that the three widths add up to the converted advance. With 1,
    // 10 and 1 pixels in LoEnglish at 96 dpi, A is 1, B is 10 and the total of 12 pixels is 13, so
    // C is 2.
    int all = dpToLpSize({aPx + bPx + cPx, 0}).cx;
    return {aL, bL, all - aL - bL};
}

//----- text state

unsigned MeasureDc::setTextAlign(unsigned flags)
{
    unsigned previous = m_state.textAlign;
    m_state.textAlign = flags;
    return previous;
}

ColorRef MeasureDc::setTextColor(ColorRef color)
{
    ColorRef previous = m_state.textColor;
    m_state.textColor = color;
    return previous;
}

ColorRef MeasureDc::setBkColor(ColorRef color)
{
    ColorRef previous = m_state.bkColor;
    m_state.bkColor = color;
    return previous;
}

BkMode MeasureDc::setBkMode(BkMode mode)
{
    BkMode previous = m_state.bkMode;
    m_state.bkMode = mode;
    return previous;
}

}
