/*
 * Translates CP932 names with drive letters and backslashes into UTF-8 names on disk, and runs
 * file operations and temporary storage on top of that. toOsName() does the plain translation;
 * resolveOsName() adds a search that ignores letter case, and the operations on existing files go
 * through it, while the exclusive and folder creation calls take the name as spelled. Drive roots
 * and the work folder are process-wide state. Calls to openWorkFolder() and closeWorkFolder() are
 * counted and must balance, and between them temporary files are created in the work folder.
 */
#include "platform/path/Path.h"

#include "platform/sjis/Sjis.h"

#include <QDir>
#include <QString>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::path {

namespace {

std::map<char, std::string> &driveRoots()
{
    static std::map<char, std::string> roots;
    return roots;
}

// The cast keeps bytes of 0x80 and above in the range isalpha accepts.
bool isDriveName(std::string_view name)
{
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
// existing.
bool osExists(const std::string &osName)
{
    struct stat st;
    return !osName.empty() && ::lstat(osName.c_str(), &st) == 0;
}

// The entry of folder whose name equals want in another letter case.
bool findCaseVariant(const std::string &folder, const std::string &want, std::string &found)
{
    std::error_code ec;
    // An empty folder is the start of a relative name and means the current directory. With the
    // error code, an unreadable folder gives false instead of an exception.
    fs::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
    if (ec)
        return false;
    const QString wanted = QString::fromUtf8(want.data(), static_cast<qsizetype>(want.size()));
    // The first match in directory order wins; that order is unspecified when several entries
    // differ only in case.
    for (const auto &entry : it) {
        std::string name = entry.path().filename().string();
        if (QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
                .compare(wanted, Qt::CaseInsensitive) == 0) {
            found = name;
            return true;
        }
    }
    return false;
}

}

bool isSeparator(std::string_view name, size_t pos)
{
    if (pos >= name.size() || (name[pos] != '\\' && name[pos] != '/'))
        return false;
    // Walk from the start: pos must not be the second byte of a character.
    size_t i = 0;
    // In the bytes 0x83 0x5C, one CP932 character, position 1 looks like a backslash; the walk
    // goes from 0 to 2, misses 1, and the answer is false.
    while (i < pos)
        i += sjis::charLength(name, i);
    return i == pos;
}

// Scans forward because a trail byte cannot be told from a backslash when reading from the end.
// Gives npos when there is no separator.
size_t lastSeparator(std::string_view name)
{
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < name.size(); i += sjis::charLength(name, i))
        if (name[i] == '\\' || name[i] == '/')
            last = i;
    return last;
}

// Empty components vanish, so "C:\a\\b/" gives "C:", "a" and "b"; a leading separator leaves no
// trace in the result.
std::vector<std::string> splitComponents(std::string_view name)
{
    std::vector<std::string> parts;
    std::string current;
    for (size_t i = 0; i < name.size();) {
        size_t n = sjis::charLength(name, i);
        if (n == 1 && (name[i] == '\\' || name[i] == '/')) {
            if (!current.empty())
                parts.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is emptied before reuse.
            current.clear();
        } else {
            current.append(name.substr(i, n));
        }
        i += n;
    }
    if (!current.empty())
        parts.push_back(std::move(current));
    return parts;
}

// Replaces only bytes that start a character, so the length and the CP932 encoding stay as they
// were.
std::string toSlashes(std::string_view name)
{
    std::string out(name);
    for (size_t i = 0; i < out.size(); i += sjis::charLength(out, i))
        if (out[i] == '\\')
            out[i] = '/';
    return out;
}

