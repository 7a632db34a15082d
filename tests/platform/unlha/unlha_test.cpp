/*
 * Drives the archive library through its loaded entry points and judges it by return codes, by its
 * text output and by the files it leaves on disk. The fixture loads the library anew for each
 * test, and its helper sends one command line and hands back code and text. Extraction is checked
 * by reading a whole folder into a map of names and bytes, so an extra or missing file fails as
 * surely as a wrong byte. Names are UTF-8 in those maps but CP932 in command lines and output. One
 * test also has lha and lhasa read a packed archive, where they are installed.
 */
#include "platform/sjis/Sjis.h"
#include "platform/unlha/Unlha32Library.h"
#include "support/TestPaths.h"

#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

namespace fs = std::filesystem;
using namespace platform::unlha;
using platform::sjis::fromUtf8;

namespace {

struct Result {
    int code;
    std::string output;
};

// A fatal failure in SetUp keeps the test body from running, so the tests call the entry points
// without first asking whether they are bound.
class Archiver : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lib.load()) << "module not found in " << Unlha32Library::searchPaths(); }

    Result run(const std::string &commandCp932, uint32_t size = 10240)
    {
        // The filler is not zero, so the end of the text must come from the library. Without a
        // written zero byte the string would run through the filler to the buffer's full size, and
        // a comparison of the output would fail.
        std::string buffer(size, '\x7F');
        int code = lib.unlha()(nullptr, commandCp932.c_str(), buffer.data(), size);
        return {code, std::string(buffer.c_str())};
    }
    // Quotes let a path hold blanks. The conversion can put a 0x5C byte inside a character, as in
    // "表" (95 5C), so the library must read the command by characters and not take that byte for a
    // backslash.
    static std::string q(const std::string &utf8Path) { return "\"" + fromUtf8(utf8Path) + "\""; }

    // Names and bytes of every regular file in folder (names as UTF-8).
    static std::map<std::string, std::string> contents(const std::string &folder)
    {
        std::map<std::string, std::string> files;
        // Files in subfolders are listed as "sub/name", so a member that was not flattened shows
        // up as a wrong key. Folders themselves are not recorded, so an empty one goes unnoticed.
        for (const auto &entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), folder).string()] = TestPaths::readBytes(entry.path().string());
        return files;
    }

    Unlha32Library lib;
};

// Runs an outside tool with an argument list; -1 when it is not installed.
int runTool(const QString &program, const QStringList &args, const std::string &cwd, QByteArray *out = nullptr)
{
    // The search comes first so that -1 can only mean a tool that is not there; callers skip on it
    // instead of failing.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return -1;
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(cwd));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "ja_JP.UTF-8"); // lha then reads and writes names as CP932
    p.setProcessEnvironment(env);
    p.start(path, args);
    p.waitForFinished(120000);
    // The text replaces what the caller's array held, so a log shared between runs shows only the
    // last one. Standard output comes first, then standard error, whatever order they were written
    // in.
    if (out)
        *out = p.readAllStandardOutput() + p.readAllStandardError();
    // A crash becomes 255, which callers count as a failure and cannot mistake for the -1 of a
    // missing tool.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 255;
}

// Read from disk on the first call and kept for the rest of the program. The keys are the bare
// names expected after extraction.
const std::map<std::string, std::string> &fixtureInputs()
{
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> m;
        const std::string in = TestPaths::fixture("lha/input/");
        for (const char *name : {"text.txt", "binary.bin", "表ソ.txt", "RKF0.RKF"})
            m[name] = TestPaths::readBytes(in + name);
        // Stored without its folder, because extraction drops "sub/" and writes the file next to
        // the others.
        m["inner.txt"] = TestPaths::readBytes(in + "sub/inner.txt");
        return m;
    }();
    return files;
}

}

