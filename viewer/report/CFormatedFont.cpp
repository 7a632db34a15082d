/*
 * Measures texts in one character format and prepares a device context for drawing them.
 * SelectInto and MeasureText both write size and angle into m_font and pass it to SelectFont, so
 * those fields hold whatever the last of these calls left there. MeasureText works with an upright
 * font and turns the resulting box itself, while SelectInto puts the angle into the font. For
 * scripts both leave the small font selected.
 */
#include "viewer/report/CFormatedFont.h"

#include "platform/dc/MeasureDc.h"

using platform::dc::MeasureDc;

namespace {

// The module's one cached description: what the context had selected at
// the last SelectFont.
CLogfont &cachedFont()
{
    static CLogfont font;
    return font;
}

}

// The system colour is read once here; m_font keeps CLogfont's height 10 until measuring or
// selecting writes m_size into it.
CFormatedFont::CFormatedFont() : m_textColor(platform::dc::sysColorWindowText())
{
    CLogfont defaults;
    m_font.charSet = defaults.charSet;
    m_font.outPrecision = defaults.outPrecision;
    m_font.clipPrecision = defaults.clipPrecision;
    m_font.quality = defaults.quality;
    m_font.pitchAndFamily = defaults.pitchAndFamily;
}

CFormatedFont::CFormatedFont(const CFormatedFont &other) = default;

CFormatedFont &CFormatedFont::operator=(const CFormatedFont &other)
{
    if (this != &other) {
        m_font = other.m_font;
        m_charSpacing = other.m_charSpacing;
        m_rotation = other.m_rotation;
        m_lineRotation = other.m_lineRotation;
        m_textColor = other.m_textColor;
        m_backColor = other.m_backColor;
        m_fixedPitch = other.m_fixedPitch;
        m_script = other.m_script;
        m_size = other.m_size;
    }
    return *this;
}

CFormatedFont::~CFormatedFont() = default;

void CFormatedFont::SetTextColor(platform::dc::ColorRef color)
{
    m_textColor = color == kSysWindowTextColor ? platform::dc::sysColorWindowText() : color;
}

void CFormatedFont::SetBackColor(int color)
{
    m_backColor = color == kSysWindowColor ? int(platform::dc::sysColorWindow()) : color;
}

//----- measuring and drawing

bool CFormatedFont::SelectFont(MeasureDc *dc, const platform::dc::LogFont &font)
{
    if (!dc)
        return false;
    CLogfont &cached = cachedFont();
    // Asks the context instead of relying on the last selection, so a font selected elsewhere is
    // noticed.
    static_cast<platform::dc::LogFont &>(cached) = dc->currentFont();
    if (cached == font)
        return false;
    dc->selectFont(font);
    return true;
}

void CFormatedFont::SelectInto(MeasureDc &dc)
{
    m_font.height = -m_size;
    // The text's own rotation wins over the line's; with 900 and 0 the font gets -900.
    m_font.escapement = m_rotation != 0 ? -m_rotation : -m_lineRotation;
    SelectFont(&dc, m_font);
    if (m_script != kScriptNone) {
        m_font.height = -GetSmallSize();
        SelectFont(&dc, m_font);
    }
    using namespace platform::dc;
    switch (m_script) {
    case kScriptNone: dc.setTextAlign(TA_BASELINE); break;
    case kScriptSuper:
    case kScriptCellSuper: dc.setTextAlign(TA_TOP); break;
    case kScriptSub:
    case kScriptCellSub: dc.setTextAlign(TA_BOTTOM); break;
    default: break;
    }
    dc.setTextColor(m_textColor == kSysWindowTextColor ? sysColorWindowText() : m_textColor);
    dc.setBkMode(BkMode::Transparent);
}

LogSize CFormatedFont::GetTextExtent(MeasureDc *dc, const std::string &text) const
{
    if (!dc)
        return LogSize{m_size * int(text.size()) / 2, m_size};
    platform::dc::Size s = dc->textExtent(text);
    return LogSize{s.cx, s.cy};
}

