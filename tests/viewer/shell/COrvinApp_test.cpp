#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/registry/Registry.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/typeset/CRkTextParser.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::registry::Hive;
using platform::sjis::fromUtf8;

namespace {

using platform::sjis::sj;

// A start on a screen of the given resolution.
class TestApp : public COrvinApp {
public:
    TestApp() : COrvinApp(std::string()) {}
    void GetScreenDpi(int &x, int &y) const override
    {
        x = dpiX;
        y = dpiY;
    }
    // 96 in both directions raises no screen alert. A test that wants one changes a value before
    // the start.
    int dpiX = 96;
    int dpiY = 96;
};

// Stands in for the alert dialog: it keeps the text shown and answers at once with the tick and
// the button chosen by the test.
class RecordingAlert : public IAlertStartDialog {
public:
    int DoModal(const std::string &text, bool &dontShowAgain) override
    {
        texts.push_back(text);
        // The tick goes back through the reference, apart from the return value, so a test can
        // combine it with either button.
        dontShowAgain = tick;
        return result;
    }
    std::vector<std::string> texts;
    bool tick = false;
    int result = kResultStart;
};

class AppStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts on empty hives.
        std::remove(std::getenv("ORVIN_REGISTRY_USER"));
        std::remove(std::getenv("ORVIN_REGISTRY_MACHINE"));
        program = TestPaths::freshFolder("program");
        // The two files differ in Line, 55 against 60, so a check on 55 tells that the user's file
        // was read and not the factory one.
        TestPaths::writeBytes(program + "/Orvin.ini", "[Page]\r\nLine=55\r\n");
        TestPaths::writeBytes(program + "/Orvin.org", "[Page]\r\nLine=60\r\n");
        app.SetProgramFolder(platform::path::fromOsName(program) + "/");
        // The application keeps the address of this member. The alert is declared before app and
        // so outlives it.
        app.SetAlertDialog(&alert);
    }

    // Puts the program name in front, as in a real argument list, so tests write just the switches
    // and files.
    bool start(std::vector<std::string> args)
    {
        args.insert(args.begin(), "orvin");
        return app.InitInstance(args);
    }

    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard{&sink};
    std::string program;
    RecordingAlert alert;
    TestApp app;
};

}

// With an empty registry the start fills the profile with defaults, then brings the settings
// file's values into the registry store.
TEST_F(AppStart, FirstStartMigratesTheProfileAndCopiesTheSettingsFileIntoTheRegistry)
{
    ASSERT_TRUE(start({}));
    const CProfile profile("Software\\QBX\\Orvin", kProfileRootCurrentUser);
    EXPECT_EQ(profile.GetInt("MainWindow", "Right", -1), 800);
    // 5120 is 0x1400, the alignment with which the jump pane docks at the left.
    EXPECT_EQ(profile.GetInt("JumpWindow", "Align", -1), 5120);
    EXPECT_EQ(profile.GetInt("ToolBar", "Switch", -1), 128);
    EXPECT_EQ(profile.GetInt("Source", "FontStyle", -1), 1073741824);
    EXPECT_EQ(profile.GetString("Source", "FontName", "?"), "Terminal");
    // The "?" given as default tells an empty value from a missing one: File8 was written as an
    // empty string, while Folder/Template was not written.
    EXPECT_EQ(profile.GetString("Recent File List", "File8", "?"), "");
    EXPECT_EQ(profile.GetString("Folder", "Template", "?"), "?");

    ASSERT_TRUE(app.Stores().m_userStore && app.Stores().m_factoryStore);
    EXPECT_TRUE(app.Stores().m_userStore->IsRegistry());
    EXPECT_EQ(app.Stores().m_userStore->GetName(), "Software\\QBX\\Orvin");
    // No factory key exists under the machine hive here, so the factory settings come from
    // Orvin.org in the program folder.
    EXPECT_FALSE(app.Stores().m_factoryStore->IsRegistry());
    EXPECT_EQ(app.Stores().m_factoryStore->GetName(), app.Paths().m_programFolder + "Orvin.org");
    EXPECT_EQ(app.Paths().m_settingsFile, app.Paths().m_programFolder + "Orvin.ini");
    EXPECT_EQ(app.Paths().m_startupSettingsFolder, app.Paths().m_programFolder);
    // The settings file's values reached the registry and the settings.
    EXPECT_EQ(app.Stores().m_userStore->GetInt("Page", "Line", -1), 55);
    EXPECT_EQ(app.Settings().page.Line, 55);
    // The Font section holds every key.
    EXPECT_EQ(app.Stores().m_userStore->GetInt("Font", "OutPrecision", -1), 3);
    EXPECT_EQ(app.Stores().m_userStore->GetString("Font", "FaceName", "?"), sj(u8"ＭＳ 明朝"));
    EXPECT_TRUE(app.Options().m_bSourceLink);
    EXPECT_FALSE(app.Options().m_bSourceRedraw);
    EXPECT_TRUE(alert.texts.empty());
    // The parser is the application's, with the fixed-pitch defaults.
    ASSERT_TRUE(app.Parser());
    // Code outside the application reaches the parser through AppTextParser(), so it has to give
    // this very object and not a second one.
    EXPECT_EQ(&AppTextParser(), app.Parser());
    EXPECT_TRUE(app.Parser()->defaultFont.IsFixedPitch());
    EXPECT_TRUE(app.Settings().defaultFont.IsFixedPitch());
    EXPECT_EQ(HelperHost(), &app);
    // A start without a file name still makes a document.
    EXPECT_NE(app.Document(), nullptr);
}

