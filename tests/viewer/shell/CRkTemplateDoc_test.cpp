/*
 * Checks how CRkTemplateDoc saves print settings and page breaks to a template, loads them back,
 * applies them and reverts them. The settings come from three places: the ReportSettings struct,
 * the profile store and the view's margins, and applying a template writes to all three. Page
 * breaks are "@f;" lines in the source, reached through RkTemplateLines, which edits the caller's
 * vector in place. To be able to revert, a test calls SaveCurrentState before ApplyState with
 * Which::Template; ApplyState with Which::Saved then goes back. The two apply flags choose between
 * breaks and settings.
 */
#include "viewer/shell/CRkTemplateDoc.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/report/Helpers.h"
#include "viewer/report/CProfileIni.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using platform::sjis::fromUtf8;

namespace {

// Keeps the margins in memory, so a test can set what is saved and read back what was applied.
struct FakeView : IRkTemplateView {
    MarginSettings margins;
    MarginSettings GetMargins() const override { return margins; }
    void SetMargins(const MarginSettings &m) override { margins = m; }
};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestPaths::freshFolder("rkt");
        store = std::make_unique<CProfileIni>(folder + "/user.ini");
        // The document gets raw pointers to the settings and the store. Both are declared before
        // it in the fixture and so are destroyed after it.
        doc.SetTarget({&settings, store.get(), nullptr});
        platform::setMessageSink(&sink);
    }
    void TearDown() override { platform::setMessageSink(nullptr); }

    // The settings the golden file was worked out from.
    void fillSettings()
    {
        // These values end up in the bytes compared with the golden body, so changing one here
        // means the fixture has to change too.
        store->WriteInt("Font", "Height", 20);
        store->WriteString("Font", std::string("FaceName"), fromUtf8(u8"ＭＳ ゴシック"));
        store->WriteInt(fromUtf8(u8"ﾍｯﾀﾞ"), "Rotate", 1);
        store->WriteInt(fromUtf8(u8"ﾏｰｼﾞﾝ"), "Rotate", 1);
        settings.page = {66, 80, 8, 1, 2, 0, 3};
        settings.header = {fromUtf8(u8"ﾍｯﾀﾞ=A"), 1, -2, 0, 0, 1, -1};
        settings.footer = {"- &P -", 2, 2, 0, 1, 2, 5};
        settings.heading[0] = {3, 0, 1, "&1."};
        settings.heading[1] = {4, 1, 1, "&1-&2"};
        settings.heading[2] = {5, 2, 1, "&1-&2-&3"};
        settings.frame = {true, 10, 11, 12, 13, 1, "0.5", 1, -1};
        settings.logo = {false, "C:\\logo.bmp", 0, 0, 100, 10, 1, 2, 1, -1};
        settings.dxf = DxfPenSettings{{1, 3, 2, 4, 5, 6, 0}, 1, 0};
        settings.pagelayout = {{1, 50}, {0, 70}};
        view.margins = {15, 16, 20, 21};
    }

    std::string folder;
    std::unique_ptr<CProfileIni> store;
    ReportSettings settings;
    FakeView view;
    CRkTemplateDoc doc;
    platform::RecordingMessageSink sink;
    std::vector<std::string> source{"@title x", "line1", "@f;", "line2", "@f;comment", "line3"};
};

// Builds the identification block at run time because the version text depends on what
// GetFileVersionString returns, with a fixed text of zeros when it returns nothing.
std::string expectedIdentification()
{
    std::string version = GetFileVersionString("Orvin.exe");
    if (version.empty())
        version = "0, 0, 0, 0";
    return "[Orvin Template ID]\nOrvin Template File 99-07-20\nTemplate File Version\n1.00\nOrvin Version\n" +
           version + "\n";
}

TEST_F(TemplateTest, SourceNameDropsFolderAndEverythingFromTheFirstDot)
{
    // In Shift-JIS the second byte of the first character of this file name is 0x5C, the same as a
    // backslash. A search for the last backslash byte by byte would cut the character in two, so
    // the folder has to be split off by whole characters.
    doc.SetSourceName(fromUtf8(u8"C:\\ﾃﾞｰﾀ\\表示.OUT.bak"));
    EXPECT_EQ(doc.CurrentSourceName(), fromUtf8(u8"表示"));
    doc.SetSourceName("report");
    EXPECT_EQ(doc.CurrentSourceName(), "report");
}

