/*
 * Joins a combo box with a CEnterNum as its edit part, so typed numbers pass the field's filter
 * while the list still offers ready values. Setup must run before GetInt can give anything but 0.
 */
#include "calc/ui/CEnterCombo.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "calc/ui/CEnterNum.h"
#include "platform/sjis/Sjis.h"

CEnterCombo::CEnterCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
}

CEnterCombo::~CEnterCombo()
{
    // The field goes with the box's children, after this destructor: its
    // end must not reach this object's members any more.
    if (m_pEdit)
        m_pEdit->disconnect(this);
}

void CEnterCombo::Setup(int value, const std::string &format, int minimum, int maximum)
{
    if (!m_pEdit) {
        m_pEdit = new CEnterNum(this);
        setLineEdit(m_pEdit);
        // The list's completion would write past the field's filter.
        setCompleter(nullptr);
        // Should the combo drop this edit part, the pointer is cleared, so GetInt gives 0 and the
        // next Setup makes a new field.
        connect(m_pEdit, &QObject::destroyed, this, [this] { m_pEdit = nullptr; m_editKind = 0; });
    }
    m_editKind = 1;
    m_pEdit->Setup(value, format, minimum, maximum, 0);
    const int index = findText(platform::sjis::toQString(m_pEdit->StoredText()), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        setCurrentIndex(index);
    else {
        // Clearing the selection also empties the edit text, so the value is put back afterwards.
        setCurrentIndex(-1);
        setEditText(platform::sjis::toQString(m_pEdit->StoredText()));
    }
}

int CEnterCombo::GetInt()
{
    if (!m_pEdit)
        return 0;
    // Stores the text without writing it to the window, which already shows it.
    m_pEdit->SetText(platform::sjis::fromQString(currentText()), false);
    return CEnterNum::ToInt(m_pEdit->StoredText());
}

void CEnterCombo::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(view() && view()->isVisible())) {
        focusNextChild();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
