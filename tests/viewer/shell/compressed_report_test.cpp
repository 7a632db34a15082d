/*
 * Packs a report with its figures, data files, settings and sticky notes into an RKB archive,
 * opens it again and compares members, stores, messages and leftovers. The fixture lays out the
 * folders and fills the input, the fake host supplies the list of referenced files and the sticky
 * note file, and Write passes it all to the archiver binding. Open then yields a source path and
 * two settings stores inside an extraction folder. The binding keeps the extracted flag and that
 * folder between calls, so tests reset the flag before they check it again and remove the folder
 * when done.
 */
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "ArchiveTools.h"
#include "platform/unlha/Unlha32Library.h"
#include "support/TestPaths.h"
#include "viewer/report/Helpers.h"
#include "viewer/shell/COrvinUnlha32.h"
#include "viewer/shell/CompressedReport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using platform::sjis::fromUtf8;

namespace {

// The literals here are UTF-8 but the recorded messages are CP932, so the expected text is
// converted before comparing.
std::string msg(const char8_t *utf8)
{
    return fromUtf8(std::u8string_view(utf8));
}

// CP932 name of a file on disk.
std::string cp(const std::string &osPath)
{
    return platform::path::fromOsName(osPath);
}

// Stands in for the viewer during packing. Its public fields let a test choose the file list, make
// the sticky notes fail and learn which sticky file was written.
class Host : public ICompressedReportHost {
public:
    // Quoted CP932 paths separated by blanks; their order is the order of the archive members.
    std::string list;
    bool stickyWorks = true;
    std::string stickyPath;
    std::string reportFolder; // CP932, without separator

    std::string CollectReferencedFiles() override { return list; }
    std::string WriteStickyNoteFile() override
    {
        // An empty path reports the failure to the packing code, which shows a message and carries
        // on without the notes.
        if (!stickyWorks)
            return {};
        // The name is new on each call, so it is kept for the test to find the member and to check
        // that the file was deleted afterwards.
        stickyPath = MakeUniqueName(platform::path::tempFolder() + "RKF", UniqueCreate::File, ".RKF");
        // The length is given because the bytes contain zeros, at which a string built from the
        // bare literal would end.
        TestPaths::writeBytes(platform::path::toOsName(stickyPath), std::string("\x01\0\0\0\x03\0\0\0", 8));
        return stickyPath;
    }
    std::string ResolveFigurePath(const std::string &name) override
    {
        // Empty and absolute names pass unchanged; all others are taken as relative to the report
        // folder.
        if (name.empty() || name.front() == '/')
            return name;
        return reportFolder + "/" + name;
    }
};

using archivetest::members;

// Gives each test its own folder tree, a preprocessed source, a filled input and a recording
// message sink. Tests change single fields of the host or the input before calling Write.
class CompressedReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestPaths::freshFolder("rkb");
        for (const char *dir : {"settings", "report", "report/fig", "report/data", "report/img", "out", "other"})
            fs::create_directories(root + "/" + dir);
        // The logo entry has a folder part on purpose: packing a bitmap logo must cut it to the
        // bare name, while this file itself stays as it is.
        iniBytes = "[Page]\r\nLine=55\r\n[Logo]\r\nSwitch=1\r\nBitmapFile=img\\logo.bmp\r\n";
        TestPaths::writeBytes(root + "/settings/Orvin.ini", iniBytes);
        TestPaths::writeBytes(root + "/settings/Orvin.org", "[Page]\r\nLine=60\r\n");
        TestPaths::writeBytes(root + "/settings/Orvin.syb", "alpha=a\r\n");
        TestPaths::writeBytes(root + "/report/fig/a.dxf", "0\r\nSECTION\r\n");
        TestPaths::writeBytes(root + "/report/data/rows.csv", "1,2,3\r\n");
        TestPaths::writeBytes(root + "/report/fig/図1.dxf", "0\r\nEOF\r\n");
        TestPaths::writeBytes(root + "/report/img/logo.bmp", "BM logo");
        TestPaths::writeBytes(root + "/report/img/logo.gif", "GIF89a");
        // Has the same bare name as the figure in report/fig but other contents, which sets up the
        // name clash.
        TestPaths::writeBytes(root + "/other/a.dxf", "another a.dxf");

