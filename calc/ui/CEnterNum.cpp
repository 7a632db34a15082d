/*
 * An edit field for one whole or decimal number that keeps two texts: the one in the window and
 * the stored one in m_text. SetInt or SetDouble fixes type, format, range and length limits, and
 * has to come before input can be judged. Typed characters go from keyPressEvent to TypeChar,
 * which asks GetTextLimit how long the text may become, and TakeWindowText copies the result into
 * m_text. A number out of range can still be typed; UpdateColors then shows it in the error
 * colour. Leaving the field rewrites the text in its format.
 */
#include "calc/ui/CEnterNum.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QStyle>
#include <QVariant>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

#include "calc/ui/CTimerStatus.h"
#include "calc/ui/LineEditText.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"
#include "platform/util/Text.h"

namespace {

using platform::dc::ColorRef;

// Made on the first call and kept until the program ends, so callers must not free it.
locale_t cLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Runs a printf-family call with the C locale as the thread's locale.
class CLocaleScope
{
public:
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    locale_t m_previous;
};

QColor toQColor(ColorRef c)
{
    return QColor(platform::dc::redOf(c), platform::dc::greenOf(c), platform::dc::blueOf(c));
}

ColorRef fromQColor(const QColor &c)
{
    return platform::dc::rgb(c.red(), c.green(), c.blue());
}

ColorRef buttonFaceColor()
{
    return fromQColor(QApplication::palette().color(QPalette::Active, QPalette::Button));
}

void formatError(const char *text)
{
    platform::messageSink().show(text, "Marlo", platform::MsgButtons::Ok, platform::MsgIcon::None);
}

// Looks at the widget first and then down through its child widgets, passing over children that
// are not widgets.
bool hasControlId(const QWidget *widget, int id)
{
    if (CTimerStatus::GetControlId(widget) == id)
        return true;
    for (const QObject *child : widget->children()) {
        const auto *w = qobject_cast<const QWidget *>(child);
        if (w && hasControlId(w, id))
            return true;
    }
    return false;
}

}

CEnterNum::CEnterNum(QWidget *parent)
    : QLineEdit(parent),
      m_normalColor(platform::dc::sysColorWindowText()),
      m_disabledColor(platform::dc::sysColorWindowText()),
      m_windowBrush(platform::dc::sysColorWindow()),
      m_faceBrush(buttonFaceColor())
{
    m_enabled = isEnabled() ? 1 : 0;
    connect(this, &QLineEdit::textChanged, this, [this] { UpdateColors(); });
    UpdateColors();
}

CEnterNum::~CEnterNum() = default;

//----- formats and conversions

bool CEnterNum::IsSingleConversion(const std::string &format, char conversion)
{
    // Flags, width digits and a precision may stand before the letter. A "*" or a length modifier
    // fails, since printf would then expect other arguments than the one passed. "%%" is plain
    // text: "%5.2f" counts one conversion and passes for 'f', while "%d/%d" counts two and fails
    // for 'd'.
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        ++i;
        if (i < format.size() && format[i] == '%')
            continue;
        while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos)
            ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                ++i;
        }
        if (i >= format.size() || format[i] != conversion)
            return false;
        ++conversions;
    }
    return conversions == 1;
}

std::string CEnterNum::FormatInt(const std::string &format, int value)
{
    if (!IsSingleConversion(format, 'd'))
        return std::string();
    char buffer[128];
    CLocaleScope scope;
    const int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    // snprintf returns the full length even when the text was cut, so the length is capped at the
    // 127 characters the buffer can hold besides its terminator.
    return n < 0 ? std::string() : std::string(buffer, std::min<size_t>(size_t(n), sizeof buffer - 1));
}

std::string CEnterNum::FormatDouble(const std::string &format, double value)
{
    if (!IsSingleConversion(format, 'f'))
        return std::string();
    CLocaleScope scope;
    // The first call measures and the second writes, so a wide format or a huge value is not cut.
    // The extra byte is for the terminator and stays out of the result.
    const int n = std::snprintf(nullptr, 0, format.c_str(), value);
    if (n < 0)
        return std::string();
    std::vector<char> buffer(size_t(n) + 1);
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), value);
    return std::string(buffer.data(), size_t(n));
}