TEST_F(AppStart, LegacyProfileValuesAreMigrated)
{
    const std::string legacy = TestPaths::freshFolder("legacy") + "/ORVIN.INI";
    TestPaths::writeBytes(legacy, "[MainWindow]\r\nLeft=7\r\n[Folder]\r\nTemplate=/t\r\n[Recent File List]\r\nFile1=/a.out\r\n");
    // Has to be set before the start, because the old file is read during the migration.
    app.SetLegacyProfile(platform::path::fromOsName(legacy));
    ASSERT_TRUE(start({}));
    const CProfile profile("Software\\QBX\\Orvin", kProfileRootCurrentUser);
    EXPECT_EQ(profile.GetInt("MainWindow", "Left", -1), 7);
    // Top is not in the old file, so it gets the default of 100, while Left comes from the file.
    // Migration works value by value.
    EXPECT_EQ(profile.GetInt("MainWindow", "Top", -1), 100);
    // Copied because the old file has it; without an old file this entry stays missing.
    EXPECT_EQ(profile.GetString("Folder", "Template", "?"), "/t");
    EXPECT_EQ(profile.GetString("Recent File List", "File1", "?"), "/a.out");
}

// Values already in the registry win over the settings file and the defaults.
TEST_F(AppStart, LaterStartKeepsTheRegistrySettings)
{
    {
        CProfile user("Software\\QBX\\Orvin", kProfileRootCurrentUser);
        user.WriteInt("Font", "Height", 20);
        user.WriteInt("Page", "Line", 44);
        // Link and Redraw are set opposite to what a first start gives, so the checks below can't
        // pass on defaults.
        user.WriteInt("Source", "Link", 0);
        user.WriteInt("Source", "Redraw", 1);
        user.WriteInt("MainWindow", "Left", 3);
    }
    ASSERT_TRUE(start({}));
    // Orvin.ini in the program folder says 55. Had it been copied in again, the user's 44 would be
    // lost.
    EXPECT_EQ(app.Stores().m_userStore->GetInt("Page", "Line", -1), 44);
    EXPECT_EQ(app.Stores().m_userStore->GetInt("Font", "Height", -1), 20);
    EXPECT_EQ(app.Stores().m_appProfile->GetInt("MainWindow", "Left", -1), 3); // no migration
    EXPECT_FALSE(app.Options().m_bSourceLink);
    EXPECT_TRUE(app.Options().m_bSourceRedraw);
}

