/*
 * Keeps a help text with a flag for whether it is set; an empty string counts as set.
 */
#include "calc/ui/CStatusHelp.h"

CStatusHelp::CStatusHelp() : m_hasText(0) {}

CStatusHelp::~CStatusHelp() = default;

void CStatusHelp::SetHelpText(const char *text)
{
    if (text) {
        m_helpText = text;
        m_hasText = 1;
    } else {
        m_hasText = 0;
    }
}

const char *CStatusHelp::GetHelpText() const
{
    return m_hasText == 1 ? m_helpText.c_str() : nullptr;
}
