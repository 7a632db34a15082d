// Whole-file reads, and writes that replace a file through a temporary file
// in its folder so that no reader ever sees a half-written file.
#pragma once

#include <string>
#include <sys/types.h>

namespace platform::files {

// The folder of a system path: "." without a "/", "/" for a file in the root.
std::string folderOf(const std::string &systemPath);

// The bytes of the file; false when it cannot be opened.
bool readAll(const std::string &path, std::string &bytes);

// The mode a plain create gives a new file: 0666 less the umask.
mode_t creationMode();

// Writes size bytes into a fresh file made from tempPattern (a path in the
// target's folder ending in "XXXXXX"), gives it mode, flushes it to the disk
// when sync is set, and renames it over target. On failure the temporary
// file is removed, target is left as it was and errno tells the cause.
// The temporary is locked while it is written, and the temporaries of the
// same pattern that a cut-off write left behind are removed first.
bool replaceFile(const std::string &target, std::string tempPattern, const void *data, size_t size, mode_t mode,
                 bool sync);

// Removes the files named like tempPattern ("XXXXXX" standing for six letters
// or digits) that no write holds locked: what writes of a killed program
// left behind.
void removeStaleTemporaries(const std::string &tempPattern);

// An exclusive lock (flock) on a file or a folder, held while the object
// lives; other processes taking it wait. With create, a missing lock file
// is made. Not held when the path cannot be opened.
class ExclusiveLock {
public:
    ExclusiveLock(const std::string &path, bool create);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock &) = delete;
    ExclusiveLock &operator=(const ExclusiveLock &) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}
