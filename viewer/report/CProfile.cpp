#include "viewer/report/CProfile.h"

#include "viewer/report/CProfileIni.h"
#include "viewer/report/CProfileReg.h"

#include <charconv>

std::string FormatProfileDouble(double value)
{
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (res.ec != std::errc())
        return "0.000000";
    return std::string(buf, res.ptr);
}

CProfile::CProfile(const std::string &name, unsigned long root)
{
    if (root == kProfileRootIni) {
        m_impl = std::make_unique<CProfileIni>(name);
    } else {
        m_impl = std::make_unique<CProfileReg>(name, root);
        m_registry = true;
    }
}

CProfile::~CProfile() = default;

bool CProfile::GetBool(const std::string &section, const std::string &key, bool defaultValue) const
{
    return m_impl->GetBool(section, key, defaultValue);
}

std::string CProfile::GetString(const std::string &section, const std::string &key,
                                const std::string &defaultValue) const
{
    return m_impl->GetString(section, key, defaultValue);
}

double CProfile::GetDouble(const std::string &section, const std::string &key, double defaultValue) const
{
    return m_impl->GetDouble(section, key, defaultValue);
}

int CProfile::GetInt(const std::string &section, const std::string &key, int defaultValue) const
{
    return m_impl->GetInt(section, key, defaultValue);
}

bool CProfile::WriteBool(const std::string &section, const std::string &key, bool value)
{
    return m_impl->WriteBool(section, key, value);
}

void CProfile::WriteString(const std::string &section, const std::optional<std::string> &key,
                           const std::optional<std::string> &value)
{
    m_impl->WriteString(section, key, value);
}

void CProfile::WriteDouble(const std::string &section, const std::string &key, double value)
{
    m_impl->WriteDouble(section, key, value);
}

bool CProfile::WriteInt(const std::string &section, const std::string &key, int value)
{
    return m_impl->WriteInt(section, key, value);
}

std::string CProfile::GetName() const
{
    return m_impl->GetName();
}