TEST_F(TemplateTest, SavedFileMatchesGoldenAndIsReadOnly)
{
    fillSettings();
    doc.SetSourceName(fromUtf8(u8"C:\\data\\表示.OUT"));
    const std::string path = folder + "/a.RKT";
    RkTemplateLines lines(source);
    ASSERT_TRUE(doc.SaveTemplate(path, view, lines));
    const std::string bytes = TestPaths::readBytes(path);
    const std::string id = expectedIdentification();
    // One byte can hold the length only below 255; longer texts are written with 0xFF and a 16-bit
    // length, which would shift the offsets used below.
    ASSERT_LT(id.size(), 255u);
    ASSERT_GT(bytes.size(), id.size() + 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), id.size());
    EXPECT_EQ(bytes.substr(1, id.size()), id);
    // The identification is checked separately and cut off here, so the golden file need not
    // follow the version.
    EXPECT_EQ(bytes.substr(1 + id.size()), TestPaths::readBytes(TestPaths::fixture("templates/saved_body.bin")));
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);

    // Saving again over the read-only file works.
    EXPECT_TRUE(doc.SaveTemplate(path, view, lines));
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(TemplateTest, SaveFailureShowsMessage)
{
    std::vector<std::string> none;
    RkTemplateLines lines(none);
    // The parent folder does not exist, so the file cannot be created. The caller gets false and
    // the user one message.
    EXPECT_FALSE(doc.SaveTemplate(folder + "/missing/dir/a.RKT", view, lines));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, fromUtf8(u8"設定の保存に失敗しました。"));
}

TEST_F(TemplateTest, LoadAndApplyTemplateOfAnotherVersion)
{
    ASSERT_TRUE(doc.LoadTemplate(TestPaths::fixture("templates/other_version.RKT")));
    EXPECT_EQ(doc.m_templatePageBreaks, (std::vector<int>{3, 5}));
    EXPECT_EQ(doc.m_templateSourceName, fromUtf8(u8"表示"));
    EXPECT_EQ(doc.m_templateSourceLineCount, 4);

    std::vector<std::string> target{"a", "@f;", "b", "c", "d"};
    // Without its break line the target has four lines, the count stored in the template, so only
    // the source name decides between the two checks below.
    RkTemplateLines lines(target);
    doc.SetSourceName(fromUtf8(u8"表示.OUT"));
    EXPECT_TRUE(doc.MatchesSource(lines));
    doc.SetSourceName("other.OUT");
    EXPECT_FALSE(doc.MatchesSource(lines));

    doc.m_applyPageBreaks = true;
    doc.m_applySettings = true;
    // This has to come before the template is applied; it records the state that Which::Saved
    // brings back further down.
    doc.SaveCurrentState(view, lines);
    doc.ApplyState(CRkTemplateDoc::Which::Template, view, lines);

    EXPECT_EQ(target, (std::vector<std::string>{"a", "b", "@f;", "c", "@f;", "d"}));
    EXPECT_EQ(settings.page, (PageSettings{66, 80, 8, 1, 2, 0, 3}));
    EXPECT_EQ(settings.header.Text, fromUtf8(u8"ﾍｯﾀﾞ=A")); // everything after the first "="
    EXPECT_EQ(settings.footer, (HeaderFooterSettings{"- &P -", 2, 2, 0, 1, 2, 5}));
    EXPECT_EQ(settings.heading[1], (HeadingNumberSettings{4, 1, 1, "&1-&2"}));
    EXPECT_EQ(settings.heading[2].Text, "&1-&2-&3");
    EXPECT_EQ(settings.frame, (FrameSettings{true, 10, 11, 12, 13, 1, "0.5", 1, -1}));
    EXPECT_EQ(settings.logo.BitmapFile, "C:\\logo.bmp");
    EXPECT_EQ(settings.dxf.DrawMode, 1);
    EXPECT_EQ(settings.pagelayout[0], (PageLayoutOption{1, 50}));
    EXPECT_EQ(settings.pagelayout[1], (PageLayoutOption{0, 70}));
    EXPECT_EQ(view.margins, (MarginSettings{15, 16, 20, 21}));

    const std::string margin = fromUtf8(u8"ﾏｰｼﾞﾝ");
    EXPECT_EQ(store->GetInt(margin, "Right_", 0), 21);
    EXPECT_EQ(store->GetInt(margin, "Rotate", 0), 1);
    EXPECT_EQ(store->GetInt(fromUtf8(u8"ﾍｯﾀﾞ"), "Rotate", 0), 1);
    EXPECT_EQ(store->GetInt("Font", "Height", 0), 20);
    EXPECT_EQ(store->GetString("Font", "FaceName", ""), fromUtf8(u8"ＭＳ ゴシック"));
    EXPECT_EQ(store->GetInt("Layout", "ChartScale", 0), 50);
    EXPECT_EQ(store->GetInt("Page", "Line", 0), 66); // saved report settings

    // Revert restores the state from before, once.
    doc.ApplyState(CRkTemplateDoc::Which::Saved, view, lines);
    EXPECT_EQ(target, (std::vector<std::string>{"a", "@f;", "b", "c", "d"}));
    EXPECT_EQ(settings.page, PageSettings{});
    EXPECT_EQ(view.margins, MarginSettings{});
    // The extra break is a probe: a second revert would restore the old lines and remove it.
    target.push_back("@f;");
    doc.ApplyState(CRkTemplateDoc::Which::Saved, view, lines);
    EXPECT_EQ(target.back(), "@f;");
    // An applied template is not applied again.
    doc.ApplyState(CRkTemplateDoc::Which::Template, view, lines);
    EXPECT_EQ(target, (std::vector<std::string>{"a", "@f;", "b", "c", "d", "@f;"}));
}