TEST(ArchiverBinding, MissingModuleOrEntriesLeaveItUnbound)
{
    Unlha32Library lib;
    EXPECT_FALSE(lib.load("/nonexistent/unlha32.so"));
    EXPECT_FALSE(lib.isBound());
    // The failed load must leave a null entry point, not a stale one.
    EXPECT_EQ(lib.unlha(), nullptr);
    // A shared library without the three entries is released again.
    for (const char *other : {"/lib/x86_64-linux-gnu/libz.so.1", "/usr/lib/x86_64-linux-gnu/libz.so.1"}) {
        // The first path that exists is enough. On a machine with neither path this part checks
        // nothing.
        if (fs::exists(other)) {
            EXPECT_FALSE(lib.load(other));
            EXPECT_FALSE(lib.isBound());
            break;
        }
    }
    // A bare name is never handed to the loader's own search.
    EXPECT_FALSE(lib.load(moduleFileName));
    // The same object is used on purpose: earlier failed loads must not stop a later good one.
    // With no argument the library looks in its own search places.
    EXPECT_TRUE(lib.load());
    EXPECT_TRUE(lib.isBound());
}

TEST_F(Archiver, ToolArchivesOfEveryMethodAndLevelExtractByteForByte)
{
    // Three levels and four methods give twelve archives, from l0_lh0.lzh to l2_lh7.lzh, each
    // holding the same inputs. The trace names the archive in a failure message.
    for (int level = 0; level <= 2; ++level) {
        for (const char *method : {"lh0", "lh5", "lh6", "lh7"}) {
            const std::string name = "l" + std::to_string(level) + "_" + method + ".lzh";
            SCOPED_TRACE(name);
            const std::string archive = TestPaths::fixture("lha/tool/" + name);
            EXPECT_EQ(lib.checkArchive()(archive.c_str(), checkRapid), 1);
            EXPECT_EQ(lib.checkArchive()(archive.c_str(), checkFullCrc), 1);
            // Each archive gets its own empty folder, so files from an earlier round cannot hide
            // one that was not extracted.
            const std::string folder = TestPaths::freshFolder("x");
            Result r = run("e " + q(archive) + " " + q(folder + "/") + " -n");
            ASSERT_EQ(r.code, 0);
            // Folders are flattened; CP932 names with 0x5C trail bytes and
            // all-capital names keep their bytes.
            EXPECT_EQ(contents(folder), fixtureInputs());
            // The output is searched for the CP932 form of each name, while the folder comparison
            // above uses UTF-8. Together they check both sides of the name conversion.
            for (const auto &[file, bytes] : fixtureInputs())
                EXPECT_NE(r.output.find("Melted   " + fromUtf8(file) + "\r\n"), std::string::npos) << file;
        }
    }
}

