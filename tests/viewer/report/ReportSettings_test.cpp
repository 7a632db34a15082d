/*
 * Checks how ReportSettings moves between its structures and a profile store, with an INI file and
 * the registry as interchangeable stores. Loading fills the members from a store or from defaults,
 * saving writes part of them back, and copying carries settings from one store to another without
 * a ReportSettings object. Font, margins, rotates and graphic folder are read by separate calls on
 * the store. The tests watch which sections each path touches, since saving leaves out some that
 * copying includes.
 */
#include "viewer/report/ReportSettings.h"

#include "platform/registry/Registry.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "platform/profile/Profile.h"
#include "viewer/report/CProfile.h"

#include <cstdlib>
#include <gtest/gtest.h>

using platform::sjis::fromUtf8;
namespace reg = platform::registry;

namespace {

// Gives each test a fresh folder holding its own registry files. The variables are set here so
// that they are in place before a test opens a registry store.
class ReportSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestPaths::freshFolder("rs");
        setenv("ORVIN_REGISTRY_USER", (folder + "/user.reg").c_str(), 1);
        setenv("ORVIN_REGISTRY_MACHINE", (folder + "/machine.reg").c_str(), 1);
    }
    // Tests work on a copy in the fresh folder, so a store that writes cannot alter the shared
    // fixture.
    std::string copyFixture(const std::string &name)
    {
        std::string path = folder + "/" + name;
        TestPaths::writeBytes(path, TestPaths::readBytes(TestPaths::fixture("settings/" + name)));
        return path;
    }
    std::string folder;
};

// Holds the values that a load from an empty store must give; used for both backings, so their
// defaults cannot drift apart.
void expectTableDefaults(const ReportSettings &s)
{
    EXPECT_EQ(s.page, (PageSettings{60, 132, 4, 0, 0, 0, 1}));
    EXPECT_EQ(s.header, (HeaderFooterSettings{"", 0, -2, 0, 0, 1, -1}));
    EXPECT_EQ(s.footer, (HeaderFooterSettings{"", 0, 2, 0, 0, 1, -1}));
    EXPECT_EQ(s.frame, (FrameSettings{false, 15, 15, 15, 20, 0, "0.75", 1, -1}));
    EXPECT_EQ(s.logo, (LogoSettings{false, "", 0, 0, 100, 10, 1, 2, 1, -1}));
    EXPECT_EQ(s.dxf, (DxfPenSettings{{1, 3, 2, 4, 5, 6, 0}, 0, 0}));
    // Stops this helper before the two entries are indexed. A failed ASSERT returns from the
    // helper only, and the calling test runs on.
    ASSERT_EQ(s.pagelayout.size(), 2u);
    EXPECT_EQ(s.pagelayout[0], (PageLayoutOption{0, 90}));
    EXPECT_EQ(s.pagelayout[1], (PageLayoutOption{0, 80}));
    // The first level is compared field by field, and its Indent is left out of the comparison.
    EXPECT_EQ(s.heading[0].Style, 0);
    EXPECT_EQ(s.heading[0].StartNum, 1);
    EXPECT_EQ(s.heading[0].Text, "&1");
    EXPECT_EQ(s.heading[1], (HeadingNumberSettings{3, 0, 1, "&1-&2"}));
    EXPECT_EQ(s.heading[2], (HeadingNumberSettings{3, 0, 1, "&1-&2-&3"}));
    EXPECT_EQ(s.headingBaseLevel, 1);
    EXPECT_EQ(s.contentsLevelsLeftOut, 0);
    EXPECT_FALSE(s.hasContentsBlock);
    EXPECT_EQ(s.reportFrameText, "");
    EXPECT_EQ(s.reportFrameMode, 0);
    EXPECT_EQ(s.reportLogoText, "");
    EXPECT_EQ(s.reportLogoMode, 0);
}

}

TEST_F(ReportSettingsTest, EmptyStoresLoadTheTableDefaults)
{
    CProfile ini(folder + "/none.ini", kProfileRootIni);
    CProfile user("Software\\QBX\\Orvin", kProfileRootCurrentUser);
    for (IProfile *store : {static_cast<IProfile *>(&ini), static_cast<IProfile *>(&user)}) {
        ReportSettings s;
        // Stale state from an earlier report is reset.
        s.page.Line = 1;
        // Five entries with odd values: the load has to cut the list back to two as well as reset
        // them.
        s.pagelayout.resize(5, {7, 7});
        s.hasContentsBlock = true;
        s.headingBaseLevel = 2;
        s.contentsLevelsLeftOut = 1;
        s.reportFrameText = "@Frame=1;";
        s.reportFrameMode = 1;
        s.reportLogoText = "@Logo=1;";
        s.reportLogoMode = -1;
        s.defaultFont.SetCharSpacing(9);
        s.defaultPara.SetLineSpacing(9);
        // No application profile is given here, and the load must still bring every member to its
        // default, ArcMode included.
        s.LoadReportSettings(*store, nullptr);
        EXPECT_EQ(s.defaultFont.GetCharSpacing(), 0);
        EXPECT_EQ(s.defaultPara.GetLineSpacing(), 0);
        expectTableDefaults(s);
    }
    // These calls need no loaded object. Each reads its values straight from the store, and an
    // empty store gives the defaults.
    EXPECT_EQ(ReportSettings::LoadFont(ini), (FontSettings{15, 0, 0, 400, 0, 3, fromUtf8(u8"ＭＳ 明朝")}));
    EXPECT_EQ(ReportSettings::LoadMargins(user), (MarginSettings{15, 15, 20, 20}));
    EXPECT_EQ(ReportSettings::LoadRotates(user), RotateSettings{});
    EXPECT_EQ(ReportSettings::LoadGraphicFolder(ini), "");
}

