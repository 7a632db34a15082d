/*
 * Pins down the settings file engine: how names are matched, what a read returns, how a write
 * changes the bytes on disk, and how several writers get along. The tests work on small files in
 * fresh folders, pass the path with every call, and compare either the value read or the exact
 * file contents. Names and values are Shift-JIS, so trail bytes that look like ASCII letters or
 * brackets have to be told apart from real ones.
 */
#include "platform/profile/Profile.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pp = platform::profile;
using platform::sjis::fromUtf8;

namespace {

// Writes the bytes unchanged, so each test decides on its own line ends and on whether the last
// line has one.
std::string iniWith(const std::string &bytes)
{
    std::string path = TestPaths::freshFolder("ini") + "/t.ini";
    TestPaths::writeBytes(path, bytes);
    return path;
}

// One lookup and its answer. The default d equals no stored value, so an expected d means that the
// key was not found.
struct ReadCase {
    const char *section;
    const char *key;
    const char *defaultValue;
    const char *expected;
};

}

TEST(Profile, ReadsAsTheSystemDoes)
{
    // Trimmed and compared without case, [ page ] is the same name as [Page]. Its lines are hidden
    // by the first section, so Line stays 60.
    std::string path = iniWith("; comment=1\r\n"
                               "top=outside\r\n"
                               "[Page]\r\n"
                               "  Line  =  60  \r\n"
                               "Quoted=\"  padded  \"\r\n"
                               "Single='x'\r\n"
                               "Half=\"open\r\n"
                               "Empty=\r\n"
                               "EmptyQuotes=\"\"\r\n"
                               "NoEquals\r\n"
                               ";Line=99\r\n"
                               "Dup=first\r\n"
                               "DUP=second\r\n"
                               "Eq=a=b\r\n"
                               "[ page ]\r\n"
                               "Line=70\r\n"
                               "Other=only in second\r\n"
                               "[Lf]\n"
                               "Key=lf only\n");
    const ReadCase cases[] = {
        {"Page", "Line", "d", "60"},
        {"PAGE", "line", "d", "60"},              // ASCII case ignored
        {" Page ", " Line ", "d", "60"},          // names trimmed
        {"Page", "Quoted", "d", "  padded  "},    // one pair of quotes removed
        {"Page", "Single", "d", "x"},
        {"Page", "Half", "d", "\"open"},          // unmatched quote stays
        {"Page", "Empty", "d", ""},               // present but empty
        {"Page", "EmptyQuotes", "d", ""},
        {"Page", "NoEquals", "dflt", "dflt"},     // no "=" counts as absent
        {"Page", "Missing", "dflt  ", "dflt"},    // default loses trailing blanks
        {"Page", "Dup", "d", "first"},            // first duplicate wins
        {"Page", "Eq", "d", "a=b"},
        {"Page", "Other", "d", "d"},              // the second [page] is not read
        {"Nope", "Line", "d", "d"},
        {"", "top", "d", "d"},                    // lines before any section
        {"Lf", "Key", "d", "lf only"},
    };
    for (const ReadCase &c : cases)
        EXPECT_EQ(pp::getString(path, c.section, c.key, c.defaultValue, 1024), c.expected)
            << c.section << "/" << c.key;
    // A missing file reads like a missing key: the default comes back and no error is reported.
    EXPECT_EQ(pp::getString(path + ".missing", "Page", "Line", "d", 1024), "d");
}

TEST(Profile, BufferSizeCutsWithoutSplittingCharacters)
{
    std::string kana = fromUtf8(u8"明朝体");
    std::string path = iniWith("[S]\r\nK=" + kana + "\r\nA=abcdef\r\n");
    // The size includes room for a terminator, so 4 leaves three bytes, and both 1 and 0 leave
    // none.
    EXPECT_EQ(pp::getString(path, "S", "A", "", 4), "abc");
    EXPECT_EQ(pp::getString(path, "S", "A", "", 1), "");
    EXPECT_EQ(pp::getString(path, "S", "A", "", 0), "");
    EXPECT_EQ(pp::getString(path, "S", "K", "", 4), kana.substr(0, 2)); // 3 bytes would split the 2nd
    // Three characters of two bytes and the terminator just fit into 7.
    EXPECT_EQ(pp::getString(path, "S", "K", "", 7), kana);
    // A default is cut by the same rule as a stored value.
    EXPECT_EQ(pp::getString(path, "S", "none", "abcdef", 3), "ab");
}

