/*
 * Reads whole files, replaces files by writing a temporary and renaming it, and takes waiting
 * locks. The flock on the temporary ties the work together: replaceFile keeps it from just after
 * creation until the rename is done, and removeStaleTemporaries deletes a matching file only when
 * it can take that lock itself. replaceFile runs this clean-up first, so leftovers go with the
 * next save under the same pattern.
 */
#include "platform/files/Files.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

bool readAll(const std::string &path, std::string &bytes)
{
    bytes.clear();
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    return true;
}

mode_t creationMode()
{
    // The umask can only be read by setting it, so it is put back at once. A umask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

namespace {

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void lockWaiting(int fd)
{
    // A signal can interrupt the wait, which then starts again.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

}

std::string folderOf(const std::string &systemPath)
{
    const size_t slash = systemPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : systemPath.substr(0, slash);
}

void removeStaleTemporaries(const std::string &tempPattern)
{
    const size_t slash = tempPattern.rfind('/');
    const std::string folder = folderOf(tempPattern);
    const std::string name = slash == std::string::npos ? tempPattern : tempPattern.substr(slash + 1);
    if (name.size() < 6 || name.compare(name.size() - 6, 6, "XXXXXX") != 0)
        return;
    const std::string prefix = name.substr(0, name.size() - 6);
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        // For the pattern "save.XXXXXX" the prefix is "save.", so "save.a1B2c3" passes and
        // "save.bak" fails on its length.
        if (candidate.size() != prefix.size() + 6 || candidate.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool matches = true;
        for (size_t i = prefix.size(); i < candidate.size(); ++i)
            matches = matches && isNameCharacter(candidate[i]);
        if (!matches)
            continue;
        // O_NOFOLLOW passes over symbolic links, and O_NONBLOCK keeps a FIFO of that name from
        // blocking the open.
        const int fd = ::openat(dirFd, candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st{};
        // A write in progress holds its temporary locked.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, candidate.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

bool replaceFile(const std::string &target, std::string tempPattern, const void *data, size_t size, mode_t mode,
                 bool sync)
{
    removeStaleTemporaries(tempPattern);
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        // mkostemp overwrites the X's, so it works on a copy and a retry still has the pattern.
        std::string name = tempPattern;
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        lockWaiting(fd);
        // Another save may have taken the fresh file for a stale one and
        // removed it before it was locked.
        struct stat st{};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            tempPattern = name;
            break;
        }
        ::close(fd);
        fd = -1;
        // Attempts 0 to 3 make four tries before giving up.
        if (attempt == 3) {
            errno = EAGAIN;
            return false;
        }
    }
    ::fchmod(fd, mode);
    bool ok = true;
    const char *p = static_cast<const char *>(data);
    size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so a cause is supplied.
            if (n == 0)
                errno = EIO;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on the disk before the rename, or a crash could leave target naming an
    // incomplete file.
    if (ok && sync && ::fsync(fd) != 0)
        ok = false;
    int error = errno;
    // The lock stays on until the temporary has its final name.
    const int held = ::dup(fd);
    // The duplicate shares the lock, so fd can be closed early to catch late write errors without
    // releasing it.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tempPattern.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok)
        ::unlink(tempPattern.c_str());
    if (held >= 0)
        ::close(held);
    if (!ok)
        errno = error;
    return ok;
}

ExclusiveLock::ExclusiveLock(const std::string &path, bool create)
{
    // Opening read-only also works for a folder.
    m_fd = create ? ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)
                  : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0)
        lockWaiting(m_fd);
}

ExclusiveLock::~ExclusiveLock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

}
