// COrvinApp's commands that need no open report, and their wiring into the
// main frame.
#include "viewer/shell/COrvinApp.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/shell/FileTypes.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/CAboutDlg.h"
#include "viewer/shell/CDlgRegFiletype.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/OrvinModal.h"
#include "viewer/shell/OrvinAppCommands.h"

#include <QFileDialog>

namespace {

using platform::sjis::qs;

const char *const kManualName = "orvinmanual.pdf";

}

void COrvinApp::OnAppAbout()
{
    CAboutDlg dialog(m_frame ? static_cast<QWidget *>(m_frame->MainWindow()) : nullptr);
    dialog.DoModal();
}

void COrvinApp::OnMakerWebPage()
{
    // The opener's own failure is not reported.
    platform::shell::openWithDesktop(CAboutDlg::kMakerWebPage);
}

void COrvinApp::OnFileOpen()
{
    QFileDialog dialog(m_frame ? static_cast<QWidget *>(m_frame->MainWindow()) : nullptr);
    dialog.setObjectName(QStringLiteral("file open"));
    dialog.setWindowTitle(qs(u8"開く"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("RKB"));
    // Report names come from a case-blind file system: both cases match.
    dialog.setNameFilters({qs(u8"Orvin 文書 (*.RKB, *.OUT) (*.RKB *.OUT *.rkb *.out)"),
                           qs(u8"Orvinバイナリ(*.RKB) (*.RKB *.rkb)"), qs(u8"Orvinソース(*.OUT) (*.OUT *.out)"),
                           qs(u8"すべてのファイル(*.*) (*)")});
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenDocumentFile(platform::path::fromOsName(dialog.selectedFiles().first().toStdString()));
}

void COrvinApp::OnFileAssociation()
{
    CDlgRegFiletype dialog(m_frame ? static_cast<QWidget *>(m_frame->MainWindow()) : nullptr);
    dialog.DoModal();
}

bool COrvinApp::OnUpdateManual() const
{
    return m_options.m_bManual && !platform::shell::defaultEntryFor("application/pdf").empty();
}

void COrvinApp::OnManual()
{
    const std::string manual = m_paths.m_programFolder + kManualName;
    if (!platform::path::isPlainFile(manual)) {
        std::string text = platform::sjis::fromUtf8(std::u8string_view(u8"%s が見つかりませんでした。"));
        text.replace(text.find("%s"), 2, manual);
        platform::messageSink().show(text, "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    platform::shell::openWithDesktop(platform::path::toOsName(manual));
}

void InstallAppCommands(CMainFrame &frame, COrvinApp &app)
{
    using namespace OrvinCommand;
    frame.SetCommandHandler(AppAbout, [&app] { app.OnAppAbout(); });
    frame.SetCommandHandler(MakerWebPage, [&app] { app.OnMakerWebPage(); });
    frame.SetCommandHandler(FileOpen, [&app] { app.OnFileOpen(); });
    frame.SetCommandHandler(FileAssociation, [&app] { app.OnFileAssociation(); });
    // Whether the desktop opens PDF files is asked once, not at every update.
    const bool manual = app.OnUpdateManual();
    frame.SetCommandHandler(Manual, [&app] { app.OnManual(); });
    frame.SetCommandUpdate(Manual, [manual] { return manual; });
    // The Word converter is not installed on this system: its commands stay
    // greyed unless its key says otherwise, and then create nothing.
    for (unsigned command : {ConverterCommand, ConverterManual, ConverterVersion}) {
        frame.SetCommandHandler(command, [] {});
        frame.SetCommandUpdate(command, [&app] { return app.Options().m_bConverter; });
    }
}
