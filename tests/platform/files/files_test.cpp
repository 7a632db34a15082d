/*
 * Checks that replacing a file puts the complete new bytes in place with the requested mode, and
 * that a failed replacement leaves the target as it was. Both tests count the entries of a fresh
 * folder, so a temporary left behind shows up as a second entry.
 */
#include "platform/files/Files.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
namespace pf = platform::files;

TEST(Files, ReplaceWritesThroughATemporaryFile)
{
    const std::string dir = TestPaths::freshFolder("files");
    const std::string target = dir + "/a.dat";
    TestPaths::writeBytes(target, "old contents");
    // Length 9 is 3 + 1 + 5: without it the string would end at the embedded NUL.
    const std::string bytes("new\0bytes", 9);
    ASSERT_TRUE(pf::replaceFile(target, dir + "/.a.XXXXXX", bytes.data(), bytes.size(), 0640, true));
    EXPECT_EQ(TestPaths::readBytes(target), bytes);
    struct stat st{};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    std::string back;
    ASSERT_TRUE(pf::readAll(target, back));
    EXPECT_EQ(back, bytes);
    // Length 0 is valid input and gives an empty file, and readAll must then drop the bytes back
    // still holds.
    ASSERT_TRUE(pf::replaceFile(target, dir + "/.a.XXXXXX", "", 0, 0600, false));
    ASSERT_TRUE(pf::readAll(target, back));
    EXPECT_TRUE(back.empty());
}

TEST(Files, FailuresLeaveTheTargetAndNoTemporaryFile)
{
    const std::string dir = TestPaths::freshFolder("files");
    std::string bytes = "x";
    EXPECT_FALSE(pf::replaceFile(dir + "/no/such/a.dat", dir + "/no/such/.a.XXXXXX", bytes.data(), 1, 0600, false));
    EXPECT_EQ(errno, ENOENT);
    // The rename fails over a folder holding a file: the temporary file goes again.
    fs::create_directories(dir + "/folder/inner");
    EXPECT_FALSE(pf::replaceFile(dir + "/folder", dir + "/.f.XXXXXX", bytes.data(), 1, 0600, false));
    EXPECT_TRUE(fs::is_directory(dir + "/folder/inner"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // The stale text shows that a failed read clears the caller's string.
    std::string back = "stale";
    EXPECT_FALSE(pf::readAll(dir + "/missing", back));
    EXPECT_TRUE(back.empty());
    const mode_t mode = pf::creationMode();
    EXPECT_EQ(mode & ~0666u, 0u);
}
