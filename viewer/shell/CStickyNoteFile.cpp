/*
 * Stores a list of page numbers as a small binary file and finds such a file again in a folder.
 * Write builds the content in memory and Read checks the header before it takes any entry; both go
 * through the same pair of byte helpers, so the layout does not depend on the machine's byte
 * order. The functions keep no state between calls and report failure through their return values.
 */
#include "viewer/shell/CStickyNoteFile.h"

#include "platform/path/Path.h"
#include "viewer/report/Helpers.h"

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

void putInt32(std::string &out, int value)
{
    // The unsigned copy keeps the shifts well defined for negative values. 300 is 0x012C and goes
    // out as the bytes 2C 01 00 00.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

int getInt32(const unsigned char *bytes)
{
    // Each byte is widened to 32 unsigned bits before its shift; a promoted int with a top byte of
    // 0x80 or more would be shifted into its sign bit.
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8)
        | (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<int>(static_cast<std::int32_t>(bits));
}

}

std::string CStickyNoteFile::MakeFileName()
{
    const std::string folder = platform::path::tempFolder();
    if (folder.empty())
        return {};
    return MakeUniqueName(folder + "RKF", UniqueCreate::File, ".RKF");
}

bool CStickyNoteFile::Write(const std::string &path, const std::vector<int> &pages)
{
    // The limit is 536870911 entries, so the cast of the count to int below cannot change its
    // value.
    if (path.empty() || pages.size() > 0x7FFFFFFF / 4)
        return false;
    std::string bytes;
    bytes.reserve(4 + pages.size() * 4);
    putInt32(bytes, static_cast<int>(pages.size()));
    for (int page : pages)
        putInt32(bytes, page);
    QSaveFile file(QString::fromStdString(platform::path::toOsName(path)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write is abandoned before commit, so a file already at path keeps its old content.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

CStickyNoteFile::ReadResult CStickyNoteFile::Read(const std::string &path, std::vector<int> &pages)
{
    // Clearing first means that every failing return leaves the caller with an empty list.
    pages.clear();
    std::FILE *file = platform::path::openFile(path, "rb");
    if (!file)
        return ReadResult::CannotOpen;
    unsigned char head[4];
    if (std::fread(head, 1, 4, file) != 4) {
        std::fclose(file);
        return ReadResult::Damaged;
    }
    const int count = getInt32(head);
    // The count is checked against what the file holds before anything is
    // allocated for it.
    std::error_code ec;
    const auto size = fs::file_size(platform::path::toOsName(path), ec);
    // A 12-byte file has room for (12 - 4) / 4 = 2 entries, so a count of 3 is damaged, while a
    // count of 1 is accepted and the extra bytes are ignored. The subtraction relies on the header
    // read above having succeeded.
    if (ec || count < 0 || static_cast<std::uintmax_t>(count) > (size - 4) / 4) {
        std::fclose(file);
        return ReadResult::Damaged;
    }
    // Entries collect in a local list, so a read that fails halfway hands nothing to the caller.
    std::vector<int> read;
    read.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        unsigned char entry[4];
        if (std::fread(entry, 1, 4, file) != 4) {
            std::fclose(file);
            return ReadResult::Damaged;
        }
        read.push_back(getInt32(entry));
    }
    std::fclose(file);
    pages = std::move(read);
    return ReadResult::Ok;
}

std::string CStickyNoteFile::FindInFolder(const std::string &folder)
{
    std::error_code ec;
    fs::directory_iterator it(platform::path::toOsName(folder), ec);
    if (ec)
        return {};
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : it) {
        if (!entry.is_regular_file(ec))
            continue;
        std::string name = platform::path::fromOsName(entry.path().filename().string());
        if (name.size() <= 2)
            continue;
        std::string tail = name.substr(name.size() - 3);
        for (char &c : tail)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        if (tail == "RKF")
            names.push_back(name);
    }
    if (names.empty())
        return {};
    // Directory order is unspecified; sorting makes the choice repeatable when several files
    // match.
    std::sort(names.begin(), names.end());
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    return path + names.front();
}

// Skips blanks, takes one optional sign and stops at the first non-digit: " -12abc" gives -12 and
// "abc" gives 0.
int CStickyNoteFile::PageOfText(const std::string &text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Testing after each digit keeps value far below the range of long long, however long the
        // digit string is; 2147483648 gives 0.
        if (value > 0x7FFFFFFF)
            return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

bool DeleteFileIfExists(const std::string &path)
{
    // The result tells whether the file was there, not whether its removal succeeded.
    if (path.empty() || !platform::path::exists(path))
        return false;
    platform::path::removeFile(path);
    return true;
}
