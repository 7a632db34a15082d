#include "viewer/report/CProfileReg.h"

#include "viewer/report/Helpers.h"

using platform::registry::Access;
using platform::registry::Hive;
using platform::registry::Key;

CProfileReg::CProfileReg(const std::string &subKey, unsigned long root) : m_subKey(subKey)
{
    if (root == kProfileRootCurrentUser)
        m_key = Key::create(Hive::CurrentUser, subKey);
    else
        m_key = Key::open(Hive::LocalMachine, subKey, Access::Read);
}

CProfileReg::~CProfileReg() = default;

int CProfileReg::GetInt(const std::string &section, const std::string &key, int defaultValue) const
{
    Key sectionKey = m_key.openSubKey(section);
    std::optional<uint32_t> value = sectionKey.queryDword(key);
    return value ? static_cast<int>(*value) : defaultValue;
}

std::string CProfileReg::GetString(const std::string &section, const std::string &key,
                                   const std::string &defaultValue) const
{
    Key sectionKey = m_key.openSubKey(section);
    std::optional<std::string> value = sectionKey.queryString(key);
    return value ? *value : defaultValue;
}

double CProfileReg::GetDouble(const std::string &section, const std::string &key, double defaultValue) const
{
    std::string text = GetString(section, key, "");
    return text.empty() ? defaultValue : CAtof(text);
}

bool CProfileReg::GetBool(const std::string &section, const std::string &key, bool defaultValue) const
{
    int value = GetInt(section, key, -1);
    return value == -1 ? defaultValue : value != 0;
}

bool CProfileReg::WriteInt(const std::string &section, const std::string &key, int value)
{
    if (!m_key.isWritable())
        return false;
    const bool written = m_key.createSubKey(section).setDword(key, static_cast<uint32_t>(value));
    m_writeFailed = m_writeFailed || !written;
    return written;
}

void CProfileReg::WriteDouble(const std::string &section, const std::string &key, double value)
{
    WriteString(section, key, FormatProfileDouble(value));
}

void CProfileReg::WriteString(const std::string &section, const std::optional<std::string> &key,
                              const std::optional<std::string> &value)
{
    if (!m_key.isWritable())
        return;
    if (!key) {
        m_key.deleteSubKey(section);
        return;
    }
    Key sectionKey = m_key.createSubKey(section);
    if (!value)
        sectionKey.deleteValue(*key);
    else if (!sectionKey.setString(*key, *value))
        m_writeFailed = true;
}

bool CProfileReg::CommitWrites()
{
    // A store on the local machine never writes; that is no failure.
    const bool ok = !m_writeFailed && (!m_key.isWritable() || platform::registry::flush());
    m_writeFailed = false;
    return ok;
}

bool CProfileReg::WriteBool(const std::string &section, const std::string &key, bool value)
{
    return WriteInt(section, key, value ? 1 : 0);
}

std::string CProfileReg::GetName() const
{
    return m_subKey;
}
