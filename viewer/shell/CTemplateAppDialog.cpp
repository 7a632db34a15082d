/*
 * Builds the template dialog's widgets and passes values between them and the rules object, which
 * decides everything. The two call each other: a click copies the checks into the rules and runs a
 * rule method, which may call back here for the file chooser or the wait display, and then the
 * rules' values are shown again. Keeping that order of take, run and show is what stops the
 * widgets and the rules from drifting apart.
 */
#include "viewer/shell/CTemplateAppDialog.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/report/Helpers.h"
#include "viewer/shell/COrvinAppFrame.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::sjis::toQString;

namespace {

using platform::sjis::qs;

}

// The rules receive this object as their UI while it is still being built; that works because
// their constructor just stores the reference and makes no call on it.
CTemplateAppDialog::CTemplateAppDialog(CRkTemplateDoc &doc, const IRkTemplateEditor &editor, IProfile *appProfile,
                                       IOrvinAppFrame *frame, QWidget *parent)
    : QDialog(parent), m_rules(doc, editor, *this, appProfile), m_frame(frame)
{
    setObjectName(QStringLiteral("template load dialog"));
    setWindowTitle(qs(u8"設定の読み込み"));

    auto *fileBox = new QGroupBox(qs(u8"設定保存ファイル"), this);
    m_file = new QLineEdit(fileBox);
    // The name can change only through the browse button, so the path shown is the one the rules
    // hold.
    m_file->setReadOnly(true);
    m_file->setMinimumWidth(280);
    m_browse = new QPushButton(QStringLiteral("..."), fileBox);
    m_browse->setFixedWidth(28);
    auto *fileRow = new QHBoxLayout(fileBox);
    fileRow->addWidget(m_file);
    fileRow->addWidget(m_browse);

    auto *applyBox = new QGroupBox(qs(u8"適用項目"), this);
    m_settings = new QCheckBox(qs(u8"ページ設定"), applyBox);
    m_pageBreaks = new QCheckBox(qs(u8"改ページ位置"), applyBox);
    auto *applyRow = new QHBoxLayout(applyBox);
    applyRow->addWidget(m_settings);
    applyRow->addWidget(m_pageBreaks);
    applyRow->addStretch();

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(qs(u8"キャンセル"), this);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(fileBox);
    left->addWidget(applyBox);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // The override below runs here, so the window stays open when the rules refuse.
    connect(ok, &QPushButton::clicked, this, &CTemplateAppDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CTemplateAppDialog::reject);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        // The user's ticks go into the rules first. If the file chooser is then cancelled,
        // OnBrowse changes neither flag, and without this step ShowRules would put back the older
        // ticks.
        TakeChecks();
        m_rules.OnBrowse();
        ShowRules();
    });
}

// Has to be called after construction, since the constructor fills in no proposal; until then the
// file field is empty.
void CTemplateAppDialog::OnInitDialog(const std::string &reportBaseName, const std::string &reportFolder)
{
    m_rules.OnInitDialog(reportBaseName, reportFolder);
    ShowRules();
}

void CTemplateAppDialog::ShowRules()
{
    m_file->setText(toQString(m_rules.m_fileName));
    m_settings->setChecked(m_rules.m_applySettings);
    m_pageBreaks->setChecked(m_rules.m_applyPageBreaks);
}

void CTemplateAppDialog::TakeChecks()
{
    m_rules.m_applySettings = m_settings->isChecked();
    m_rules.m_applyPageBreaks = m_pageBreaks->isChecked();
}

// Lets the rules judge the current ticks and closes only on their consent. A refusal leaves the
// window open with its values, so the user can correct the choice.
void CTemplateAppDialog::accept()
{
    TakeChecks();
    const bool close = m_rules.OnOK();
    // "No" to the page-break question clears its check.
    ShowRules();
    // The qualified call reaches the base class, which really closes the dialog; an unqualified
    // one would call this method again.
    if (close)
        QDialog::accept();
}

std::optional<std::string> CTemplateAppDialog::ChooseFile(const std::string &titleCp932,
                                                          const std::string &initialFolder,
                                                          const std::string &defaultExtension,
                                                          const std::string &filterCp932)
{
    // An installed chooser replaces the desktop dialog entirely and sees just the folder; title,
    // extension and filter are not passed to it.
    if (m_chooser)
        return m_chooser(initialFolder);
    QFileDialog box(this, toQString(titleCp932));
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::ExistingFile);
    box.setOption(QFileDialog::ReadOnly, false);
    box.setDefaultSuffix(QString::fromStdString(defaultExtension));
    // "name|pattern|name|pattern||" into "name (pattern)" entries.
    const QStringList parts = toQString(filterCp932).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    // A name that already ends in ")" is used as it is: "X(*.RKT)|*.RKT||" becomes the entry
    // "X(*.RKT)", while "X|*.RKT||" becomes "X (*.RKT)". A last name without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << (parts[i].endsWith(QLatin1Char(')')) ? parts[i]
                                                         : parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')'));
    box.setNameFilters(filters);
    // An empty folder sets no directory, which leaves the starting place to Qt.
    if (!initialFolder.empty())
        box.setDirectory(QString::fromStdString(platform::path::toOsName(initialFolder)));
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    // Qt's path is converted back to the program's own encoding, which the rules expect.
    return platform::path::fromOsName(box.selectedFiles().front().toStdString());
}

void CTemplateAppDialog::BeginWait(const std::string &statusTextCp932)
{
    // The frame is optional; without one the check runs with no wait display.
    if (m_frame) {
        m_frame->BeginWaitCursor();
        m_frame->SetStatusPaneText(0, statusTextCp932);
    }
}

void CTemplateAppDialog::EndWait()
{
    if (m_frame) {
        // The idle text is loaded afresh rather than saved in BeginWait, so whatever the pane
        // showed before the wait is not restored.
        m_frame->SetStatusPaneText(0, m_frame->LoadResourceString(kIdleStatusTextId));
        m_frame->EndWaitCursor();
    }
}
