#include "viewer/shell/COrvinProgram.h"

#include "viewer/shell/CRkJumpView.h"
#include "viewer/shell/OrvinAppCommands.h"
#include "viewer/shell/OrvinSettingsCommands.h"

COrvinProgram::COrvinProgram()
{
    m_app.SetFrame(&m_frame);
    m_app.SetAlertDialog(&m_alertDialog);
    // The docking pane's view: the jump pane.
    m_frame.SetJumpViewFactory([this](COrvinDoc &doc) { return new CRkJumpView(m_app, doc, m_frame); });
}

COrvinProgram::~COrvinProgram()
{
    if (!m_finished)
        Finish(0);
}

bool COrvinProgram::Start(const std::vector<std::string> &arguments)
{
    if (!m_app.InitInstance(arguments))
        return false;
    // After the frame made its menus and its own handlers.
    InstallSettingsCommands(m_frame, m_app);
    InstallAppCommands(m_frame, m_app);
    return true;
}

int COrvinProgram::Finish(int loopResult)
{
    m_finished = true;
    const int exitCode = m_app.ExitInstance();
    m_app.SetFrame(nullptr);
    return loopResult != 0 ? loopResult : exitCode;
}
