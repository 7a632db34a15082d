// File names inside reports and settings are CP932 with "\" or "/"
// separators, sometimes with a drive letter, from a case-insensitive file
// system. On disk they are UTF-8. This layer converts at the boundary and
// finds the file a name means.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform::path {

//----- separators (a 0x5C trail byte of a double-byte character is not one)

bool isSeparator(std::string_view name, size_t pos);
// Offset of the last separator, or npos.
size_t lastSeparator(std::string_view name);
// The name split at its separators; empty parts (doubled separators) dropped.
std::vector<std::string> splitComponents(std::string_view name);
// Double-byte aware replacement of "\" by "/".
std::string toSlashes(std::string_view name);

//----- drive letters

// Folder (UTF-8, on disk) that the drive letter stands for. Set here, else
// the environment variable ORVIN_DRIVE_<letter>, else "/".
void setDriveRoot(char letter, const std::string &osFolder);
void clearDriveRoots();
std::string driveRoot(char letter);

//----- conversion

// CP932 name to the UTF-8 name on disk: separators become "/", "X:" is
// replaced by the drive's root folder. No look-up in the file system.
std::string toOsName(std::string_view cp932);
// UTF-8 name on disk to CP932 (characters CP932 lacks become "?").
std::string fromOsName(std::string_view osName);
// toOsName, then, when no entry exists under that name, the entry whose
// components match in another letter case. Without one, the plain
// conversion.
std::string resolveOsName(std::string_view cp932);

//----- queries and files (names are CP932)

bool exists(std::string_view cp932);
bool isFolder(std::string_view cp932);
// A regular file whose name does not begin with "." (not a folder, not hidden).
bool isPlainFile(std::string_view cp932);
// fopen on the resolved name; nullptr when it cannot be opened.
std::FILE *openFile(std::string_view cp932, const char *mode);
bool removeFile(std::string_view cp932);
// Creates a file exclusively (O_EXCL); false when it exists or cannot be made.
bool createExclusive(std::string_view cp932);
// Creates one folder; false when it exists or cannot be made.
bool createFolder(std::string_view cp932);
// True when the file, with every link and "..", lies inside the folder.
bool isInside(std::string_view cp932File, std::string_view cp932Folder);

//----- temporary names

// The temporary folder as CP932, with a trailing "/": the run's work folder
// while one is open, else the system temporary folder.
std::string tempFolder();
// The system temporary folder (QDir::tempPath(), honours TMPDIR) as CP932,
// with a trailing "/"; empty when it does not exist.
std::string systemTempFolder();
// Creates an empty file prefix + six unique characters + ".tmp" in the
// temporary folder atomically and returns its CP932 path; empty on failure.
std::string createTempFile(const std::string &prefix);

// The run's own work folder: "<program>.<process id>.XXXXXX", made with
// mkdtemp (only the user can enter it) in the system temporary folder.
// While it is open, tempFolder() names it. Opening first removes the
// folders of the same program, of the same user, whose process no longer
// runs: what a killed run left. Opens nest; the last close removes the
// folder with everything in it. False when the folder cannot be made.
bool openWorkFolder(const std::string &program);
void closeWorkFolder();

}
