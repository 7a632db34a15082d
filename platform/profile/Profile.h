// INI files read and written with the rules of the Windows private-profile
// functions, on raw CP932 bytes. Every call reads the file again: there is
// no cache, so a read always sees the last write.
//
// Rules: section and key names compare without regard to ASCII case (other
// bytes, trail bytes of double-byte characters included, compare exactly);
// blanks and tabs around names and values are trimmed; one pair of matching
// quotes (" or ') around a value is removed; the first of duplicate sections
// or keys wins; lines beginning with ";" are comments. Writes replace a key's
// line in place or append it at the end of its section (a new section at the
// end of the file), with CR LF; other lines keep their bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile {

// Paths are file names on disk (UTF-8).

//----- reading

// GetPrivateProfileString for one key: the value, else the default with its
// trailing blanks removed; cut to bufferSize - 1 bytes (never inside a
// double-byte character). A bufferSize of 0 gives "".
std::string getString(const std::string &path, std::string_view section, std::string_view key,
                      std::string_view defaultValue, size_t bufferSize);

// GetPrivateProfileInt: the value's leading number (blanks, sign, "0x"/"0o"/
// "0b" prefixes as the system reads them; 32-bit wrap-around); a missing key
// or an empty value gives the default; text that is no number gives 0.
int getInt(const std::string &path, std::string_view section, std::string_view key, int defaultValue);

// The section names in file order, the first of duplicates only.
std::vector<std::string> sectionNames(const std::string &path);
// The key names of the first section of that name, the first of duplicates only.
std::vector<std::string> keyNames(const std::string &path, std::string_view section);
// GetPrivateProfileSection: the section's lines other than comments and blank
// lines, blanks around each line trimmed, as "key=value".
std::vector<std::string> sectionLines(const std::string &path, std::string_view section);

//----- writing

// WritePrivateProfileString: no key deletes the section, no value deletes the
// key; otherwise the line becomes "key=value" (value written as given). The
// file is created when missing; false when it cannot be written (the file is
// then unchanged).
bool writeString(const std::string &path, std::string_view section, std::optional<std::string_view> key,
                 std::optional<std::string_view> value);

//----- name comparison

// ASCII-case-insensitive byte comparison that leaves trail bytes of
// double-byte characters exact.
bool namesEqual(std::string_view a, std::string_view b);

}
