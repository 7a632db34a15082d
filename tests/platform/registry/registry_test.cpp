/*
 * Checks the registry API against hive files on disk: keys and values, CP932 paths, damaged files,
 * caching and batches. The fixture points both hives into a new folder through environment
 * variables, so a test can read or replace the file behind the API's back. The batch tests also
 * need a second writer, which is a child process forked early and held at a pipe until the test
 * releases it. Such children inherit the environment and so work on the same hive files.
 */
#include "platform/registry/Registry.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reg = platform::registry;
using platform::sjis::fromUtf8;

namespace {

// Another process, started before the test opens a batch: it runs work when
// told to and reports whether it succeeded.
class OtherProcess {
public:
    // The child is a copy of this process as it stands here, so a batch opened later does not
    // exist in it. It blocks on the first pipe until run() sends a byte.
    explicit OtherProcess(std::function<bool()> work)
    {
        // If a pipe or the fork fails, m_pid is not positive and run() answers false.
        if (::pipe(m_go) != 0 || ::pipe(m_done) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            char c;
            const bool told = ::read(m_go[0], &c, 1) == 1;
            const char ok = told && work() ? 1 : 0;
            // This byte is the answer run() waits for. _exit then ends the child without exit
            // handlers and without flushing stdio buffers copied from the parent.
            [[maybe_unused]] const ssize_t n = ::write(m_done[1], &ok, 1);
            ::_exit(0);
        }
    }
    ~OtherProcess()
    {
        for (int fd : {m_go[0], m_go[1], m_done[0], m_done[1]})
            if (fd >= 0)
                ::close(fd);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    // Returns only after the child has finished its work, so whatever it wrote is in place by
    // then. The child serves one request and ends, so call this at most once per object.
    bool run()
    {
        char c = 1;
        return m_pid > 0 && ::write(m_go[1], &c, 1) == 1 && ::read(m_done[0], &c, 1) == 1 && c == 1;
    }

private:
    // -1 marks an end that was not opened, which the destructor skips.
    int m_go[2] = {-1, -1};
    int m_done[2] = {-1, -1};
    pid_t m_pid = -1;
};

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set anew for each test, which also undoes the unsetenv in the first one.
        folder = TestPaths::freshFolder("reg");
        setenv("ORVIN_REGISTRY_USER", (folder + "/user/hive.reg").c_str(), 1);
        setenv("ORVIN_REGISTRY_MACHINE", (folder + "/machine/hive.reg").c_str(), 1);
    }
    std::string folder;
};

}

TEST_F(Registry, HiveFilesFollowTheEnvironment)
{
    EXPECT_EQ(reg::hiveFile(reg::Hive::CurrentUser), folder + "/user/hive.reg");
    EXPECT_EQ(reg::hiveFile(reg::Hive::LocalMachine), folder + "/machine/hive.reg");
    // The last expectation holds only if hiveFile looks at the environment again instead of
    // keeping its first answer.
    unsetenv("ORVIN_REGISTRY_USER");
    std::string xdg = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(reg::hiveFile(reg::Hive::CurrentUser), xdg + "/orvin/registry/current-user.reg");
}

