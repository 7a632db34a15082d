/*
 * Checks path handling for Shift-JIS names, whose characters can end in the byte of a backslash,
 * and the mapping of drive paths to UTF-8 names on disk. The drive roots are shared by all
 * callers, so the tests that set them clear them again.
 */
#include "platform/path/Path.h"

#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace platform::path;

using platform::sjis::sj;

TEST(PathTest, SeparatorsSkipTrailBytes)
{
    const std::string hyo = sj(u8"表"); // 0x95 0x5C
    const std::string so = sj(u8"ソ");  // 0x83 0x5C
    // By bytes: a at 0, separator at 1, 表 at 2 and 3, separator at 4, ソ at 5 and 6, slash at 7, b
    // at 8.
    const std::string name = "a\\" + hyo + "\\" + so + "/b";
    EXPECT_TRUE(isSeparator(name, 1));
    EXPECT_FALSE(isSeparator(name, 3)); // trail byte of 表
    EXPECT_TRUE(isSeparator(name, 4));
    EXPECT_EQ(lastSeparator(name), 7u);
    EXPECT_EQ(lastSeparator(so), std::string::npos);
    EXPECT_EQ(splitComponents(name), (std::vector<std::string>{"a", hyo, so, "b"}));
    // The two leading backslashes give no empty components.
    EXPECT_EQ(splitComponents("\\\\srv\\x"), (std::vector<std::string>{"srv", "x"}));
    EXPECT_EQ(toSlashes(name), "a/" + hyo + "/" + so + "/b");
}

TEST(PathTest, NamesToDisk)
{
    clearDriveRoots();
    // With no root set for C, only the drive prefix is dropped.
    EXPECT_EQ(toOsName("C:\\tmp\\a.out"), "/tmp/a.out");
    setDriveRoot('d', "/mnt/d");
    EXPECT_EQ(toOsName("D:\\Figures\\fig.dxf"), "/mnt/d/Figures/fig.dxf");
    EXPECT_EQ(toOsName("d:/x"), "/mnt/d/x");
    clearDriveRoots();
    EXPECT_EQ(toOsName(sj(u8"図\\表.dxf")), "図/表.dxf");
    EXPECT_EQ(fromOsName("図/表.dxf"), sj(u8"図/表.dxf"));
}

TEST(PathTest, ResolvesAnotherLetterCaseAndJapaneseNames)
{
    const std::string root = TestPaths::freshFolder("path");
    std::filesystem::create_directories(root + "/Figures/サブ");
    TestPaths::writeBytes(root + "/Figures/サブ/Fig表.DXF", "x");
    setDriveRoot('E', root);
    const std::string want = root + "/Figures/サブ/Fig表.DXF";
    EXPECT_EQ(resolveOsName(sj(u8"E:\\figures\\サブ\\fig表.dxf")), want);
    EXPECT_EQ(resolveOsName(sj(u8"E:\\Figures\\サブ\\Fig表.DXF")), want);
    EXPECT_TRUE(isPlainFile(sj(u8"E:\\FIGURES\\サブ\\FIG表.dxf")));
    EXPECT_TRUE(isFolder("E:\\figures"));
    EXPECT_FALSE(exists("E:\\figures\\none.dxf"));
    // When the last part is not found, the whole path keeps the spelling asked for, figures and
    // not Figures.
    EXPECT_EQ(resolveOsName("E:\\figures\\none.dxf"), root + "/figures/none.dxf");
    std::FILE *f = openFile(sj(u8"E:\\figures\\サブ\\FIG表.dxf"), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    TestPaths::writeBytes(root + "/.hidden", "x");
    // The file exists, but a name with a leading dot does not count as a plain file.
    EXPECT_FALSE(isPlainFile("E:\\.hidden"));
    clearDriveRoots();
}

TEST(PathTest, ExclusiveCreationAndTempFiles)
{
    const std::string root = fromOsName(TestPaths::freshFolder("excl"));
    EXPECT_TRUE(createExclusive(root + "/a"));
    EXPECT_FALSE(createExclusive(root + "/a"));
    EXPECT_TRUE(createFolder(root + "/d"));
    EXPECT_FALSE(createFolder(root + "/d"));
    EXPECT_TRUE(removeFile(root + "/a"));

    const std::string a = createTempFile("rka");
    // The first file already exists on disk, so the same prefix has to lead to another name.
    const std::string b = createTempFile("rka");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind(tempFolder() + "rka", 0), 0u);
    EXPECT_EQ(a.substr(a.size() - 4), ".tmp");
    EXPECT_TRUE(isPlainFile(a));
    removeFile(a);
    removeFile(b);
}

}
