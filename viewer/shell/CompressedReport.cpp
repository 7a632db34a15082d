/*
 * Opens and writes compressed reports through the archive library's binding. Opening extracts into
 * a folder of its own and points the two settings stores at the files there. Writing gathers
 * copies of the source and settings, the referenced files, the sticky notes and the logo into a
 * list of members, drops or refuses what cannot go in, and passes one quoted list to Pack. Write
 * also owns the temporary files it makes, so each of its exits after creating them must pass
 * through the cleanup at the end.
 */
#include "CompressedReport.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "platform/unlha/UnlhaApi.h"
#include "viewer/report/Helpers.h"
#include "viewer/report/CProfileIni.h"
#include "viewer/report/ReportSettings.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const std::string &text(const char8_t *utf8)
{
    return platform::sjis::literal(utf8);
}

constexpr const char8_t *kOpenNeedsLibrary = u8"RKB（圧縮）形式のファイルを読み込むためにはUnlha32.dllが必要です。";
constexpr const char8_t *kSaveNeedsLibrary = u8"RKB（圧縮）形式で保存するためにはUnlha32.dllが必要です。";
constexpr const char8_t *kExtracting = u8"解凍中...";
constexpr const char8_t *kExtractFailed = u8"解凍に失敗しました。";
constexpr const char8_t *kListing = u8"ファイルリスト作成中...";
constexpr const char8_t *kPacking = u8"圧縮中...";
constexpr const char8_t *kStickyNotesFailed = u8"付箋保存に失敗しました！";
constexpr const char8_t *kLeftOut =
    u8"次のファイルは圧縮レポートの展開フォルダの外にあるため、圧縮レポートに含めませんでした。";
// The two places take full paths, the earlier member first; Write computes its message buffer from
// this text, so a change to the placeholders affects that sum.
constexpr const char8_t *kSameName = u8"同じ名前のファイルが複数あるため、圧縮できません。\n%s\n%s";

void show(const std::string &message)
{
    platform::messageSink().show(message, "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

std::string lowerAscii(std::string s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        // The second byte of a double-byte character can lie between A and Z, so it is skipped
        // together with its lead byte.
        if (IsLeadByte(s, i))
            ++i;
        else if (s[i] >= 'A' && s[i] <= 'Z')
            s[i] = static_cast<char>(s[i] - 'A' + 'a');
    }
    return s;
}

bool sameFile(const std::string &a, const std::string &b)
{
    std::error_code ec;
    // Compares the files themselves, so two spellings of one path count as equal. If the
    // comparison fails, the result is false and the files are treated as different.
    return fs::equivalent(platform::path::resolveOsName(a), platform::path::resolveOsName(b), ec);
}

// A copy of a settings file in the packing folder; an empty file when there is none.
void copyOrCreate(const std::string &from, const std::string &to)
{
    std::error_code ec;
    // The error_code overload reports a failed copy without throwing, so a source that cannot be
    // copied ends in the same fallback as no source at all.
    if (!from.empty()
        && fs::copy_file(platform::path::resolveOsName(from), platform::path::toOsName(to),
                         fs::copy_options::overwrite_existing, ec))
        return;
    platform::path::createExclusive(to);
}

}

bool CompressedReport::RefuseOpenWithoutLibrary(COrvinUnlha32 &binding, const std::string &path)
{
    // True means refused, with the user already told. A file that is no archive gives false even
    // without the library, so ordinary reports still open.
    if (binding.IsBound() || !binding.IsArchive(path))
        return false;
    show(text(kOpenNeedsLibrary));
    return true;
}

bool CompressedReport::RefuseSaveWithoutLibrary(const COrvinUnlha32 &binding)
{
    if (binding.IsBound())
        return false;
    show(text(kSaveNeedsLibrary));
    return true;
}

