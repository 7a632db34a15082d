#include "viewer/shell/COrvinProgram.h"

COrvinProgram::COrvinProgram()
{
    m_app.SetFrame(&m_frame);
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
