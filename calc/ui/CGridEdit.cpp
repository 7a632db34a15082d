/*
 * In-place editor of the grid's cells: a line edit that takes on a cell's format, refuses typed or
 * pasted text that breaks it, and passes the keys that belong to the table back to the grid.
 * SetFormat turns a format string into a kind, a length limit and a validator, which IsValidText
 * and the key filter then read. A key press is first tested as a grid command, then as a paste,
 * then by FilterChar, and only what is left reaches QLineEdit. Text crosses to the grid as CP932
 * bytes, while caret and selection positions count QString units.
 */
#include "calc/ui/CGridEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

#include "calc/ui/CGrid.h"
#include "calc/ui/LineEditText.h"
#include "platform/sjis/Sjis.h"

namespace {

constexpr int kDefaultLimit = 32767;

// A text format's length limit counts bytes in CP932, as the help texts
// say ("半角20文字以内"): a full-width character takes two.
class ByteLimit : public QValidator
{
public:
    ByteLimit(int limit, QObject *parent) : QValidator(parent), m_limit(limit) {}
    State validate(QString &input, int &) const override
    {
        return int(platform::sjis::fromQString(input).size()) <= m_limit ? Acceptable : Invalid;
    }

private:
    int m_limit;
};

}

CGridEdit::CGridEdit(CGrid *grid, Qt::Alignment alignment)
    : QLineEdit(grid)
    , m_grid(grid)
{
    setAlignment(alignment | Qt::AlignVCenter);
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setMaxLength(kDefaultLimit);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &) { m_grid->OnEditChange(this); });
}

void CGridEdit::SetFormat(const std::string &format)
{
    // The digits after an optional '+' are the length and the last character is the kind: "+8.2f"
    // gives 8 and 'f', while "20" gives 20 and 's', since only 'd' and 'f' are numeric. A length
    // of 0 means no limit.
    m_format = format;
    m_kind = 's';
    m_maxLength = 0;
    if (!format.empty()) {
        size_t i = format[0] == '+' ? 1 : 0;
        int length = 0;
        // Stopping at kDefaultLimit keeps a long run of digits from overflowing the int.
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && length < kDefaultLimit)
            length = length * 10 + (format[i++] - '0');
        m_maxLength = length;
        const char last = format.back();
        m_kind = last == 'd' || last == 'f' ? last : 's';
    }
    const bool bytes = m_kind == 's' && m_maxLength > 0;
    // setMaxLength counts characters, not bytes, so a limited text format leaves it at the default
    // and relies on ByteLimit. Numbers are ASCII, where both counts agree.
    setMaxLength(m_maxLength > 0 && !bytes ? m_maxLength : kDefaultLimit);
    // setValidator does not delete the validator it replaces, so the old one is fetched first and
    // deleted once it is no longer in use.
    const QValidator *old = validator();
    setValidator(bytes ? new ByteLimit(m_maxLength, this) : nullptr);
    delete old;
    setAttribute(Qt::WA_InputMethodEnabled, m_kind == 's');
}

// Also judges text still being typed, so empty text and a lone "-" or "." pass. The length is in
// CP932 bytes and, for numbers, includes the sign and the point.
int CGridEdit::IsValidText(const std::string &text) const
{
    if (text.empty())
        return 1;
    if (m_kind == 's')
        return m_maxLength == 0 || int(text.size()) <= m_maxLength ? 1 : 0;
    if (m_maxLength > 0 && int(text.size()) > m_maxLength)
        return 0;
    const bool unsignedOnly = !m_format.empty() && m_format[0] == '+';
    bool point = false;
    int decimals = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            if (point)
                ++decimals;
        } else if (ch == '-' && i == 0 && !unsignedOnly) {
        } else if (ch == '.' && m_kind == 'f' && !point) {
            point = true;
        } else {
            return 0;
        }
    }
    if (m_kind == 'f') {
        // Digits after the format's point cap the decimals: with "8.2f", "1.25" passes and "1.255"
        // does not. Without such digits the decimals are not limited.
        const size_t dot = m_format.find('.');
        if (dot != std::string::npos && dot + 1 < m_format.size() && m_format[dot + 1] >= '0' &&
            m_format[dot + 1] <= '9') {
            int precision = 0;
            for (size_t i = dot + 1; i < m_format.size() && m_format[i] >= '0' && m_format[i] <= '9'; ++i)
                precision = precision * 10 + (m_format[i] - '0');
            if (decimals > precision)
                return 0;
        }
    }
    return 1;
}

std::string CGridEdit::GetText() const { return platform::sjis::fromQString(text()); }

void CGridEdit::SetTextSelectAll(const std::string &text)
{
    setText(platform::sjis::toQString(text));
    setModified(false);
    selectAll();
}

