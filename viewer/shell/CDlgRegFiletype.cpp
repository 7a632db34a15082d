#include "viewer/shell/CDlgRegFiletype.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/shell/FileTypes.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/OrvinModal.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString qs(const char8_t *utf8)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(utf8));
}

std::string u8s(const char8_t *utf8)
{
    return std::string(reinterpret_cast<const char *>(utf8));
}

platform::shell::FileType sourceType()
{
    return {CDlgRegFiletype::kSourceType, u8s(u8"Orvinｿｰｽ"), {"*.out", "*.OUT"}, {}, "text/plain"};
}

platform::shell::FileType binaryType()
{
    // An LHA archive: its method mark "-lh" follows the two header bytes.
    return {CDlgRegFiletype::kBinaryType, u8s(u8"Orvin文書"), {"*.RKB"}, "-lh", "application/x-lha"};
}

}

const char *const CDlgRegFiletype::kSourceType = "application/x-orvin-source";
const char *const CDlgRegFiletype::kBinaryType = "application/x-orvin-binary";
const char *const CDlgRegFiletype::kDesktopId = "orvin.desktop";

bool CDlgRegFiletype::IsAssociated(const char *mimeType)
{
    return platform::shell::defaultEntryFor(mimeType) == kDesktopId;
}

CDlgRegFiletype::CDlgRegFiletype(QWidget *parent, const std::string &program)
    : QDialog(parent), m_program(program)
{
    setObjectName(QStringLiteral("file association"));
    setWindowTitle(qs(u8"ファイルの関連付け"));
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
    m_sourceBox->setChecked(m_source);
    m_binaryBox->setChecked(m_binary);
    return RunModalDialog(*this) == QDialog::Accepted ? 1 : 2;
}

void CDlgRegFiletype::OnOK()
{
    namespace shell = platform::shell;
    m_source = m_sourceBox->isChecked();
    m_binary = m_binaryBox->isChecked();

    shell::DesktopEntry entry;
    entry.id = kDesktopId;
    entry.name = "Orvin";
    entry.program = m_program;
    entry.actions = {{"print", u8s(u8"印刷"), {"-p"}}, {"printto", u8s(u8"プリンタを指定して印刷"), {"-pt"}}};

    struct Type {
        shell::FileType type;
        const char *package;
        bool wanted;
    };
    const Type types[] = {{sourceType(), "orvin-source", m_source}, {binaryType(), "orvin-binary", m_binary}};

    bool failed = false;
    // The entry lists the types that are the viewer's after this.
    std::vector<std::string> opened;
    for (const Type &t : types)
        if (t.wanted)
            opened.push_back(t.type.mimeType);
    const std::string entryPath = shell::userDataFolder() + "/applications/" + kDesktopId;
    if (!opened.empty() || QFileInfo::exists(QString::fromStdString(entryPath)))
        failed = !shell::writeDesktopEntry(entry, opened) || failed;
    for (const Type &t : types) {
        if (t.wanted) {
            failed = !shell::installFileType(t.type, t.package) || failed;
            failed = !shell::makeDefault(kDesktopId, t.type.mimeType) || failed;
        } else {
            // Another program's association stays; removing never fails.
            shell::removeDefault(kDesktopId, t.type.mimeType);
        }
    }
    if (failed)
        platform::messageSink().show(platform::sjis::fromUtf8(std::u8string_view(u8"関連付けの変更に失敗しました。")),
                                     "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    accept();
}