// Empty text gives 0, and reading stops at the first character that is no digit. Numbers beyond
// the int range are held at its ends, so 3000000000 becomes INT_MAX instead of wrapping round.
int CEnterNum::ToInt(const std::string &text)
{
    errno = 0;
    const long value = strtol_l(text.c_str(), nullptr, 10, cLocale());
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

double CEnterNum::ToDouble(const std::string &text)
{
    return strtod_l(text.c_str(), nullptr, cLocale());
}

//----- set up and values

void CEnterNum::SetInt(int value, const std::string &format, int minimum, int maximum)
{
    // Checked before anything is stored, so a bad format never reaches printf.
    if (format.find('%') == std::string::npos || !IsSingleConversion(format, 'd')) {
        formatError("format error (int)");
        return;
    }
    m_type = ValueType::Int;
    m_format = format;
    // "%5d" limits typing to 5 characters; a bare "%d" gives no width, so 99 serves as a generous
    // one.
    m_width = format.size() == 2 ? 99 : std::atoi(format.c_str() + format.find('%') + 1);
    m_decimals = 0;
    m_intMin = minimum;
    m_intMax = maximum;
    // A width pads with blanks on the left: "%5d" prints 12 with three blanks in front, and "12"
    // is stored.
    m_text = std::string(platform::util::trimLeft(FormatInt(m_format, value), platform::util::kSpaceTab));
    ShowStored();
}

void CEnterNum::SetDouble(double value, const std::string &format, double minimum, double maximum)
{
    if (format.find('%') == std::string::npos || !IsSingleConversion(format, 'f')) {
        formatError("format error (double)");
        return;
    }
    m_type = ValueType::Double;
    m_format = format;
    // "%6.2f" gives width 6 and 2 decimals. Formats of four characters or fewer, such as "%f",
    // take the generous values below.
    if (format.size() > 4) {
        const size_t percent = format.find('%');
        m_width = std::atoi(format.c_str() + percent + 1);
        const size_t point = format.find('.', percent);
        // printf's default precision when the format gives none.
        m_decimals = point == std::string::npos ? 6 : std::atoi(format.c_str() + point + 1);
    } else {
        m_width = 99;
        m_decimals = 10;
    }
    m_dblMin = minimum;
    m_dblMax = maximum;
    m_text = std::string(platform::util::trimLeft(FormatDouble(m_format, value), platform::util::kSpaceTab));
    ShowStored();
}

void CEnterNum::Setup(int value, const std::string &format, int minimum, int maximum, int clearOnDelete)
{
    m_clearOnDelete = clearOnDelete;
    SetInt(value, format, minimum, maximum);
}

// With show false the window text is left alone, for callers such as CEnterCombo::GetInt whose
// text came from there.
void CEnterNum::SetText(const std::string &text, bool show)
{
    const std::string trimmed(platform::util::trimLeft(text, platform::util::kSpaceTab));
    if (trimmed == m_text)
        return;
    m_text = trimmed;
    if (show)
        ShowStored();
    else
        UpdateColors();
}

void CEnterNum::SetIntValue(int value, bool show)
{
    SetText(FormatInt(m_format, value), show);
}

void CEnterNum::SetIntValue(int value)
{
    m_text = std::string(platform::util::trimLeft(FormatInt(m_format, value), platform::util::kSpaceTab));
    UpdateColors();
}

void CEnterNum::SetDoubleValue(double value, bool show)
{
    SetText(FormatDouble(m_format, value), show);
}

int CEnterNum::GetInt()
{
    // Reads the window first, so typing that has not been reformatted yet counts. The number may
    // lie outside the range; IsValid tells.
    TakeWindowText();
    return ToInt(m_text);
}

double CEnterNum::GetDouble()
{
    TakeWindowText();
    return ToDouble(m_text);
}

bool CEnterNum::IsValid() const
{
    if (m_type == ValueType::Int)
        return IsIntInRange(ToInt(m_text), m_intMin, m_intMax);
    if (m_type == ValueType::Double)
        return IsDoubleInRange(ToDouble(m_text), m_dblMin, m_dblMax);
    return true;
}

bool CEnterNum::IsDoubleInRange(double value, double minimum, double maximum) const
{
    // The small margin keeps a value at the limit inside despite binary rounding: 10.00000000001
    // still passes a maximum of 10.
    return minimum - 1e-10 <= value && value <= maximum + 1e-10;
}

bool CEnterNum::IsIntInRange(int value, int minimum, int maximum) const
{
    return minimum <= value && value <= maximum;
}

// Leaves Qt's own enabled state alone: input is kept out through the focus policy and the
// m_enabled tests in the mouse and menu handlers. Returns the former state.
int CEnterNum::EnableInput(int enable)
{
    const int previous = m_enabled;
    m_enabled = enable ? 1 : 0;
    setFocusPolicy(m_enabled ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(m_enabled ? Qt::IBeamCursor : Qt::ArrowCursor);
    UpdateColors();
    update();
    return previous;
}

//----- window helpers

std::string CEnterNum::WindowText() const
{
    return platform::sjis::fromQString(text());
}

// Copies from the window to m_text; ShowStored goes the other way.
void CEnterNum::TakeWindowText()
{
    const std::string current = WindowText();
    if (current != m_text)
        m_text = current;
    UpdateColors();
}

void CEnterNum::ShowStored()
{
    const QString shown = platform::sjis::toQString(m_text);
    // setText would reset the caret, the selection and the undo history, so it is skipped when the
    // text is already shown.
    if (text() != shown)
        setText(shown);
    UpdateColors();
}

// Validity is judged from m_text, not from the window, so code that changes m_text has to call
// this afterwards. The same colours go to the three palette groups, which keeps Qt from greying a
// disabled field its own way.
void CEnterNum::UpdateColors()
{
    QPalette pal = palette();
    const ColorRef textColor = !m_enabled ? m_disabledColor : (IsValid() ? m_normalColor : m_errorColor);
    const ColorRef back = m_enabled ? m_windowBrush : m_faceBrush;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Text, toQColor(textColor));
        pal.setColor(group, QPalette::Base, toQColor(back));
    }
    setPalette(pal);
}

