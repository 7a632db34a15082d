/*
 * Measures and draws one run of Shift-JIS text that shares a single character format. The setters
 * here pass the value on to the format and mark the run as needing measurement, since each can
 * change its box. Measure fills the origin and extent and clears the mark. Draw spreads positive
 * extra width over the characters, then takes one of three paths: one plain text call, one call
 * per turned character, or one call with explicit advances. The last two measure characters
 * themselves and leave the stored origin, extent and mark untouched.
 */
#include "viewer/typeset/CUniformText.h"

#include <vector>

#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"

namespace {

// Byte length of the character at pos (a lead byte with a valid trail byte
// is two).
size_t charBytes(const std::string &text, size_t pos)
{
    return IsLeadByte(text, pos) ? 2 : 1;
}

}

CUniformText::CUniformText(const CFormatedFont &format) : m_format(format) {}

CUniformText::~CUniformText() = default;

void CUniformText::SetSize(int size)
{
    m_format.SetSize(size);
    // The stored origin and extent stay stale until the next Measure; the mark alone recomputes
    // nothing.
    m_needsMeasure = true;
}

void CUniformText::SetFaceName(const std::string &face)
{
    m_format.SetFaceName(face);
    m_needsMeasure = true;
}

void CUniformText::SetRotation(int tenths)
{
    m_format.SetRotation(tenths);
    m_needsMeasure = true;
}

void CUniformText::SetLineRotation(int tenths)
{
    m_format.SetLineRotation(tenths);
    m_needsMeasure = true;
}

void CUniformText::SetBold(int flag)
{
    m_format.SetBold(flag);
    m_needsMeasure = true;
}

void CUniformText::SetItalic(unsigned char flag)
{
    m_format.SetItalic(flag);
    m_needsMeasure = true;
}

void CUniformText::SetFixedPitch(bool flag)
{
    m_format.SetFixedPitch(flag);
    m_needsMeasure = true;
}

void CUniformText::SetScript(int script)
{
    m_format.SetScript(script);
    m_needsMeasure = true;
}

void CUniformText::SetCharSpacing(int spacing)
{
    m_format.SetCharSpacing(spacing);
    m_needsMeasure = true;
}

void CUniformText::Measure(platform::dc::MeasureDc *dc)
{
    m_extent = LogRect{};
    if (m_format.GetRotation() != 0) {
        // Each turned character on its own, laid side by side.
        for (size_t i = 0; i < m_text.size();) {
            size_t n = charBytes(m_text, i);
            LogRect box;
            m_format.MeasureText(dc, m_origin, box, m_text.substr(i, n));
            MergeRect(m_extent, box);
            int shift = m_extent.right;
            // Pulls the box back so its right edge is at 0, where the next character's box starts.
            // Boxes spanning 0 to 10 and 0 to 12 give -10 to 0, then -22 to 0; the shift after the
            // loop makes that 0 to 22.
            m_extent.left -= shift;
            m_extent.right -= shift;
            i += n;
        }
        int shift = m_extent.left;
        m_extent.left -= shift;
        m_extent.right -= shift;
    } else {
        m_format.MeasureText(dc, m_origin, m_extent, m_text);
    }
    m_needsMeasure = false;
    // Widens the box after either branch, so the extent holds the extra width that was set when
    // Measure ran; SetExtraWidth does not mark the run.
    m_extent.right += m_extraWidth;
}

void CUniformText::Draw(platform::dc::DrawDc &dc, int x, int y)
{
    // 1. Spread of the extra width over the characters.
    int step = 0, rest = 0;
    if (m_extraWidth > 0) {
        // The last run leaves out its final character, so no padding trails the line. A last run
        // of one character gives 0, and the check below avoids dividing by it.
        const int spread = CountChars(m_text) - (m_lastRun ? 1 : 0);
        if (spread > 0) {
            step = m_extraWidth / spread;
            // Extra 11 over 4 characters gives step 2 and rest 3, so the characters gain 3, 3, 3
            // and 2.
            rest = m_extraWidth % spread;
        }
    }
    auto takeRest = [&rest]() {
        if (rest > 0) {
            --rest;
            return 1;
        }
        if (rest < 0) {
            ++rest;
            return -1;
        }
        return 0;
    };

    const bool rotated = m_format.GetRotation() != 0;
    const bool fixed = m_format.IsFixedPitch();
    const int spacing = m_format.GetCharSpacing();

    // 2. Plain case.
    if (!fixed && spacing == 0 && !rotated && m_extraWidth == 0) {
        // This path draws from m_origin, which is current only once the run has been measured.
        if (m_needsMeasure)
            Measure(&dc);
        m_format.SelectInto(dc);
        dc.textOut(SaturateToInt(static_cast<long long>(x) + m_origin.x),
                   SaturateToInt(static_cast<long long>(y) + m_origin.y), m_text);
        return;
    }

    // 3. Each character turned on its own.
    if (rotated) {
        // Summed in 64 bits and saturated only at output, so a long run cannot overflow int.
        long long left = x;
        for (size_t i = 0; i < m_text.size();) {
            size_t n = charBytes(m_text, i);
            std::string ch = m_text.substr(i, n);
            LogPoint p;
            LogRect b;
            m_format.MeasureText(&dc, p, b, ch);
            m_format.SelectInto(dc);
            dc.textOut(SaturateToInt(left + p.x), SaturateToInt(static_cast<long long>(y) + p.y), ch);
            left += static_cast<long long>(b.right - b.left) + step + takeRest();
            i += n;
        }
        return;
    }

    // 4. One advance per byte and one ExtTextOut.
    LogPoint p;
    LogRect b;
    int singleAdvance = 0, doubleAdvance = 0;
    if (fixed) {
        m_format.MeasureText(&dc, p, b, "A");
        singleAdvance = b.right - b.left;
        static const std::string wideA = platform::sjis::fromUtf8("Ａ");
        m_format.MeasureText(&dc, p, b, wideA);
        doubleAdvance = b.right - b.left;
    }
    // Kept from line to line: a page draws many.
    thread_local std::vector<int> advances;
    // Refilled with zeros each time, because the loop writes only the last byte of each character.
    advances.assign(m_text.size(), 0);
    for (size_t i = 0; i < m_text.size();) {
        size_t n = charBytes(m_text, i);
        int own;
        if (fixed) {
            own = n == 2 ? doubleAdvance : singleAdvance;
        } else {
            m_format.MeasureText(&dc, p, b, m_text.substr(i, n));
            own = b.right - b.left;
        }
        int unit = takeRest();
        bool veryLast = i + n >= m_text.size() && m_lastRun;
        // A two-byte character has 0 on its lead byte and its whole advance on the trail byte:
        // width 20, step 2 and unit 1 are stored as 0, 23.
        advances[i + n - 1] = veryLast ? own : own + step + unit;
        i += n;
    }
    m_format.SelectInto(dc);
    dc.extTextOut(SaturateToInt(static_cast<long long>(x) + p.x), SaturateToInt(static_cast<long long>(y) + p.y),
                  m_text, advances);
}
