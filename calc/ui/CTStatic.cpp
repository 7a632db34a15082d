/*
 * Shows CP932 text in which ^ or _ makes the next character a small raised or lowered one. SetText
 * measures the text, resizes the label and stores the margins its scripts need; painting then
 * starts the plain text below the upper margin. Measuring and drawing split the text by the same
 * recursion, so a change to one must be made in the other or the label's width no longer fits what
 * is drawn. The script font is derived from the control font on first use and dropped when that
 * font changes.
 */
#include "calc/ui/CTStatic.h"

#include <QEvent>
#include "platform/dc/WidgetDc.h"
#include <algorithm>
#include <cstdlib>

#include "calc/ui/ControlFont.h"
#include "platform/dc/DrawDc.h"
#include "platform/dc/MeasureDc.h"
#include "platform/sjis/Sjis.h"

using platform::dc::LogFont;
using platform::dc::Size;

namespace {

// Returns the index of the first marker, or npos. Stepping by whole characters matters because a
// CP932 trail byte can equal a marker: in the two-byte character 83 5F the second byte has the
// code of _.
size_t firstMarker(std::string_view text)
{
    // Markers are ASCII and never a trail byte, so walk by characters.
    for (size_t i = 0; i < text.size(); i += platform::sjis::charLength(text, i)) {
        if (text[i] == '^' || text[i] == '_')
            return i;
    }
    return std::string_view::npos;
}

}

CTStatic::CTStatic(QWidget *parent) : QLabel(parent)
{
    setAutoFillBackground(false);
}

CTStatic::~CTStatic() = default;

LogFont CTStatic::ControlFont() const
{
    return m_controlFont ? *m_controlFont : controlLogFont(*this);
}

const LogFont &CTStatic::ScriptFont()
{
    if (!m_scriptFont) {
        LogFont font = ControlFont();
        const int height = std::abs(font.height);
        // Half the control's height, but never under 10: -24 gives -12, -13 gives -10.
        font.height = height < 20 ? -10 : -(height / 2);
        m_scriptFont = font;
    }
    return *m_scriptFont;
}

void CTStatic::InvalidateParentArea()
{
    if (QWidget *parent = parentWidget())
        parent->update(geometry().adjusted(0, -2, 0, 0));
}

void CTStatic::SetText(const std::string &text)
{
    // Runs before the move, while geometry() still covers the area the old text leaves.
    InvalidateParentArea();
    const Size size = MeasureText(text);
    int above = 0, below = 0;
    ScriptMargins(text, above, below);
    // The plain text keeps its place; the scripts get room around it.
    const int top = y() + m_above;
    const int plainHeight = height() - m_above - m_below;
    setGeometry(x(), top - above, size.cx, plainHeight + above + below);
    m_above = above;
    m_below = below;
    m_text = text;
    setUpdatesEnabled(false);
    setText(platform::sjis::toQString(text));
    setUpdatesEnabled(true);
    if (QWidget *parent = parentWidget())
        parent->update();
    update();
}

Size CTStatic::MeasureText(const std::string &text)
{
    platform::dc::MeasureDc dc(platform::dc::DeviceFacts::forWidget(*this));
    dc.selectFont(ControlFont());
    return MeasureScriptText(dc, text);
}

void CTStatic::ScriptMargins(const std::string &text, int &above, int &below)
{
    above = below = 0;
    platform::dc::MeasureDc dc(platform::dc::DeviceFacts::forWidget(*this));
    const LogFont control = ControlFont();
    dc.selectFont(control);
    const int plain = dc.textExtent("M").cy;
    dc.selectFont(ScriptFont());
    const int script = dc.textExtent("M").cy;
    for (size_t i = firstMarker(text); i != std::string::npos && i + 1 < text.size();) {
        // A negative shift raises the script. With a control height of -24 and a script height of
        // -12, a superscript moves by -8 and a subscript by 12.
        const int shift = text[i] == '^' ? control.height / 3 : ScriptFont().height - control.height;
        above = std::max(above, -shift);
        below = std::max(below, shift + script - plain);
        // Steps over the script character, so in ^_ the second sign is the script and not a
        // marker.
        const size_t next = i + 1 + platform::sjis::charLength(text, i + 1);
        const size_t rest = next < text.size() ? firstMarker(std::string_view(text).substr(next)) : std::string::npos;
        i = rest == std::string::npos ? std::string::npos : next + rest;
    }
}