ColorRef CEnterNum::CurrentTextColor() const
{
    return fromQColor(palette().color(QPalette::Active, QPalette::Text));
}

ColorRef CEnterNum::CurrentBackColor() const
{
    return fromQColor(palette().color(QPalette::Active, QPalette::Base));
}

QWidget *CEnterNum::FindParentDialog() const
{
    QWidget *window = parentWidget();
    // Climbs at most 100 levels. If the hundredth ancestor is reached without meeting a dialog,
    // that widget is returned; if the parents end sooner, the result is null.
    for (int level = 0; window; ++level) {
        if (qobject_cast<QDialog *>(window))
            return window;
        if (level + 1 >= 100 || !window->parentWidget())
            return level + 1 >= 100 ? window : nullptr;
        window = window->parentWidget();
    }
    return nullptr;
}

QDialog *CEnterNum::FindCancelTarget(int &answer) const
{
    // Every dialog here has a default button to answer with.
    for (QWidget *window = parentWidget(); window; window = window->parentWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(window)) {
            answer = 1;
            return dialog;
        }
    }
    return nullptr;
}

QComboBox *CEnterNum::GetDroppedCombo() const
{
    // Works when the field is the edit part of a combo box, as CEnterCombo sets it up, because the
    // combo is then its direct parent.
    auto *combo = qobject_cast<QComboBox *>(parentWidget());
    if (combo && combo->view() && combo->view()->isVisible())
        return combo;
    return nullptr;
}

bool CEnterNum::IsInDialog(int controlId) const
{
    const QWidget *self = this;
    // Goes up level by level and searches the other branches under each parent, skipping the
    // branch it has just come from because that was covered already.
    for (const QWidget *parent = parentWidget(); parent; self = parent, parent = parent->parentWidget()) {
        for (const QObject *child : parent->children()) {
            const auto *sibling = qobject_cast<const QWidget *>(child);
            if (sibling && sibling != self && hasControlId(sibling, controlId))
                return true;
        }
    }
    return false;
}