TEST_F(ReportSettingsTest, LoadsAReportSettingsFile)
{
    CProfile ini(copyFixture("custom.ini"), kProfileRootIni);
    ReportSettings s;
    s.LoadReportSettings(ini, nullptr);
    EXPECT_EQ(s.page, (PageSettings{55, 100, 4, 3, 1, 1, 5}));
    // Loading also hands spacing to the default paragraph and font objects, so these must agree
    // with the file and not keep their earlier state.
    EXPECT_EQ(s.defaultPara.GetLineSpacing(), 3);
    EXPECT_EQ(s.defaultFont.GetCharSpacing(), 1);
    // The blanks around &TITLE are part of the header text and must come through the load.
    EXPECT_EQ(s.header, (HeaderFooterSettings{"  &TITLE  ", 2, -2, 0, 0, 1, 9}));
    EXPECT_EQ(s.footer, (HeaderFooterSettings{"- &PAGE -", 0, 2, 0, 1, 1, -1}));
    EXPECT_TRUE(s.frame.Switch);
    EXPECT_EQ(s.frame.BorderWidth, "1.5");
    EXPECT_TRUE(s.logo.Switch);
    EXPECT_EQ(s.logo.BitmapFile, fromUtf8(u8"ﾛｺﾞ.bmp"));
    EXPECT_EQ(s.logo.Valign, 0);
    EXPECT_EQ(s.dxf.Color[6], 6);
    EXPECT_EQ(s.dxf.DrawMode, 2);
    EXPECT_EQ(s.pagelayout[0], (PageLayoutOption{1, 70}));
    EXPECT_EQ(s.pagelayout[1], (PageLayoutOption{0, 60}));
    EXPECT_EQ(s.heading[0].Style, 2);
    EXPECT_EQ(s.heading[0].StartNum, 3);
    EXPECT_EQ(s.heading[0].Text, fromUtf8(u8"第&1章"));
    EXPECT_EQ(s.heading[1], (HeadingNumberSettings{5, 0, 1, "&1.&2"}));
    // A start number of 0 in the file is a real value and is not replaced by the default 1.
    EXPECT_EQ(s.heading[2].StartNum, 0);
    // "Right=15" is not the key read: the right margin stays 20.
    EXPECT_EQ(ReportSettings::LoadMargins(ini), (MarginSettings{3, 15, 20, 20}));
}

TEST_F(ReportSettingsTest, SaveRoundTripsThroughBothStoresAndLeavesOtherSectionsAlone)
{
    CProfile source(copyFixture("custom.ini"), kProfileRootIni);
    ReportSettings loaded;
    loaded.LoadReportSettings(source, nullptr);
    // Any value other than the default 0 will do: it lets the checks below see where ArcMode was
    // written.
    loaded.dxf.ArcMode = 1;

    // Three separate stores: app stands for the application profile, while ini and user each play
    // the report store in turn.
    CProfile app("Software\\QBX\\Orvin", kProfileRootCurrentUser);
    CProfile ini(folder + "/saved.ini", kProfileRootIni);
    CProfile user("Software\\QBX\\Office\\Orvin", kProfileRootCurrentUser);
    for (IProfile *store : {static_cast<IProfile *>(&ini), static_cast<IProfile *>(&user)}) {
        // The second argument receives ArcMode, which the report store itself does not get.
        loaded.SaveReportSettings(*store, &app);
        ReportSettings back;
        back.LoadReportSettings(*store, &app);
        EXPECT_EQ(back.page, loaded.page);
        EXPECT_EQ(back.header, loaded.header);
        EXPECT_EQ(back.footer, loaded.footer);
        EXPECT_EQ(back.frame, loaded.frame);
        EXPECT_EQ(back.logo, loaded.logo);
        // This equality includes ArcMode, so it holds only because the load was given the same
        // application profile as the save.
        EXPECT_EQ(back.dxf, loaded.dxf);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(back.heading[i], loaded.heading[i]) << i;
        // Layout is not saved: the store still gives its defaults.
        EXPECT_EQ(back.pagelayout[0], (PageLayoutOption{0, 90}));
        // The loaded object held {1, 70} and {0, 60} from the fixture, so getting 80 here shows
        // that its value was not written.
        EXPECT_EQ(back.pagelayout[1], (PageLayoutOption{0, 80}));
    }
    // Looks at the sections really present in the file. Reading through the store would not do, as
    // missing keys give defaults there.
    std::vector<std::string> sections = platform::profile::sectionNames(folder + "/saved.ini");
    for (const std::string &never : {ReportSections::Layout(), ReportSections::Font(), ReportSections::Margin()})
        for (const std::string &s : sections)
            EXPECT_NE(s, never);
    EXPECT_FALSE(reg::keyExists(reg::Hive::CurrentUser, "Software\\QBX\\Office\\Orvin\\Layout"));
    EXPECT_FALSE(reg::keyExists(reg::Hive::CurrentUser, "Software\\QBX\\Office\\Orvin\\Font"));
    // ArcMode went to the application profile, never into a report store.
    EXPECT_EQ(app.GetInt("DXF", "ArcMode", 0), 1);
    // The default -5 differs from the saved 1, so getting it back means the key is absent.
    EXPECT_EQ(ini.GetInt("DXF", "ArcMode", -5), -5);
    EXPECT_EQ(user.GetInt("DXF", "ArcMode", -5), -5);
}

