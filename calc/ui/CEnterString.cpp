/*
 * Runs a text field whose limit counts CP932 bytes, not characters. Key presses go through
 * keyPressEvent, which handles Enter, Esc and paste itself and measures other text before the base
 * class may insert it. Paste measures the whole resulting text instead. Typing, pasting, losing
 * the focus and SetText all refresh m_text, the CP932 copy that GetText returns, so the copy
 * follows the widget along these paths.
 */
#include "calc/ui/CEnterString.h"

#include <QDialog>
#include <QKeyEvent>

#include "calc/ui/LineEditText.h"
#include "platform/sjis/Sjis.h"

CEnterString::CEnterString(QWidget *parent) : QLineEdit(parent) {}

CEnterString::~CEnterString() = default;

void CEnterString::Setup(int byteLimit, bool imeOff)
{
    m_byteLimit = byteLimit;
    m_imeOff = imeOff;
}

void CEnterString::SetText(const std::string &textCp932)
{
    m_text = textCp932;
    setText(platform::sjis::toQString(textCp932));
}

// Builds the text as it would be after the insertion, without touching the field, so that Paste
// can measure it first.
std::string CEnterString::SelectionReplacedBy(const QString &inserted, int &start) const
{
    return platform::sjis::fromQString(lineedit::Replaced(*this, inserted, start));
}

void CEnterString::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Enter moves on only while m_wantReturn is off; otherwise it falls through to the base class.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_wantReturn) {
        focusNextChild();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (auto *dialog = qobject_cast<QDialog *>(w)) {
                dialog->reject();
                break;
            }
        }
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Shifted characters count as well, so the limit cannot be typed past.
    if (m_byteLimit > 0 && !typed.isEmpty() && typed.at(0).unicode() >= 32 &&
        !(event->modifiers() & Qt::ControlModifier)) {
        // Bytes are counted after conversion: a kanji adds 2, a Latin letter 1. With limit 4 and 3
        // bytes used, a kanji would make 5 and is dropped.
        const int used = int(platform::sjis::fromQString(text()).size());
        const int selected = hasSelectedText() ? int(platform::sjis::fromQString(selectedText()).size()) : 0;
        const int adding = int(platform::sjis::fromQString(typed).size());
        // Full, or a double-byte character with one byte left.
        if (selected == 0 && used >= m_byteLimit) {
            event->accept();
            return;
        }
        if (used - selected + adding > m_byteLimit && !(adding == 2 && m_byteLimit == 1)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
    m_text = platform::sjis::fromQString(text());
}

void CEnterString::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A limit of one byte leaves no room for a double-byte character, so the input method stays
    // off.
    setAttribute(Qt::WA_InputMethodEnabled, !(m_byteLimit == 1 || m_imeOff));
}

void CEnterString::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_text = platform::sjis::fromQString(text());
}

void CEnterString::Paste()
{
    const QString pasted = lineedit::ClipboardText();
    if (pasted.isEmpty())
        return;
    int start = 0;
    const std::string candidate = SelectionReplacedBy(pasted, start);
    // An oversized paste is dropped whole, not cut.
    if (m_byteLimit > 0 && int(candidate.size()) > m_byteLimit)
        return;
    m_text = candidate;
    lineedit::ShowInserted(*this, platform::sjis::toQString(candidate), start, int(pasted.size()));
}
