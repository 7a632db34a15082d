// A settings store on a registry key: sections are subkeys, keys values.
// On the current user the key is created and writable; on the local
// machine it is opened for reading only, so every write there fails.
#pragma once

#include "platform/registry/Registry.h"
#include "viewer/report/IProfile.h"

class CProfileReg : public IProfile {
public:
    CProfileReg(const std::string &subKey, unsigned long root);
    ~CProfileReg() override;

    ProfileValue ReadValue(const std::string &section, const std::string &key, ProfileRead kind,
                           const ProfileValue &defaultValue) const override;
    bool WriteValue(const std::string &section, const std::optional<std::string> &key,
                    const std::optional<ProfileValue> &value) override;
    std::string GetName() const override;

    // False when the base key could not be opened.
    bool IsOpen() const { return m_key.isValid(); }
    bool CommitWrites() override;

private:
    std::string m_subKey;
    platform::registry::Key m_key;
    bool m_writeFailed = false;
};