TEST_F(Registry, KeysAreCreatedOpenedAndDeletedWithoutRegardToCase)
{
    EXPECT_FALSE(reg::keyExists(reg::Hive::CurrentUser, "Software\\QBX\\Orvin"));
    reg::Key key = reg::Key::create(reg::Hive::CurrentUser, "Software\\QBX\\Orvin");
    ASSERT_TRUE(key.isWritable());
    EXPECT_TRUE(reg::keyExists(reg::Hive::CurrentUser, "SOFTWARE\\qbx\\orvin"));
    // Creating a deep path creates the keys above it too.
    EXPECT_TRUE(reg::keyExists(reg::Hive::CurrentUser, "Software\\QBX"));
    EXPECT_FALSE(reg::keyExists(reg::Hive::LocalMachine, "Software\\QBX\\Orvin"));

    reg::Key font = key.createSubKey("Font");
    ASSERT_TRUE(font.isValid());
    ASSERT_TRUE(key.createSubKey(fromUtf8(u8"ﾏｰｼﾞﾝ")).isValid());
    EXPECT_EQ(key.subKeyNames(), (std::vector<std::string>{"Font", fromUtf8(u8"ﾏｰｼﾞﾝ")}));
    // A second create with other case opens the same key.
    EXPECT_TRUE(key.createSubKey("FONT").isValid());
    EXPECT_EQ(key.subKeyNames().size(), 2u);

    ASSERT_TRUE(font.setDword("Height", 15));
    // Deleting works on a key that still holds a value, and the handle in font outlives its key:
    // its calls fail from here on.
    ASSERT_TRUE(key.deleteSubKey("font"));
    EXPECT_FALSE(reg::keyExists(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\Font"));
    EXPECT_FALSE(font.setDword("Height", 16)); // the key is gone
    EXPECT_FALSE(font.queryDword("Height"));
    EXPECT_FALSE(key.deleteSubKey("Font"));
}

TEST_F(Registry, ValuesKeepTheirTypesAndBytes)
{
    reg::Key key = reg::Key::create(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\Page");
    std::string face = fromUtf8(u8"ＭＳ 明朝");
    ASSERT_TRUE(key.setDword("Line", 60));
    // Stored as 0xFFFFFFFE; the cast back to int below gives -2 again.
    ASSERT_TRUE(key.setDword("Neg", static_cast<uint32_t>(-2)));
    ASSERT_TRUE(key.setString("Face", face));
    ASSERT_TRUE(key.setString("Empty", ""));
    // The length is given because the data starts with a zero byte. The line feed, "=" and "[" are
    // also part of the hive file's own syntax, so they must not reach it raw.
    std::string binary("\0\x01=\n[\\%\xFF", 8);
    ASSERT_TRUE(key.setValue("Bin", {reg::ValueType::Binary, binary}));
    // Eight bytes are the seven letters and the terminating zero, which queryString leaves out
    // again below. The empty name is a value like the others and is counted among the six.
    ASSERT_TRUE(key.setValue("", {reg::ValueType::String, std::string("default\0", 8)}));

    reg::Key again = reg::Key::open(reg::Hive::CurrentUser, "software\\qbx\\ORVIN\\page");
    ASSERT_TRUE(again.isValid());
    EXPECT_FALSE(again.isWritable());
    EXPECT_EQ(again.queryDword("LINE"), 60u);
    EXPECT_EQ(static_cast<int>(*again.queryDword("Neg")), -2);
    EXPECT_EQ(again.queryString("face"), face);
    // setString stores a terminating zero that the caller did not pass; queryValue shows it,
    // queryString does not.
    EXPECT_EQ(again.queryValue("Face")->data, face + std::string(1, '\0'));
    EXPECT_EQ(again.queryValue("Face")->type, reg::ValueType::String);
    EXPECT_EQ(again.queryString("Empty"), "");
    EXPECT_EQ(again.queryValue("Bin"), (reg::Value{reg::ValueType::Binary, binary}));
    EXPECT_EQ(again.queryString(""), "default");
    EXPECT_FALSE(again.queryDword("Face")); // not four bytes
    EXPECT_FALSE(again.queryValue("Missing"));
    EXPECT_EQ(again.valueNames().size(), 6u);

    EXPECT_FALSE(again.setDword("Line", 1)); // opened for reading
    ASSERT_TRUE(key.setDword("line", 61));   // replaces, keeps the first spelling
    // The handle opened earlier sees the change made through the other one, so it holds no
    // snapshot of the values.
    EXPECT_EQ(again.queryDword("Line"), 61u);
    EXPECT_EQ(again.valueNames().front(), "Line");
    ASSERT_TRUE(key.deleteValue("LINE"));
    EXPECT_FALSE(again.queryDword("Line"));
    EXPECT_FALSE(key.deleteValue("Line"));
}

TEST_F(Registry, PathsSplitAtSeparatorsButNotAtTrailBytes)
{
    std::string so = fromUtf8(u8"ソフト"); // ソ is 83 5C
    // Makes sure the sample really has a backslash as its second byte; otherwise the split below
    // would prove nothing.
    ASSERT_EQ(so[1], '\\');
    // Leading, doubled and trailing separators give no empty parts.
    EXPECT_EQ(reg::splitPath("\\A\\\\" + so + "\\B\\"), (std::vector<std::string>{"A", so, "B"}));
    ASSERT_TRUE(reg::Key::create(reg::Hive::LocalMachine, "SOFTWARE\\QBX\\TALVEN\\Orvin " + fromUtf8(u8"Wordコンバータ")).isValid());
    ASSERT_TRUE(reg::Key::create(reg::Hive::LocalMachine, so + "\\x").isValid());
    EXPECT_TRUE(reg::keyExists(reg::Hive::LocalMachine, "software\\qbx\\talven\\ORVIN " + fromUtf8(u8"Wordコンバータ")));
    EXPECT_EQ(reg::Key::open(reg::Hive::LocalMachine, so).subKeyNames(), std::vector<std::string>{"x"});
    EXPECT_FALSE(reg::keyExists(reg::Hive::CurrentUser, so));
}

TEST_F(Registry, DamagedHiveIsReadButNeverOverwritten)
{
    std::string file = folder + "/user/hive.reg";
    // Nothing has written to this hive yet, so its folder has to be made by hand.
    ASSERT_EQ(::mkdir((folder + "/user").c_str(), 0755), 0);
    TestPaths::writeBytes(file, "not a hive\r\n");
    // Without the header line the hive reads as empty, and create fails rather than replace the
    // file.
    EXPECT_FALSE(reg::keyExists(reg::Hive::CurrentUser, "A"));
    EXPECT_FALSE(reg::Key::create(reg::Hive::CurrentUser, "A").isValid());
    EXPECT_EQ(TestPaths::readBytes(file), "not a hive\r\n");

    // This one has a valid header and one bad line. x is stored low byte first, so 0f000000 is 15;
    // y is not hex and is left out, while x stays readable.
    TestPaths::writeBytes(file, "ORVIN-REGISTRY 1\r\n[A]\r\nx=4:0f000000\r\ny=4:zz\r\n");
    reg::Key a = reg::Key::open(reg::Hive::CurrentUser, "A");
    EXPECT_EQ(a.queryDword("x"), 15u);
    EXPECT_FALSE(a.queryValue("y"));
    // Even a handle opened for writing may not store: the file still holds a line that could not
    // be read.
    EXPECT_FALSE(reg::Key::open(reg::Hive::CurrentUser, "A", reg::Access::Write).setDword("z", 1));
}

TEST_F(Registry, ReadsComeFromMemoryUntilTheFileChanges)
{
    reg::Key key = reg::Key::create(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\View");
    ASSERT_TRUE(key.setDword("Rate", 100));
    const reg::FileCounts before = reg::fileCounts();
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(reg::Key::open(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\View").queryDword("Rate"), 100u);
    EXPECT_EQ(reg::fileCounts().reads, before.reads);

    // Another writer's file is read again.
    const std::string file = folder + "/user/hive.reg";
    std::string bytes = TestPaths::readBytes(file);
    // 100 is 0x64, stored as 64000000; 65000000 makes it 101. The length stays the same, so a
    // change of file size alone cannot be what reveals the new content.
    bytes.replace(bytes.find("64000000"), 8, "65000000");
    TestPaths::writeBytes(file, bytes);
    EXPECT_EQ(key.queryDword("Rate"), 101u);
    EXPECT_EQ(reg::fileCounts().reads, before.reads + 1);
}

TEST_F(Registry, ABatchWritesOnceAndKeepsWhatAnotherProcessWroteMeanwhile)
{
    reg::Key key = reg::Key::create(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\Window");
    ASSERT_TRUE(key.setDword("Left", 1));
    const std::string file = folder + "/user/hive.reg";
    // Forked before the batch, so its two changes go to the file at once. Left becomes 5 there,
    // which clashes with the 10 set in the batch.
    OtherProcess other([] {
        return reg::Key::create(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\Window").setDword("Right", 30)
            && reg::Key::create(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\Window").setDword("Left", 5);
    });
    // Also forked before the batch, so it cannot know the pending values from memory and has to
    // get them from the file.
    OtherProcess reader([] {
        reg::Key k = reg::Key::open(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\Window");
        return k.queryDword("Left") == 10u && k.queryDword("Top") == 20u && k.queryDword("Right") == 30u
            && k.queryString("Face") == "Mincho";
    });
    const reg::FileCounts before = reg::fileCounts();
    {
        reg::Batch batch;
        ASSERT_TRUE(key.setDword("Left", 10));
        ASSERT_TRUE(key.setDword("Top", 20));
        ASSERT_TRUE(key.setString("Face", "Mincho"));
        EXPECT_EQ(key.queryDword("Top"), 20u); // seen at once in this process
        EXPECT_EQ(reg::fileCounts().writes, before.writes);
        // The pending value is visible through the API but not yet in the file.
        EXPECT_EQ(TestPaths::readBytes(file).find("Top"), std::string::npos);

        // Another process writes the same hive while the batch is open.
        ASSERT_TRUE(other.run());
        // The read inside the batch picks up the other process's file and lays the pending changes
        // over it: Right 30 comes from the file, Left stays 10 over its 5.
        EXPECT_EQ(key.queryDword("Right"), 30u);
        EXPECT_EQ(key.queryDword("Left"), 10u); // this process's change came later
    }
    // The end of the block closed the batch, which wrote its three changes in one go. The other
    // process's writes are not in this count.
    EXPECT_EQ(reg::fileCounts().writes, before.writes + 1);
    // What another process reads: both writers' values.
    EXPECT_TRUE(reader.run());
}

TEST_F(Registry, ABatchChangeToAKeyAnotherProcessDeletedIsDropped)
{
    reg::Key key = reg::Key::create(reg::Hive::CurrentUser, "A\\B");
    ASSERT_TRUE(reg::Key::create(reg::Hive::CurrentUser, "A\\C").isValid());
    OtherProcess other([] { return reg::Key::open(reg::Hive::CurrentUser, "A", reg::Access::Write).deleteSubKey("B"); });
    {
        reg::Batch batch;
        ASSERT_TRUE(key.setDword("x", 1));
        // A second change in the same batch, to a key that survives, shows that only the change to
        // the deleted key is lost.
        ASSERT_TRUE(reg::Key::create(reg::Hive::CurrentUser, "A\\C").setDword("y", 2));
        ASSERT_TRUE(other.run());
        EXPECT_FALSE(reg::keyExists(reg::Hive::CurrentUser, "A\\B"));
    }
    const std::string bytes = TestPaths::readBytes(folder + "/user/hive.reg");
    // Writing x must not bring the deleted key back. The value 2 under A\C appears low byte first
    // as 02000000.
    EXPECT_EQ(bytes.find("[A\\B]"), std::string::npos);
    EXPECT_NE(bytes.find("[A\\C]\r\ny=4:02000000"), std::string::npos);
}
