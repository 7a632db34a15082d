/*
 * Works out the text an insertion would give without touching the edit, and separately shows a
 * text with its inserted part selected.
 */
#include "calc/ui/LineEditText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

namespace lineedit {

QString Replaced(const QLineEdit &edit, const QString &inserted, int &start)
{
    const QString current = edit.text();
    start = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    // With "cd" selected in "abcdef", start is 2 and end is 4, so inserting "X" gives "abXef".
    const int end = edit.hasSelectedText() ? edit.selectionEnd() : edit.cursorPosition();
    return current.left(start) + inserted + current.mid(end);
}

QString ClipboardText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void ShowInserted(QLineEdit &edit, const QString &text, int start, int length)
{
    edit.setText(text);
    edit.setSelection(start, length);
    // setText clears the modified flag, so the flag is set after it.
    edit.setModified(true);
}

}