// With "-ini" both stores are files of the given folder and the registry is not used for settings.
TEST_F(AppStart, IniModeUsesTheFilesOfTheFolder)
{
    const std::string folder = TestPaths::freshFolder("inifolder");
    ASSERT_TRUE(start({"-ini" + folder}));
    EXPECT_TRUE(fs::exists(folder + "/Orvin.ini")); // created, empty
    EXPECT_FALSE(app.Stores().m_userStore->IsRegistry());
    EXPECT_EQ(app.Stores().m_userStore->GetName(), platform::path::fromOsName(folder) + "/Orvin.ini");
    // The test puts no Orvin.org there; the store carries the name all the same.
    EXPECT_EQ(app.Stores().m_factoryStore->GetName(), platform::path::fromOsName(folder) + "/Orvin.org");
    EXPECT_EQ(app.Paths().m_startupSettingsFolder, platform::path::fromOsName(folder) + "/");
    // The new file is empty, so the weight of 400 comes from the defaults.
    EXPECT_EQ(app.Stores().m_userStore->GetInt("Font", "Weight", -1), 400);
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(AppStart, IniModeWithAnUnwritableSettingsFileWarnsAndGoesOn)
{
    const std::string folder = TestPaths::freshFolder("inibad");
    // A folder in its place blocks writing even for a privileged user, which a read-only file
    // would not.
    fs::create_directory(folder + "/Orvin.ini"); // a folder cannot be opened for writing
    ASSERT_TRUE(start({"-ini" + folder}));
    // One warning and no more, and the start still succeeds, with the INI file as the user store.
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, "\"" + platform::path::fromOsName(folder) + "/Orvin.ini\""
                                        + sj(u8"への書き込みができないため、設定の保存が行えません。"));
    EXPECT_FALSE(app.Stores().m_userStore->IsRegistry());
}

TEST_F(AppStart, RegistryNameWinsOverIniFolderAndTakesTheMachineKey)
{
    const std::string folder = TestPaths::freshFolder("inireg");
    TestPaths::writeBytes(folder + "/Orvin.ini", "[Page]\r\nLine=33\r\n");
    // The factory store moves to the registry because this machine key exists. It has to be made
    // before the start, and "Office" is looked up in lower case.
    ASSERT_TRUE(platform::registry::Key::create(Hive::LocalMachine, "Software\\QBX\\office\\Orvin").isValid());
    ASSERT_TRUE(start({"-ini" + folder, "-regOffice"}));
    EXPECT_EQ(app.CommandLine().m_registryKey, "Software\\QBX\\office\\Orvin");
    EXPECT_TRUE(app.Stores().m_userStore->IsRegistry());
    EXPECT_EQ(app.Stores().m_userStore->GetName(), "Software\\QBX\\office\\Orvin");
    EXPECT_TRUE(app.Stores().m_factoryStore->IsRegistry());
    // The INI folder is still the settings folder: its file was copied in.
    EXPECT_EQ(app.Paths().m_settingsFile, platform::path::fromOsName(folder) + "/Orvin.ini");
    EXPECT_EQ(app.Stores().m_userStore->GetInt("Page", "Line", -1), 33);
    // The application profile stays under the fixed key.
    EXPECT_EQ(app.Stores().m_appProfile->GetName(), "Software\\QBX\\Orvin");
}

TEST_F(AppStart, CommandLineFontIsWrittenToTheUserStore)
{
    ASSERT_TRUE(start({"-font=3"}));
    // The number alone picks face and height: 3 gives this face at 15.
    EXPECT_EQ(app.Stores().m_userStore->GetString("Font", "FaceName", "?"), sj(u8"ＭＳ Ｐゴシック"));
    EXPECT_EQ(app.Stores().m_userStore->GetInt("Font", "Height", -1), 15);
}

TEST_F(AppStart, CommandLineFontWithSize)
{
    {
        CProfile user("Software\\QBX\\Orvin", kProfileRootCurrentUser);
        user.WriteString("Font", std::string("FaceName"), sj(u8"ＭＳ ゴシック"));
        user.WriteInt("Font", "Weight", 700);
    }
    // The first digit is the font and the rest its size: 212 is font 2 in size 12.
    ASSERT_TRUE(start({"-font=212"}));
    EXPECT_EQ(app.Stores().m_userStore->GetString("Font", "FaceName", "?"), sj(u8"ＭＳ 明朝"));
    EXPECT_EQ(app.Stores().m_userStore->GetInt("Font", "Height", -1), 16); // 12 * 84 / 63
    // The stored weight of 700 is replaced too, so the switch sets the whole font and not just
    // face and height.
    EXPECT_EQ(app.Stores().m_userStore->GetInt("Font", "Weight", -1), 400);
}

