// A settings store on a private INI file (CP932 path).
#pragma once

#include "viewer/report/IProfile.h"

class CProfileIni : public IProfile {
public:
    explicit CProfileIni(const std::string &path);
    ~CProfileIni() override;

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
    bool CommitWrites() override;

private:
    std::string osPath() const;
    bool writeRaw(const std::string &section, const std::optional<std::string> &key,
                  const std::optional<std::string> &value);

    std::string m_path;
    bool m_writeFailed = false;
};
