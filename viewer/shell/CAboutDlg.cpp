/*
 * Lays out a small fixed window and runs it modally. The constructor creates all the widgets but
 * leaves the version label empty; DoModal fills it through OnInitDialog and only then runs the
 * dialog. Showing the window by another route would therefore leave the version blank.
 */
#include "viewer/shell/CAboutDlg.h"

#include "viewer/shell/OrvinModal.h"

#include "platform/sjis/Sjis.h"
#include "platform/version/Version.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

using platform::sjis::qs;

}

const char *const CAboutDlg::kMakerWebPage = "https://www.qbx.example/";

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(qs(u8"Orvinのバージョン情報"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    auto *icon = new QLabel(this);
    // Without an application icon a standard style icon stands in, so the picture cell is not left
    // empty.
    const QIcon programIcon = QApplication::windowIcon().isNull()
        ? style()->standardIcon(QStyle::SP_FileDialogDetailedView)
        : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(32, 32));
    // The icon spans three rows of column 0, which lets the name, maker and address lines stack
    // beside it in column 1.
    top->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    auto *name = new QLabel(QStringLiteral("Orvin Version"), this);
    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(QStringLiteral("version"));
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(name);
    nameRow->addWidget(m_versionLabel);
    nameRow->addStretch();
    top->addLayout(nameRow, 0, 1);
    top->addWidget(new QLabel(qs(u8"株式会社QBX"), this), 1, 1);
    auto *address = new QLabel(QString::fromLatin1(kMakerWebPage), this);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(address, 2, 1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    top->addWidget(ok, 0, 2, Qt::AlignTop);
    layout->addLayout(top);
    auto *notice = new QLabel(qs(u8"Copyright (C) QBX. All rights reserved.\n"
                                 u8"このプログラムは著作権法および国際条約により保護されています。"),
                              this);
    notice->setObjectName(QStringLiteral("notice"));
    layout->addWidget(notice);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void CAboutDlg::OnInitDialog()
{
    // The text is kept in the public member as well as the label, so callers can read the version
    // without parsing the widget.
    m_version = platform::programVersion().text;
    m_versionLabel->setText(QString::fromStdString(m_version));
}

int CAboutDlg::DoModal()
{
    OnInitDialog();
    // OK ends in accept() and gives 1; every other result, such as a reject from Escape, gives 2.
    return RunModalDialog(*this) == QDialog::Accepted ? 1 : 2;
}