//----- typing

int CEnterNum::GetTextLimit(char ch, int minus, int &fixed) const
{
    // The result is the greatest length the text may have once the character is in, or -1 to
    // refuse it. Setting fixed tells TypeChar not to add a place for the sign. With width 6 and 2
    // decimals, text without a point may hold 6 - 2 - 1 = 3 digits before a point must follow.
    const int W = m_width;
    const int D = m_decimals;
    if (D == 0)
        return W;
    const std::string current = WindowText();
    const int len = int(current.size());
    const size_t point = current.find('.');
    const int dot = point == std::string::npos ? -1 : int(point);
    const int m = minus >= 0 ? 1 : 0;
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    if (dot < 0)
        return ch == '.' ? W : W - D - 1;
    // A second point is refused unless the selection covers the present one and so replaces it.
    if (ch == '.') {
        if (start == end || dot < start || dot >= end)
            return -1;
        return W - 1;
    }
    // Caret behind the point: the decimals set the limit. For "12.34" with width 6 and 2 decimals
    // it is 2 + 1 + 2 = 5, so a third decimal is refused although the width has room.
    if (dot < start) {
        if (D < W - dot) {
            fixed = 1;
            return dot + 1 + D;
        }
        return W;
    }
    // Caret before the point and the whole part full: in "123.4", width 6 and 2 decimals, the
    // limit is the present length 5, so a digit can replace a selected one but not be added.
    if (dot - m >= W - D - 1) {
        fixed = 1;
        return len - m;
    }
    return W;
}

// Tests one character against sign, point and length, and inserts it when they all allow it. A
// refused character leaves the text as it is and gives false.
bool CEnterNum::TypeChar(char ch)
{
    const std::string current = WindowText();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    const size_t minusAt = current.find('-');
    const int minus = minusAt == std::string::npos ? -1 : int(minusAt);

    int fixed = 0;
    int limit = GetTextLimit(ch, minus, fixed);
    if (limit == -1)
        return false;
    // Nothing may go in front of a minus sign. The sign does not use up the width, so the limit
    // grows by one unless GetTextLimit has fixed it.
    if (minus >= 0) {
        if (start == 0 && end == 0)
            return false;
        if (ch == '-' && start != 0 && end != 0)
            return false;
        if (!fixed)
            ++limit;
    }
    // A minus needs a negative minimum and, as tested below, a caret or selection that starts at
    // 0.
    if (ch == '-') {
        if (!(m_dblMin < 0 || m_intMin < 0))
            return false;
        ++limit;
    }
    if (!(ch >= '0' && ch <= '9')) {
        if (ch == '.') {
            if (m_type == ValueType::Int)
                return false;
        } else if (ch == '-') {
            if (start != 0)
                return false;
        } else {
            update();
            return false;
        }
    }
    // The character replaces the selection: with two of the five characters in "12.34" selected,
    // the new length is 5 - 2 + 1 = 4.
    const int newLength = int(current.size()) - (end - start) + 1;
    if (newLength > limit)
        return false;
    // The insertion signals textChanged while m_text is still the old text, so the colours are not
    // right until TakeWindowText has stored the new one.
    insert(QString(QChar::fromLatin1(ch)));
    TakeWindowText();
    update();
    return true;
}

//----- events

