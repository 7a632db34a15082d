/*
 * Checks the lowest layer of reading report source: bytes become lines, and a line is matched to a
 * command. SourceLineReader translates line ends as C text mode does, hands out long lines in
 * pieces and reports file offsets that can be sought again. TextLineWriter does the reverse
 * translation on output. The last test feeds single lines to RecognizeLayoutCommand, where the
 * order of the command table decides between keywords that begin alike.
 */
#include "viewer/report/SourceLanguage.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads to the end and, if asked, notes for each piece whether it lacked a line end. The flag
// describes the piece read last, so it is taken inside the loop.
std::vector<std::string> readAll(SourceLineReader &reader, std::vector<bool> *noEnd = nullptr)
{
    std::vector<std::string> lines;
    std::string line;
    while (reader.readLine(line)) {
        lines.push_back(line);
        if (noEnd)
            noEnd->push_back(reader.lastHadNoLineEnd());
    }
    return lines;
}

TEST(SourceLineReaderTest, PiecesOf8191Bytes)
{
    const std::string path = TestPaths::freshFolder("src") + "/long.out";
    TestPaths::writeBytes(path, std::string(10000, 'x') + "\r\nnext\r\n");
    SourceLineReader reader;
    ASSERT_TRUE(reader.open(path));
    std::vector<bool> noEnd;
    const auto lines = readAll(reader, &noEnd);
    ASSERT_EQ(lines.size(), 3u);
    // The 10000 bytes split into 8191 and 1809. The first piece has no line end although the line
    // goes on, so a caller must not take the flag as the end of the file.
    EXPECT_EQ(lines[0], std::string(8191, 'x'));
    EXPECT_EQ(lines[1], std::string(10000 - 8191, 'x') + "\n");
    EXPECT_EQ(lines[2], "next\n");
    EXPECT_EQ(noEnd, (std::vector<bool>{true, false, false}));
}

TEST(SourceLineReaderTest, TextModeTranslation)
{
    // The limit of 8191 counts the line feed: 8190 characters still fit with theirs, but after
    // 8191 the line feed comes as a piece of its own.
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
        bool lastNoEnd;
    } cases[] = {
        {"a\r\nb\nc", {"a\n", "b\n", "c"}, true},       // LF alone, last line without end
        {"a\rb\r\n", {"a\rb\n"}, false},                 // lone CR stays
        {"a\r\n\x1A" "junk\r\n", {"a\n"}, false},        // Ctrl+Z ends the text
        {std::string(8190, 'y') + "\r\nz", {std::string(8190, 'y') + "\n", "z"}, true},
        {std::string(8191, 'y') + "\r\n", {std::string(8191, 'y'), "\n"}, false},
        {"", {}, false},
    };
    for (const auto &c : cases) {
        SourceLineReader reader;
        ASSERT_TRUE(reader.openBytes(c.bytes));
        const auto lines = readAll(reader);
        EXPECT_EQ(lines, c.lines) << c.bytes.substr(0, 20);
        // Empty input gives no piece at all, so there is no flag to check.
        if (!lines.empty()) {
            // readAll has already run into the failing read at the end; the flag must still
            // describe the last piece.
            EXPECT_EQ(reader.lastHadNoLineEnd(), c.lastNoEnd) << c.bytes.substr(0, 20);
        }
    }
}

TEST(SourceLineReaderTest, RefusesMissingFilesAndFolders)
{
    SourceLineReader reader;
    EXPECT_FALSE(reader.open("/no/such/file.out"));
    // Some systems let a folder be opened for reading, so the refusal is checked separately from a
    // missing file.
    EXPECT_FALSE(reader.open(TestPaths::freshFolder("dir")));
    std::string line;
    EXPECT_FALSE(reader.readLine(line));
}

TEST(SourceLineReaderTest, TellAndSeekGoBackToALine)
{
    SourceLineReader reader;
    ASSERT_TRUE(reader.openBytes("@Page;\r\n@f;\r\nabc\r\n"));
    std::string line;
    ASSERT_TRUE(reader.readLine(line));
    const long long at = reader.tell();
    // Offsets count bytes in the file: "@Page;" with CR and LF is 8, although the line handed out
    // has 7 characters.
    EXPECT_EQ(at, 8);
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "@f;\n");
    ASSERT_TRUE(reader.seek(at));
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "@f;\n");
}