Size CTStatic::MeasureScriptText(platform::dc::MeasureDc &dc, std::string_view text)
{
    const size_t marker = firstMarker(text);
    if (marker == std::string_view::npos)
        return text.empty() ? Size{} : dc.textExtent(text);
    if (marker > 0) {
        const Size before = dc.textExtent(text.substr(0, marker));
        const Size rest = MeasureScriptText(dc, text.substr(marker));
        return {before.cx + rest.cx, std::max(before.cy, rest.cy)};
    }
    // A marker with nothing after it takes no space; DrawScriptText skips it too.
    if (text.size() < 2)
        return {};
    const size_t length = platform::sjis::charLength(text, 1);
    const LogFont control = dc.selectFont(ScriptFont());
    const Size script = dc.textExtent(text.substr(1, length));
    dc.selectFont(control);
    // The clamp keeps the start of the rest within the text, since substr throws for a start past
    // the end.
    const Size rest = MeasureScriptText(dc, text.substr(std::min(text.size(), 1 + length)));
    return {script.cx + rest.cx, std::max(script.cy, rest.cy)};
}

int CTStatic::DrawScriptText(platform::dc::DrawDc &dc, int x, int y, std::string_view text)
{
    const size_t marker = firstMarker(text);
    if (marker == std::string_view::npos) {
        if (text.empty())
            return x;
        dc.textOut(x, y, text);
        return x + dc.textExtent(text).cx;
    }
    if (marker > 0) {
        x = DrawScriptText(dc, x, y, text.substr(0, marker));
        return DrawScriptText(dc, x, y, text.substr(marker));
    }
    if (text.size() < 2)
        return x;
    const size_t length = platform::sjis::charLength(text, 1);
    const std::string_view script = text.substr(1, length);
    const LogFont control = dc.currentFont();
    const LogFont &small = ScriptFont();
    // Superscripts move up by a third of the font height; subscripts down
    // so that the small character ends at the line's bottom.
    const int shift = text[0] == '^' ? control.height / 3 : small.height - control.height;
    dc.selectFont(small);
    dc.textOut(x, y + shift, script);
    x += dc.textExtent(script).cx;
    dc.selectFont(control);
    if (text.size() > 1 + length)
        x = DrawScriptText(dc, x, y, text.substr(1 + length));
    return x;
}

// Leaves the text colour as the caller set it, which lets paintEvent draw the same text in two
// colours.
void CTStatic::DrawText(platform::dc::DrawDc &dc, int x, int y, const std::string &text)
{
    const int saved = dc.save();
    dc.selectFont(ControlFont());
    dc.setBkMode(platform::dc::BkMode::Transparent);
    dc.setTextAlign(platform::dc::TA_LEFT | platform::dc::TA_TOP);
    DrawScriptText(dc, x, y, text);
    dc.restore(saved);
}

void CTStatic::paintEvent(QPaintEvent *)
{
    // The widget's painter only carries the device; drawing goes through it.
    platform::dc::WidgetDc dc(*this);
    if (isEnabled()) {
        DrawText(dc, 0, m_above, m_text);
    } else {
        // Engraved: white one pixel down and right, then the shadow colour.
        dc.setTextColor(platform::dc::rgb(255, 255, 255));
        DrawText(dc, 1, m_above + 1, m_text);
        // The Active group is named because the widget is disabled here and its current group
        // would give the disabled shade.
        dc.setTextColor(colorRefOf(palette().color(QPalette::Active, QPalette::Dark)));
        DrawText(dc, 0, m_above, m_text);
    }
}

void CTStatic::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        InvalidateParentArea();
        update();
    } else if (event->type() == QEvent::FontChange) {
        m_scriptFont.reset();
    }
}
