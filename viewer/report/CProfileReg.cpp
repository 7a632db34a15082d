/*
 * Keeps settings in a registry key, with integers as DWORDs and texts and doubles as strings. The
 * constructor fixes whether the store can be written; reads open the section's subkey for each
 * call and fall back to the default. Failed value writes gather in m_writeFailed until
 * CommitWrites, which also flushes the registry.
 */
#include "viewer/report/CProfileReg.h"

#include "viewer/report/Helpers.h"

using platform::registry::Access;
using platform::registry::Hive;
using platform::registry::Key;

CProfileReg::CProfileReg(const std::string &subKey, unsigned long root) : m_subKey(subKey)
{
    // Every other root is treated as the local machine.
    if (root == kProfileRootCurrentUser)
        m_key = Key::create(Hive::CurrentUser, subKey);
    else
        m_key = Key::open(Hive::LocalMachine, subKey, Access::Read);
}

CProfileReg::~CProfileReg() = default;

ProfileValue CProfileReg::ReadValue(const std::string &section, const std::string &key, ProfileRead kind,
                                    const ProfileValue &defaultValue) const
{
    Key sectionKey = m_key.openSubKey(section);
    if (kind == ProfileRead::Integer || kind == ProfileRead::Flag) {
        std::optional<uint32_t> value = sectionKey.queryDword(key);
        // The DWORD is reinterpreted as signed: 0xFFFFFFFF comes back as -1, which is what
        // WriteValue stored for -1.
        return value ? ProfileValue(static_cast<int>(*value)) : defaultValue;
    }
    std::optional<std::string> value = sectionKey.queryString(key);
    return value ? ProfileValue(*value) : defaultValue;
}

bool CProfileReg::WriteValue(const std::string &section, const std::optional<std::string> &key,
                             const std::optional<ProfileValue> &value)
{
    // Returns without touching m_writeFailed, so CommitWrites on a read-only store still succeeds.
    if (!m_key.isWritable())
        return false;
    if (!key) {
        m_key.deleteSubKey(section);
        return true;
    }
    Key sectionKey = m_key.createSubKey(section);
    if (!value) {
        sectionKey.deleteValue(*key);
        return true;
    }
    bool written;
    if (const int *number = std::get_if<int>(&*value))
        written = sectionKey.setDword(*key, static_cast<uint32_t>(*number));
    else if (const double *real = std::get_if<double>(&*value))
        written = sectionKey.setString(*key, FormatProfileDouble(*real));
    else
        written = sectionKey.setString(*key, std::get<std::string>(*value));
    m_writeFailed = m_writeFailed || !written;
    return written;
}

bool CProfileReg::CommitWrites()
{
    // A store on the local machine never writes; that is no failure.
    const bool ok = !m_writeFailed && (!m_key.isWritable() || platform::registry::flush());
    m_writeFailed = false;
    return ok;
}

std::string CProfileReg::GetName() const
{
    return m_subKey;
}
