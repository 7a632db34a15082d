/*
 * Routes two command ids to actions on the document: writing the report and starting its viewer,
 * and running the modal result dialog. OnCommand picks the action, and CReportCommand reaches the
 * program folder and process start only through an environment object wrapping the application.
 * After a report run the view keeps the paths the command used, so callers can read them later.
 */
#include "calc/ui/CMarloView.h"

#include "calc/model/CMarloDoc.h"
#include "calc/model/MarloCommands.h"
#include "calc/model/ModelTexts.h"
#include "calc/ui/CDlgView.h"
#include "calc/ui/CMarloApp.h"
#include "platform/archive/Archive.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"

#include <QPaintEvent>

namespace {

// The report command's surroundings in the program: the application's
// program folder and its way of starting programs.
class ProgramEnvironment : public CReportCommand::Environment
{
public:
    explicit ProgramEnvironment(const CMarloApp &app) : m_app(app) {}

    std::string ProgramFolder() override { return platform::path::fromOsName(m_app.ProgramFolder().toStdString()); }

    platform::shell::StartResult Start(const std::string &program, const std::vector<std::string> &arguments,
                                       const std::string &workingFolder) override
    {
        return m_app.StartProcess(program, arguments, workingFolder);
    }

private:
    const CMarloApp &m_app;
};

}

CMarloView::CMarloView(CMarloApp &app, CMarloDoc &doc, QWidget *parent) : QWidget(parent), m_app(app), m_doc(doc)
{
    setObjectName(QStringLiteral("MarloView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

CMarloView::~CMarloView() = default;

void CMarloView::paintEvent(QPaintEvent *)
{
    // OnDraw draws nothing; the background is the window colour.
}

// True means that the id belongs to this view, not that the command succeeded; the report's
// outcome is dropped here.
bool CMarloView::OnCommand(int commandId)
{
    switch (commandId) {
    case marlocmd::ReportOutput:
        OnReportOutput();
        return true;
    case marlocmd::ResultView:
        OnResultView();
        return true;
    default:
        return false;
    }
}

CReportCommand::Outcome CMarloView::OnReportOutput()
{
    ProgramEnvironment environment(m_app);
    CReportCommand command(&environment);
    // Preset so that an archive exception, which leaves Run without a result, still reaches the
    // caller as a failed write.
    CReportCommand::Outcome outcome = CReportCommand::Outcome::WriteFailed;
    try {
        outcome = command.Run(m_doc.m_inputData, m_doc.m_calcData, m_doc.m_unitString, m_doc.GetTitle(),
                              modeltexts::caption());
    } catch (const platform::ArchiveException &) {
        // A write error inside the report: the report cannot be shown.
        platform::messageSink().show(platform::sjis::literal(u8"出力ファイルの作成に失敗しました。"),
                                     modeltexts::caption(), platform::MsgButtons::Ok, platform::MsgIcon::Error);
    }
    // Copied outside the try block, so a failed run also replaces the paths of the run before it.
    m_lastReportPath = command.ReportPath();
    m_lastViewerPath = command.ViewerPath();
    return outcome;
}

void CMarloView::OnResultView()
{
    CDlgView dialog(m_doc, window());
    dialog.DoModal();
}
