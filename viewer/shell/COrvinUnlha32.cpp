/*
 * Unpacks a compressed report into a temporary folder and packs it again, by sending text commands
 * to the archiver module. To open a report, IsArchive comes first, then MakeExtractionFolder, then
 * Extract, which needs the folder the second one made. To save, CopySourceForArchive notes its
 * copy and a successful Pack deletes it. The archive flag, the folder name and the ownership flag
 * form the extraction state; a folder is deleted only when all three allow it.
 */
#include "COrvinUnlha32.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/report/Helpers.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const std::string &text(const char8_t *utf8)
{
    return platform::sjis::literal(utf8);
}

constexpr const char8_t *kExtractFailed = u8"解凍に失敗しました。";
constexpr const char8_t *kPackFailed = u8"圧縮に失敗しました。(%X)";
constexpr const char8_t *kMoveFailed = u8"保存ファイル名に認識できない文字があったため、保存に失敗しました";

void show(const std::string &message)
{
    platform::messageSink().show(message, "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

bool endsWithSeparator(const std::string &path)
{
    // The npos test must come first: npos + 1 wraps to 0, which would equal the size of an empty
    // path.
    const size_t last = platform::path::lastSeparator(path);
    return last != std::string::npos && last + 1 == path.size();
}

// The name as the module must see it: the file on disk (drive letters and
// letter case resolved), in CP932 with "/" separators.
std::string forModule(const std::string &path)
{
    if (path.empty())
        return {};
    return platform::path::fromOsName(platform::path::resolveOsName(path));
}

// A quoted word of a command text; quotes cannot be escaped, so a name
// holding one is refused.
bool quote(const std::string &path, std::string &out)
{
    if (path.find('"') != std::string::npos)
        return false;
    out += '"';
    out += path;
    out += '"';
    return true;
}

// ASCII-only case-insensitive search of ".out", double-byte aware.
size_t findOutExtension(const std::string &s, size_t from)
{
    for (size_t i = from; i < s.size(); ++i) {
        if (IsLeadByte(s, i)) {
            ++i;
            continue;
        }
        if (s[i] == '.' && i + 4 <= s.size()) {
            auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
            if (lower(s[i + 1]) == 'o' && lower(s[i + 2]) == 'u' && lower(s[i + 3]) == 't')
                return i;
        }
    }
    return std::string::npos;
}

}

COrvinUnlha32::COrvinUnlha32()
{
    m_library.load();
}

COrvinUnlha32::COrvinUnlha32(const std::string &modulePath)
{
    if (!modulePath.empty())
        m_library.load(modulePath);
}

COrvinUnlha32::~COrvinUnlha32() = default;

// Calls through the module without testing that it is bound; Extract and Pack test that before
// they get here.
int COrvinUnlha32::Run(const std::string &command, std::string *output, void *ownerWindow)
{
    std::string buffer(kOutputSize, '\0');
    const int result = m_library.unlha()(ownerWindow, command.c_str(), buffer.data(), kOutputSize);
    // Ends the text inside the buffer even if the module filled it to the last byte, so at most
    // 10239 bytes reach the caller.
    buffer[kOutputSize - 1] = '\0';
    if (output)
        *output = buffer.c_str();
    return result;
}

// A false result does not clear m_bArchive, so the flag of an earlier report stays until
// SetExtracted or RestoreExtraction changes it.
bool COrvinUnlha32::IsArchive(const std::string &path)
{
    if (IsBound()) {
        m_library.setCursorMode()(0);
        const int checked = m_library.checkArchive()(forModule(path).c_str(), platform::unlha::checkRapid);
        // Put back before the result is looked at, so the early return below cannot leave the mode
        // at 0.
        m_library.setCursorMode()(1);
        if (checked) {
            m_bArchive = true;
            return true;
        }
    }
    std::FILE *file = platform::path::openFile(path, "rb");
    if (!file)
        return false;
    char head[7] = {};
    const size_t n = std::fread(head, 1, 7, file);
    std::fclose(file);
    const bool looksLikeOne = n == 7 && head[2] == '-' && head[3] == 'l' && head[4] == 'h';
    if (looksLikeOne && IsBound())
        m_bArchive = true;
    return looksLikeOne;
}

std::string COrvinUnlha32::MakeExtractionFolder()
{
    // The previous folder's name is overwritten, not its files deleted; a caller that still needs
    // it takes CurrentExtraction first.
    m_extractionFolder = MakeUniqueName(platform::path::tempFolder() + "~RkMelt", UniqueCreate::Folder);
    m_bOwnFolder = !m_extractionFolder.empty();
    return m_extractionFolder;
}

std::string COrvinUnlha32::SourceNameFromOutput(const std::string &output, const std::string &archivePath)
{
    // The name is looked for between the first "Melted" and the next ".out". If either is missing,
    // the archive's own path is the answer.
    const int melted = FindFrom(output, "Melted", 0);
    const size_t out = findOutExtension(output, melted < 0 ? 0 : static_cast<size_t>(melted));
    if (melted < 0 || out == std::string::npos)
        return archivePath;
    std::string name = output.substr(static_cast<size_t>(melted), out + 4 - static_cast<size_t>(melted));
    // Drops everything up to the last "Melted", so "Melted a.txt Melted  rep.out" leaves "
    // rep.out". A "Melted" followed by a dot belongs to the file name and stops the loop: "Melted
    // Melted.out" ends as "Melted.out".
    for (int at; (at = FindFrom(name, "Melted", 0)) >= 0;) {
        const size_t after = static_cast<size_t>(at) + 6;
        if (after < name.size() && name[after] == '.')
            break;
        name.erase(0, after);
    }
    size_t blanks = 0;
    while (blanks < name.size() && name[blanks] == ' ')
        ++blanks;
    return name.substr(blanks);
}

std::string COrvinUnlha32::Extract(const std::string &archivePath, void *ownerWindow)
{
    std::string folder = m_extractionFolder;
    std::string command = "e ";
    // Builds e "archive" "folder/" -n. A failed step turns ok false, and the module is then not
    // run, since the command would lack a word.
    bool ok = IsBound() && !folder.empty() && quote(forModule(archivePath), command);
    if (ok && !endsWithSeparator(folder))
        folder += '/';
    command += ' ';
    ok = ok && quote(forModule(folder), command);
    command += " -n";
    std::string output;
    if (!ok || Run(command, &output, ownerWindow) != 0) {
        show(text(kExtractFailed));
        return {};
    }
    return folder + SourceNameFromOutput(output, archivePath);
}

int COrvinUnlha32::Pack(const std::string &archivePath, const std::string &fileList, void *ownerWindow)
{
    if (!IsBound())
        return 1;
    // The new archive is written beside the old one and renamed over it, so a
    // failure at any step leaves the old report as it was.
    std::string target = archivePath + ".lzh";
    // What a killed save of the same report left.
    platform::path::removeFile(target);
    if (!platform::path::createExclusive(target))
        target = MakeUniqueName(archivePath, UniqueCreate::File, ".lzh");
    std::string command = "a ";
    // Stands as the result when no target could be made or its name holds a quote, so both cases
    // take the failure path below without running the module.
    int result = platform::unlha::ErrorNotFileName;
    if (!target.empty() && quote(forModule(target), command)) {
        command += ' ';
        command += fileList;
        command += " -n";
        result = Run(command, nullptr, ownerWindow);
    }
    if (result != 0) {
        if (!target.empty())
            platform::path::removeFile(target);
        ShowPackFailure(result);
        return result;
    }
    std::error_code ec;
    // The target lies in the archive's own folder, so this is a rename within one directory that
    // replaces the old report in one step.
    fs::rename(platform::path::toOsName(target), platform::path::toOsName(archivePath), ec);
    if (ec) {
        platform::path::removeFile(target);
        show(text(kMoveFailed));
        return 1;
    }
    // Reached only once the new archive is in place; the failure returns above keep the source
    // copy.
    DeleteSourceCopy();
    return 0;
}

void COrvinUnlha32::ShowPackFailure(int code)
{
    char message[256];
    // The message text is itself the format and must hold exactly one %X. A code of 255 shows as
    // FF, and -1 as FFFFFFFF.
    std::snprintf(message, sizeof message, text(kPackFailed).c_str(), static_cast<unsigned>(code));
    show(message);
}

std::string COrvinUnlha32::FindCompanionFile(const std::string &name, const std::string &settingsFolder) const
{
    if (m_bArchive && !m_extractionFolder.empty()) {
        std::string folder = m_extractionFolder;
        if (!endsWithSeparator(folder))
            folder += '/';
        if (platform::path::exists(folder + name))
            return folder + name;
    }
    if (platform::path::exists(settingsFolder + name))
        return settingsFolder + name;
    return {};
}

std::string COrvinUnlha32::CopySourceForArchive(const std::string &preprocessedSource)
{
    if (preprocessedSource.size() < 3)
        return {};
    // The last three bytes are taken as the extension, so "rep.lst" gives "rep.out".
    const std::string copy = preprocessedSource.substr(0, preprocessedSource.size() - 3) + "out";
    std::error_code ec;
    fs::copy_file(platform::path::toOsName(preprocessedSource), platform::path::toOsName(copy),
                  fs::copy_options::overwrite_existing, ec);
    m_sourceCopy = copy;
    return copy;
}

void COrvinUnlha32::DeleteSourceCopy()
{
    if (!m_sourceCopy.empty())
        platform::path::removeFile(m_sourceCopy);
    m_sourceCopy.clear();
}

void COrvinUnlha32::RemoveExtractionFolder()
{
    if (!m_bArchive || m_extractionFolder.empty() || !m_bOwnFolder)
        return;
    RemoveExtraction(CurrentExtraction());
    m_extractionFolder.clear();
}

// Only sets the three values; the folder they replace stays on disk until RemoveExtraction gets
// its state.
void COrvinUnlha32::RestoreExtraction(const Extraction &extraction)
{
    m_extractionFolder = extraction.folder;
    m_bOwnFolder = extraction.own;
    m_bArchive = extraction.archive;
}

void COrvinUnlha32::RemoveExtraction(const Extraction &extraction)
{
    if (!extraction.archive || extraction.folder.empty() || !extraction.own)
        return;
    const fs::path folder = platform::path::toOsName(extraction.folder);
    std::error_code ec;
    // Only the folder's own entries go: a link is removed, never followed.
    for (const auto &entry : fs::directory_iterator(folder, ec)) {
        std::error_code ignored;
        // Real subfolders are left alone, and the final remove deletes only an empty folder, so
        // one that holds a subfolder stays on disk.
        if (!entry.is_directory(ignored) || entry.is_symlink(ignored))
            fs::remove(entry.path(), ignored);
    }
    fs::remove(folder, ec);
}