TEST_F(Archiver, RoundTripsThroughOurPackerAndBothTools)
{
    const std::string src = TestPaths::freshFolder("src");
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Random bytes hardly compress, which makes this the opposite case to the long runs of one
    // byte below.
    std::string random(100000, '\0');
    for (char &c : random)
        c = static_cast<char>(rng());
    // Many words in random order give many codes, so several Huffman blocks.
    std::string words;
    const char *vocabulary[] = {"sluice ", "gate ", "culvert ", "wall ", "toe ", "heel ", "slab ", "load\r\n",
                                "earth ", "pressure ", "seismic ", "case ", "1.25 ", "kN/m2 ", "\x95\x5c "};
    while (words.size() < 400000)
        words += vocabulary[rng() % std::size(vocabulary)];
    // The figure number follows the length so far, so lines are alike but not equal: the first is
    // 27 bytes long, which gives FIG0, then FIG27, then FIG55.
    std::string text;
    while (text.size() < 300000)
        text += "@Grap=FIG" + std::to_string(text.size() % 97) + ".DXF;Width=120;\r\n";
    // The last entry passes its length of 8, since a plain literal would end at its first zero
    // byte. The empty and one-byte files are the smallest inputs for the packer.
    const std::map<std::string, std::string> files = {
        {"empty.bin", ""},
        {"one.bin", "x"},
        {"random.bin", random},
        {"run.bin", std::string(300000, 'a')},
        // Later blocks hold one code only: the one-symbol form of the tables.
        {"zeros.bin", std::string(5000000, '\0')},
        {"report.out", text},
        {"words.txt", words},
        {"表.txt", fromUtf8(u8"表ソ能\r\n")},
        {"ソース.out", fromUtf8(u8"@Title;Text=ソース;\r\n")},
        {"RKF1.RKF", std::string("\x01\0\0\0\x05\0\0\0", 8)},
    };
    // The files are written under UTF-8 names but named in CP932 in the command, so the library
    // has to convert back to find them.
    std::string list;
    for (const auto &[name, bytes] : files) {
        TestPaths::writeBytes(src + "/" + name, bytes);
        list += " " + q(src + "/" + name);
    }
    const std::string archive = TestPaths::freshFolder("arc") + "/packed.RKB";
    Result added = run("a " + q(archive) + list + " -n");
    ASSERT_EQ(added.code, 0);
    // The method name, such as "-lh5-", starts at offset 2 of a member header. This shows that a
    // real archive was written whatever its file extension.
    EXPECT_EQ(TestPaths::readBytes(archive).substr(2, 3), "-lh");
    EXPECT_EQ(lib.checkArchive()(archive.c_str(), checkFullCrc), 1);

    const std::string ours = TestPaths::freshFolder("ours");
    ASSERT_EQ(run("e " + q(archive) + " " + q(ours + "/")).code, 0);
    EXPECT_EQ(contents(ours), files);

    // Only the tool's own failures count: a missing tool skips its part.
    bool anyTool = false;
    QByteArray log;
    const QString arc = QString::fromStdString(archive);
    const std::string byLhasa = TestPaths::freshFolder("lhasa");
    // The tools come after our own extraction, so a fault that packer and extractor share, and
    // that cancels out in a round trip, can still show here.
    int rc = runTool("lhasa", {"t", arc}, byLhasa, &log);
    if (rc != -1) {
        anyTool = true;
        EXPECT_EQ(rc, 0) << log.toStdString();
        EXPECT_EQ(runTool("lhasa", {"l", arc}, byLhasa, &log), 0);
        // Names that start with a non-ASCII character are let through, because their first UTF-8
        // byte is negative as a signed char and the listing need not show them in UTF-8.
        for (const auto &[name, bytes] : files)
            EXPECT_TRUE(log.contains(QByteArray::fromStdString(name)) || name.front() < 0) << name;
        ASSERT_EQ(runTool("lhasa", {"x", arc}, byLhasa, &log), 0) << log.toStdString();
        // lhasa writes the stored CP932 bytes as the file name.
        for (const auto &[name, bytes] : files) {
            const std::string path = byLhasa + "/" + fromUtf8(name);
            ASSERT_TRUE(fs::exists(path)) << name;
            EXPECT_EQ(TestPaths::readBytes(path), bytes) << name;
        }
    }
    const std::string byLha = TestPaths::freshFolder("lha");
    rc = runTool("lha", {"t", arc}, byLha, &log);
    if (rc != -1) {
        anyTool = true;
        EXPECT_EQ(rc, 0) << log.toStdString();
        // Looks for a CRC message in the text as well, so that the verdict does not rest on the
        // exit code alone.
        EXPECT_FALSE(log.contains("CRC")) << log.toStdString();
        EXPECT_EQ(runTool("lha", {"l", arc}, byLha, &log), 0);
        ASSERT_EQ(runTool("lha", {"x", arc}, byLha, &log), 0) << log.toStdString();
        // Whole folders can be compared here, unlike with lhasa, because under the locale set in
        // runTool lha writes UTF-8 file names.
        EXPECT_EQ(contents(byLha), files);
    }
    // The skip comes last, so the checks of our own packing and extraction have run even on a
    // machine without the tools.
    if (!anyTool)
        GTEST_SKIP() << "neither lha nor lhasa is installed";
}