        preprocessed = platform::path::createTempFile("rka");
        ASSERT_FALSE(preprocessed.empty());
        source = "@Grap=a.dxf;\r\n@Chart_Begin;CSV=rows.csv;\r\n";
        TestPaths::writeBytes(platform::path::toOsName(preprocessed), source);

        host.reportFolder = cp(root + "/report");
        // The list ends with a blank so that a test can append another quoted path directly.
        host.list = "\"" + cp(root + "/report/fig/a.dxf") + "\" \"" + cp(root + "/report/data/rows.csv") + "\" \""
            + cp(root + "/report/fig/図1.dxf") + "\" ";
        // Nothing is written to these two stores, so the 55 and 60 read back after opening come
        // from the files in the settings folder.
        input.userStore = &userStore;
        input.factoryStore = &factoryStore;
        input.settingsFolder = cp(root + "/settings/");
        input.preprocessedSource = preprocessed;
        input.logoBitmapFile = "img\\logo.bmp";
        sinkGuard = std::make_unique<platform::ScopedMessageSink>(&sink);
    }

    // The source is packed under its own name with the last three characters replaced, so
    // rka12.tmp would become rka12.out. This relies on a three-letter extension.
    std::string sourceMember() const { return GetFilePart(preprocessed).substr(0, GetFilePart(preprocessed).size() - 3) + "out"; }

    std::string root;
    std::string iniBytes;
    std::string preprocessed;
    std::string source;
    Host host;
    CProfile userStore {cp(TestPaths::freshFolder("u")) + "/Orvin.ini", kProfileRootIni};
    CProfile factoryStore {cp(TestPaths::freshFolder("f")) + "/Orvin.org", kProfileRootIni};
    CompressedReport::WriteInput input;
    platform::RecordingMessageSink sink;
    // Must stay declared after the sink: members are destroyed in reverse order, so the guard lets
    // go of the sink while it still exists.
    std::unique_ptr<platform::ScopedMessageSink> sinkGuard;
};

}

TEST(CompressedReportOutput, SourceNameIsTakenAfterTheMeltedLines)
{
    // The first extracted name ending in ".out" is taken, in either letter case, wherever it
    // stands in the output.
    const struct {
        const char *output;
        const char *name;
    } cases[] = {
        {"Melted   rows.txt\r\nMelted   report.out\r\n", "report.out"},
        {"Melted   rka1234.out\r\nMelted   Orvin.ini\r\n", "rka1234.out"},
        {"Melted   REPORT.OUT\r\n", "REPORT.OUT"},
        {"Melted   a.csv\r\n", "/x/a.RKB"}, // no ".out": the archive path
        {"", "/x/a.RKB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(COrvinUnlha32::SourceNameFromOutput(c.output, "/x/a.RKB"), c.name) << c.output;
}

TEST(CompressedReportUnbound, RefusedWithTheMessagesAndTestedByTheMethodBytes)
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    // A library path that does not exist leaves the binding unbound, so what follows must work
    // without the archiver.
    COrvinUnlha32 binding("/nonexistent/unlha32.so");
    EXPECT_FALSE(binding.IsBound());
    const std::string dir = TestPaths::freshFolder("ub");
    // Two header bytes and then the method id, seven bytes in all. The length is explicit because
    // the second byte is zero.
    TestPaths::writeBytes(dir + "/a.RKB", std::string("\x20\x00-lh5-", 7) + "rest");
    TestPaths::writeBytes(dir + "/b.out", "@Title;Text=a;\r\n");
    EXPECT_TRUE(binding.IsArchive(cp(dir + "/a.RKB")));
    EXPECT_FALSE(binding.IsExtracted()); // the state is only set by the archiver's check
    EXPECT_FALSE(binding.IsArchive(cp(dir + "/b.out")));
    EXPECT_FALSE(binding.IsArchive(cp(dir + "/missing.RKB")));

    // A plain report needs no library, so it is neither refused nor answered with a message.
    EXPECT_FALSE(CompressedReport::RefuseOpenWithoutLibrary(binding, cp(dir + "/b.out")));
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_TRUE(CompressedReport::RefuseOpenWithoutLibrary(binding, cp(dir + "/a.RKB")));
    EXPECT_TRUE(CompressedReport::RefuseSaveWithoutLibrary(binding));
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[0].text, msg(u8"RKB（圧縮）形式のファイルを読み込むためにはUnlha32.dllが必要です。"));
    EXPECT_EQ(sink.entries[1].text, msg(u8"RKB（圧縮）形式で保存するためにはUnlha32.dllが必要です。"));
    EXPECT_EQ(binding.Pack(cp(dir + "/c.RKB"), "\"" + cp(dir + "/b.out") + "\"", nullptr), 1);
    EXPECT_FALSE(fs::exists(dir + "/c.RKB"));
}

