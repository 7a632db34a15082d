/*
 * Enter moves on while the list is closed, and is accepted so it cannot reach the dialog's default
 * button; an open list handles Enter itself.
 */
#include "calc/ui/CEnterComboList.h"

#include <QAbstractItemView>
#include <QKeyEvent>

CEnterComboList::CEnterComboList(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
}

CEnterComboList::~CEnterComboList() = default;

void CEnterComboList::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(view() && view()->isVisible())) {
        focusNextChild();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
