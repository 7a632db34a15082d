#include "viewer/shell/CAboutDlg.h"

#include "platform/version/Version.h"
#include "viewer/shell/DialogTexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using dialogtexts::qs;

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(qs(u8"Orvinのバージョン情報"));
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(QStringLiteral("version"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Orvin Version"), this), 0, 1);
    grid->addWidget(m_versionLabel, 0, 2);
    grid->addWidget(new QLabel(qs(u8"QBX 報告書ビューア"), this), 1, 1, 1, 2);
    grid->addWidget(new QLabel(qs(u8"本プログラムは著作権法により保護されています。"), this), 2, 1, 1, 2);
    grid->addWidget(buttons, 0, 3, 1, 1, Qt::AlignTop);
}

void CAboutDlg::showEvent(QShowEvent *event)
{
    // The program's own version resource.
    m_version = platform::programVersion().text;
    m_versionLabel->setText(QString::fromStdString(m_version));
    QDialog::showEvent(event);
}