TEST_F(CompressedReportTest, PacksEveryFileInOrderAndOpensWithThePackedStores)
{
    COrvinUnlha32 binding;
    ASSERT_TRUE(binding.IsBound());
    const std::string rkb = cp(root + "/out/report.RKB");
    TestPaths::writeBytes(root + "/out/report.RKB", "old report"); // replaced, not deleted first
    ASSERT_EQ(CompressedReport::Write(binding, host, input, rkb), 0);
    EXPECT_TRUE(sink.entries.empty());

    // The order is fixed: source, referenced files as listed, user settings, symbols, sticky
    // notes, factory settings, logo. Members carry bare names without folders.
    const std::vector<std::string> expected = {sourceMember(), "a.dxf", "rows.csv", fromUtf8(u8"図1.dxf"),
                                               "Orvin.ini", "Orvin.syb", GetFilePart(host.stickyPath),
                                               "Orvin.org", "logo.bmp"};
    EXPECT_EQ(members(rkb), expected);
    // Nothing of the packing is left behind; the settings in use are unchanged.
    EXPECT_FALSE(platform::path::exists(host.stickyPath));
    EXPECT_FALSE(platform::path::exists(preprocessed.substr(0, preprocessed.size() - 3) + "out"));
    // Only the renamed copy of the source is removed; the caller's preprocessed file must survive
    // the packing.
    EXPECT_TRUE(platform::path::exists(preprocessed));
    // Searching backwards from position 0 can match only at the start, so this tests that no name
    // begins with the prefix of the packing folder.
    for (const auto &e : fs::directory_iterator(platform::path::toOsName(platform::path::tempFolder())))
        EXPECT_EQ(e.path().filename().string().rfind("~RkPack", 0), std::string::npos) << e.path();
    EXPECT_EQ(TestPaths::readBytes(root + "/settings/Orvin.ini"), iniBytes);
    std::set<std::string> out;
    for (const auto &e : fs::directory_iterator(root + "/out"))
        out.insert(e.path().filename().string());
    EXPECT_EQ(out, std::set<std::string> {"report.RKB"});

    // Opening: the stores become the packed settings in the extraction folder.
    binding.SetExtracted(false);
    CompressedReportOpening opening;
    ASSERT_TRUE(CompressedReport::Open(binding, rkb, nullptr, opening));
    EXPECT_TRUE(binding.IsExtracted());
    const std::string folder = binding.GetExtractionFolder();
    EXPECT_EQ(GetFilePart(folder).rfind("~RkMelt", 0), 0u);
    EXPECT_EQ(opening.settingsFolder, folder + "/");
    EXPECT_EQ(opening.sourcePath, folder + "/" + sourceMember());
    EXPECT_EQ(TestPaths::readBytes(platform::path::toOsName(opening.sourcePath)), source);
    ASSERT_TRUE(opening.userStore && opening.factoryStore);
    EXPECT_EQ(opening.userStore->GetName(), folder + "/Orvin.ini");
    EXPECT_EQ(opening.factoryStore->GetName(), folder + "/Orvin.org");
    // The logo now lies beside the settings in one folder, so its entry has lost the "img" part.
    EXPECT_EQ(opening.userStore->GetString("Logo", "BitmapFile", ""), "logo.bmp");
    EXPECT_EQ(opening.userStore->GetInt("Page", "Line", 0), 55);
    EXPECT_EQ(opening.factoryStore->GetInt("Page", "Line", 0), 60);
    // The settings folder has an Orvin.syb too; while a report is extracted, the packed one takes
    // precedence.
    EXPECT_EQ(binding.FindCompanionFile("Orvin.syb", input.settingsFolder), folder + "/Orvin.syb");
    EXPECT_EQ(TestPaths::readBytes(platform::path::toOsName(folder + "/" + fromUtf8(u8"図1.dxf"))), "0\r\nEOF\r\n");

    // Opening it again removes the first folder before the second extraction.
    binding.RemoveExtractionFolder();
    // The path was copied before the removal, so it still names the first extraction folder.
    EXPECT_FALSE(platform::path::exists(folder));
    binding.SetExtracted(false);
    CompressedReportOpening again;
    ASSERT_TRUE(CompressedReport::Open(binding, rkb, nullptr, again));
    EXPECT_TRUE(platform::path::exists(again.sourcePath));
    binding.RemoveExtractionFolder();
    EXPECT_FALSE(platform::path::exists(again.settingsFolder));
    // A plain source is no compressed report.
    binding.SetExtracted(false);
    CompressedReportOpening plain;
    EXPECT_FALSE(CompressedReport::Open(binding, preprocessed, nullptr, plain));
    EXPECT_FALSE(binding.IsExtracted());
}

