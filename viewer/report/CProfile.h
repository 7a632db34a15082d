// The settings store the viewer holds: an INI file for root 0, else the
// registry key of that name under the root, with every operation
// forwarded to it.
#pragma once

#include "viewer/report/IProfile.h"

#include <memory>

class CProfile : public IProfile {
public:
    CProfile(const std::string &name, unsigned long root);
    ~CProfile() override;

    ProfileValue ReadValue(const std::string &section, const std::string &key, ProfileRead kind,
                           const ProfileValue &defaultValue) const override;
    bool WriteValue(const std::string &section, const std::optional<std::string> &key,
                    const std::optional<ProfileValue> &value) override;
    std::string GetName() const override;

    // True when the store is a registry key.
    bool IsRegistry() const { return m_registry; }
    bool CommitWrites() override { return m_impl->CommitWrites(); }

private:
    std::unique_ptr<IProfile> m_impl;
    bool m_registry = false;
};
