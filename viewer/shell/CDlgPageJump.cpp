/*
 * Asks for a page number and leaves it in m_page. SetHighestPage comes first and bounds the spin
 * control; showEvent then loads the current m_page, selected for overtyping. accept() checks the
 * typed number in stages and closes only if it passes them all.
 */
#include "viewer/shell/CDlgPageJump.h"

#include "viewer/shell/DialogTexts.h"
#include "viewer/shell/PageSpinBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr unsigned kLimit = 8000;


}

CDlgPageJump::CDlgPageJump(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgPageJump"));
    setWindowTitle(dialogtexts::qs(u8"指定ページにジャンプ"));
    m_field = new PageSpinBox(this);
    m_field->setObjectName(QStringLiteral("page"));
    m_field->setMinimumWidth(90);
    auto *label = new QLabel(dialogtexts::qs(u8"ページ番号"), this);
    label->setBuddy(m_field);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_field, 1);

    m_jump = dialogtexts::addRowAndButtons(*this, row, dialogtexts::qs(u8"ジャンプ"));
}

void CDlgPageJump::SetHighestPage(unsigned highest)
{
    m_highest = highest;
    // Capping before the cast keeps a huge unsigned count from turning negative as an int;
    // m_highest keeps the uncapped value.
    m_field->SetSpinRange(static_cast<int>(std::min(highest, 99999999u)));
}

void CDlgPageJump::showEvent(QShowEvent *event)
{
    m_field->setValue(static_cast<int>(m_page));
    m_field->selectAll();
    m_field->setFocus();
    QDialog::showEvent(event);
}

void CDlgPageJump::accept()
{
    bool ok = false;
    const long long value = m_field->TypedNumber(&ok);
    // 0 is let through here so that the range check below can answer it with the valid range.
    if (!ok || value < 0) {
        dialogtexts::warn(u8"正の整数を入力してください。");
        m_field->setFocus();
        return;
    }
    // First the field's own limit, then the report's pages.
    for (unsigned top : {kLimit, m_highest}) {
        // With m_highest at 120, 9000 fails the first pass and is told 1 to 8000, while 500 passes
        // it and is then told 1 to 120.
        if (value < 1 || value > static_cast<long long>(top)) {
            dialogtexts::warnRange(1, top);
            m_field->selectAll();
            m_field->setFocus();
            return;
        }
    }
    m_page = static_cast<unsigned>(value);
    QDialog::accept();
}