TEST_F(AppStart, FontNumberOutsideOneToFourChangesNothing)
{
    {
        CProfile user("Software\\QBX\\Orvin", kProfileRootCurrentUser);
        user.WriteInt("Font", "Height", 22);
    }
    // Read as font 5 in size 12. As there is no font 5, the size is dropped with it and the stored
    // height of 22 remains.
    ASSERT_TRUE(start({"-font=512"}));
    EXPECT_EQ(app.Stores().m_userStore->GetInt("Font", "Height", -1), 22);
}

TEST_F(AppStart, ScreenAlertAtOtherResolutions)
{
    // One direction off 96 is enough: here the vertical one, in the next test the horizontal one.
    app.dpiY = 120;
    ASSERT_TRUE(start({}));
    ASSERT_EQ(alert.texts.size(), 1u);
    EXPECT_NE(alert.texts[0].find(sj(u8"\"小さいフォント\"を選択してください。")), std::string::npos);
    // The box was not ticked, so the alert stays switched on for the next start.
    EXPECT_EQ(app.Stores().m_appProfile->GetInt("Settings", "AlertStart", -1), 1);
}

TEST_F(AppStart, ScreenAlertTickedIsWrittenOffAndEndEndsTheStart)
{
    app.dpiX = 120;
    alert.tick = true;
    alert.result = IAlertStartDialog::kResultEnd;
    // Choosing to end makes InitInstance fail, but the tick is stored before that. Document and
    // parser are still null, so the alert comes before they are made.
    EXPECT_FALSE(start({}));
    EXPECT_EQ(CProfile("Software\\QBX\\Orvin", kProfileRootCurrentUser).GetInt("Settings", "AlertStart", -1), 0);
    EXPECT_EQ(app.Document(), nullptr);
    EXPECT_EQ(app.Parser(), nullptr);

    // Switched off: the next start shows nothing.
    TestApp again;
    // The folder already ends in a slash here, so it is passed on as it is.
    again.SetProgramFolder(app.Paths().m_programFolder);
    again.SetAlertDialog(&alert);
    again.dpiX = 120;
    EXPECT_TRUE(again.InitInstance({"orvin"}));
    // Both applications share one alert object; the count of 1 is still the one from the first
    // start.
    EXPECT_EQ(alert.texts.size(), 1u);
}

// The start stops before a store is opened, so nothing is migrated or written, and ExitInstance
// can still be called afterwards.
TEST_F(AppStart, EmbeddingOpensNoStoreAndEndsWithAFailureStatus)
{
    EXPECT_FALSE(start({"-Embedding"}));
    EXPECT_NE(app.ExitInstance(), 0);
    EXPECT_EQ(app.Stores().m_userStore, nullptr);
    EXPECT_EQ(app.Parser(), nullptr);
    EXPECT_EQ(app.Document(), nullptr);
}

// Printing needs its file: if it is missing, one warning is shown and the start fails.
TEST_F(AppStart, PrintingAMissingFileEndsTheStart)
{
    EXPECT_FALSE(start({"-p", "/nowhere/report.out"}));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, "/nowhere/report.out" + sj(u8" が見つかりませんでした。"));
    EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::Warning);
}

TEST_F(AppStart, PapersTakeTheirDefaultsWithoutAPrinter)
{
    ASSERT_TRUE(start({}));
    PaperInfo a4;
    // The expected width is taken from PaperInfo's own defaults, so the test holds if those are
    // changed.
    a4.SetDefaults(9, 1);
    EXPECT_EQ(app.Papers().paper[kPaperA4Portrait].paperWidth, a4.paperWidth);
    EXPECT_GT(app.Papers().paper[kPaperCurrent].paperWidth, 0);
}

// A missing folder changes where the settings lie but not the mode: the store stays a file and
// does not turn to the registry.
TEST_F(AppStart, IniFolderThatDoesNotExistFallsBackToTheProgramFolder)
{
    ASSERT_TRUE(start({"-ini/nowhere/at/all"}));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(app.CommandLine().m_cmdInfo.m_bIniMode);
    // The parser leaves this field empty for a missing folder; it is the start that fills in the
    // program folder.
    EXPECT_EQ(app.CommandLine().m_settingsFolder, app.Paths().m_programFolder);
    EXPECT_FALSE(app.Stores().m_userStore->IsRegistry());
    EXPECT_EQ(app.Stores().m_userStore->GetName(), app.Paths().m_programFolder + "Orvin.ini");
    EXPECT_EQ(app.Settings().page.Line, 55);
}
