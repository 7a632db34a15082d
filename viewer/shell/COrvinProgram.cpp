#include "viewer/shell/COrvinProgram.h"

#include "viewer/shell/CRkJumpView.h"

COrvinProgram::COrvinProgram()
{
    m_app.SetFrame(&m_frame);
    // The docking pane's view: the jump pane.
    m_frame.SetJumpViewFactory([this](COrvinDoc &doc) { return new CRkJumpView(m_app, doc, m_frame); });
    m_docCommands.Install();
}

COrvinProgram::~COrvinProgram()
{
    if (!m_finished)
        Finish(0);
}

bool COrvinProgram::Start(const std::vector<std::string> &arguments)
{
    return m_app.InitInstance(arguments);
}

int COrvinProgram::Finish(int loopResult)
{
    m_finished = true;
    const int exitCode = m_app.ExitInstance();
    m_app.SetFrame(nullptr);
    return loopResult != 0 ? loopResult : exitCode;
}
