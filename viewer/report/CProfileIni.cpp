/*
 * Keeps settings as text in an INI file. Reads convert by the requested kind, writes turn the
 * value into text first, and both resolve the path anew. A failed write is returned at once and
 * also remembered until CommitWrites reports it.
 */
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

ProfileValue CProfileIni::ReadValue(const std::string &section, const std::string &key, ProfileRead kind,
                                    const ProfileValue &defaultValue) const
{
    switch (kind) {
    case ProfileRead::Text:
        // The default must hold the type that goes with the kind, here a string and for Integer an
        // int; std::get throws on another.
        return platform::profile::getString(osPath(), section, key, std::get<std::string>(defaultValue), 1024);
    case ProfileRead::NumberText:
        // The caller's default is not used here: a missing entry gives an empty text.
        return platform::profile::getString(osPath(), section, key, "", 256);
    case ProfileRead::Integer:
        return platform::profile::getInt(osPath(), section, key, std::get<int>(defaultValue));
    case ProfileRead::Flag: {
        // A flag is read as text, as atoi reads it.
        const std::string text = platform::profile::getString(osPath(), section, key, "", 256);
        return text.empty() ? defaultValue : ProfileValue(CAtoi(text));
    }
    }
    return defaultValue;
}

bool CProfileIni::WriteValue(const std::string &section, const std::optional<std::string> &key,
                             const std::optional<ProfileValue> &value)
{
    std::optional<std::string> text;
    if (value) {
        if (const int *number = std::get_if<int>(&*value))
            text = std::to_string(*number);
        else if (const double *real = std::get_if<double>(&*value))
            text = FormatProfileDouble(*real);
        else // quotes keep leading and trailing blanks; the read removes them again
            text = "\"" + std::get<std::string>(*value) + "\"";
    }
    // Views into key and text, which must outlive the call below; an absent key or value is passed
    // on as absent.
    std::optional<std::string_view> k, v;
    if (key)
        k = *key;
    if (text)
        v = *text;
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

std::string CProfileIni::GetName() const
{
    return m_path;
}
