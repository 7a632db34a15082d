/*
 * Lets the user choose which of two file types are associated with the program. The constructor
 * looks up the present state, DoModal copies it into the check boxes, and OnOK reads them back,
 * saves an icon and writes the association. m_source and m_binary carry the state between these
 * steps and are not changed by a cancel.
 */
#include "viewer/shell/CDlgRegFiletype.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/shell/FileTypes.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/OrvinIcon.h"
#include "viewer/shell/OrvinModal.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using platform::sjis::qs;

}

const char *const CDlgRegFiletype::kSourceType = platform::shell::kViewerSourceType;
const char *const CDlgRegFiletype::kBinaryType = platform::shell::kViewerBinaryType;
const char *const CDlgRegFiletype::kDesktopId = platform::shell::kViewerDesktopId;

bool CDlgRegFiletype::IsAssociated(const char *mimeType)
{
    // A type counts as associated only while the viewer's own desktop entry is its default; if
    // another program is the default, the box starts clear.
    return platform::shell::defaultEntryFor(mimeType) == kDesktopId;
}

CDlgRegFiletype::CDlgRegFiletype(QWidget *parent, const std::string &program)
    : QDialog(parent), m_program(program)
{
    setObjectName(QStringLiteral("file association"));
    setWindowTitle(qs(u8"ファイルの関連付け"));
    // An empty program path means the running executable, so a caller passes a path only to
    // register a different one.
    if (m_program.empty())
        m_program = QCoreApplication::applicationFilePath().toStdString();
    m_source = IsAssociated(kSourceType);
    m_binary = IsAssociated(kBinaryType);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qs(u8"チェックされた拡張子のファイルをOrvinと関連付けします。"), this));
    m_sourceBox = new QCheckBox(qs(u8"*.OUT(Orvin ソース)"), this);
    m_sourceBox->setObjectName(QStringLiteral("source"));
    m_binaryBox = new QCheckBox(qs(u8"*.RKB(Orvinバイナリ)"), this);
    m_binaryBox->setObjectName(QStringLiteral("binary"));
    layout->addWidget(m_sourceBox);
    layout->addWidget(m_binaryBox);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(qs(u8"キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CDlgRegFiletype::DoModal()
{
    // Loading the boxes on each run, not in the constructor, discards ticks left from a cancelled
    // run.
    m_sourceBox->setChecked(m_source);
    m_binaryBox->setChecked(m_binary);
    return RunModalDialog(*this) == QDialog::Accepted ? 1 : 2;
}

void CDlgRegFiletype::OnOK()
{
    m_source = m_sourceBox->isChecked();
    m_binary = m_binaryBox->isChecked();
    // The entry's icon: the program's own, saved in the user's icon theme.
    const QString icon =
        QString::fromStdString(platform::shell::userDataFolder()) + QStringLiteral("/icons/hicolor/128x128/apps/orvin.png");
    // Saving a pixmap does not create folders, so the path has to exist first.
    QDir().mkpath(QFileInfo(icon).path());
    // A failed save does not stop the association: an empty icon path is passed on in its place.
    const bool iconSaved = OrvinIcon().pixmap(128, 128).save(icon, "PNG");
    const bool failed =
        !platform::shell::writeViewerAssociation(m_program, m_source, m_binary, iconSaved ? icon.toStdString() : std::string());
    // A failed write is reported but the dialog still closes as accepted, so a DoModal result of 1
    // means that OK was pressed, not that the association was written. The members then hold what
    // the user asked for.
    if (failed)
        platform::messageSink().show(platform::sjis::fromUtf8(std::u8string_view(u8"関連付けの変更に失敗しました。")),
                                     "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    accept();
}