TEST_F(CompressedReportTest, GifLogoStaysOutAndFailedStickyNotesAreReported)
{
    COrvinUnlha32 binding;
    input.logoBitmapFile = "img\\logo.gif";
    host.stickyWorks = false;
    const std::string rkb = cp(root + "/out/gif.RKB");
    // Lost sticky notes cost only a message: the packing still succeeds and returns 0.
    ASSERT_EQ(CompressedReport::Write(binding, host, input, rkb), 0);
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, msg(u8"付箋保存に失敗しました！"));
    // Against the full list two members are missing, the sticky note file and the logo.
    const std::vector<std::string> expected = {sourceMember(), "a.dxf", "rows.csv", fromUtf8(u8"図1.dxf"),
                                               "Orvin.ini", "Orvin.syb", "Orvin.org"};
    EXPECT_EQ(members(rkb), expected);
    CompressedReportOpening opening;
    ASSERT_TRUE(CompressedReport::Open(binding, rkb, nullptr, opening));
    // With no logo packed, the entry in the packed settings is left as it was, folder part
    // included.
    EXPECT_EQ(opening.userStore->GetString("Logo", "BitmapFile", ""), "img\\logo.bmp");
    binding.RemoveExtractionFolder();
}

TEST_F(CompressedReportTest, RegistryStoresArePackedAsSettingsFiles)
{
    COrvinUnlha32 binding;
    // The values live in the registry here, so packing has to write them out as an Orvin.ini
    // member.
    CProfile registry("Software\\QBX\\Orvin", kProfileRootCurrentUser);
    ASSERT_TRUE(registry.IsRegistry());
    registry.WriteInt("Page", "Line", 42);
    registry.WriteString("Logo", std::string("BitmapFile"), std::string("img\\logo.bmp"));
    CProfile factory(cp(root + "/settings/Orvin.org"), kProfileRootIni);
    input.userStore = &registry;
    input.factoryStore = &factory;
    const std::string rkb = cp(root + "/out/reg.RKB");
    ASSERT_EQ(CompressedReport::Write(binding, host, input, rkb), 0);
    CompressedReportOpening opening;
    ASSERT_TRUE(CompressedReport::Open(binding, rkb, nullptr, opening));
    // The Orvin.ini in the settings folder says 55, so 42 proves that the member was made from the
    // registry store.
    EXPECT_EQ(opening.userStore->GetInt("Page", "Line", 0), 42);
    EXPECT_EQ(opening.userStore->GetString("Logo", "BitmapFile", ""), "logo.bmp");
    EXPECT_EQ(opening.factoryStore->GetInt("Page", "Line", 0), 60);
    // The store in use keeps its own logo entry.
    EXPECT_EQ(registry.GetString("Logo", "BitmapFile", ""), "img\\logo.bmp");
    binding.RemoveExtractionFolder();
}

