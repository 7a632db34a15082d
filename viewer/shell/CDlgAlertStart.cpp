/*
 * Asks whether to start or quit and records the check box. AlertStartDialog::DoModal beeps, hands
 * the text to a fresh dialog, runs it and copies the tick back to its caller. The two buttons end
 * the dialog with the interface's own result codes, while Escape and the close button are
 * swallowed.
 */
#include "viewer/shell/CDlgAlertStart.h"

#include "platform/sjis/Sjis.h"
#include "viewer/shell/OrvinModal.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

using platform::sjis::qs;

}

CDlgAlertStart::CDlgAlertStart(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("alert start"));
    setWindowTitle(QStringLiteral("Orvin"));
    auto *layout = new QGridLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    layout->addWidget(picture, 0, 0, Qt::AlignTop);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("text"));
    layout->addWidget(m_textLabel, 0, 1);
    m_check = new QCheckBox(qs(u8"今後このメッセージを表示しない"), this);
    m_check->setObjectName(QStringLiteral("dontShowAgain"));
    layout->addWidget(m_check, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *start = new QPushButton(qs(u8"起動"), this);
    start->setObjectName(QStringLiteral("start"));
    start->setDefault(true);
    auto *end = new QPushButton(qs(u8"終了"), this);
    end->setObjectName(QStringLiteral("end"));
    buttons->addWidget(start);
    buttons->addWidget(end);
    layout->addLayout(buttons, 2, 0, 1, 2);
    connect(start, &QPushButton::clicked, this, [this] {
        // Both buttons store the tick, so it also counts when the user chooses to quit.
        m_dontShowAgain = m_check->isChecked();
        done(IAlertStartDialog::kResultStart);
    });
    connect(end, &QPushButton::clicked, this, [this] {
        m_dontShowAgain = m_check->isChecked();
        done(IAlertStartDialog::kResultEnd);
    });
}

int CDlgAlertStart::DoModal()
{
    // The text's line breaks are CR LF.
    QString text = platform::sjis::toQString(m_text);
    // A line feed alone breaks the line in a label, so "a\r\nb" is shown from "a\nb".
    text.remove(QLatin1Char('\r'));
    m_textLabel->setText(text);
    m_check->setChecked(m_dontShowAgain);
    return RunModalDialog(*this);
}

void CDlgAlertStart::keyPressEvent(QKeyEvent *event)
{
    // Accepting the key here keeps it from QDialog, which would answer Escape with reject(), and
    // from the parent widget.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog's close event also calls reject() and ignores the close if the dialog is still visible
// afterwards, so this empty body is what keeps the window open.
void CDlgAlertStart::reject()
{
    // Neither Escape nor the window's close button ends the alert.
}

int AlertStartDialog::DoModal(const std::string &textCp932, bool &dontShowAgain)
{
    QApplication::beep();
    CDlgAlertStart dialog;
    dialog.m_text = textCp932;
    const int result = dialog.DoModal();
    // The argument is output only: the box starts from the member's default, not from the caller's
    // value.
    dontShowAgain = dialog.m_dontShowAgain;
    return result;
}
