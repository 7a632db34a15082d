/*
 * Checks the small text, number and path helpers against fixed examples, mostly at their edges:
 * nothing to trim, values beyond a limit, and paths without a folder.
 */
#include "platform/files/Files.h"
#include "platform/util/Numbers.h"
#include "platform/util/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace pu = platform::util;

TEST(UtilText, TrimsOnlyTheGivenBlanks)
{
    struct Case {
        std::string_view text, blanks, left, right, both;
    };
    // Only the given blanks count: line ends stay under kSpaceTab, and "\v" stops the right trim
    // under kSpaceTabLineEnds but not under kCSpaces.
    const Case cases[] = {
        {" \tab c\t ", pu::kSpaceTab, "ab c\t ", " \tab c", "ab c"},
        {"\r\nab\n", pu::kSpaceTab, "\r\nab\n", "\r\nab\n", "\r\nab\n"},
        {"\r\n ab \v", pu::kSpaceTabLineEnds, "ab \v", "\r\n ab \v", "ab \v"},
        {"\v\f ab\n\r", pu::kCSpaces, "ab\n\r", "\v\f ab", "ab"},
        {"  ", " ", "", "", ""},
        {"", pu::kCSpaces, "", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pu::trimLeft(c.text, c.blanks), c.left) << c.text;
        EXPECT_EQ(pu::trimRight(c.text, c.blanks), c.right) << c.text;
        EXPECT_EQ(pu::trim(c.text, c.blanks), c.both) << c.text;
    }
    // A search that took a terminator for one of the blanks, as strchr does, would fail here.
    EXPECT_FALSE(pu::isBlank('\0', pu::kCSpaces));
    // A double-byte character's trail byte is never a blank.
    EXPECT_EQ(pu::trim("\x81\x40 ", pu::kCSpaces), "\x81\x40");
}

TEST(UtilNumbers, TruncatesTowardZeroWithinTheLimit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(pu::truncToInt(2.9, 10), 2);
    EXPECT_EQ(pu::truncToInt(-2.9, 10), -2);
    EXPECT_EQ(pu::truncToInt(12.0, 10), 10);
    EXPECT_EQ(pu::truncToInt(-inf, 10), -10);
    EXPECT_EQ(pu::truncToInt(nan, 10), 0);
    // The third argument is the result for NaN; without it NaN gives 0.
    EXPECT_EQ(pu::truncToInt(nan, 10, -10), -10);
    EXPECT_EQ(pu::truncToInt(inf, INT_MAX), INT_MAX);
    // The lower bound is the negated limit, so INT_MIN itself is never reached.
    EXPECT_EQ(pu::truncToInt(-inf, INT_MAX), INT_MIN + 1);
}

TEST(Files, FolderOfASystemPath)
{
    EXPECT_EQ(platform::files::folderOf("/tmp/a/b.txt"), "/tmp/a");
    // The root keeps its slash, and a bare name gives the current folder.
    EXPECT_EQ(platform::files::folderOf("/b.txt"), "/");
    EXPECT_EQ(platform::files::folderOf("b.txt"), ".");
}