TEST_F(Archiver, HostileArchivesAreRefusedAndWriteNothing)
{
    // The exact code is compared, so an archive refused for the wrong reason fails too.
    const struct {
        const char *file;
        int code;
    } cases[] = {
        {"traversal.lzh", ErrorUnsafeName},    {"traversal_folder.lzh", ErrorUnsafeName},
        {"absolute.lzh", ErrorUnsafeName},     {"drive.lzh", ErrorUnsafeName},
        {"dot.lzh", ErrorUnsafeName},          {"link.lzh", ErrorLink},
        {"link_level2.lzh", ErrorNotArcFile},  {"duplicate.lzh", ErrorSameNameFile},
        {"crc.lzh", ErrorFileCrc},             {"truncated.lzh", ErrorHeaderBroken},
        {"empty.lzh", ErrorNotArcFile},        {"folder_only.lzh", ErrorNotArcFile},
        {"fake.lzh", ErrorNotArcFile},         {"header.lzh", ErrorHeaderBroken},
    };
    // (The library itself already stops at a level-2 link entry.)
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string archive = TestPaths::fixture(std::string("lha/hostile/") + c.file);
        // Extraction goes one level below a fresh folder. A member that climbs out with ".." would
        // land in the parent, where the count of one entry, melt itself, would reveal it.
        const std::string parent = TestPaths::freshFolder("h");
        const std::string folder = parent + "/melt";
        fs::create_directory(folder);
        Result r = run("e " + q(archive) + " " + q(folder + "/") + " -n");
        EXPECT_EQ(r.code, c.code);
        // No member may be reported as extracted, not even a sound one that comes before the bad
        // one.
        EXPECT_EQ(r.output.find("Melted"), std::string::npos);
        EXPECT_TRUE(fs::is_empty(folder));
        EXPECT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 1);
        // The rapid check reads headers only, so only the data fault passes it.
        EXPECT_EQ(lib.checkArchive()(archive.c_str(), checkRapid), c.code == ErrorFileCrc ? 1 : 0);
        // The full check must refuse every case, also crc.lzh, which the rapid check accepts.
        EXPECT_EQ(lib.checkArchive()(archive.c_str(), checkFullCrc), 0);
    }
    EXPECT_FALSE(fs::exists("/tmp/evil.txt"));
    // A plain text file and a missing file both give 0, the same answer as a broken archive, and
    // not an error code.
    const std::string plain = TestPaths::freshFolder("p") + "/report.out";
    TestPaths::writeBytes(plain, "@Title;Text=x;\r\n");
    EXPECT_EQ(lib.checkArchive()(plain.c_str(), checkRapid), 0);
    EXPECT_EQ(lib.checkArchive()("/nonexistent/x.RKB", checkRapid), 0);
}

TEST_F(Archiver, AddingKeepsOrReplacesMembersAndNeverBreaksTheTarget)
{
    const std::string dir = TestPaths::freshFolder("add");
    fs::create_directory(dir + "/a");
    fs::create_directory(dir + "/b");
    fs::create_directory(dir + "/with blank");
    TestPaths::writeBytes(dir + "/a/x.txt", "first");
    TestPaths::writeBytes(dir + "/b/x.txt", "second");
    TestPaths::writeBytes(dir + "/with blank/y.txt", "blank");
    const std::string archive = dir + "/out.lzh";

    // One bare name from two folders is refused, not stored twice.
    EXPECT_EQ(run("a " + q(archive) + " " + q(dir + "/a/x.txt") + " " + q(dir + "/b/x.txt")).code, ErrorSameNameFile);
    // A refused command must not leave even an empty archive behind.
    EXPECT_FALSE(fs::exists(archive));
    // The same file named twice is stored once; an empty quoted name is skipped.
    ASSERT_EQ(run("a " + q(archive) + " " + q(dir + "/a/x.txt") + " \"\" " + q(dir + "/a/x.txt") + " -n").code, 0);
    // Keeps the exact bytes, so the next step can show that a failed command did not rewrite the
    // archive, even with equal contents.
    const std::string before = TestPaths::readBytes(archive);

    // A missing file fails the command and leaves the archive as it was.
    EXPECT_EQ(run("a " + q(archive) + " " + q(dir + "/missing.txt")).code, ErrorNotExist);
    EXPECT_EQ(TestPaths::readBytes(archive), before);

    // Backslashes separate folders as slashes do.
    std::string backslashed = fromUtf8(dir + "/b/x.txt");
    // The search for the last slash works on CP932 text because 0x2F is never a trail byte there.
    // Only the final separator changes, so the path ends in "b\x.txt".
    backslashed.replace(backslashed.rfind('/'), 1, "\\");
    // Here x.txt is already a member, so it is replaced: "first" from folder a becomes "second"
    // from folder b, while y.txt is added.
    ASSERT_EQ(run("a " + q(archive) + " \"" + backslashed + "\" " + q(dir + "/with blank/y.txt")).code, 0);
    const std::string out = TestPaths::freshFolder("o");
    ASSERT_EQ(run("e " + q(archive) + " " + q(out + "/")).code, 0);
    EXPECT_EQ(contents(out), (std::map<std::string, std::string> {{"x.txt", "second"}, {"y.txt", "blank"}}));
    // Lists the target's folder to show that no temporary file stays behind, neither after the
    // successful commands nor after the two failed ones.
    std::set<std::string> leftovers;
    for (const auto &e : fs::directory_iterator(dir))
        leftovers.insert(e.path().filename().string());
    EXPECT_EQ(leftovers, (std::set<std::string> {"a", "b", "with blank", "out.lzh"}));
}