TEST_F(ReportSettingsTest, CopyWritesEveryCopiedKeyWithItsDefault)
{
    CProfile user("Software\\QBX\\Orvin", kProfileRootCurrentUser);
    std::string out = folder + "/Orvin.ini";
    CProfile ini(out, kProfileRootIni);
    // The source store is empty, so what arrives in the file is the full set of copied keys, each
    // with its default.
    ReportSettings::CopyReportSettings(user, ini);
    // Compared byte for byte, so the order of keys, the quoting and the line ends count as well as
    // the values.
    EXPECT_EQ(TestPaths::readBytes(out), TestPaths::readBytes(TestPaths::fixture("settings/copied-defaults.ini")));
}

TEST_F(ReportSettingsTest, CopyCarriesValuesIntoTheRegistryWithTheirTypes)
{
    CProfile ini(copyFixture("custom.ini"), kProfileRootIni);
    CProfile user("Software\\QBX\\Orvin", kProfileRootCurrentUser);
    ReportSettings::CopyReportSettings(ini, user);
    reg::Key page = reg::Key::open(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\Page");
    // An INI file holds nothing but text, so the copy has to choose the type for each key. Line
    // becomes a DWORD, while BorderWidth stays a string although it looks like a number.
    EXPECT_EQ(page.queryValue("Line")->type, reg::ValueType::Dword);
    EXPECT_EQ(page.queryDword("DmyPagePrint"), 1u);
    reg::Key frame = reg::Key::open(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\Frame");
    EXPECT_EQ(frame.queryValue("BorderWidth")->type, reg::ValueType::String);
    EXPECT_TRUE(reg::keyExists(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\" + ReportSections::Margin()));
    EXPECT_EQ(user.GetInt(ReportSections::Margin(), "Up", 0), 3);
    // The fixture has "Right" but not "Right_", so the copy writes the default 20 under the proper
    // key.
    EXPECT_EQ(user.GetInt(ReportSections::Margin(), "Right_", 0), 20);
    EXPECT_EQ(user.GetString("Font", "FaceName", ""), fromUtf8(u8"ＭＳ 明朝"));
    // The FilePath section is not among those copied.
    EXPECT_FALSE(reg::keyExists(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\FilePath"));

    ReportSettings a, b;
    // Loading from both ends must give equal settings. Page layout is compared too, since copying
    // carries it although saving does not.
    a.LoadReportSettings(ini, nullptr);
    b.LoadReportSettings(user, nullptr);
    EXPECT_EQ(a.page, b.page);
    EXPECT_EQ(a.header, b.header);
    EXPECT_EQ(a.footer, b.footer);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.logo, b.logo);
    EXPECT_EQ(a.dxf, b.dxf);
    EXPECT_EQ(a.pagelayout, b.pagelayout);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.heading[i], b.heading[i]);
}

// Covers the sections that SaveReportSettings leaves alone: each has its own write call, and all
// three share one file without disturbing each other.
TEST_F(ReportSettingsTest, FontMarginsAndRotatesWriteTheirOwnSections)
{
    CProfile ini(folder + "/f.ini", kProfileRootIni);
    FontSettings font{16, 0, 0, 700, 1, 3, fromUtf8(u8"ＭＳ Ｐゴシック")};
    ReportSettings::WriteFont(ini, font);
    ReportSettings::WriteMargins(ini, {10, 11, 12, 13});
    ReportSettings::WriteRotates(ini, {1, true, false, true, false});
    EXPECT_EQ(ReportSettings::LoadFont(ini), font);
    EXPECT_EQ(ReportSettings::LoadMargins(ini), (MarginSettings{10, 11, 12, 13}));
    EXPECT_EQ(ReportSettings::LoadRotates(ini), (RotateSettings{1, true, false, true, false}));
    // Reads the raw key to pin its name: the fourth margin, 13, is stored as "Right_". A round
    // trip alone would not notice a renamed key.
    EXPECT_EQ(ini.GetInt(ReportSections::Margin(), "Right_", 0), 13);
}