void CFormatedFont::MeasureText(MeasureDc *dc, LogPoint &origin, LogRect &box, const std::string &text)
{
    const int small = GetSmallSize();
    const int bytes = int(text.size());
    // An empty text is measured as one blank, which gives its box a height; the fixed-pitch width,
    // counted in bytes, is still 0.
    const std::string &measured = text.empty() ? std::string(" ") : text;

    // 1. Full size, upright.
    m_font.height = -m_size;
    m_font.escapement = 0;
    m_font.orientation = 0;
    SelectFont(dc, m_font);
    int ascent = 0, descent = 0;
    if (dc) {
        // Taken before the small font is selected: the script offsets below need the full-size
        // ascent and descent.
        platform::dc::TextMetrics tm = dc->textMetrics();
        ascent = tm.ascent;
        descent = tm.descent;
    }
    // 2.
    LogSize full = GetTextExtent(dc, measured);
    int w = full.cx, h = full.cy;
    // 3.
    LogSize smallExtent = full;
    if (m_script != kScriptNone) {
        m_font.height = -small;
        SelectFont(dc, m_font);
        smallExtent = GetTextExtent(dc, measured);
    }
    // 4.
    const bool scriptSmall = m_script == kScriptSuper || m_script == kScriptSub;
    const bool scriptCell = m_script == kScriptCellSuper || m_script == kScriptCellSub;
    // Fixed pitch counts half the size per byte: 3 bytes at size 210 (small 140) are 3 x 70 = 210
    // wide as a small script, 3 x 105 = 315 otherwise.
    if (m_fixedPitch) {
        if (scriptSmall) {
            w = bytes * (small / 2);
            h = smallExtent.cy;
        } else if (scriptCell) {
            w = bytes * (m_size / 2);
            h = smallExtent.cy;
        } else {
            w = bytes * (m_size / 2);
        }
    } else if (scriptSmall) {
        w = smallExtent.cx;
        h = smallExtent.cy;
    } else if (scriptCell) {
        h = smallExtent.cy;
    }
    // 5.
    if (m_charSpacing != 0 && m_rotation == 0) {
        // The spacing shrinks with a small script: 30 at size 210 becomes 30 x 140 / 210 = 20. The
        // products are formed in long long because an int could overflow.
        const long long n = CountChars(text);
        if (scriptSmall && m_size != 0)
            w = SaturateToInt(w + n * (static_cast<long long>(m_charSpacing) * small / m_size));
        else
            w = SaturateToInt(w + n * m_charSpacing);
    }
    // 6. and 7.
    origin = LogPoint{0, 0};
    // With ascent 180 and h 140 a superscript ends up from 180 down to 40 after step 9; with
    // descent 30 a subscript runs from 110 to -30.
    if (m_script == kScriptSuper || m_script == kScriptCellSuper) {
        origin.y = ascent;
        box = LogRect{0, 0, w, -h};
    } else if (m_script == kScriptSub || m_script == kScriptCellSub) {
        origin.y = -descent;
        box = LogRect{0, h, w, 0};
    } else {
        box = LogRect{0, ascent, w, ascent - h};
    }
    // 8. The box turns the way the text is drawn: SelectInto gives the
    // font the negated rotation, so the box turns by the negated angle.
    if (m_rotation != 0 || m_lineRotation != 0) {
        // Tenths of a degree become whole degrees and the rest is dropped: 905 gives 90.
        int angle = (m_rotation != 0 ? m_rotation : m_lineRotation) / 10;
        int c = (box.top + box.bottom) / 2;
        LogRect turned;
        RotatedBoundingRect(turned, box, -angle);
        box = turned;
        // Step 9 adds the origin, so this brings the left edge to 0; for the text's own rotation
        // the next lines also put the box's centre back to its height before the turn.
        origin.x -= box.left;
        if (m_rotation != 0) {
            origin.y += c - (box.top + box.bottom) / 2;
            box.right += m_charSpacing;
        }
    }
    // 9.
    box.left += origin.x;
    box.right += origin.x;
    box.top += origin.y;
    box.bottom += origin.y;
}
