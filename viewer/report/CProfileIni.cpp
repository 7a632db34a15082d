#include "viewer/report/CProfileIni.h"

#include "platform/path/Path.h"
#include "platform/profile/Profile.h"
#include "viewer/report/Helpers.h"

CProfileIni::CProfileIni(const std::string &path) : m_path(path)
{
}

CProfileIni::~CProfileIni() = default;

std::string CProfileIni::osPath() const
{
    return platform::path::resolveOsName(m_path);
}

int CProfileIni::GetInt(const std::string &section, const std::string &key, int defaultValue) const
{
    return platform::profile::getInt(osPath(), section, key, defaultValue);
}

std::string CProfileIni::GetString(const std::string &section, const std::string &key,
                                   const std::string &defaultValue) const
{
    return platform::profile::getString(osPath(), section, key, defaultValue, 1024);
}

double CProfileIni::GetDouble(const std::string &section, const std::string &key, double defaultValue) const
{
    std::string text = platform::profile::getString(osPath(), section, key, "", 256);
    return text.empty() ? defaultValue : CAtof(text);
}

bool CProfileIni::GetBool(const std::string &section, const std::string &key, bool defaultValue) const
{
    // A stored "-1" counts as absent.
    std::string text = platform::profile::getString(osPath(), section, key, "", 256);
    if (text.empty())
        return defaultValue;
    int value = CAtoi(text);
    return value == -1 ? defaultValue : value != 0;
}

bool CProfileIni::writeRaw(const std::string &section, const std::optional<std::string> &key,
                           const std::optional<std::string> &value)
{
    std::optional<std::string_view> k, v;
    if (key)
        k = *key;
    if (value)
        v = *value;
    const bool written = platform::profile::writeString(osPath(), section, k, v);
    m_writeFailed = m_writeFailed || !written;
    return written;
}

bool CProfileIni::CommitWrites()
{
    const bool ok = !m_writeFailed;
    m_writeFailed = false;
    return ok;
}

bool CProfileIni::WriteInt(const std::string &section, const std::string &key, int value)
{
    return writeRaw(section, key, std::to_string(value));
}

void CProfileIni::WriteDouble(const std::string &section, const std::string &key, double value)
{
    writeRaw(section, key, FormatProfileDouble(value));
}

void CProfileIni::WriteString(const std::string &section, const std::optional<std::string> &key,
                              const std::optional<std::string> &value)
{
    // Quotes keep leading and trailing blanks; the read removes them again.
    if (value)
        writeRaw(section, key, "\"" + *value + "\"");
    else
        writeRaw(section, key, std::nullopt);
}

bool CProfileIni::WriteBool(const std::string &section, const std::string &key, bool value)
{
    return writeRaw(section, key, std::string(value ? "1" : "0"));
}

std::string CProfileIni::GetName() const
{
    return m_path;
}
