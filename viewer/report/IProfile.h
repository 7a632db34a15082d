// Typed access to a settings store by section and key: an INI file or a
// registry key behind one interface. Texts are CP932.
#pragma once

#include "viewer/report/Helpers.h"

#include <optional>
#include <string>
#include <variant>

// What a getter asks a store for; each store reads each kind by its own rules.
enum class ProfileRead {
    Text,       // the value as text
    NumberText, // the value as text for a number made from it
    Integer,    // a 32-bit integer
    Flag,       // an integer for a flag; the default -1 when absent
};

// A value read or written: a text, an integer or a double.
using ProfileValue = std::variant<std::string, int, double>;

class IProfile {
public:
    //----- the typed operations, over the two primitives below

    bool GetBool(const std::string &section, const std::string &key, bool defaultValue) const
    {
        // A stored -1 counts as absent.
        const int value = std::get<int>(ReadValue(section, key, ProfileRead::Flag, -1));
        return value == -1 ? defaultValue : value != 0;
    }
    std::string GetString(const std::string &section, const std::string &key, const std::string &defaultValue) const
    {
        return std::get<std::string>(ReadValue(section, key, ProfileRead::Text, defaultValue));
    }
    double GetDouble(const std::string &section, const std::string &key, double defaultValue) const
    {
        const std::string text = std::get<std::string>(ReadValue(section, key, ProfileRead::NumberText, std::string()));
        return text.empty() ? defaultValue : CAtof(text);
    }
    int GetInt(const std::string &section, const std::string &key, int defaultValue) const
    {
        return std::get<int>(ReadValue(section, key, ProfileRead::Integer, defaultValue));
    }
    bool WriteBool(const std::string &section, const std::string &key, bool value)
    {
        return WriteValue(section, key, value ? 1 : 0);
    }
    // No key removes the whole section; no value removes the key.
    void WriteString(const std::string &section, const std::optional<std::string> &key,
                     const std::optional<std::string> &value)
    {
        WriteValue(section, key, value ? std::optional<ProfileValue>(*value) : std::nullopt);
    }
    void WriteDouble(const std::string &section, const std::string &key, double value)
    {
        WriteValue(section, key, value);
    }
    bool WriteInt(const std::string &section, const std::string &key, int value)
    {
        return WriteValue(section, key, value);
    }
    // The INI file path or the registry subkey.
    virtual std::string GetName() const = 0;
    // Puts on disk what the store still holds; false when a write since the
    // last call failed (a full disk, a file that cannot be replaced).
    virtual bool CommitWrites() { return true; }
    virtual ~IProfile() = default;

    //----- the primitives of each store

    // The value of the key read as kind asks, else the default (a text for
    // Text and NumberText, an integer for Integer and Flag).
    virtual ProfileValue ReadValue(const std::string &section, const std::string &key, ProfileRead kind,
                                   const ProfileValue &defaultValue) const = 0;
    // Writes the value (no key removes the section, no value the key); false
    // when it was not written.
    virtual bool WriteValue(const std::string &section, const std::optional<std::string> &key,
                            const std::optional<ProfileValue> &value) = 0;
};

// Roots a store is built on: 0 an INI file, else a registry hive.
constexpr unsigned long kProfileRootIni = 0;
constexpr unsigned long kProfileRootCurrentUser = 0x80000001;
constexpr unsigned long kProfileRootLocalMachine = 0x80000002;

// The text of "%f" (six decimals) in the C locale.
std::string FormatProfileDouble(double value);