bool CompressedReport::Open(COrvinUnlha32 &binding, const std::string &path, void *ownerWindow,
                            CompressedReportOpening &opening)
{
    // False means that path is no archive and opening is left untouched, so the caller can go on
    // to open it as a plain report.
    if (!binding.IsArchive(path))
        return false;
    const std::string folder = binding.MakeExtractionFolder();
    opening.sourcePath.clear();
    if (folder.empty()) {
        // Without a folder of its own nothing is extracted anywhere else.
        show(text(kExtractFailed));
        opening.settingsFolder.clear();
    } else {
        // The slash is stored with the folder because the store names below are simply appended to
        // it.
        opening.settingsFolder = folder + "/";
        SetStatusText(0, text(kExtracting));
        opening.sourcePath = binding.Extract(path, ownerWindow);
        SetStatusTextId(0, kIdleStatusTextId);
    }
    opening.userStore = std::make_unique<CProfile>(opening.settingsFolder + "Orvin.ini", kProfileRootIni);
    opening.factoryStore = std::make_unique<CProfile>(opening.settingsFolder + "Orvin.org", kProfileRootIni);
    // True says just that path was an archive. A failed folder also ends here with an empty
    // sourcePath, so the caller must check that field before loading.
    return true;
}

std::vector<std::string> CompressedReport::SplitFileList(const std::string &list)
{
    std::vector<std::string> names;
    std::string current;
    bool quoted = false, any = false;
    // The loop runs one step past the end so that the last name is stored by the same branch as
    // the others.
    for (size_t i = 0; i <= list.size(); ++i) {
        if (i == list.size() || (!quoted && (list[i] == ' ' || list[i] == '\t'))) {
            if (any && !current.empty())
                names.push_back(current);
            current.clear();
            any = false;
            continue;
        }
        if (IsLeadByte(list, i)) {
            // Both bytes of a double-byte character are taken together, so the second is not
            // examined as a character of its own.
            current.append(list, i, 2);
            ++i;
        } else if (list[i] == '"') {
            quoted = !quoted;
        } else {
            current.push_back(list[i]);
        }
        any = true;
    }
    return names;
}

bool CompressedReport::IsPackableImage(const std::string &name)
{
    if (name.size() < 3)
        return false;
    // Only the last three bytes are compared and no dot is required; "LOGO.BMP" passes, and
    // ".jpeg" does not because it ends in "peg".
    const std::string end = lowerAscii(name.substr(name.size() - 3));
    return end == "bmp" || end == "jpg" || end == "png";
}

