/*
 * Shows the About box with the program's icon, name, version and legal notice. The constructor
 * lays out labels with placeholder texts, and DoModal has OnInitDialog replace the product and
 * legal lines before the dialog runs. The two getters read the labels themselves, so they return
 * the placeholders until then.
 */
#include "calc/ui/CAboutDlg.h"

#include "calc/model/ModelTexts.h"
#include "calc/ui/MarloTexts.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"
#include "platform/version/Version.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using marlotexts::q;

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(q(marlotexts::kAboutTitle));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    // The template's texts, replaced by the version block's at initialisation.
    m_product = new QLabel(q(u8"Marlo Version 1.0"), this);
    m_product->setObjectName(QStringLiteral("1108"));
    m_legal = new QLabel(q(u8"Copyright (C)"), this);
    m_legal->setObjectName(QStringLiteral("1109"));
    m_address = new QLabel(q(u8"Verrin"), this);
    m_address->setObjectName(QStringLiteral("1057"));
    m_address->setTextInteractionFlags(Qt::NoTextInteraction);
    auto *ok = new QPushButton(q(u8"OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QGridLayout(this);
    // The icon spans the three text rows, and column 1 takes the spare width, so the icon and the
    // button stay at the edges.
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(m_product, 0, 1);
    layout->addWidget(m_legal, 1, 1);
    layout->addWidget(m_address, 2, 1);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    layout->setColumnStretch(1, 1);
}

CAboutDlg::~CAboutDlg() = default;

int CAboutDlg::DoModal()
{
    // The result is not used: when the version cannot be read, the box still opens after the error
    // message, with the placeholder texts.
    OnInitDialog();
    // Gives 1 for the OK button and 2 for any other way of closing, such as Esc.
    return exec() == QDialog::Accepted ? 1 : 2;
}

bool CAboutDlg::OnInitDialog()
{
    const platform::VersionInfo &version = platform::programVersion();
    // An empty version text counts as unreadable. The message's "%d" is replaced by 0, and both
    // labels stay as they were.
    if (version.text.empty()) {
        std::string text = platform::sjis::literal(marlotexts::kVersionError);
        const size_t at = text.find("%d");
        if (at != std::string::npos)
            text = text.substr(0, at) + '0' + text.substr(at + 2);
        platform::messageSink().show(text, modeltexts::caption(), platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return false;
    }
    // "%s Version %s" with the product name and the product version.
    QString line = q(marlotexts::kAboutProduct);
    // Each replace takes the first "%s" still in the line, so the title must go in before the
    // version. The text has to hold two of them, because the position found is used unchecked.
    line.replace(line.indexOf(QLatin1String("%s")), 2, q(marlotexts::kAppTitle));
    line.replace(line.indexOf(QLatin1String("%s")), 2, QString::fromStdString(version.text));
    m_product->setText(line);
    m_legal->setText(q(marlotexts::kLegalCopyright));
    return true;
}

QString CAboutDlg::ProductLine() const
{
    return m_product->text();
}

QString CAboutDlg::LegalNotice() const
{
    return m_legal->text();
}