TEST(Profile, IntegersAsTheSystemReadsThem)
{
    std::string path = iniWith("[N]\r\nA=15\r\nB=-1\r\nC= 12abc\r\nD=abc\r\nE=\r\nF=0x1F\r\nG=\"42\"\r\n"
                               "H=4294967295\r\nI=+7\r\n");
    // An empty value counts as absent and gives 99, but text without digits gives 0. Reading stops
    // at the first character that is no digit, so 12abc is 12, and 0x1F is read as hexadecimal,
    // 31. H is 2^32 - 1, which wraps to -1 in 32 bits.
    struct {
        const char *key;
        int expected;
    } cases[] = {{"A", 15}, {"B", -1}, {"C", 12}, {"D", 0}, {"E", 99}, {"F", 31},
                 {"G", 42}, {"H", -1}, {"I", 7},  {"Z", 99}};
    for (auto &c : cases)
        EXPECT_EQ(pp::getInt(path, "N", c.key, 99), c.expected) << c.key;
}

TEST(Profile, KatakanaSectionNamesAndTrailBytesCompareExactly)
{
    std::string margin = fromUtf8(u8"ﾏｰｼﾞﾝ");
    std::string a = fromUtf8(u8"ア"); // 83 41
    std::string dzi = fromUtf8(u8"ヂ"); // 83 61: trail byte is "a" where ア's is "A"
    ASSERT_EQ(a.size(), 2u);
    // The trail bytes differ by 0x20, just as A and a do. Folding case byte by byte would make the
    // two sections one, and the second could not be reached.
    ASSERT_EQ(static_cast<unsigned char>(a[1]) + 0x20, static_cast<unsigned char>(dzi[1]));
    std::string so = fromUtf8(u8"ソ"); // 83 5C
    std::string bracket = fromUtf8(u8"ゾ"); // 83 5D: trail byte is "]"
    ASSERT_EQ(bracket[1], ']');
    std::string path = iniWith("[" + margin + "]\r\nRight_=25\r\nRight=15\r\n[" + a + "]\r\nk=A\r\n[" + dzi +
                               "]\r\nk=a\r\n[x" + bracket + "]\r\nk=bracket\r\n[" + so + "]\r\nk=so\r\n");
    EXPECT_EQ(pp::getInt(path, margin, "Right_", 20), 25);
    EXPECT_EQ(pp::getString(path, a, "k", "", 64), "A");
    EXPECT_EQ(pp::getString(path, dzi, "k", "", 64), "a");
    // Taking the trail byte of ゾ for the closing bracket would cut the name after its lead byte,
    // and this lookup would fail.
    EXPECT_EQ(pp::getString(path, "x" + bracket, "k", "", 64), "bracket");
    EXPECT_EQ(pp::getString(path, so, "k", "", 64), "so");
    EXPECT_FALSE(pp::namesEqual(a, dzi));
    EXPECT_TRUE(pp::namesEqual("Right_", "RIGHT_"));

    std::vector<std::string> names = pp::sectionNames(path);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], margin);
    // Keys come in file order. Right_ and Right are separate names, although one begins with the
    // other.
    EXPECT_EQ(pp::keyNames(path, margin), (std::vector<std::string>{"Right_", "Right"}));
}