// Member names match in either ASCII letter case, but the trail byte of a
// double-byte character is no letter: "ア" (83 41) and "ヂ" (83 61) are two names.
TEST_F(Archiver, AddingMatchesNamesWithoutFoldingTrailBytes)
{
    const std::string dir = TestPaths::freshFolder("trail");
    TestPaths::writeBytes(dir + "/ア.txt", "a");
    TestPaths::writeBytes(dir + "/ヂ.txt", "di");
    TestPaths::writeBytes(dir + "/AB.TXT", "upper");
    TestPaths::writeBytes(dir + "/ab.txt", "lower");
    // Secures the premise of the test: the two names differ only in a second byte that is "A" in
    // one and "a" in the other. A plain byte-wise case fold would make them equal.
    ASSERT_EQ(fromUtf8("ア").substr(1), "A");
    ASSERT_EQ(fromUtf8("ヂ").substr(1), "a");
    const std::string archive = dir + "/out.lzh";
    ASSERT_EQ(run("a " + q(archive) + " " + q(dir + "/ア.txt") + " " + q(dir + "/ヂ.txt") + " -n").code, 0);
    // Replacing one of them keeps the other.
    TestPaths::writeBytes(dir + "/ヂ.txt", "di2");
    // With folded trail bytes this would also match the other member and drop it, and the final
    // comparison would miss its "a".
    ASSERT_EQ(run("a " + q(archive) + " " + q(dir + "/ヂ.txt") + " -n").code, 0);
    // ASCII letters still match in either case.
    EXPECT_EQ(run("a " + q(archive) + " " + q(dir + "/AB.TXT") + " " + q(dir + "/ab.txt") + " -n").code,
              ErrorSameNameFile);
    // The refused command just before must have changed nothing, so exactly the two double-byte
    // names come out, one with its new contents.
    const std::string out = TestPaths::freshFolder("o");
    ASSERT_EQ(run("e " + q(archive) + " " + q(out + "/")).code, 0);
    EXPECT_EQ(contents(out), (std::map<std::string, std::string> {{"ア.txt", "a"}, {"ヂ.txt", "di2"}}));
}

TEST_F(Archiver, CommandTextsAndOutputBuffer)
{
    const std::string archive = TestPaths::fixture("lha/tool/l2_lh5.lzh");
    // An empty command and an unknown command letter give the same code.
    EXPECT_EQ(run("").code, ErrorCommandName);
    EXPECT_EQ(run("z " + q(archive)).code, ErrorCommandName);
    EXPECT_EQ(run("e " + q(archive) + " " + q(TestPaths::freshFolder("n"))).code, ErrorCommandName); // no final separator
    EXPECT_EQ(run("e " + q("/nonexistent/a.lzh") + " " + q(TestPaths::freshFolder("n") + "/")).code, ErrorArcFileOpen);
    Result listed = run("l " + q(archive));
    EXPECT_EQ(listed.code, 0);
    // Shows that the listing names each member's method, here the one the archive was made with.
    EXPECT_NE(listed.output.find("-lh5-"), std::string::npos);
    EXPECT_NE(listed.output.find(fromUtf8(u8"表ソ.txt")), std::string::npos);
    EXPECT_EQ(run("t " + q(archive)).code, 0);
    // The output is cut to the buffer and always ends with a zero byte.
    const std::string folder = TestPaths::freshFolder("s");
    // Eight bytes hold seven characters and the zero, so "Melted   name" is cut after its first
    // blank. The command still succeeds, because a short buffer only shortens the report.
    Result small = run("e " + q(archive) + " " + q(folder + "/"), 8);
    EXPECT_EQ(small.code, 0);
    EXPECT_EQ(small.output, "Melted ");
    EXPECT_EQ(lib.setCursorMode()(0), 1);
    EXPECT_EQ(lib.setCursorMode()(1), 1);
}

