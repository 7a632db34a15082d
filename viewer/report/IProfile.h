// Typed access to a settings store by section and key: an INI file or a
// registry key behind one interface. Texts are CP932.
#pragma once

#include <optional>
#include <string>

class IProfile {
public:
    virtual bool GetBool(const std::string &section, const std::string &key, bool defaultValue) const = 0;
    virtual std::string GetString(const std::string &section, const std::string &key,
                                  const std::string &defaultValue) const = 0;
    virtual double GetDouble(const std::string &section, const std::string &key, double defaultValue) const = 0;
    virtual int GetInt(const std::string &section, const std::string &key, int defaultValue) const = 0;
    virtual bool WriteBool(const std::string &section, const std::string &key, bool value) = 0;
    // No key removes the whole section; no value removes the key.
    virtual void WriteString(const std::string &section, const std::optional<std::string> &key,
                             const std::optional<std::string> &value) = 0;
    virtual void WriteDouble(const std::string &section, const std::string &key, double value) = 0;
    virtual bool WriteInt(const std::string &section, const std::string &key, int value) = 0;
    // The INI file path or the registry subkey.
    virtual std::string GetName() const = 0;
    // Puts on disk what the store still holds; false when a write since the
    // last call failed (a full disk, a file that cannot be replaced).
    virtual bool CommitWrites() { return true; }
    virtual ~IProfile() = default;
};

// Roots a store is built on: 0 an INI file, else a registry hive.
constexpr unsigned long kProfileRootIni = 0;
constexpr unsigned long kProfileRootCurrentUser = 0x80000001;
constexpr unsigned long kProfileRootLocalMachine = 0x80000002;

// The text of "%f" (six decimals) in the C locale.
std::string FormatProfileDouble(double value);