int CompressedReport::Write(COrvinUnlha32 &binding, ICompressedReportHost &host, const WriteInput &input,
                            const std::string &path)
{
    // 1-2. The files the source refers to.
    SetStatusText(0, text(kListing));
    std::vector<std::string> referenced = SplitFileList(host.CollectReferencedFiles());

    // 3. Settings copies, under their member names in a folder of their own.
    const std::string packFolder = MakeUniqueName(platform::path::tempFolder() + "~RkPack", UniqueCreate::Folder);
    // No settings or source copy exists yet, so this early return has just the status text to put
    // back.
    if (packFolder.empty()) {
        SetStatusTextId(0, kIdleStatusTextId);
        COrvinUnlha32::ShowPackFailure(platform::unlha::ErrorCannotWrite);
        return platform::unlha::ErrorCannotWrite;
    }
    const std::string iniCopy = packFolder + "/Orvin.ini";
    const std::string orgCopy = packFolder + "/Orvin.org";
    // Registry settings have no file to copy, so their values are written out through an INI
    // profile under the member names.
    if (input.userStore && input.userStore->IsRegistry()) {
        CProfileIni ini(iniCopy);
        ReportSettings::CopyReportSettings(*input.userStore, ini);
        CProfileIni org(orgCopy);
        if (input.factoryStore)
            ReportSettings::CopyReportSettings(*input.factoryStore, org);
        // Covers the case where copying the settings wrote nothing, for instance with no factory
        // store, so that both members can still be present.
        platform::path::createExclusive(iniCopy);
        platform::path::createExclusive(orgCopy);
    } else {
        copyOrCreate(binding.FindCompanionFile("Orvin.ini", input.settingsFolder), iniCopy);
        copyOrCreate(binding.FindCompanionFile("Orvin.org", input.settingsFolder), orgCopy);
    }

    // 4-7. The member list in the order of the add command.
    std::vector<std::string> members;
    members.push_back(binding.CopySourceForArchive(input.preprocessedSource));
    for (const std::string &file : referenced)
        members.push_back(file);
    members.push_back(iniCopy);
    members.push_back(binding.FindCompanionFile("Orvin.syb", input.settingsFolder));
    // A failed sticky-note file is reported but does not stop the save: its empty name enters the
    // list and is skipped in the loop below.
    const std::string stickyNotes = host.WriteStickyNoteFile();
    if (stickyNotes.empty())
        show(text(kStickyNotesFailed));
    members.push_back(stickyNotes);
    members.push_back(orgCopy);

    // 8. The logo, named without its folder in the packed settings.
    const std::string logo = host.ResolveFigurePath(input.logoBitmapFile);
    SetStatusText(0, text(kPacking));
    std::vector<std::string> leftOut = host.ReferencesLeftOut();
    if (IsPackableImage(logo) && platform::path::isPlainFile(logo)) {
        // The restriction applies only when the current report was itself extracted from an
        // archive; otherwise the logo may come from any folder.
        if (binding.IsExtracted() && !platform::path::isInside(logo, binding.GetExtractionFolder())) {
            leftOut.push_back(logo);
        } else {
            // This changes the packed copy, not the user's own settings, and has to happen before
            // Pack reads the file. A logo that is left out keeps its entry as it was copied.
            CProfileIni(iniCopy).WriteString("Logo", std::string("BitmapFile"), GetFilePart(logo));
            members.push_back(logo);
        }
    }
    // A report opened from a compressed report takes nothing from outside
    // its extraction folder; the user learns what stayed out.
    if (!leftOut.empty()) {
        std::string names;
        for (const std::string &file : leftOut)
            names += "\n" + file;
        show(text(kLeftOut) + names);
    }

    // Files that are not there are left out; the same file named twice goes
    // in once; two files of one bare name would overwrite each other in the
    // archive and are refused.
    std::string list;
    std::vector<std::string> packed;
    int result = 0;
    for (const std::string &file : members) {
        if (file.empty() || !platform::path::isPlainFile(file))
            continue;
        bool duplicate = false;
        for (const std::string &earlier : packed) {
            // Bare names are compared without regard to ASCII case. "a/Logo.bmp" and "b/logo.BMP"
            // therefore clash and end the save, while one file listed twice is simply skipped the
            // second time.
            if (lowerAscii(GetFilePart(earlier)) != lowerAscii(GetFilePart(file)))
                continue;
            if (!sameFile(earlier, file)) {
                // The size counts the two placeholders as well as both paths and a terminator, so
                // the text always fits; the unused bytes are cut off afterwards.
                std::string message(text(kSameName).size() + earlier.size() + file.size() + 1, '\0');
                std::snprintf(message.data(), message.size(), text(kSameName).c_str(), earlier.c_str(), file.c_str());
                message.resize(std::strlen(message.c_str()));
                show(message);
                result = platform::unlha::ErrorSameNameFile;
            }
            duplicate = true;
            break;
        }
        if (result != 0)
            break;
        if (duplicate)
            continue;
        packed.push_back(file);
        const std::string name = platform::path::fromOsName(platform::path::resolveOsName(file));
        // Each name is wrapped in quotes for the list, so a quote inside it would end the entry
        // early. The nonzero result keeps Pack from being called.
        if (name.find('"') != std::string::npos) {
            result = platform::unlha::ErrorNotFileName;
            continue;
        }
        // Entries are separated by one space, as in "a.txt" "b.bmp", and keep the member order.
        list += (list.empty() ? "\"" : " \"") + name + "\"";
    }

    // 9. Pack.
    if (result == 0)
        result = binding.Pack(path, list, host.MainWindow());
    else
        binding.DeleteSourceCopy();
    SetStatusTextId(0, kIdleStatusTextId);

    // 10. The temporary files go, whatever the result.
    if (!stickyNotes.empty())
        platform::path::removeFile(stickyNotes);
    // Both copies must go before the folder, because fs::remove deletes a directory only when it
    // is empty.
    platform::path::removeFile(iniCopy);
    platform::path::removeFile(orgCopy);
    std::error_code ec;
    fs::remove(platform::path::toOsName(packFolder), ec);
    binding.DeleteSourceCopy();
    return result;
}