void setDriveRoot(char letter, const std::string &osFolder)
{
    driveRoots()[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = osFolder;
}

void clearDriveRoots()
{
    driveRoots().clear();
}

// A root set by setDriveRoot() wins, then a non-empty environment variable, then "/". Letters are
// folded to upper case here and in setDriveRoot(), so 'c' and 'C' share one entry.
std::string driveRoot(char letter)
{
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    auto it = driveRoots().find(up);
    if (it != driveRoots().end())
        return it->second;
    const std::string var = std::string("ORVIN_DRIVE_") + up;
    if (const char *env = std::getenv(var.c_str()); env && *env)
        return env;
    return "/";
}

std::string toOsName(std::string_view cp932)
{
    // Separators are converted while the text is still CP932, because the character walk depends
    // on that encoding.
    std::string name = toSlashes(cp932);
    if (isDriveName(name)) {
        std::string root = driveRoot(name[0]);
        std::string rest = name.substr(2);
        // Leading slashes are dropped so that exactly one joins root and rest: with root "/srv/c",
        // both "C:\a.txt" and "C:a.txt" become "/srv/c/a.txt".
        while (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        if (root.empty() || root.back() != '/')
            root += '/';
        return root + sjis::toUtf8(rest);
    }
    return sjis::toUtf8(name);
}

std::string fromOsName(std::string_view osName)
{
    return sjis::fromUtf8(osName);
}

// With "data/a.txt" on disk under "/srv", "/srv/DATA/A.TXT" resolves to "/srv/data/a.txt". An
// exact match is returned without a search, and a name with an unmatched component comes back as
// spelled.
std::string resolveOsName(std::string_view cp932)
{
    const std::string plain = toOsName(cp932);
    if (plain.empty() || osExists(plain))
        return plain;
    // Walk the components, taking each as it is or in another letter case.
    const bool absolute = plain.front() == '/';
    std::string current = absolute ? "/" : "";
    size_t pos = absolute ? 1 : 0;
    // A trailing slash leaves pos equal to the size; that last round finds an empty part, moves
    // pos past the end and stops.
    while (pos <= plain.size()) {
        size_t next = plain.find('/', pos);
        if (next == std::string::npos)
            next = plain.size();
        std::string part = plain.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty())
            continue;
        std::string candidate = current + part;
        // "." and ".." are taken as they are, since directory iteration does not list them.
        if (part != "." && part != ".." && !osExists(candidate)) {
            std::string found;
            if (!findCaseVariant(current, part, found))
                return plain;
            candidate = current + found;
        }
        current = candidate;
        if (next < plain.size())
            current += '/';
    }
    return current;
}

bool exists(std::string_view cp932)
{
    return osExists(resolveOsName(cp932));
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool isFolder(std::string_view cp932)
{
    struct stat st;
    const std::string os = resolveOsName(cp932);
    return !os.empty() && ::stat(os.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isPlainFile(std::string_view cp932)
{
    struct stat st;
    const std::string os = resolveOsName(cp932);
    if (os.empty() || ::stat(os.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const size_t slash = os.rfind('/');
    // Names that begin with a dot are not plain files here, even when they are regular files.
    return os[slash == std::string::npos ? 0 : slash + 1] != '.';
}

// The caller closes the returned file. Because the name is resolved first, writing to "A.TXT"
// opens an existing "a.txt" instead of making a second file.
std::FILE *openFile(std::string_view cp932, const char *mode)
{
    const std::string os = resolveOsName(cp932);
    if (os.empty())
        return nullptr;
    return std::fopen(os.c_str(), mode);
}

bool removeFile(std::string_view cp932)
{
    const std::string os = resolveOsName(cp932);
    return !os.empty() && ::unlink(os.c_str()) == 0;
}

bool createExclusive(std::string_view cp932)
{
    const std::string os = toOsName(cp932);
    if (os.empty())
        return false;
    // O_EXCL makes the check and the creation one step, so of two processes trying the same name
    // only one gets true.
    int fd = ::open(os.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Makes one level only; the parent must exist, and an existing name gives false.
bool createFolder(std::string_view cp932)
{
    const std::string os = toOsName(cp932);
    return !os.empty() && ::mkdir(os.c_str(), 0700) == 0;
}

bool isInside(std::string_view cp932File, std::string_view cp932Folder)
{
    const std::string file = resolveOsName(cp932File);
    const std::string folder = resolveOsName(cp932Folder);
    if (file.empty() || folder.empty())
        return false;
    std::error_code ec;
    // weakly_canonical resolves links and ".." in the part that exists, so a file not yet created
    // can be tested too.
    const fs::path inner = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec)
        return false;
    const fs::path outer = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec)
        return false;
    const fs::path relative = inner.lexically_relative(outer);
    // Against "/a/b", "/a/b/c" gives "c" and is inside; "/a/bc" gives "../bc" and is not, nor is
    // the folder itself, which gives ".".
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

namespace {

struct WorkFolder {
    std::string os; // with a trailing "/"
    int opens = 0;
};

WorkFolder &workFolder()
{
    static WorkFolder folder;
    return folder;
}

std::string systemTempOsFolder()
{
    const QByteArray t = QDir::tempPath().toUtf8();
    std::string os(t.constData(), static_cast<size_t>(t.size()));
    if (os.empty())
        return {};
    if (os.back() != '/')
        os += '/';
    return os;
}

// The process id in a work folder's name "<program>.<pid>.XXXXXX", or 0.
pid_t workFolderProcess(const std::string &name, const std::string &program)
{
    // The shortest match adds nine characters to the program: a dot, one digit, a dot and six
    // characters. In "app.123.aB3xYz" the size is 14, so dot is 7 and the digits are at 4 to 6.
    if (name.size() < program.size() + 9 || name.compare(0, program.size() + 1, program + ".") != 0)
        return 0;
    const size_t dot = name.size() - 7;
    if (name[dot] != '.')
        return 0;
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return 0;
    long long pid = 0;
    for (size_t i = program.size() + 1; i < dot; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || pid > 1000000000)
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return dot > program.size() + 1 ? static_cast<pid_t>(pid) : 0;
}

// Removes work folders left by processes that have ended. Entries that do not fit the name
// pattern, are not real directories or belong to another user are passed over.
void removeEndedRuns(const std::string &temp, const std::string &program)
{
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(temp, ec)) {
        const pid_t pid = workFolderProcess(entry.path().filename().string(), program);
        if (pid <= 0 || pid == ::getpid())
            continue;
        struct stat st{};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // Signal 0 only probes. ESRCH alone proves the process is gone; a refusal such as EPERM
        // means it still runs, so its folder is kept.
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

}

std::string tempFolder()
{
    const WorkFolder &work = workFolder();
    if (work.opens > 0)
        return fromOsName(work.os);
    const std::string folder = systemTempFolder();
    return folder.empty() ? "/" : folder;
}

std::string systemTempFolder()
{
    return fromOsName(systemTempOsFolder());
}

bool openWorkFolder(const std::string &program)
{
    WorkFolder &work = workFolder();
    // A nested open only raises the count; the program name passed then has no effect.
    if (work.opens > 0) {
        ++work.opens;
        return true;
    }
    const std::string temp = systemTempOsFolder();
    if (temp.empty())
        return false;
    removeEndedRuns(temp, program);
    std::string name = temp + program + "." + std::to_string(::getpid()) + ".XXXXXX";
    // mkdtemp replaces the six X characters inside name itself, so the real folder name is read
    // from there afterwards.
    if (!::mkdtemp(name.data()))
        return false;
    work.os = name + "/";
    work.opens = 1;
    return true;
}

void closeWorkFolder()
{
    WorkFolder &work = workFolder();
    // Only the close that brings the count to zero deletes the folder with everything in it; a
    // close without an open does nothing.
    if (work.opens == 0 || --work.opens > 0)
        return;
    std::error_code ignored;
    fs::remove_all(work.os, ignored);
    work.os.clear();
}

// Returns the CP932 name of a new empty file, or an empty string on failure. The file stays on
// disk to reserve the name; one made in the work folder goes away with the last closeWorkFolder().
std::string createTempFile(const std::string &prefix)
{
    const WorkFolder &work = workFolder();
    std::string os = work.opens > 0 ? work.os : systemTempOsFolder();
    if (os.empty())
        return {};
    os += sjis::toUtf8(prefix) + "XXXXXX.tmp";
    std::vector<char> buf(os.begin(), os.end());
    buf.push_back('\0');
    // The 4 is the length of ".tmp", the suffix that mkstemps must leave in place after the X
    // characters.
    int fd = ::mkstemps(buf.data(), 4);
    if (fd < 0)
        return {};
    ::close(fd);
    return fromOsName(buf.data());
}

}
