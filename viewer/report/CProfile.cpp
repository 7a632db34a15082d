/*
 * Chooses the settings store once, in the constructor, and forwards the calls to it; also gives
 * the stores a common text form for doubles.
 */
#include "viewer/report/CProfile.h"

#include "viewer/report/CProfileIni.h"
#include "viewer/report/CProfileReg.h"

#include <charconv>

std::string FormatProfileDouble(double value)
{
    // Room for the longest result: a sign, 309 digits, the point and 6 decimals make 317
    // characters. to_chars ignores the locale, so 1.5 is "1.500000" everywhere.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (res.ec != std::errc())
        return "0.000000";
    return std::string(buf, res.ptr);
}

CProfile::CProfile(const std::string &name, unsigned long root)
{
    // Roots other than the INI one are interpreted by CProfileReg.
    if (root == kProfileRootIni) {
        m_impl = std::make_unique<CProfileIni>(name);
    } else {
        m_impl = std::make_unique<CProfileReg>(name, root);
        m_registry = true;
    }
}

CProfile::~CProfile() = default;

ProfileValue CProfile::ReadValue(const std::string &section, const std::string &key, ProfileRead kind,
                                 const ProfileValue &defaultValue) const
{
    return m_impl->ReadValue(section, key, kind, defaultValue);
}

bool CProfile::WriteValue(const std::string &section, const std::optional<std::string> &key,
                          const std::optional<ProfileValue> &value)
{
    return m_impl->WriteValue(section, key, value);
}

std::string CProfile::GetName() const
{
    return m_impl->GetName();
}