TEST(Profile, WritesReplaceInPlaceAppendAtSectionEndAndUseCrLf)
{
    std::string path = iniWith("; head\n[A]\nx=1\n\n[B]\ny=2\n");
    ASSERT_TRUE(pp::writeString(path, "a", "X", "10"));           // in place, key keeps its spelling
    ASSERT_TRUE(pp::writeString(path, "A", "z", "\" q \""));      // appended after x, before the blank
    ASSERT_TRUE(pp::writeString(path, "C", "w", "3"));            // new section at the end
    // Only the lines written end in CR LF; untouched ones keep their bare LF. The new key stands
    // before the blank line, so the gap between the sections stays where it was.
    EXPECT_EQ(TestPaths::readBytes(path), "; head\n[A]\nx=10\r\nz=\" q \"\r\n\n[B]\ny=2\n[C]\r\nw=3\r\n");
    // The quotes are stored with the value and removed on reading, which is how blanks at its ends
    // survive the trimming.
    EXPECT_EQ(pp::getString(path, "A", "z", "", 64), " q ");

    std::string fresh = TestPaths::freshFolder("ini") + "/new.ini";
    ASSERT_TRUE(pp::writeString(fresh, fromUtf8(u8"ﾍｯﾀﾞ"), "Text", ""));
    // The file did not exist and is created by the write. An empty value is stored as a present
    // key, so the read below gives an empty string and not the default.
    EXPECT_EQ(TestPaths::readBytes(fresh), "[" + fromUtf8(u8"ﾍｯﾀﾞ") + "]\r\nText=\r\n");
    EXPECT_EQ(pp::getString(fresh, fromUtf8(u8"ﾍｯﾀﾞ"), "Text", "dflt", 64), "");

    // The last line has no line end. It must get one before the new key is added, or the two would
    // run together as x=1y=2.
    std::string noEnd = iniWith("[A]\nx=1");
    ASSERT_TRUE(pp::writeString(noEnd, "A", "y", "2"));
    EXPECT_EQ(TestPaths::readBytes(noEnd), "[A]\nx=1\r\ny=2\r\n");
}

TEST(Profile, NullKeyDeletesSectionNullValueDeletesKey)
{
    std::string path = iniWith("[A]\r\nx=1\r\nX=dup\r\ny=2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n");
    ASSERT_TRUE(pp::writeString(path, "A", "x", std::nullopt));
    EXPECT_EQ(pp::getString(path, "A", "x", "gone", 64), "gone"); // the duplicate goes too
    EXPECT_EQ(pp::getString(path, "A", "y", "", 64), "2");
    // Without a key, the header goes together with all its lines. The later [a] stays, although
    // its name equals that of the first section.
    ASSERT_TRUE(pp::writeString(path, "B", std::nullopt, std::nullopt));
    EXPECT_EQ(TestPaths::readBytes(path), "[A]\r\ny=2\r\n[a]\r\nw=4\r\n");
    // Deleting a section or key that is not there counts as success and leaves the bytes as they
    // were.
    ASSERT_TRUE(pp::writeString(path, "Nope", std::nullopt, std::nullopt));
    ASSERT_TRUE(pp::writeString(path, "A", "nope", std::nullopt));
    EXPECT_EQ(TestPaths::readBytes(path), "[A]\r\ny=2\r\n[a]\r\nw=4\r\n");
}

TEST(Profile, EveryReadSeesTheLastWriteAndValuesStayOnOneLine)
{
    std::string path = iniWith("");
    for (int i = 0; i < 3; ++i) {
        // Each read follows its write directly, so a value remembered from an earlier round would
        // be noticed.
        ASSERT_TRUE(pp::writeString(path, "S", "n", std::to_string(i)));
        EXPECT_EQ(pp::getInt(path, "S", "n", -5), i);
    }
    // The value is cut at its first line break. Written whole, it would open a section of its own
    // and add a key to it.
    ASSERT_TRUE(pp::writeString(path, "S", "m", "one\r\n[Evil]\r\nk=v"));
    EXPECT_EQ(pp::getString(path, "S", "m", "", 64), "one");
    EXPECT_TRUE(pp::sectionNames(path) == std::vector<std::string>{"S"});
}

TEST(Profile, UnwritableFileIsLeftAlone)
{
    // Missing parent folders are not created; the write fails.
    EXPECT_FALSE(pp::writeString(TestPaths::freshFolder("ini") + "/no/such/dir.ini", "S", "k", "1"));
    // A folder where the file should be: no rights make that writable.
    const std::string parent = TestPaths::freshFolder("ini");
    const std::string folder = parent + "/t.ini";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    // The file inside shows later that the failed write did not touch the folder's contents.
    TestPaths::writeBytes(folder + "/inside", "x");
    EXPECT_FALSE(pp::writeString(folder, "S", "k", "2"));
    // A path that cannot be read as a file gives the default.
    EXPECT_EQ(pp::getInt(folder, "S", "k", 7), 7);
    struct stat st{};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(TestPaths::readBytes(folder + "/inside"), "x");
    std::vector<std::string> names;
    // Listing the parent shows that the failed write left no temporary next to its target.
    for (const auto &entry : std::filesystem::directory_iterator(parent))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"t.ini"});
    // A read-only file, where the file's rights count.
    const std::string path = iniWith("[S]\r\nk=1\r\n");
    ::chmod(path.c_str(), 0444);
    // A user with full rights may write in spite of mode 0444, so the refusal is expected only
    // where access confirms it.
    if (::access(path.c_str(), W_OK) != 0) {
        EXPECT_FALSE(pp::writeString(path, "S", "k", "2"));
        EXPECT_EQ(pp::getInt(path, "S", "k", 0), 1);
    }
}

