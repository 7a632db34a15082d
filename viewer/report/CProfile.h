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

    bool GetBool(const std::string &section, const std::string &key, bool defaultValue) const override;
    std::string GetString(const std::string &section, const std::string &key,
                          const std::string &defaultValue) const override;
    double GetDouble(const std::string &section, const std::string &key, double defaultValue) const override;
    int GetInt(const std::string &section, const std::string &key, int defaultValue) const override;
    bool WriteBool(const std::string &section, const std::string &key, bool value) override;
    void WriteString(const std::string &section, const std::optional<std::string> &key,
                     const std::optional<std::string> &value) override;
    void WriteDouble(const std::string &section, const std::string &key, double value) override;
    bool WriteInt(const std::string &section, const std::string &key, int value) override;
    std::string GetName() const override;

    // True when the store is a registry key.
    bool IsRegistry() const { return m_registry; }
    bool CommitWrites() override { return m_impl->CommitWrites(); }

private:
    std::unique_ptr<IProfile> m_impl;
    bool m_registry = false;
};