void CEnterNum::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Enter closes an open list first and otherwise moves on if m_enterKey asks for it. Accepting
    // the event keeps it from the dialog, where it would press the default button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (QComboBox *combo = GetDroppedCombo())
            combo->hidePopup();
        else if (m_enterKey == kTabKey)
            focusNextChild();
        event->accept();
        return;
    }
    // With a list open, Escape just closes the list; a further press rejects the dialog.
    if (key == Qt::Key_Escape) {
        if (QComboBox *combo = GetDroppedCombo())
            combo->hidePopup();
        else {
            int answer = 0;
            if (QDialog *dialog = FindCancelTarget(answer))
                dialog->reject();
        }
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    // Plain Delete empties the whole field when Setup asked for it; otherwise it deletes as usual
    // and the stored text follows.
    if (key == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        if (m_clearOnDelete == 1) {
            m_text.clear();
            setText(QString());
            setModified(true);
            UpdateColors();
        } else {
            QLineEdit::keyPressEvent(event);
            update();
            TakeWindowText();
        }
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Printable characters go through the filter, while Backspace and other control characters
    // fall through to QLineEdit below. Characters beyond ASCII are passed as 127, which TypeChar
    // refuses.
    if (typed.size() == 1 && typed.at(0).unicode() >= 32 && !(event->modifiers() & Qt::ControlModifier)) {
        const char16_t code = typed.at(0).unicode();
        TypeChar(code < 127 ? char(code) : char(127));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    TakeWindowText();
}

void CEnterNum::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Japanese conversion stays off while numbers are typed.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    selectAll();
}

void CEnterNum::focusOutEvent(QFocusEvent *event)
{
    // The typed text must be stored before Reformat, which works from m_text and then overwrites
    // the window.
    if (WindowText() != m_text)
        m_text = WindowText();
    QLineEdit::focusOutEvent(event);
    Reformat();
    if (event->reason() == Qt::ActiveWindowFocusReason)
        selectAll();
}

// With "%5.3f", "1.5" becomes "1.500", and an emptied field reads as 0 and becomes "0.000".
// Numbers out of range are not pulled back into it. A field without a type is left as it is.
void CEnterNum::Reformat()
{
    std::string formatted;
    if (m_type == ValueType::Int)
        formatted = FormatInt(m_format, ToInt(m_text));
    else if (m_type == ValueType::Double)
        formatted = FormatDouble(m_format, ToDouble(m_text));
    else
        return;
    m_text = std::string(platform::util::trimLeft(formatted, platform::util::kSpaceTab));
    ShowStored();
}

void CEnterNum::mousePressEvent(QMouseEvent *event)
{
    // After EnableInput(0) the widget is still enabled for Qt, so clicks keep arriving and have to
    // be dropped here.
    if (!m_enabled) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CEnterNum::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_enabled) {
        event->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void CEnterNum::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // Carries a plain setEnabled call over to the field's own switch, and does nothing when the
    // two already agree.
    if (event->type() == QEvent::EnabledChange && (isEnabled() ? 1 : 0) != m_enabled)
        EnableInput(isEnabled() ? 1 : 0);
}

void CEnterNum::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_enabled) {
        event->accept();
        return;
    }
    QMenu *menu = createStandardContextMenu();
    // The menu's paste goes through the range check too.
    if (QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
        // Qt's own paste connection is cut first; otherwise one menu choice would paste twice, the
        // first time without the check.
        disconnect(paste, nullptr, this, nullptr);
        connect(paste, &QAction::triggered, this, &CEnterNum::Paste);
    }
    // The menu belongs to the caller and popup returns at once, so the menu has to delete itself
    // when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CEnterNum::Paste()
{
    const QString pasted = lineedit::ClipboardText();
    if (pasted.isEmpty())
        return;
    int start = 0;
    // Builds the text as it would read after the paste and tests that number, so a paste that
    // leads out of range is dropped whole. The length limits of TypeChar do not apply here; the
    // format is applied when the field is left.
    const QString replaced = lineedit::Replaced(*this, pasted, start);
    const std::string candidate = platform::sjis::fromQString(replaced);
    if (m_type == ValueType::Int && !IsIntInRange(ToInt(candidate), m_intMin, m_intMax))
        return;
    if (m_type == ValueType::Double && !IsDoubleInRange(ToDouble(candidate), m_dblMin, m_dblMax))
        return;
    // Stored before the window changes, so that the recolouring set off by textChanged already
    // judges the new text.
    m_text = candidate;
    lineedit::ShowInserted(*this, replaced, start, int(pasted.size()));
    UpdateColors();
}