TEST_F(TemplateTest, RevertRemovesBreaksWhenThereWereNone)
{
    ASSERT_TRUE(doc.LoadTemplate(TestPaths::fixture("templates/other_version.RKT")));
    std::vector<std::string> target{"a", "b", "c", "d"};
    RkTemplateLines lines(target);
    doc.m_applyPageBreaks = true;
    doc.SaveCurrentState(view, lines);
    doc.ApplyState(CRkTemplateDoc::Which::Template, view, lines);
    // Four lines plus the template's two breaks.
    EXPECT_EQ(target.size(), 6u);
    EXPECT_EQ(settings.page, PageSettings{}); // settings not chosen
    // The saved state holds an empty list of breaks. That still has to be applied, by deleting the
    // inserted ones, and not be taken as nothing to do.
    doc.ApplyState(CRkTemplateDoc::Which::Saved, view, lines);
    EXPECT_EQ(target, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(TemplateTest, RoundTripWithoutBreaksAndLongText)
{
    settings.header.Text = std::string(300, 'x') + "=y";
    std::vector<std::string> plain{"a", "b", "c"};
    RkTemplateLines lines(plain);
    doc.SetSourceName("r.OUT");
    const std::string path = folder + "/r.RKT";
    ASSERT_TRUE(doc.SaveTemplate(path, view, lines));
    const std::string bytes = TestPaths::readBytes(path);
    // n = 0 and the line count of the editor.
    EXPECT_NE(bytes.find(std::string("\x0e[Page Message]\0\0\0\0", 19)), std::string::npos);
    // The file ends with the line count as four little-endian bytes, here 3 for a, b and c.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x03\0\0\0", 4));
    // 7 + 308 + 7 + 6 + 5 + 7 + 12 + 11 + 9 = 372 bytes: 0xFF and a 16-bit length.
    EXPECT_NE(bytes.find("\xFF\x74\x01[", 0, 4), std::string::npos);

    CRkTemplateDoc other({&settings, store.get(), nullptr});
    ASSERT_TRUE(other.LoadTemplate(path));
    other.SetSourceName("r");
    EXPECT_TRUE(other.MatchesSource(lines));
    // Cleared because both documents share these settings; otherwise the last check would pass
    // without anything being read from the file.
    settings.header.Text.clear();
    std::vector<std::string> target{"@f;", "x", "@f;"};
    RkTemplateLines targetLines(target);
    other.m_applyPageBreaks = other.m_applySettings = true;
    other.ApplyState(CRkTemplateDoc::Which::Template, view, targetLines);
    // A template without breaks removes those of the target. Applying does not need a matching
    // source either: the target has one plain line, the template was saved from three.
    EXPECT_EQ(target, (std::vector<std::string>{"x"}));
    EXPECT_EQ(settings.header.Text, std::string(300, 'x') + "=y");
}

TEST_F(TemplateTest, DamagedTemplatesFailAndChangeNothing)
{
    for (const char *name : {"truncated.RKT", "wrong_id.RKT", "wrong_tag.RKT", "huge_count.RKT", "none.RKT"}) {
        SCOPED_TRACE(name);
        // A new document for each file, so nothing loaded earlier can hide a failure.
        CRkTemplateDoc d({&settings, store.get(), nullptr});
        EXPECT_FALSE(d.LoadTemplate(TestPaths::fixture(std::string("templates/") + name)));
        EXPECT_TRUE(d.m_templatePageBreaks.empty());
        EXPECT_TRUE(d.m_templateSettings.empty());
        std::vector<std::string> target{"a", "@f;", "b"};
        RkTemplateLines lines(target);
        // Both parts are switched on, so the target stays unchanged only because the failed load
        // left nothing to apply.
        d.m_applyPageBreaks = d.m_applySettings = true;
        d.ApplyState(CRkTemplateDoc::Which::Template, view, lines);
        EXPECT_EQ(target, (std::vector<std::string>{"a", "@f;", "b"}));
        EXPECT_EQ(settings.page, PageSettings{});
    }
}

TEST_F(TemplateTest, MissingAndUnreadableValuesReadAsZeroOrEmpty)
{
    CRkTemplateDoc::SectionTexts texts;
    // Only two sections have text. "abc" reads as 0, the blank line does not end the section, so
    // Width is still found, and the keys that are absent become 0.
    texts[1] = "[Page]\nLine=abc\n\nWidth=77\n";
    texts[8] = fromUtf8(u8"[ﾏｰｼﾞﾝ]\n") + "Up=-3\n";
    view.margins = {1, 2, 3, 4};
    doc.ApplySectionTexts(texts, view);
    EXPECT_EQ(settings.page, (PageSettings{0, 77, 0, 0, 0, 0, 0}));
    // The margins not named in the text become 0 and do not keep the view's 2, 3 and 4.
    EXPECT_EQ(view.margins, (MarginSettings{-3, 0, 0, 0}));
    // The default "?" does not come back, so the missing face name was stored as an empty value
    // and the key exists.
    EXPECT_EQ(store->GetString("Font", "FaceName", "?"), "");
}

} // namespace
