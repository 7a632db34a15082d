/*
 * Asks for a search text, case matching and a direction, and keeps the answers in public members
 * for the caller. Showing the dialog loads the members into the widgets, and accepting stores them
 * back, so the same object can be shown again with the last search.
 */
#include "viewer/shell/CFind.h"

#include "platform/sjis/Sjis.h"
#include "viewer/shell/DialogTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using dialogtexts::qs;

CFind::CFind(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CFind"));
    setWindowTitle(qs(u8"検索"));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("text"));
    m_field->setMinimumWidth(220);
    auto *label = new QLabel(qs(u8"検索する文字列(&N)："), this);
    label->setBuddy(m_field);
    m_case = new QCheckBox(qs(u8"大文字と小文字を区別する"), this);

    auto *direction = new QGroupBox(qs(u8"検索方向"), this);
    // Both radios share the group box as parent, which makes them exclude each other.
    m_up = new QRadioButton(qs(u8"上へ(&U)"), direction);
    m_down = new QRadioButton(qs(u8"下へ(&D)"), direction);
    auto *directionRow = new QHBoxLayout(direction);
    directionRow->addWidget(m_up);
    directionRow->addWidget(m_down);

    m_find = new QPushButton(qs(u8"検索"), this);
    m_find->setDefault(true);
    auto *cancel = new QPushButton(qs(u8"キャンセル"), this);
    // accept is virtual, so this connection runs CFind::accept and the fields are stored.
    connect(m_find, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_field, 0, 1, 1, 2);
    grid->addWidget(m_find, 0, 3);
    grid->addWidget(m_case, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    grid->addWidget(cancel, 1, 3, Qt::AlignTop);
}

// Refilling on show drops whatever was typed before a Cancel.
void CFind::showEvent(QShowEvent *event)
{
    m_field->setText(platform::sjis::toQString(m_text));
    m_field->selectAll();
    m_field->setFocus();
    m_case->setChecked(m_matchCase);
    (m_direction == Direction::Up ? m_up : m_down)->setChecked(true);
    QDialog::showEvent(event);
}

void CFind::accept()
{
    // The members are stored before the base class closes the dialog, so code reacting to
    // acceptance sees the new values.
    m_text = platform::sjis::fromQString(m_field->text());
    m_matchCase = m_case->isChecked();
    m_direction = m_up->isChecked() ? Direction::Up : Direction::Down;
    QDialog::accept();
}
