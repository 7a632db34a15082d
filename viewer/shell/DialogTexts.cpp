/*
 * Puts up the warnings and the button row that dialogs share: warn and warnRange both end in
 * warnCp932, which hands CP932 text to the message sink, so UTF-8 literals go through sj first.
 */
#include "viewer/shell/DialogTexts.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogtexts {

void warnCp932(const std::string &text)
{
    platform::messageSink().show(text, "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

void warn(const char8_t *utf8)
{
    warnCp932(sj(utf8));
}

void warnRange(unsigned low, unsigned high)
{
    warnCp932(std::to_string(low) + sj(u8" から ") + std::to_string(high) + sj(u8" までの整数を入力してください。"));
}

QPushButton *addRowAndButtons(QDialog &dialog, QHBoxLayout *row, const QString &okText)
{
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *ok = buttons->addButton(okText, QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(qs(u8"キャンセル"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Constructing the layout with the dialog installs it there, so call this once, on a dialog
    // that has no layout yet.
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addWidget(buttons);
    return ok;
}

}
