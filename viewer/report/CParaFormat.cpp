/*
 * Assigns paragraph formats member by member, so a member added to the class must be added here
 * too.
 */
#include "viewer/report/CParaFormat.h"

CParaFormat &CParaFormat::operator=(const CParaFormat &other)
{
    if (this != &other) {
        m_align = other.m_align;
        m_lineSpacing = other.m_lineSpacing;
        m_width = other.m_width;
        m_spare = other.m_spare;
        m_spareFlag = other.m_spareFlag;
        m_indent = other.m_indent;
    }
    return *this;
}

CParaFormat::~CParaFormat() = default;
