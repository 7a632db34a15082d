/*
 * Feeds argument lists to ParseCommandLine and checks the two objects it fills: the general
 * command line info and the application values linked to it. Most of the rules stand in one table,
 * where a row gives the arguments and the full expected result, so a switch that is ignored shows
 * up as unchanged defaults. Printer names, embedding and INI folders have tests of their own, the
 * last with a message sink, since a missing folder raises a warning.
 */
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/shell/COrvinCommandLineInfo.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The constructor gives info the address of app, so the pair must not be copied or moved: info
// would go on writing to the old object.
struct Parsed {
    COrvinCommandLineInfo info;
    CommandLineAppValues app;
    Parsed() { info.SetAppValues(&app); }
};

// Changes the letters A to Z and leaves other bytes alone. It builds the path that the warning is
// expected to show.
std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Puts a program path in front, as the parser does not take the first argument for a switch or
// file. The list comes by value, so the table is left as it is.
void parse(Parsed &p, std::vector<std::string> args)
{
    args.insert(args.begin(), "/usr/bin/orvin");
    ParseCommandLine(p.info, args);
}

}

// A row states the complete outcome, so a new switch needs a column here and a value in the rows.
TEST(CommandLine, TableOfArgumentLists)
{
    using SC = CCommandLineInfo::ShellCommand;
    const struct Case {
        std::vector<std::string> args;
        SC command;
        const char *file;
        // The first character after "-font=" is the index and the rest the size: "212" gives 2 and
        // 12, "5" gives 5 and 0, "x9" gives 0 and 9. The parser does not check the range of the
        // index.
        int preview, fontIndex, fontSize;
        // Letter case matters for pv, p and font=, where another spelling is ignored, but not for
        // fortran and reg.
        bool fortran, regMode;
        // The name after "reg" is put in lower case and loses its quotes and backslashes, so
        // "\Site\" in quotes becomes "site". If nothing is left, the standard key stays and
        // registry mode is off.
        const char *regKey;
    } cases[] = {
        // The calculation program's two quoted paths arrive as one argument each.
        {{"/tmp/r/report.out"}, SC::FileOpen, "/tmp/r/report.out", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{}, SC::FileNew, "", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        // pv before the file name is dropped, after it kept.
        {{"-pv", "a.out"}, SC::FileOpen, "a.out", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"a.out", "-pv"}, SC::FileOpen, "a.out", 1, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"a.out", "-PV"}, SC::FileOpen, "a.out", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"a.out", "-Font=2"}, SC::FileOpen, "a.out", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"-font=3", "a.out"}, SC::FileOpen, "a.out", 0, 3, 0, false, false, "Software\\QBX\\Orvin"},
        {{"-font=212"}, SC::FileNew, "", 0, 2, 12, false, false, "Software\\QBX\\Orvin"},
        {{"-font=210"}, SC::FileNew, "", 0, 2, 10, false, false, "Software\\QBX\\Orvin"},
        {{"-font=5"}, SC::FileNew, "", 0, 5, 0, false, false, "Software\\QBX\\Orvin"},
        {{"-font=x9"}, SC::FileNew, "", 0, 0, 9, false, false, "Software\\QBX\\Orvin"},
        {{"-font="}, SC::FileNew, "", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"-FORTRAN", "a.out"}, SC::FileOpen, "a.out", 0, 0, 0, true, false, "Software\\QBX\\Orvin"},
        {{"-fortranx"}, SC::FileNew, "", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"-regOffice"}, SC::FileNew, "", 0, 0, 0, false, true, "Software\\QBX\\office\\Orvin"},
        {{"-Reg\"\\Site\\\""}, SC::FileNew, "", 0, 0, 0, false, true, "Software\\QBX\\site\\Orvin"},
        {{"-reg"}, SC::FileNew, "", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"-reg\"\""}, SC::FileNew, "", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"-p", "a.out"}, SC::FilePrint, "a.out", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"-P", "a.out"}, SC::FileOpen, "a.out", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"-pt", "a.out", "lp0", "drv", "port"}, SC::FilePrintTo, "a.out", 0, 0, 0, false, false,
         "Software\\QBX\\Orvin"},
        // "/" starts one of the program's switches where no such file exists;
        // any other text after it is a path.
        {{"a.out", "/pv"}, SC::FileOpen, "a.out", 1, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"/pv", "a.out"}, SC::FileOpen, "a.out", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"/p", "a.out"}, SC::FilePrint, "a.out", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"/FORTRAN", "/font=210", "/regOffice"}, SC::FileNew, "", 0, 2, 10, true, true,
         "Software\\QBX\\office\\Orvin"},
        {{"/PV", "a.out"}, SC::FileOpen, "/PV", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"/tmp/r/a.out", "/pv"}, SC::FileOpen, "/tmp/r/a.out", 1, 0, 0, false, false, "Software\\QBX\\Orvin"},
        {{"/"}, SC::FileOpen, "/", 0, 0, 0, false, false, "Software\\QBX\\Orvin"},
    };
    for (const Case &c : cases) {
        Parsed p;
        parse(p, c.args);
        // Joins the arguments, so a failed check names its row.
        std::string label;
        for (const auto &a : c.args)
            label += a + " ";
        EXPECT_EQ(p.info.m_nShellCommand, c.command) << label;
        EXPECT_EQ(p.info.m_strFileName, c.file) << label;
        EXPECT_EQ(p.info.m_bPreview, c.preview) << label;
        EXPECT_EQ(p.info.m_nFontIndex, c.fontIndex) << label;
        EXPECT_EQ(p.info.m_nFontSize, c.fontSize) << label;
        EXPECT_EQ(p.app.m_bFortran, c.fortran) << label;
        EXPECT_EQ(p.info.m_bRegMode, c.regMode) << label;
        EXPECT_EQ(p.app.m_registryKey, c.regKey) << label;
        // No row uses "-ini", so none may turn this mode on.
        EXPECT_FALSE(p.info.m_bIniMode) << label;
    }
}

