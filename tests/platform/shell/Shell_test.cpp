// Program look-up without a shell: desktop-entry Exec words, refused starts
// and names without an extension. No test starts a program.
#include "platform/shell/Shell.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace platform::shell;

// Blanks before the first word are skipped, and quotes hold a path with blanks together and are
// removed. Inside them \" stands for a plain quote, so "/opt/a\"b/Orvin" gives /opt/a"b/Orvin. A
// field code in first place is no program and gives an empty string.
TEST(Shell, ExecProgramTakesTheFirstWord)
{
    const struct {
        const char *exec, *program;
    } cases[] = {
        {"orvin %f", "orvin"},
        {"  /opt/orvin/Orvin %U", "/opt/orvin/Orvin"},
        {"\"/opt/my viewer/Orvin\" %f", "/opt/my viewer/Orvin"},
        {"\"/opt/a\\\"b/Orvin\"", "/opt/a\"b/Orvin"},
        {"%f", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.program, execProgram(c.exec)) << c.exec;
}

TEST(Shell, StartRefusesMissingAndNonExecutablePrograms)
{
    const std::string folder = TestPaths::freshFolder("shell");
    StartResult r = startDetached(folder + "/none", {"x"}, folder);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(ENOENT, r.error);
    TestPaths::writeBytes(folder + "/plain", "text");
    r = startDetached(folder + "/plain", {"x"}, folder);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(EACCES, r.error);
    // A folder usually has its execute bits set, yet it cannot be run and gives the same error as
    // the plain file.
    r = startDetached(folder, {}, folder);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(EACCES, r.error);
}

TEST(Shell, NameWithoutExtensionHasNoProgram)
{
    // The file exists and has content, so the answer rests on the missing extension and not on a
    // missing file.
    const std::string folder = TestPaths::freshFolder("assoc");
    TestPaths::writeBytes(folder + "/report", "@Title;Text=x;\r\n");
    EXPECT_EQ(Lookup::NoAssociation, associatedProgram(folder + "/report").result);
}
