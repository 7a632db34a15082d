/*
 * Runs report sources through a SourcePreprocessor and compares the rewritten file, the collected
 * headings and the resolved include names with fixed expectations. PreRun ties a heading list, a
 * preprocessor and an output path together; its environment has to be filled in before process()
 * runs, and written() then reads the result back. Expected text is spelled with plain line ends
 * and goes through crlf() before it is compared. The page break and include path tests call the
 * preprocessor's methods directly.
 */
#include "viewer/layout/SourcePreprocessor.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

using platform::sjis::sj;

// Text as written in text mode: every "\n" on disk is CR LF.
std::string crlf(const std::string &s)
{
    std::string out;
    // Working byte by byte is sound for Shift-JIS text, since a trail byte is never 0x0A. Text
    // that already holds CR LF must not come in: it would get a second CR.
    for (char c : s) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string fixtureFolder()
{
    std::string f = TestPaths::fixture("preprocess/main.out");
    return f.substr(0, f.rfind('/'));
}

// Members are initialised in the order declared, so contents has to stay ahead of pre, which is
// constructed from it.
struct PreRun {
    ContentsList contents;
    SourcePreprocessor pre{contents};
    std::string out;

    explicit PreRun(bool fortran = false, int depth = 0)
    {
        out = TestPaths::freshFolder("pre") + "/rka0001.tmp";
        pre.environment().preprocessedName = out;
        pre.environment().fortran = fortran;
        pre.environment().contentsDepth = depth;
        pre.environment().sourceFolder = fixtureFolder();
    }
    bool process(const std::string &fixture) { return pre.PreprocessSource(TestPaths::fixture("preprocess/" + fixture)); }
    std::string written() const { return TestPaths::readBytes(out); }
};

TEST(SourcePreprocessorTest, IncludesBreaksAndHeadings)
{
    PreRun run;
    ASSERT_TRUE(run.process("main.out"));
    const std::string sub = sj(u8"@Title;Section=2;Text=サブ表\n") + "@Insert=inner.out\ntail\n";
    const std::string rule = "////////////////////////////////////////////\n";
    const std::string expected = sj(u8"@Title;Section=1;Text=第1章 表\n") +
                                 "abc\n@f;\n"
                                 "@f;\ndef\n"
                                 "@f;\n@f;\n"
                                 "@f;\n"
                                 "10\n" +
                                 sub + "@f;\n" + // @ADD: a page break follows
                                 sub +           // @Insert=: none; the inner include stays as it is
                                 "  @Insert=sub.out\n" + rule + "\n" + sj(u8"実行できない命令は") +
                                 "@ADDsub.out\n" + "ub.out" + sj(u8"というファイルが開けません") + "\n\n\n" + rule +
                                 sj(u8"@Title;Section=3;Text=ソース\n") + sj(u8"@Title;Text=末尾");
    // The last title has no line end in the expected text, so the output must not gain one there.
    EXPECT_EQ(run.written(), crlf(expected));
    EXPECT_EQ(run.pre.preprocessedName(), run.out);

    // The list is sized ahead and used counts the filled entries, so a reader has to stop at used,
    // not at items.size().
    ASSERT_EQ(run.contents.items.size(), 500u);
    ASSERT_EQ(run.contents.used, 5);
    // The file with サブ表 is pulled in twice and its heading is listed twice; duplicates are kept.
    // The last title names no Section and gets level 1.
    const std::pair<std::string, int> want[] = {{sj(u8"第1章 表"), 1}, {sj(u8"サブ表"), 2}, {sj(u8"サブ表"), 2},
                                                {sj(u8"ソース"), 3},  {sj(u8"末尾"), 1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(run.contents.items[i].text, want[i].first) << i;
        EXPECT_EQ(run.contents.items[i].level, want[i].second) << i;
    }
}

TEST(SourcePreprocessorTest, ContentsDepthAndTitleDefaults)
{
    PreRun run(false, 1); // "1-1": levels 1 and 2
    ASSERT_TRUE(run.process("main.out"));
    // Of the five levels 1, 2, 2, 3, 1 the single 3 is dropped, which leaves 4.
    EXPECT_EQ(run.contents.used, 4);

    ContentsList list;
    SourcePreprocessor pre(list);
    // The counter belongs to the caller: each accepted title raises it, and a title below the
    // wanted depth leaves it as it was.
    int used = 0;
    pre.AddTitleToContents("@Title;", used);
    pre.AddTitleToContents("@Title;Section=0;Text=x", used);
    ASSERT_EQ(used, 2);
    EXPECT_EQ(list.items[0].text, " ");
    EXPECT_EQ(list.items[0].level, 1);
    EXPECT_EQ(list.items[1].level, 1); // bounded to the list's levels
    pre.environment().contentsDepth = 2;
    pre.AddTitleToContents("@Title;Section=2;Text=y", used);
    EXPECT_EQ(used, 2);
}

TEST(SourcePreprocessorTest, FortranCarriageControl)
{
    const struct {
        const char *fixture;
        std::string expected;
    } cases[] = {
        {"fortran.out", "\nAB\n@f;\n@f;\n\n\nC\n"},
        // A last line without line end and the pieces of a long line keep their text.
        {"fortran_noend.out", "\nA\n@f;\n@f;\nPage" + std::string(8200, 'x') + "\n"},
        {"fortran_add.out", "\n\ninner\n"},
    };
    for (const auto &c : cases) {
        PreRun run(true);
        ASSERT_TRUE(run.process(c.fixture));
        EXPECT_EQ(run.written(), crlf(c.expected)) << c.fixture;
    }
}

TEST(SourcePreprocessorTest, NormalizePageBreak)
{
    // A "1" breaks the page only as a whole line with its line end, so "10\n" and a bare "1" stay.
    // Text before a form feed gets its own line end, and the blanks and CRs between two form feeds
    // vanish.
    const struct {
        std::string in, out;
    } cases[] = {
        {"1\n", "@f;\n"},
        {"10\n", "10\n"},
        {"1", "1"},
        {"abc\f\n", "abc\n@f;\n"},
        {"\fabc\n", "@f;\nabc\n"},
        {"\f\f\n", "@f;\n@f;\n"},
        {"a\f\r \r\fb\n", "a\n@f;\n@f;\nb\n"},
        {"a\fb\n", "a\n@f;\nb\n"},
        {"plain\n", "plain\n"},
    };
    for (const auto &c : cases) {
        std::string line = c.in;
        SourcePreprocessor::NormalizePageBreak(line);
        EXPECT_EQ(line, c.out) << c.in;
    }
}

TEST(SourcePreprocessorTest, FailuresLeaveNoWrongOutput)
{
    PreRun missing;
    // Three items with two used is a state no run would produce, so a list that was reset or
    // refilled would show.
    missing.contents.items.resize(3);
    missing.contents.used = 2;
    EXPECT_FALSE(missing.pre.PreprocessSource("/no/such/report.out"));
    EXPECT_EQ(missing.contents.used, 2);
    EXPECT_EQ(missing.contents.items.size(), 3u);

    PreRun unwritable;
    // The output's folder does not exist, so nothing can be written; the run still succeeds and
    // still collects the headings.
    unwritable.pre.environment().preprocessedName = unwritable.out + "/no/such/rka.tmp";
    EXPECT_TRUE(unwritable.process("main.out"));
    EXPECT_EQ(unwritable.contents.used, 5);
    EXPECT_FALSE(platform::path::exists(unwritable.pre.environment().preprocessedName));

    PreRun noName;
    // Without an output name the call also returns true, but no headings are collected.
    noName.pre.environment().preprocessedName.clear();
    EXPECT_TRUE(noName.process("main.out"));
    EXPECT_EQ(noName.contents.used, 0);
}

TEST(SourcePreprocessorTest, ResolveIncludePath)
{
    const std::string root = TestPaths::freshFolder("res");
    for (const char *d : {"/rep", "/rep/sub", "/set", "/figs", "/other"})
        ASSERT_TRUE(platform::path::createFolder(root + d));
    TestPaths::writeBytes(root + "/rep/up.dxf", "x");
    TestPaths::writeBytes(root + "/rep/sub/here.dxf", "x");
    // The line without "=" must be skipped. E's folder has no closing separator and F's has one,
    // which the two ways of joining below depend on.
    TestPaths::writeBytes(root + "/set/Orvin.grp", "x\nE=D:\\Figures\nF=" + root + "/figs/\n");
    TestPaths::writeBytes(root + "/other/map.grp", "E=D:\\Other;\n");
    TestPaths::writeBytes(root + "/set/beside.dxf", "x");

    ContentsList list;
    SourcePreprocessor pre(list);
    auto &env = pre.environment();
    env.sourceFolder = root + "/rep/sub";
    env.settingsFolder = root + "/set/";
    env.settingsFilePath = root + "/set/Orvin.ini";
    // The name is taken by value because ResolveIncludePath rewrites its argument in place.
    const auto resolve = [&](std::string n) {
        pre.ResolveIncludePath(n);
        return n;
    };
    EXPECT_EQ(resolve("ab"), "ab");
    EXPECT_EQ(resolve(" here.dxf "), root + "/rep/sub\\here.dxf");
    EXPECT_EQ(resolve("..\\up.dxf"), root + "/rep\\up.dxf");
    EXPECT_EQ(resolve(".\\up.dxf"), root + "/rep\\up.dxf"); // ".\" climbs as well
    EXPECT_EQ(resolve("E\\fig.dxf"), "D:\\Figures\\fig.dxf");
    // The letter is simply replaced by its mapped text: F followed by x.dxf gives ".../figs/" +
    // "x.dxf".
    EXPECT_EQ(resolve("Fx.dxf"), root + "/figs/x.dxf");
    // Here the name brings its own backslash, so the map's closing slash is dropped instead of
    // doubling the separator.
    EXPECT_EQ(resolve("F\\x.dxf"), root + "/figs\\x.dxf");
    EXPECT_EQ(resolve("E:\\fig.dxf"), "E:\\fig.dxf"); // a drive name is not mapped
    EXPECT_EQ(resolve("\\beside.dxf"), root + "/set\\beside.dxf");
    EXPECT_EQ(resolve("nowhere.dxf"), "nowhere.dxf");

    env.compressedReportOpen = true; // the packed report's own map only
    env.graphicMapFile = root + "/other/map.grp";
    EXPECT_EQ(resolve("E\\fig.dxf"), "D:\\Other\\fig.dxf");
    // With a packed report open and no map of its own, the name stays as it is; the settings
    // folder's map is not a fallback.
    env.graphicMapFile.clear();
    EXPECT_EQ(resolve("E\\fig.dxf"), "E\\fig.dxf");
}

}
