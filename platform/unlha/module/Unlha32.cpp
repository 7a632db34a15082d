// The exported entries of the archiver module and its commands:
//   a archive file...        add (new members replace ones of the same name)
//   e archive [folder\]      extract every member into the one folder
//   t archive                test every member
//   l archive                list the members
// Switches ("-n" and the like) are accepted and change nothing.

#include "Archive.h"
#include "Names.h"
#include "platform/files/Files.h"
#include "platform/unlha/UnlhaApi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::unlha {

namespace {

bool cursorMode = true;

// Gathers a command's report in memory. Unlha copies it out after the command has ended, which
// lets commandExtract drop it again on failure.
struct Output {
    std::string text;
    void line(const std::string &s) { text += s + "\r\n"; }
};

// Reads a regular file into data. error is set only when the result is false, and mtime only when
// it is true.
bool readWholeFile(const std::string &path, std::string &data, uint32_t &mtime, int &error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? ErrorNotExist : ErrorFileOpen;
        return false;
    }
    struct stat st {};
    // Asks the open descriptor and not the path, so the answer is about the very file that is read
    // below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = ErrorFileOpen;
        return false;
    }
    // The size must fit 32 bits: 4294967295 bytes still pass, one more is refused.
    if (static_cast<uint64_t>(st.st_size) > 0xFFFFFFFFull) {
        ::close(fd);
        error = ErrorTooLarge;
        return false;
    }
    data.clear();
    // The size only saves reallocations; the loop reads to the end of the file, so data holds what
    // was really read.
    data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        data.append(buf, static_cast<size_t>(n));
    ::close(fd);
    // After the loop n is 0 at the end of the file and negative when a read failed.
    if (n < 0) {
        error = ErrorCannotRead;
        return false;
    }
    mtime = static_cast<uint32_t>(st.st_mtime);
    return true;
}

// Writes bytes to a fresh file beside target, then renames it over target;
// with sync, the bytes are on the disk before the rename.
int replaceFile(const std::string &target, const std::string &bytes, mode_t mode, bool sync)
{
    // The temporary file goes into the target's own folder because a rename cannot cross file
    // systems.
    if (files::replaceFile(target, files::folderOf(target) + "/.unlha-XXXXXX", bytes.data(), bytes.size(), mode, sync))
        return Ok;
    // Depends on errno as files::replaceFile left it, so no other call may come between.
    return errno == ENOSPC ? ErrorDiskSpace : ErrorCannotWrite;
}

// Loads all the new files, then the old members, and writes the whole archive in one replacement
// at the end. An error before that step leaves the archive on disk as it was.
int commandAdd(const std::string &archive, const std::vector<std::string> &files, Output &out)
{
    const std::string archivePath = toSystemPath(archive);
    if (archivePath.empty())
        return ErrorNotFileName;
    std::vector<NewMember> added;
    std::vector<std::string> addedPaths;
    for (const std::string &file : files) {
        if (file.empty())
            continue; // an empty quoted name stands for a file that is not there
        const std::string path = toSystemPath(file);
        NewMember m;
        m.name = filePart(file);
        if (path.empty() || m.name.empty() || m.name.size() > 1024)
            return ErrorNotFileName;
        // Members are stored without folders, so "x\A.txt" and "y\a.txt" collide here.
        auto same = std::find_if(added.begin(), added.end(),
                                 [&](const NewMember &o) { return sameMemberName(o.name, m.name); });
        if (same != added.end()) {
            // added and addedPaths grow together, so the position of a match is valid in both.
            const std::string &other = addedPaths[same - added.begin()];
            struct stat a {}, b {};
            // Device and inode tell whether two spellings lead to one file; if either stat fails,
            // the names count as a clash.
            if (::stat(path.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev
                && a.st_ino == b.st_ino)
                continue; // the same file named twice
            return ErrorSameNameFile;
        }
        int error = Ok;
        if (!readWholeFile(path, m.data, m.timestamp, error))
            return error;
        added.push_back(std::move(m));
        addedPaths.push_back(path);
    }
    // Reached with no file words at all or with empty ones only; the archive has not been touched
    // yet.
    if (added.empty())
        return ErrorNotFileName;

    // Members of an existing archive stay unless a new one has the same name.
    std::vector<NewMember> all;
    struct stat st {};
    // An archive that is missing or has no bytes starts as a new one. Any other must be read
    // without error, or nothing is written.
    if (::stat(archivePath.c_str(), &st) == 0 && st.st_size > 0) {
        std::vector<MemberInfo> old;
        int error = readArchive(archivePath, old, true, [&](const MemberInfo &info, const std::string &data) {
            bool replaced = std::any_of(added.begin(), added.end(),
                                        [&](const NewMember &n) { return sameMemberName(n.name, info.name); });
            if (!replaced)
                all.push_back({info.name, data, info.timestamp});
            return int(Ok);
        });
        if (error != Ok)
            return error;
    }
    // New members go behind the kept ones, so adding "a" to an archive of "a" and "b" gives the
    // order "b", "a". The report line comes first because the move empties m.
    for (NewMember &m : added) {
        out.line("Frozen   " + m.name);
        all.push_back(std::move(m));
    }
    return replaceFile(archivePath, writeArchive(all), 0644, true);
}

// Works in two passes over the archive: the first builds and checks every target path, the second
// decodes and writes. If the second fails, the files it wrote are removed.
int commandExtract(const std::string &archive, const std::string &folder, Output &out)
{
    const std::string archivePath = toSystemPath(archive);
    if (archivePath.empty())
        return ErrorNotFileName;
    std::string target = folder.empty() ? std::string(".") : toSystemPath(folder);
    if (target.empty())
        return ErrorNotFileName;
    // "out/" becomes "out", so the joined paths get a single slash; the size test keeps a lone "/"
    // from turning into an empty path.
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        // Makes the last folder only; its parents must exist already.
        if (::mkdir(target.c_str(), 0700) != 0)
            return ErrorMakeDirectory;
    } else if (!S_ISDIR(st.st_mode)) {
        return ErrorMakeDirectory;
    }

    // Every header is checked before anything is written.
    std::vector<MemberInfo> members;
    int error = readArchive(archivePath, members, false);
    if (error != Ok)
        return error;
    std::vector<std::string> names;
    for (const MemberInfo &m : members) {
        bool ok = false;
        std::string utf8 = cp932ToUtf8(m.name, ok);
        // Each name must be a single path component, since a "/" in it would lead the file into
        // another folder.
        if (!ok || utf8.empty() || utf8.find('/') != std::string::npos)
            return ErrorUnsafeName;
        names.push_back(target + "/" + utf8);
    }

    std::vector<std::string> written;
    // Counts the members written so far and moves on only after a successful write; names[i]
    // belongs to members[i].
    size_t index = 0;
    std::vector<MemberInfo> decoded;
    error = readArchive(archivePath, decoded, true, [&](const MemberInfo &info, const std::string &data) {
        // The second pass must meet the members the first one checked.
        if (index >= names.size() || info.name != members[index].name)
            return int(ErrorHeaderBroken);
        // Copies of what the archive keeps: the archive stays the one that
        // must survive a crash.
        int r = replaceFile(names[index], data, 0600, false);
        if (r != Ok)
            return r;
        // Noted only once the write has worked, so the clean-up below touches no target this run
        // did not write.
        written.push_back(names[index]);
        ++index;
        out.line("Melted   " + info.name);
        return int(Ok);
    });
    // Also covers an error that readArchive meets itself after some members are already out. A
    // folder made above stays.
    if (error != Ok) {
        for (const std::string &w : written)
            ::unlink(w.c_str());
        out.text.clear();
    }
    return error;
}

