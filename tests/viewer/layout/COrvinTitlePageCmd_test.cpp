/*
 * Checks a report's title page block, from its opening command to the records written for its
 * lines. Begin reads the keys of that command and drops those of an earlier one, so one object
 * serves several cases in a row. The keys then either fill variables or are put into the text of
 * other commands, and WriteLine uses them to place text in a work file. Expected positions are
 * worked out from the measured font height, so they don't depend on one fixed size.
 */
#include <gtest/gtest.h>
#include <string>

#include "platform/dc/LayoutDc.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/layout/COrvinTitlePageCmd.h"
#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/SourceLanguage.h"
#include "viewer/report/WorkFile.h"

using platform::sjis::fromUtf8;

TEST(COrvinTitlePageCmdTest, DefaultsAndTheirSentinels)
{
    // ApplyDefaults doesn't hand out the constructor's face and leading: below, "mine" and 4 stay,
    // because the command names neither key.
    COrvinTitlePageCmd t("Face", 3);
    EXPECT_FALSE(t.IsActive());
    t.Begin("@TitlePage_Begin;FontSize=20;Scale=2;Align=left;Underline=1;\n");
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.GetFontSize(), 20);
    EXPECT_FLOAT_EQ(t.GetScale(), 2.0f);
    EXPECT_EQ(t.GetLeftMargin(), COrvinTitlePageCmd::kUnset);

    std::string face = "mine";
    int size = 1, margin = 2, underline = 0, leading = 4;
    float scale = 1;
    std::string align = "center";
    t.ApplyDefaults(face, size, scale, margin, underline, leading, align);
    EXPECT_EQ(face, "mine");
    EXPECT_EQ(size, 20);
    EXPECT_FLOAT_EQ(scale, 2.0f);
    EXPECT_EQ(margin, 2);
    EXPECT_EQ(underline, 1);
    EXPECT_EQ(leading, 4);
    EXPECT_EQ(align, "left");

    // A scale up to 1.1e-6 counts as unset.
    t.Begin("@TitlePage_Begin;Scale=0.000001;\n");
    // 3 differs both from the 2 of the first command and from the tiny value itself, so the check
    // catches a stale scale as well as an applied one.
    scale = 3;
    t.ApplyDefaults(face, size, scale, margin, underline, leading, align);
    EXPECT_FLOAT_EQ(scale, 3.0f);

    int total = 41;
    t.End(total);
    EXPECT_EQ(total, 42);
    EXPECT_FALSE(t.IsActive());
}

TEST(COrvinTitlePageCmdTest, KeysInsertedIntoTheCommands)
{
    COrvinTitlePageCmd t("Face", 3);
    const std::string gothic = fromUtf8("ＭＳ ゴシック");
    t.Begin("@TitlePage_Begin;FontName=" + gothic + ";Underline=5;\n");
    std::string line = "@Textbox;Top=0;\n";
    // 9 is the length of "@Textbox;", so the keys go in right after the first semicolon. The 5
    // given for Underline comes out as a plain 1.
    t.InsertKeys(line, 9);
    EXPECT_EQ(line, "@Textbox;FontName=" + gothic + ";Underline=1;Top=0;\n");
    line = "@Hyou_Begin;FontName=A;Underline=0;\n";
    // 12 is the length of "@Hyou_Begin;". Keys already in the line win, even Underline=0 against
    // the title page's 5.
    t.InsertKeys(line, 12);
    EXPECT_EQ(line, "@Hyou_Begin;FontName=A;Underline=0;\n");

    t.Begin("@TitlePage_Begin;FontSize=14;Scale=1.5;LeftMargin=3;Underline=0;ExternalLeading=7;Align=right;\n");
    line = "@Font;Text=abc\n";
    t.ApplyDefaults(line);
    EXPECT_EQ(line, "@Font;FontSize=14;Scale=1.5;LeftMargin=3;Underline=0;ExternalLeading=7;Align=right;Text=abc\n");
    // Keys the line has are kept; "Size=" and "Name=" count for their longer forms.
    line = "@Font;Size=9;Align=left;Text=x\n";
    t.ApplyDefaults(line);
    EXPECT_EQ(line, "@Font;Scale=1.5;LeftMargin=3;Underline=0;ExternalLeading=7;Size=9;Align=left;Text=x\n");
    // Nothing of the previous command survives this Begin: no FontSize=14 or Scale=1.5 turns up in
    // the lines below.
    t.Begin("@TitlePage_Begin;FontName=F;\n");
    line = "@Font;Name=G;Text=x\n";
    t.ApplyDefaults(line);
    EXPECT_EQ(line, "@Font;Name=G;Text=x\n");
    // There is no semicolon after this command name, so one has to be added before the key can
    // follow.
    line = "@equation_Begin\n";
    t.ApplyDefaults(line);
    EXPECT_EQ(line, "@equation_Begin;FontName=F;\n");
}