TEST(Profile, SectionLinesListKeysInFileOrder)
{
    std::string path = iniWith("[S]\r\n  a = 1 \r\n; c\r\n\r\nb=2\r\n[T]\r\nc=3\r\n");
    // Comments and blank lines are left out. Blanks at the ends of a line are trimmed, while those
    // around the equals sign stay.
    EXPECT_EQ(pp::sectionLines(path, "s"), (std::vector<std::string>{"a = 1", "b=2"}));
    EXPECT_TRUE(pp::sectionLines(path, "none").empty());
}

// Two programs writing one file at the same moment: each change is read,
// made and renamed into place while the other waits, so no key is lost and
// no temporary stays behind.
TEST(Profile, TwoWritingProcessesKeepEveryKey)
{
    const std::string parent = TestPaths::freshFolder("ini");
    const std::string path = parent + "/Orvin.ini";
    TestPaths::writeBytes(path, "[Keep]\r\nk=1\r\n");
    // Each process fills a section of its own, W0 or W1, so 2 * 150 = 300 keys must be there at
    // the end. A write based on an outdated copy of the file would lose keys of the other process.
    constexpr int kKeys = 150;
    pid_t writers[2] = {};
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        // The child leaves through _exit, so it neither goes on with the rest of the test nor
        // flushes output buffers copied from the parent.
        if (writers[w] == 0) {
            bool ok = true;
            // The write stands before the && in the loop, so it is still carried out after an
            // earlier failure.
            for (int i = 0; i < kKeys; ++i)
                ok = pp::writeString(path, "W" + std::to_string(w), "K" + std::to_string(i), std::to_string(i)) && ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    // Both writers must have ended before the file is read, or keys still to come would count as
    // missing.
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The default -1 is no value that was written, so a lost key is counted just like a wrong one.
    int missing = 0;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kKeys; ++i)
            missing += pp::getInt(path, "W" + std::to_string(w), "K" + std::to_string(i), -1) != i;
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(pp::getInt(path, "Keep", "k", 0), 1);
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(parent))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Orvin.ini"});
}

// A write cut off by a kill leaves its temporary; the next write of the
// same file removes it, and one that is being written stays.
TEST(Profile, NextWriteRemovesTheTemporaryOfAKilledWrite)
{
    const std::string parent = TestPaths::freshFolder("ini");
    const std::string path = parent + "/Orvin.ini";
    TestPaths::writeBytes(path, "[S]\r\nk=1\r\n");
    TestPaths::writeBytes(path + ".a1B2c3", "[S]\r\nk=half");
    // This name starts like a temporary but ends in four characters where the abandoned one has
    // six, and it must survive even though no lock is held on it.
    TestPaths::writeBytes(parent + "/Orvin.ini.keep", "not a temporary");
    TestPaths::writeBytes(parent + "/Orvin.ini.busy01", "being written");
    const int busy = ::open((parent + "/Orvin.ini.busy01").c_str(), O_RDONLY);
    ASSERT_GE(busy, 0);
    // The exclusive lock marks the file as being written. An flock belongs to the opened file and
    // not to the process, so it also holds against another open made by the engine within this
    // test. The write below has to come before the close, which gives up the lock.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    EXPECT_TRUE(pp::writeString(path, "S", "k", "2"));
    ::close(busy);
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(parent))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Orvin.ini", "Orvin.ini.busy01", "Orvin.ini.keep"}));
    EXPECT_EQ(pp::getInt(path, "S", "k", 0), 2);
}