// Serves both "t" and "l": with list set, the members' data is not asked for. Whatever readArchive
// put into members is reported even when it returns an error.
int commandTest(const std::string &archive, bool list, Output &out)
{
    const std::string archivePath = toSystemPath(archive);
    if (archivePath.empty())
        return ErrorNotFileName;
    std::vector<MemberInfo> members;
    int error = readArchive(archivePath, members, !list);
    for (const MemberInfo &m : members) {
        char head[96];
        // Only the fixed columns go through the buffer, and snprintf cuts them at its size; the
        // name has no such bound here and is appended as a string.
        std::snprintf(head, sizeof head, "%10llu %10llu %s %04x  ", static_cast<unsigned long long>(m.length),
                      static_cast<unsigned long long>(m.packedLength), m.method.c_str(), m.crc);
        out.line(std::string(head) + m.name);
    }
    return error;
}

// Drops switches wherever they stand, so "-n A x.lzh f.txt" runs as "a" with the archive "x.lzh"
// and one file.
int runCommand(const char *command, Output &out)
{
    if (!command)
        return ErrorCommandName;
    std::vector<std::string> args;
    for (CommandWord &w : splitCommand(command))
        if (!w.isSwitch)
            args.push_back(std::move(w.text));
    // A lone verb is answered with ErrorNotFileName before it is looked at, even when no such
    // command exists.
    if (args.size() < 2)
        return args.empty() ? ErrorCommandName : ErrorNotFileName;
    std::string verb = args[0];
    for (char &c : verb)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    const std::string &archive = args[1];
    // An "a" without files passes here and is refused in commandAdd. The size test above makes
    // begin() + 2 valid.
    if (verb == "a")
        return commandAdd(archive, {args.begin() + 2, args.end()}, out);
    if (verb == "e" || verb == "x") {
        // The folder must end with a separator: "e x.lzh out\" is taken, "e x.lzh out" is a
        // command error.
        if (args.size() > 3 || (args.size() == 3 && !endsWithSeparator(args[2])))
            return ErrorCommandName;
        return commandExtract(archive, args.size() == 3 ? args[2] : std::string(), out);
    }
    if ((verb == "t" || verb == "l") && args.size() == 2)
        return commandTest(archive, verb == "l", out);
    return ErrorCommandName;
}

}

}

extern "C" {

// Runs the command even when there is no output buffer; the result code is the same either way and
// does not tell whether the text was cut.
__attribute__((visibility("default"))) int Unlha(void *, const char *command, char *output, uint32_t outputSize)
{
    platform::unlha::Output out;
    int result = platform::unlha::runCommand(command, out);
    if (output && outputSize > 0) {
        // One byte is kept for the closing zero: with outputSize 10, at most 9 bytes of text are
        // copied. The test for 0 above keeps the subtraction from wrapping.
        size_t n = std::min<size_t>(out.text.size(), outputSize - 1);
        std::memcpy(output, out.text.data(), n);
        output[n] = '\0';
    }
    return result;
}

// Gives 1 for an archive that reads without error and 0 for everything else, a null or
// unconvertible path included. Member data is checked only when mode has the checkFullCrc bit.
__attribute__((visibility("default"))) int UnlhaCheckArchive(const char *path, int mode)
{
    if (!path)
        return 0;
    const std::string systemPath = platform::unlha::toSystemPath(path);
    if (systemPath.empty())
        return 0;
    std::vector<platform::unlha::MemberInfo> members;
    const bool full = (mode & platform::unlha::checkFullCrc) != 0;
    return platform::unlha::readArchive(systemPath, members, full) == platform::unlha::Ok ? 1 : 0;
}

__attribute__((visibility("default"))) int UnlhaSetCursorMode(int mode)
{
    platform::unlha::cursorMode = mode != 0;
    return 1;
}

}
