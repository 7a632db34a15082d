// A registry of keys and values for the current user and the local machine,
// kept in one file per hive: the user's under the XDG config folder
// ($XDG_CONFIG_HOME, else ~/.config) as "orvin/registry/current-user.reg",
// the machine's as "/etc/orvin/registry/local-machine.reg". The variables
// ORVIN_REGISTRY_USER and ORVIN_REGISTRY_MACHINE name other files.
//
// Key paths are "\"-separated CP932 names (a 0x5C trail byte is no
// separator); key and value names compare without regard to ASCII case and
// keep the spelling they were created with. A hive file is read again only
// when it changed since this process last read or wrote it; a write
// replaces the file atomically under a lock that every writer takes, merged
// with what other processes wrote meanwhile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

enum class Hive { CurrentUser, LocalMachine };

// The system's value types.
enum class ValueType : uint32_t {
    None = 0,
    String = 1,       // REG_SZ: the bytes include the terminating zero
    ExpandString = 2,
    Binary = 3,
    Dword = 4,        // REG_DWORD, little-endian
};

struct Value {
    ValueType type = ValueType::None;
    std::string data;
    bool operator==(const Value &) const = default;
};

enum class Access { Read, Write };

// The file (on disk, UTF-8) that holds a hive.
std::string hiveFile(Hive hive);

// While a batch is open, changes are kept in memory (reads see them at
// once) and written when the outermost batch ends: one replacement of each
// hive file, under the lock, with the changes applied again to the file's
// content of that moment so that other processes' writes stay. Outside a
// batch every change is written before its call returns.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;
};

// Writes the changes the open batches hold now; false when a hive file
// could not be written.
bool flush();

// How often this process read and replaced hive files.
struct FileCounts {
    long reads = 0;
    long writes = 0;
};
FileCounts fileCounts();

// True when the key can be opened for reading.
bool keyExists(Hive hive, std::string_view path);

// An opened key. Its operations fail (false or nothing) when the key is
// invalid, when it has been deleted since, or, for writes, when it was
// opened for reading only or the hive file cannot be written.
class Key {
public:
    Key() = default;

    // Opens an existing key; invalid when it does not exist.
    static Key open(Hive hive, std::string_view path, Access access = Access::Read);
    // Opens a key for writing, creating it and its missing parents.
    static Key create(Hive hive, std::string_view path);

    bool isValid() const { return m_valid; }
    bool isWritable() const { return m_valid && m_access == Access::Write; }
    Hive hive() const { return m_hive; }
    const std::string &path() const { return m_path; }

    Key openSubKey(std::string_view subPath, Access access = Access::Read) const;
    Key createSubKey(std::string_view subPath) const;
    // Deletes the subkey with everything below it.
    bool deleteSubKey(std::string_view subPath) const;

    std::optional<Value> queryValue(std::string_view name) const;
    bool setValue(std::string_view name, const Value &value) const;
    bool deleteValue(std::string_view name) const;

    std::vector<std::string> subKeyNames() const;
    std::vector<std::string> valueNames() const;

    //----- typed helpers
    // A REG_SZ of the text with its terminating zero.
    bool setString(std::string_view name, std::string_view text) const;
    bool setDword(std::string_view name, uint32_t value) const;
    // The bytes of the value up to its first zero, whatever its type.
    std::optional<std::string> queryString(std::string_view name) const;
    // A value of exactly four bytes, little-endian.
    std::optional<uint32_t> queryDword(std::string_view name) const;

private:
    Key(Hive hive, std::string path, Access access);

    Hive m_hive = Hive::CurrentUser;
    std::string m_path;
    Access m_access = Access::Read;
    bool m_valid = false;
};

// The key path split at its separators, empty parts dropped.
std::vector<std::string> splitPath(std::string_view path);

}
