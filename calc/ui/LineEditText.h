// What the entry controls share when text goes into a line edit in place of
// its selection: the resulting text, the clipboard's text, and showing the
// inserted part selected.
#pragma once

#include <QString>

class QLineEdit;

namespace lineedit {

// The edit's text with inserted in place of the selection (at the caret
// when none); start is where inserted begins.
QString Replaced(const QLineEdit &edit, const QString &inserted, int &start);
// The clipboard's text; empty when there is none.
QString ClipboardText();
// Shows text with length characters from start selected, and marks the edit
// modified.
void ShowInserted(QLineEdit &edit, const QString &text, int start, int length);

}
