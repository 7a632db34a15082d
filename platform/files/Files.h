// Whole-file reads, and writes that replace a file through a temporary file
// in its folder so that no reader ever sees a half-written file.
#pragma once

#include <string>
#include <sys/types.h>

namespace platform::files {

// The bytes of the file; false when it cannot be opened.
bool readAll(const std::string &path, std::string &bytes);

// The mode a plain create gives a new file: 0666 less the umask.
mode_t creationMode();

// Writes size bytes into a fresh file made from tempPattern (a path in the
// target's folder ending in "XXXXXX"), gives it mode, flushes it to the disk
// when sync is set, and renames it over target. On failure the temporary
// file is removed, target is left as it was and errno tells the cause.
bool replaceFile(const std::string &target, std::string tempPattern, const void *data, size_t size, mode_t mode,
                 bool sync);

}