TEST_F(Archiver, ManyMembersMeltInTheirOrderAndOneDamagedMemberWritesNothing)
{
    // More members than the machine has cores, of very different sizes.
    const std::string src = TestPaths::freshFolder("many");
    std::mt19937 rng(11);
    std::vector<std::string> names;
    std::map<std::string, std::string> files;
    std::string list;
    for (int i = 0; i < 40; ++i) {
        // As 37 and 40 share no factor, the 40 names are all different but not in sorted order:
        // M100, M137, M134 and so on. A library that sorted its members would fail the order
        // check.
        const std::string name = "M" + std::to_string(100 + (i * 37) % 40) + ".OUT";
        std::string bytes;
        // Every seventh file, from the first on, has at least 300000 bytes; the others grow from
        // 500 to 19500. Large members early in the list finish late if work runs in parallel,
        // which tests the order of the report.
        const size_t size = i % 7 == 0 ? 300000 : i * 500;
        while (bytes.size() < size)
            bytes += "wall " + std::to_string(rng() % 1000) + "\r\n";
        TestPaths::writeBytes(src + "/" + name, bytes);
        names.push_back(name);
        files[name] = bytes;
        list += " " + q(src + "/" + name);
    }
    const std::string archive = TestPaths::freshFolder("manyarc") + "/many.RKB";
    ASSERT_EQ(run("a " + q(archive) + list + " -n").code, 0);

    const std::string folder = TestPaths::freshFolder("manyout");
    Result r = run("e " + q(archive) + " " + q(folder + "/") + " -n", 100000);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(contents(folder), files);
    // Built from the vector, which keeps the order of adding; the map of files is sorted by name
    // and would give another order.
    std::string melted;
    for (const std::string &name : names)
        melted += "Melted   " + name + "\r\n";
    EXPECT_EQ(r.output, melted);

    // Member 25's packed data damaged: its CRC fails and nothing stays.
    std::string bytes = TestPaths::readBytes(archive);
    size_t at = 0;
    // Reads n bytes at p as a little-endian number, from the highest byte down: 34 12 gives
    // 0x1234.
    auto le = [&](size_t p, int n) {
        uint32_t v = 0;
        for (int k = n - 1; k >= 0; --k)
            v = (v << 8) | static_cast<unsigned char>(bytes[p + k]);
        return v;
    };
    // Header size plus packed size is the distance to the next member, so 25 steps from 0 lead to
    // the member with index 25. This holds only while the packer writes level-2 headers.
    for (int i = 0; i < 25; ++i)
        at += le(at, 2) + le(at + 7, 4); // level-2 header size, packed size
    const uint32_t packed = le(at + 7, 4);
    ASSERT_GT(packed, 16u);
    // Packed data starts right after the header, so this hits its middle and leaves the header
    // intact. An XOR with a nonzero value is sure to change the byte.
    bytes[at + le(at, 2) + packed / 2] ^= 0x5A;
    const std::string damaged = TestPaths::freshFolder("manydamaged") + "/many.RKB";
    TestPaths::writeBytes(damaged, bytes);
    const std::string none = TestPaths::freshFolder("manynone");
    Result failed = run("e " + q(damaged) + " " + q(none + "/") + " -n");
    EXPECT_EQ(failed.code, ErrorFileCrc);
    EXPECT_EQ(failed.output.find("Melted"), std::string::npos);
    // The 25 members before the damaged one are sound, yet none of them may remain: extraction is
    // all or nothing.
    EXPECT_TRUE(fs::is_empty(none));
    EXPECT_EQ(lib.checkArchive()(damaged.c_str(), checkFullCrc), 0);
    EXPECT_EQ(lib.checkArchive()(archive.c_str(), checkFullCrc), 1);
}