TEST(SourceLineReaderTest, OffsetsStayRightAcrossTheReadBlocks)
{
    // Lines of every length across many read blocks, some CR LF pairs cut
    // by a block end; each line's offset is where it starts in the file.
    std::string bytes;
    std::vector<long long> starts;
    std::vector<std::string> expected;
    // The filler grows from 0 to 96 characters and starts again, and every third line ends in LF
    // alone, so line starts fall at ever different places in a block.
    for (int i = 0; bytes.size() < 300000; ++i) {
        starts.push_back(static_cast<long long>(bytes.size()));
        const std::string text = std::to_string(i) + std::string(static_cast<size_t>(i % 97), 'a');
        bytes += text + (i % 3 ? "\r\n" : "\n");
        expected.push_back(text + "\n");
    }
    const std::string path = TestPaths::freshFolder("blocks") + "/many.out";
    TestPaths::writeBytes(path, bytes);
    SourceLineReader reader;
    ASSERT_TRUE(reader.open(path));
    std::string line;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Stops at the first wrong offset, since one slip would make the thousands of later lines
        // fail too.
        ASSERT_EQ(reader.tell(), starts[i]) << i;
        ASSERT_TRUE(reader.readLine(line));
        ASSERT_EQ(line, expected[i]) << i;
    }
    EXPECT_FALSE(reader.readLine(line));
    EXPECT_EQ(reader.tell(), static_cast<long long>(bytes.size()));
    // Back to lines before and after the block read last, and to the start.
    for (const size_t i : {expected.size() - 1, expected.size() / 2, size_t{1}, size_t{0}}) {
        // The end has been reached by now, so this also shows that seeking works after a failed
        // read.
        ASSERT_TRUE(reader.seek(starts[i]));
        ASSERT_TRUE(reader.readLine(line));
        EXPECT_EQ(line, expected[i]) << i;
        // After the last line there is no next start, so the offset expected is the size of the
        // file.
        EXPECT_EQ(reader.tell(), i + 1 < starts.size() ? starts[i + 1] : static_cast<long long>(bytes.size()));
    }
}

TEST(TextLineWriterTest, WritesCrLf)
{
    const std::string path = TestPaths::freshFolder("w") + "/out.txt";
    TextLineWriter writer;
    ASSERT_TRUE(writer.create(path));
    EXPECT_TRUE(writer.write("a\n\nb"));
    EXPECT_TRUE(writer.write("c\n"));
    // The two writes join into one line "bc". The nine bytes are a, two CR LF pairs, b, c and a
    // last CR LF.
    EXPECT_EQ(writer.tell(), 9);
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(TestPaths::readBytes(path), "a\r\n\r\nbc\r\n");
    TextLineWriter bad;
    // The path runs through an existing file as if it were a folder, so nothing can be created
    // there.
    EXPECT_FALSE(bad.create(path + "/no/such"));
    EXPECT_FALSE(bad.write("x"));
}

TEST(SourceLanguageTest, RecognisesByFirstBytesInTableOrder)
{
    using C = SourceCommand;
    // A keyword matches as a prefix with exact case: "@Fontx" is Font, "@font" is text. A missing
    // semicolon can change the result, as "@Contents_Begin" alone is Contents. A figure counts as
    // positioned with Left or Height, but not with Width alone.
    const struct {
        std::string line;
        SourceCommand command;
    } cases[] = {
        {"@Fontx;Text=a\n", C::Font},
        {"@Font;Text=a;b\n", C::Font},
        {"@font;Text=a\n", C::TextLine},
        {"@Foo;x\n", C::TextLine},
        {"@Title;Section=2;Text=x\n", C::Title},
        {"@TitlePage_Begin;\n", C::TitlePageBegin},
        {"@TitlePage_End;\n", C::TitlePageEnd},
        {"@Text_Begin;Paging=1\n", C::TextBegin},
        {"@Text_End\n", C::TextEnd},
        {"@Textbox;Top=3\n", C::Textbox},
        {"@f;Current=100;\n", C::PageBreak},
        {"@Contents_Begin;\n", C::ContentsBegin},
        {"@Contents;\n", C::Contents},
        {"@Contents_Begin\n", C::Contents},
        {"@equation_Begin;\n", C::Equation},
        {"@Frame=0\n", C::Frame},
        {"@Logo=0\n", C::Logo},
        {"@DefaultFont;\n", C::DefaultFont},
        {"@DefaultPage;Line=50\n", C::DefaultPage},
        {"@DefaultContents;\n", C::DefaultContents},
        {"@DefaultDxf;\n", C::DefaultDxf},
        {"@Page;Paper=A3\n", C::Page},
        {"@Grap=a.dxf;Left=3;\n", C::PositionedFigure},
        {"@Grap=a.dxf;Height=30;\n", C::PositionedFigure},
        {"@Grap=a.dxf;Width=3;\n", C::Figure},
        {"@Chart_Begin;\n", C::ChartBegin},
        {"@Hyou_Begin;\n", C::HyouBegin},
        {"\n", C::EmptyLine},
        {"@Time;Format=%y\n", C::Time},
        {"@Line;\n", C::Line},
        {"@Box;\n", C::Box},
        {"@Circle;\n", C::Circle},
        {"@ADD sub.out\n", C::TextLine},
        {"1\n", C::TextLine},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecognizeLayoutCommand(c.line), c.command) << c.line;

    // The closing keyword comes from the table and cannot be formed from the opening one.
    EXPECT_STREQ(SourceCommandInfoOf(C::HyouBegin).closing, "@Chart_End");
    EXPECT_STREQ(SourceCommandInfoOf(C::Add).keyword, "@ADD");
    // Add heads the table, yet RecognizeLayoutCommand gives TextLine for an "@ADD" line.
    EXPECT_EQ(SourceCommandTable().front().command, C::Add);
}

}
