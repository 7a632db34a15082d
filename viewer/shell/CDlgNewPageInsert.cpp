/*
 * Asks for a whole number and leaves it in m_line. Each showing starts with a cleared field;
 * accept() parses the text and either warns and stays open, or stores the number and closes. A
 * failed or cancelled entry leaves m_line as it was.
 */
#include "viewer/shell/CDlgNewPageInsert.h"

#include "viewer/shell/DialogTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <climits>

CDlgNewPageInsert::CDlgNewPageInsert(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgNewPageInsert"));
    setWindowTitle(dialogtexts::qs(u8"改ページの挿入"));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("line"));
    // A numeric field: digits (and a sign) only.
    m_field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,10}")), m_field));
    m_field->setMinimumWidth(80);
    auto *row = new QHBoxLayout;
    row->addWidget(m_field);
    row->addWidget(new QLabel(dialogtexts::qs(u8"行目に改ページを挿入します"), this));

    m_ok = dialogtexts::addRowAndButtons(*this, row, QStringLiteral("OK"));
}

void CDlgNewPageInsert::showEvent(QShowEvent *event)
{
    // The field starts empty and takes the focus.
    m_field->clear();
    m_field->setFocus();
    QDialog::showEvent(event);
}

void CDlgNewPageInsert::accept()
{
    bool ok = false;
    // Ten digits can exceed an int, so the text is parsed as 64 bits and then checked: 3000000000
    // gets the warning instead of being truncated. An empty field or a lone "-" fails the parse; 0
    // and negative numbers pass.
    const long long value = m_field->text().trimmed().toLongLong(&ok);
    if (!ok || value < INT_MIN || value > INT_MAX) {
        dialogtexts::warn(u8"整数を入力してください。");
        m_field->setFocus();
        return;
    }
    m_line = static_cast<int>(value);
    QDialog::accept();
}