TEST_F(CompressedReportTest, OneBareNameFromTwoFoldersIsRefused)
{
    COrvinUnlha32 binding;
    // Members have bare names, so a second a.dxf from another folder would collide with the first
    // on extraction.
    host.list += "\"" + cp(root + "/other/a.dxf") + "\" ";
    const std::string rkb = cp(root + "/out/dup.RKB");
    EXPECT_EQ(CompressedReport::Write(binding, host, input, rkb), platform::unlha::ErrorSameNameFile);
    ASSERT_EQ(sink.entries.size(), 1u);
    // Only the start is compared, since the message may continue after this sentence.
    EXPECT_EQ(sink.entries[0].text.rfind(msg(u8"同じ名前のファイルが複数あるため、圧縮できません。"), 0), 0u);
    EXPECT_FALSE(fs::exists(root + "/out/dup.RKB"));
    EXPECT_TRUE(fs::is_empty(root + "/out"));
    // The same file named twice is packed once.
    sink.entries.clear();
    host.list = "\"" + cp(root + "/report/fig/a.dxf") + "\" \"" + cp(root + "/report/fig/a.dxf") + "\"";
    ASSERT_EQ(CompressedReport::Write(binding, host, input, rkb), 0);
    // The source, one a.dxf, two settings files, the symbols, the sticky notes and the logo make
    // 7.
    EXPECT_EQ(members(rkb).size(), 7u);
}

TEST_F(CompressedReportTest, FailedPackOrMoveKeepsTheOldReport)
{
    COrvinUnlha32 binding;
    TestPaths::writeBytes(root + "/out/keep.RKB", "old report");
    const std::string keep = cp(root + "/out/keep.RKB");
    // The target already exists, and a failed packing must leave its bytes untouched.
    EXPECT_EQ(binding.Pack(keep, "\"" + cp(root + "/missing.dxf") + "\"", nullptr), platform::unlha::ErrorNotExist);
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, msg(u8"圧縮に失敗しました。(800F)"));
    EXPECT_EQ(TestPaths::readBytes(root + "/out/keep.RKB"), "old report");

    // A name that cannot take the packed file: the packed file goes, with the message.
    fs::create_directories(root + "/out/taken.RKB/inside");
    EXPECT_NE(binding.Pack(cp(root + "/out/taken.RKB"), "\"" + cp(root + "/report/fig/a.dxf") + "\"", nullptr), 0);
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[1].text, msg(u8"保存ファイル名に認識できない文字があったため、保存に失敗しました"));
    std::set<std::string> out;
    for (const auto &e : fs::directory_iterator(root + "/out"))
        out.insert(e.path().filename().string());
    // No third entry may appear: the packed file that could not be moved has to be deleted.
    EXPECT_EQ(out, (std::set<std::string> {"keep.RKB", "taken.RKB"}));
}

TEST_F(CompressedReportTest, HostileOrFakeArchivesAreRefusedAtExtraction)
{
    COrvinUnlha32 binding;
    for (const char *name : {"traversal.lzh", "link.lzh", "crc.lzh", "fake.lzh", "header.lzh"}) {
        SCOPED_TRACE(name);
        // Cleared for each archive, so that exactly one message is counted per name.
        sink.entries.clear();
        const std::string rkb = root + "/out/" + name + ".RKB";
        TestPaths::writeBytes(rkb, TestPaths::readBytes(TestPaths::fixture(std::string("lha/hostile/") + name)));
        binding.SetExtracted(false);
        CompressedReportOpening opening;
        // Open returns true because the file is recognised as an archive; the failed extraction
        // shows only in the empty source path and the message.
        ASSERT_TRUE(CompressedReport::Open(binding, cp(rkb), nullptr, opening));
        EXPECT_TRUE(opening.sourcePath.empty());
        ASSERT_EQ(sink.entries.size(), 1u);
        EXPECT_EQ(sink.entries[0].text, msg(u8"解凍に失敗しました。"));
        // The extraction folder itself still exists, but nothing from the refused archive may
        // remain in it.
        EXPECT_TRUE(fs::is_empty(platform::path::toOsName(binding.GetExtractionFolder())));
        binding.RemoveExtractionFolder();
    }
}