TEST(CommandLine, PrintToTakesPrinterDriverAndPort)
{
    Parsed p;
    // After the file come printer, driver and port, told apart by their order alone. A further
    // argument does not overwrite the port.
    parse(p, {"-pt", "a.out", "lp0", "drv", "port", "extra"});
    EXPECT_EQ(p.info.m_strPrinterName, "lp0");
    EXPECT_EQ(p.info.m_strDriverName, "drv");
    EXPECT_EQ(p.info.m_strPortName, "port");
}

// Unlike "-p", these two switches count in upper and lower case alike. Embedding also turns the
// splash window off.
TEST(CommandLine, EmbeddingAndAutomationInAnyCase)
{
    Parsed a;
    parse(a, {"-EMBEDDING"});
    EXPECT_TRUE(a.info.m_bRunEmbedded);
    EXPECT_FALSE(a.info.m_bShowSplash);
    Parsed b;
    parse(b, {"-automation"});
    EXPECT_TRUE(b.info.m_bRunAutomated);
}

TEST(CommandLine, IniFolderExistingAndMissing)
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    // The capitals in the name matter: they show that a folder is found although the switch is
    // taken in lower case.
    const std::string folder = TestPaths::freshFolder("IniFolder");

    Parsed p;
    // The quotes inside the argument are removed, and the slash that is already there is not
    // doubled.
    parse(p, {"-ini\"" + folder + "/\"", "a.out"});
    EXPECT_TRUE(p.info.m_bIniMode);
    EXPECT_EQ(p.app.m_settingsFolder, folder + "/");
    EXPECT_TRUE(sink.entries.empty());

    // In upper case the switch still counts; the folder is taken in lower
    // case and found under its own spelling.
    Parsed q;
    parse(q, {"-INI" + folder});
    EXPECT_TRUE(q.info.m_bIniMode);
    EXPECT_EQ(q.app.m_settingsFolder, folder + "/");

    Parsed m;
    parse(m, {"-ini" + folder + "/missing"});
    EXPECT_TRUE(m.info.m_bIniMode);
    // INI mode stays on with an empty folder; the caller has to fill in the program folder.
    EXPECT_EQ(m.app.m_settingsFolder, "");
    ASSERT_EQ(sink.entries.size(), 1u);
    // The warning shows the path in lower case, as it was taken from the switch, hence lower()
    // here.
    EXPECT_EQ(sink.entries[0].text,
              platform::sjis::fromUtf8(u8"フォルダ") + lower(folder) + "/missing"
                  + platform::sjis::fromUtf8(u8"は存在しません。\n起動フォルダのOrvin.iniを読み込みます。"));
    EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::Warning);

    // "ini" alone changes nothing.
    Parsed n;
    parse(n, {"-ini"});
    EXPECT_FALSE(n.info.m_bIniMode);
    // Still the one message from the missing folder, so a bare "-ini" warns about nothing.
    EXPECT_EQ(sink.entries.size(), 1u);

    // Both given: both flags set (start-up picks registry mode).
    Parsed both;
    // The parser does not choose between the two modes; it keeps the INI folder along with the
    // registry flag for the start to use.
    parse(both, {"-ini" + folder, "-regx"});
    EXPECT_TRUE(both.info.m_bIniMode);
    EXPECT_TRUE(both.info.m_bRegMode);
    EXPECT_EQ(both.app.m_settingsFolder, folder + "/");
}
