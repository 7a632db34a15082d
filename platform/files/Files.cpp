#include "platform/files/Files.h"

#include <cerrno>
#include <cstdio>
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
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool replaceFile(const std::string &target, std::string tempPattern, const void *data, size_t size, mode_t mode,
                 bool sync)
{
    const int fd = ::mkstemp(tempPattern.data());
    if (fd < 0)
        return false;
    ::fchmod(fd, mode);
    bool ok = true;
    const char *p = static_cast<const char *>(data);
    size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (ok && sync && ::fsync(fd) != 0)
        ok = false;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tempPattern.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tempPattern.c_str());
        errno = error;
    }
    return ok;
}

}
