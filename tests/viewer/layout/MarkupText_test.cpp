#include "viewer/layout/MarkupText.h"

#include "platform/sjis/Sjis.h"

#include <gtest/gtest.h>

namespace {

using platform::sjis::sj;

std::vector<std::string> fill(const std::string &text, long long advance, long long width)
{
    return FillTextboxLines(text, advance, width);
}

using Lines = std::vector<std::string>;

}

TEST(FillTextboxLines, ShownCharactersFillTheWidthAndBackslashNEndsALine)
{
    struct Case {
        const char *text;
        long long width;
        Lines lines;
    } cases[] = {
        {"abcdef", 40, {"abcd", "ef"}},
        {"ab\\ncd", 100, {"ab", "cd"}},
        {"abc\\n", 100, {"abc"}},
        {"", 100, {}},
        // A character wider than the box still gets a line of its own.
        {"ab", 5, {"a", "b"}},
        // Without any "@" braces are plain text and take room.
        {"{a}b", 30, {"{a}", "b"}},
        // Escapes show one character.
        {"a@;b@@c", 30, {"a@;b", "@@c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fill(c.text, 10, c.width), c.lines);
    }
    // A double-byte character takes twice the advance and is never split.
    EXPECT_EQ(fill(sj(u8"あいう"), 10, 50), (Lines{sj(u8"あい"), sj(u8"う")}));
}

TEST(FillTextboxLines, MarkupTakesNoRoomIsNeverCutAndStaysInForceOnTheNextLine)
{
    // The sample report's box at 20 points: 70 mm hold 19 half-width
    // characters of advance 14; counted in bytes the colour command was cut.
    const std::string text = sj(u8"@Color=red;注記@Color=black;：箱\\n二行目の文字");
    const Lines lines = fill(text, 14, 275);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], sj(u8"@Color=red;注記@Color=black;：箱"));
    EXPECT_EQ(lines[1], sj(u8"@Color=red;@Color=black;二行目の文字"));

    struct Case {
        const char *text;
        long long width;
        Lines lines;
    } cases[] = {
        // A command before the cut goes on with the next line.
        {"ab@Size=20pt;cd", 30, {"ab@Size=20pt;c", "@Size=20pt;d"}},
        // A group cut in two is opened again and its brace closes it there.
        {"a{@Color=red;bcd}e", 30, {"a{@Color=red;bc", "{@Color=red;d}e"}},
        // A script group, and commands ended by "{".
        {"x@^{23}y", 20, {"x@^{2", "@^{3}y"}},
        // A paragraph break is markup too; a lone "@" is text.
        {"ab@ncd", 40, {"ab@ncd"}},
        {"ab@", 20, {"ab", "@"}},
        // After the group closes, only the commands outside it go on.
        {"@Size=9pt;{@Color=red;a}bcd", 20, {"@Size=9pt;{@Color=red;a}b", "@Size=9pt;cd"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fill(c.text, 10, c.width), c.lines);
    }
}
