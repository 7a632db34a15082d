// A settings store on a private INI file (CP932 path).
#pragma once

#include "viewer/report/IProfile.h"

class CProfileIni : public IProfile {
public:
    explicit CProfileIni(const std::string &path);
    ~CProfileIni() override;

    ProfileValue ReadValue(const std::string &section, const std::string &key, ProfileRead kind,
                           const ProfileValue &defaultValue) const override;
    bool WriteValue(const std::string &section, const std::optional<std::string> &key,
                    const std::optional<ProfileValue> &value) override;
    std::string GetName() const override;
    bool CommitWrites() override;

private:
    // The stored path resolved for file access; GetName returns it unresolved.
    std::string osPath() const;

    std::string m_path;
    // Set by a failed write and not reset by a later successful one; CommitWrites returns the
    // verdict and clears it, so a commit covers the writes since the last one.
    bool m_writeFailed = false;
};