// The text as it would be with the selection replaced, or with an insertion at the caret; the edit
// itself is unchanged. Cutting the QString before converting keeps a two-byte character whole.
// With "2." selected in "12.5", inserting "7" gives "175".
std::string CGridEdit::Replaced(const std::string &insert) const
{
    const QString current = text();
    int start = cursorPosition(), length = 0;
    if (hasSelectedText()) {
        start = selectionStart();
        length = int(selectedText().size());
    }
    return platform::sjis::fromQString(current.left(start)) + insert +
           platform::sjis::fromQString(current.mid(start + length));
}

// All or nothing: a paste whose result would be invalid changes nothing and returns false.
bool CGridEdit::PasteText(const std::string &paste)
{
    const std::string candidate = Replaced(paste);
    if (!IsValidText(candidate))
        return false;
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const QString inserted = platform::sjis::toQString(paste);
    lineedit::ShowInserted(*this, platform::sjis::toQString(candidate), start, int(inserted.size()));
    return true;
}

bool CGridEdit::event(QEvent *event)
{
    // QWidget::event would use Tab to move the focus before keyPressEvent saw it, so both Tab keys
    // are handed over directly.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CGridEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    if (!event->text().isEmpty())
        m_typed = 1;
    if ((mods & Qt::AltModifier) && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        m_grid->OnSysKeyDown(key);
        return;
    }
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (ctrl && m_kind != 's')
            return;
        m_grid->OnChar('\t', mods | (key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_grid->OnChar('\r', mods);
        return;
    case Qt::Key_Escape:
        m_grid->OnChar(0x1b, mods);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (shift && ctrl) {
            m_grid->OnKeyDown(key, mods);
            return;
        }
        if (shift) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        const int cursor = cursorPosition();
        const int selStart = selectionStart();
        const int selLength = int(selectedText().size());
        // The line edit tries the arrow first, and the grid gets it only if caret and selection
        // stayed put. In "123" with the caret at 3, Right goes to the grid; with all selected, it
        // just drops the selection.
        QLineEdit::keyPressEvent(event);
        if (cursor == cursorPosition() && selStart == selectionStart() && selLength == int(selectedText().size()))
            m_grid->OnKeyDown(key, mods);
        return;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_grid->OnKeyDown(key, mods);
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Paste)) {
        const QString pasted = lineedit::ClipboardText();
        if (!pasted.isEmpty())
            PasteText(platform::sjis::fromQString(pasted));
        return;
    }
    if (FilterChar(event))
        return;
    QLineEdit::keyPressEvent(event);
}

// Returns true when the key is finished with, either refused or already inserted here, and false
// when QLineEdit should handle it.
bool CGridEdit::FilterChar(QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.isEmpty() || m_kind == 's')
        return false;
    const QChar ch = typed.at(0);
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
        return false;
    // Ctrl shortcuts pass through, but Ctrl with Alt is how AltGr arrives on Windows, so those
    // characters are still filtered.
    if ((event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier))
        return false;
    if (ch == QLatin1Char('-')) {
        if (!m_format.empty() && m_format[0] == '+')
            return true;
        if (text().isEmpty())
            return false;
        const bool selectionAtStart = hasSelectedText() && selectionStart() == 0;
        if (text().startsWith(QLatin1Char('-')) && !selectionAtStart)
            return true;
        // The minus goes in only where it keeps a valid number.
        const std::string candidate = Replaced("-");
        if (!IsValidText(candidate))
            return true;
        // The position is read before setText, which moves the caret to the end and clears the
        // modified flag; both are then put right.
        const int at = hasSelectedText() ? selectionStart() : cursorPosition();
        setText(platform::sjis::toQString(candidate));
        setModified(true);
        setCursorPosition(at + 1);
        return true;
    }
    if (ch == QLatin1Char('.')) {
        if (m_kind == 'd')
            return true;
        // Besides a second point, this refuses one that leaves too many decimals: with "8.2f", a
        // point after the 1 of "12345" would leave four.
        return !IsValidText(Replaced("."));
    }
    if (m_kind == 'd')
        return !(ch >= QLatin1Char('0') && ch <= QLatin1Char('9'));
    return !IsValidText(Replaced(platform::sjis::fromQString(QString(ch))));
}

void CGridEdit::focusInEvent(QFocusEvent *event)
{
    setAttribute(Qt::WA_InputMethodEnabled, m_kind == 's');
    raise();
    QLineEdit::focusInEvent(event);
    m_grid->OnEditSetFocus(this);
}

void CGridEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Qt has already switched the focus widget when this event arrives, so this is the new one, or
    // null when the focus left the application.
    m_grid->OnEditKillFocus(this, QApplication::focusWidget());
}