TEST(COrvinTitlePageCmdTest, WritesLinesWhileTheyFit)
{
    platform::dc::LayoutDc dc;
    const std::string begin = "@TitlePage_Begin;FontSize=20;Scale=2;Underline=1;ExternalLeading=10;\n";
    COrvinTitlePageCmd t("Mincho", 3);
    t.Begin(begin);
    const int h = GetScaledFontSize(dc, begin).cy;
    ASSERT_GT(h, 0);

    const std::string path = TestPaths::freshFolder() + "/title.txt";
    WorkFileWriter writer;
    ASSERT_TRUE(writer.Open(path));
    int y = 100;
    const int width = 700;
    // The limit leaves room for exactly one line with its leading, and a line that ends on the
    // limit still fits. The next one is refused, leaves y alone and writes nothing, as the file's
    // content shows.
    ASSERT_TRUE(t.WriteLine(dc, y, writer, "TITLE\n", 8, 100 + h + 10, width, 5));
    EXPECT_EQ(y, 100 + h + 10);
    EXPECT_FALSE(t.WriteLine(dc, y, writer, "next\n", 8, 100 + h + 10, width, 5));
    EXPECT_EQ(y, 100 + h + 10);
    ASSERT_TRUE(writer.Close());
    // Text is centred when Align is missing. Each of these characters counts as half the height,
    // and the newline doesn't count: with h = 40, TITLE would take 100 of the 700 and start at
    // 300.
    const int x = (width - (h * 5) / 2) / 2;
    EXPECT_EQ(TestPaths::readBytes(path), "@Font;Name=Mincho;Underline=1;Text=TITLE\nx=" + std::to_string(x) +
                                              ";y=105;height=" + std::to_string(h) +
                                              ";external=0;interval=10\n");

    // Right and left alignment, the margin in character cells, the
    // application's leading when the title page sets none.
    COrvinTitlePageCmd r("Mincho", 3);
    r.Begin("@TitlePage_Begin;FontName=G;LeftMargin=2;Align=right;\n");
    const int hr = GetScaledFontSize(dc, "@TitlePage_Begin;FontName=G;LeftMargin=2;Align=right;\n").cy;
    WorkFileWriter w2;
    ASSERT_TRUE(w2.Open(path));
    y = 0;
    // Two characters of half the height take hr, so x is width - hr; LeftMargin is not taken off
    // on the right. The step down is hr plus the constructor's 3.
    ASSERT_TRUE(r.WriteLine(dc, y, w2, "ab", 8, 1000, width, 0));
    EXPECT_EQ(y, hr + 3);
    // Without a FontName the constructor's Mincho comes back. The margin is 2 cells of 8, hence
    // x=16.
    r.Begin("@TitlePage_Begin;LeftMargin=2;Align=left;\n");
    ASSERT_TRUE(r.WriteLine(dc, y, w2, "ab\n", 8, 1000, width, 0));
    ASSERT_TRUE(w2.Close());
    EXPECT_EQ(TestPaths::readBytes(path),
              "@Font;Name=G;Underline=0;Text=ab\nx=" + std::to_string(width - hr) + ";y=0;height=" +
                  std::to_string(hr) + ";external=0;interval=3\n" + "@Font;Name=Mincho;Underline=0;Text=ab\nx=16;y=" +
                  std::to_string(hr + 3) + ";height=" + std::to_string(hr) + ";external=0;interval=3\n");
}

TEST(COrvinTitlePageCmdTest, SkipToEndAndPositionRecords)
{
    const std::string path = TestPaths::freshFolder() + "/src.OUT";
    TestPaths::writeBytes(path, "a\n@TitlePage_End\n@TitlePage_End;\nafter\n");
    SourceLineReader in;
    ASSERT_TRUE(in.open(path));
    // The marker without its semicolon doesn't end the block. If it did, the next line read would
    // be the second marker instead of "after".
    EXPECT_TRUE(COrvinTitlePageCmd::SkipToEnd(in));
    std::string line;
    ASSERT_TRUE(in.readLine(line));
    EXPECT_EQ(line, "after\n");
    EXPECT_FALSE(COrvinTitlePageCmd::SkipToEnd(in));

    // y is the sum of the second and the last argument, 30 + 100 = 130.
    EXPECT_EQ(PositionRecordXY(12, 30, 21, 0, -4, 100), "x=12;y=130;height=21;external=0;interval=-4");
}
