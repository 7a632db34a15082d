// The report command's hand-off: report names, the report folder and its
// files, the settings file, the viewer search and the start, with the system
// replaced so that no program is ever started.
#include "ReportTestDesign.h"

#include "calc/report/CReportCommand.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/registry/Registry.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <regex>

using reporttest::J;

namespace {

// Runs the report command against a faked system and checks the outcome it returns along with what
// it leaves behind: files, messages and recorded start calls. The fixture gives the command fresh
// program and temporary folders, and run() passes it a calculated design while a sink captures the
// message boxes. FakeSystem answers from fields a test sets beforehand, so the files on disk, the
// registry file and the association together decide which viewer is found. The tests of names,
// settings text and folders call static functions and need no design.
struct FakeSystem : CReportCommand::Environment {
    std::string programFolder;
    std::string tempFolder;
    // Nothing is associated by default, so a test that neither makes a viewer file nor changes
    // this ends in ViewerMissing.
    platform::shell::Association association{platform::shell::Lookup::NoAssociation, {}, 0};
    platform::shell::StartResult startResult{true, 0, 4242};
    // A count of zero after a run proves that the viewer was found before the association was
    // asked for.
    int lookups = 0;
    struct StartCall {
        std::string program;
        std::vector<std::string> arguments;
        std::string workingFolder;
    };
    // Calls pile up over several runs in one test, so a test that counts per run has to clear this
    // first.
    std::vector<StartCall> starts;

    std::string ProgramFolder() override { return programFolder; }
    std::string TempFolder() override { return tempFolder; }
    platform::shell::Association AssociatedProgram(const std::string &) override
    {
        ++lookups;
        return association;
    }
    platform::shell::StartResult Start(const std::string &program, const std::vector<std::string> &arguments,
                                       const std::string &workingFolder) override
    {
        starts.push_back({program, arguments, workingFolder});
        return startResult;
    }
};

// The permissions are set explicitly so that the owner may execute the file. Its content is never
// run, because Start is faked.
void makeExecutable(const std::string &path)
{
    TestPaths::writeBytes(path, "#!/bin/false\n");
    QFile::setPermissions(QString::fromStdString(path),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A calculated reference design.
struct Design {
    Design()
    {
        // Declared before the guard that points to it, so it is destroyed after the guard.
        platform::RecordingMessageSink quiet;
        platform::ScopedMessageSink guard(&quiet);
        // EXPECT rather than ASSERT, because the fatal form returns from the function and does not
        // compile in a constructor.
        EXPECT_TRUE(doc.OnNewDocument());
        reporttest::referenceDesign(doc.m_inputData);
        doc.OnCalculate();
        EXPECT_TRUE(doc.IsCalculated());
    }
    CMarloDoc doc;
};

class ReportCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No machine-wide registry unless a test makes one.
        hive = TestPaths::freshFolder("hive") + "/machine.reg";
        // The environment belongs to the whole process, so TearDown removes the variable again to
        // keep this hive out of later tests.
        setenv("ORVIN_REGISTRY_MACHINE", hive.c_str(), 1);
        // Both folders end in a slash because file names are appended to them directly.
        system.programFolder = TestPaths::freshFolder("program") + "/";
        system.tempFolder = TestPaths::freshFolder("temp") + "/";
        // Not a real bitmap: the picture is only compared byte for byte with its copy.
        TestPaths::writeBytes(system.programFolder + "Graph.bmp", "BM-picture");
    }
    void TearDown() override { unsetenv("ORVIN_REGISTRY_MACHINE"); }

    // The sink is installed only for the duration of the call, but its entries stay until a test
    // clears them. Two failing runs therefore leave two messages.
    CReportCommand::Outcome run(const std::string &title = "Wall1.mld")
    {
        platform::ScopedMessageSink guard(&sink);
        return command.Run(design.doc.m_inputData, design.doc.m_calcData, design.doc.m_unitString, title,
                           J("Marlo"));
    }

    std::string hive;
    Design design;
    // Declared before command, which is given its address, so that it is constructed earlier and
    // destroyed later.
    FakeSystem system;
    CReportCommand command{&system};
    platform::RecordingMessageSink sink;
};

}

TEST(ReportCommandNames, ReportNameFromTitle)
{
    // Only a final ".mld", in any mix of case, becomes ".out". "Wall1.mLd" gives "Wall1.out",
    // ".mld" gives ".out", and "mld" without the dot stays as it is.
    const struct {
        std::string title, name;
    } cases[] = {
        {"Wall1.mld", "Wall1.out"}, {"Wall1.MLD", "Wall1.out"}, {"Wall1.mLd", "Wall1.out"},
        {"Wall1", "Wall1"},         {J("新規"), J("新規")},       {"mld", "mld"},
        {".mld", ".out"},           {"Wall1.mlx", "Wall1.mlx"}, {J("擁壁.mld"), J("擁壁.out")},
        // The four bytes would begin inside a double-byte character.
        {std::string("A\x95") + "mld", std::string("A\x95") + "mld"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.name, CReportCommand::ReportName(c.title)) << c.title;
}

TEST(ReportCommandNames, SettingsTextHas75LinesOf691Bytes)
{
    const std::string &text = CReportCommand::ViewerSettingsText();
    EXPECT_EQ(691u, text.size());
    EXPECT_EQ(75, std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(0u, text.find("[Page]\nLine=80\n"));
    EXPECT_NE(std::string::npos, text.find(J("[ﾏｰｼﾞﾝ]\nUp=20\nDown=15\nLeft=20\nRight=15\nRotate=0\n")));
    EXPECT_NE(std::string::npos, text.find("[Section3]\nIndent=3\nStyle=0\nStartNum=1\nText=\"&1-&2-&3\"\n"));

    const std::string folder = TestPaths::freshFolder("ini");
    ASSERT_TRUE(CReportCommand::WriteViewerSettings(folder));
    const std::string bytes = TestPaths::readBytes(folder + "/Orvin.ini");
    // Each of the 75 line feeds is written as carriage return and line feed, so the 691 bytes of
    // text become 691 + 75 = 766 in the file.
    EXPECT_EQ(766u, bytes.size());
    EXPECT_EQ(0u, bytes.find("[Page]\r\nLine=80\r\n"));
    // A missing folder is not created; the write reports failure instead.
    EXPECT_FALSE(CReportCommand::WriteViewerSettings(folder + "/missing"));
}

TEST(ReportCommandNames, ReportFoldersAreNewEachTime)
{
    const std::string temp = TestPaths::freshFolder("folders");
    const std::string a = CReportCommand::MakeReportFolder(temp);
    // The temporary folder is accepted with or without its final slash.
    const std::string b = CReportCommand::MakeReportFolder(temp + "/");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    // regex_match has to cover the whole path: "Mar1A.tmp" fits as the last part, while five hex
    // digits or lower-case ones do not.
    const std::regex name(".*/Mar[0-9A-F]{1,4}\\.tmp");
    EXPECT_TRUE(std::regex_match(a, name)) << a;
    EXPECT_TRUE(std::regex_match(b, name)) << b;
    EXPECT_TRUE(QFileInfo(QString::fromStdString(a)).isDir());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(b)).isDir());
    // The parent folder must already exist; the empty string is the failure result.
    EXPECT_TRUE(CReportCommand::MakeReportFolder(temp + "/none").empty());
}

TEST_F(ReportCommand, ViewerBesideTheProgramGetsTheReport)
{
    makeExecutable(system.programFolder + "Orvin");
    ASSERT_EQ(CReportCommand::Outcome::Started, run());
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_EQ(0, system.lookups);

    // Kept as a copy, since the next run changes what ReportFolder() returns.
    const std::string folder = command.ReportFolder();
    // Position 0 means that the report folder's path begins with the temporary folder.
    EXPECT_EQ(0u, folder.find(system.tempFolder));
    for (const char *file : {"Graph.bmp", "Wall1.out", "ZuChap1_5.dxf", "ZuChap1_6.dxf", "Orvin.ini"})
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder + "/" + file))) << file;
    EXPECT_EQ("BM-picture", TestPaths::readBytes(folder + "/Graph.bmp"));
    EXPECT_EQ(766u, TestPaths::readBytes(folder + "/Orvin.ini").size());

    ASSERT_EQ(1u, system.starts.size());
    // Refers into the vector, so it must not be used after the second run below, whose push_back
    // may move the entries.
    const FakeSystem::StartCall &s = system.starts[0];
    EXPECT_EQ(system.programFolder + "Orvin", s.program);
    // One argument, the report path, however it is spelled.
    ASSERT_EQ(1u, s.arguments.size());
    EXPECT_EQ(folder + "/Wall1.out", s.arguments[0]);
    EXPECT_EQ(system.programFolder, s.workingFolder);

    // A second run makes a second folder and keeps the first.
    ASSERT_EQ(CReportCommand::Outcome::Started, run());
    EXPECT_NE(folder, command.ReportFolder());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder + "/Wall1.out")));
}

TEST_F(ReportCommand, ViewerFromTheCommonFilesFolder)
{
    const std::string common = TestPaths::freshFolder("common");
    QDir().mkpath(QString::fromStdString(common + "/QBX/TALVEN"));
    // The program folder holds no viewer in this test, so the search has to go on to the common
    // files folder.
    makeExecutable(common + "/QBX/TALVEN/Orvin");
    // Must come after SetUp has set the variable, so that the key lands in this test's own hive.
    const auto key = platform::registry::Key::create(platform::registry::Hive::LocalMachine,
                                                     "SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
    ASSERT_TRUE(key.setString("CommonFilesDir", common));
    ASSERT_EQ(CReportCommand::Outcome::Started, run());
    EXPECT_EQ(0, system.lookups);
    ASSERT_EQ(1u, system.starts.size());
    EXPECT_EQ(common + "/QBX/TALVEN/Orvin", system.starts[0].program);
}

TEST_F(ReportCommand, AssociatedProgramWhenNoFileCandidate)
{
    // This path is not created by the test: the command starts the associated program as the
    // lookup names it.
    system.association = {platform::shell::Lookup::Found, "/opt/viewer/bin/orvin", 0};
    ASSERT_EQ(CReportCommand::Outcome::Started, run());
    EXPECT_EQ(1, system.lookups);
    ASSERT_EQ(1u, system.starts.size());
    EXPECT_EQ("/opt/viewer/bin/orvin", system.starts[0].program);
}

TEST_F(ReportCommand, MissingViewerIsReported)
{
    // An untitled document: a report name without extension.
    ASSERT_EQ(CReportCommand::Outcome::ViewerMissing, run(J("新規")));
    EXPECT_TRUE(system.starts.empty());
    ASSERT_EQ(1u, sink.entries.size());
    EXPECT_EQ(J("Orvinがみつかりません"), sink.entries[0].text);
    EXPECT_EQ(J("Marlo"), sink.entries[0].caption);
    EXPECT_EQ(platform::MsgIcon::Warning, sink.entries[0].icon);
    EXPECT_EQ(platform::MsgButtons::Ok, sink.entries[0].buttons);
    // The report was written all the same.
    EXPECT_EQ(command.ReportFolder() + "\\" + J("新規"), command.ReportPath());
    // ReportPath() joins folder and name with a backslash, whereas the viewer's argument has a
    // slash. isPlainFile has to find the file from the backslash form.
    EXPECT_TRUE(platform::path::isPlainFile(command.ReportPath()));
}

TEST_F(ReportCommand, FailedStartsAreReportedWithTheCode)
{
    // In the first row the lookup itself fails with code 5, so no start is tried although one
    // would succeed. In the second the lookup succeeds and the start fails with 13. Either code
    // has to appear in the message.
    struct {
        platform::shell::Association association;
        platform::shell::StartResult start;
        int starts;
        const char *text;
    } cases[] = {
        {{platform::shell::Lookup::Failed, {}, 5}, {true, 0, 1}, 0, "エラーコードは5です。"},
        {{platform::shell::Lookup::Found, "/x/orvin", 0}, {false, 13, 0}, 1, "エラーコードは13です。"},
    };
    for (const auto &c : cases) {
        system.association = c.association;
        system.startResult = c.start;
        // All rows share one fixture, so the calls and messages of the previous row are dropped
        // before counting.
        system.starts.clear();
        sink.entries.clear();
        EXPECT_EQ(CReportCommand::Outcome::StartFailed, run());
        EXPECT_EQ(static_cast<size_t>(c.starts), system.starts.size());
        ASSERT_EQ(1u, sink.entries.size());
        EXPECT_EQ(J("Orvinのプロセス作成に失敗しました。\n") + J(c.text), sink.entries[0].text);
        EXPECT_EQ(platform::MsgIcon::Warning, sink.entries[0].icon);
    }
}

TEST_F(ReportCommand, WriteFailuresStopTheCommand)
{
    // With a viewer in place, only the failed writing can keep the command from starting it.
    makeExecutable(system.programFolder + "Orvin");
    // No folder can be made in a missing temporary folder.
    system.tempFolder = system.programFolder + "missing/";
    EXPECT_EQ(CReportCommand::Outcome::FolderFailed, run());
    // The report source cannot be created.
    system.tempFolder = TestPaths::freshFolder("temp2") + "/";
    // The title gives the report name "sub/Wall1.out", and the new report folder has no "sub"
    // folder to hold it.
    EXPECT_EQ(CReportCommand::Outcome::WriteFailed, run("sub/Wall1.mld"));
    // The settings file is absent because the command stops at the failed report source.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(command.ReportFolder() + "/Orvin.ini")));
    EXPECT_TRUE(system.starts.empty());
    // One message from each of the two runs, with the same text for both kinds of failure.
    ASSERT_EQ(2u, sink.entries.size());
    for (const auto &e : sink.entries) {
        EXPECT_EQ(J("出力ファイルの作成に失敗しました。"), e.text);
        EXPECT_EQ(platform::MsgIcon::Error, e.icon);
    }
}

TEST_F(ReportCommand, MissingPictureIsNotReported)
{
    makeExecutable(system.programFolder + "Orvin");
    // Takes away the picture that SetUp wrote; the command then carries on without the copy.
    QFile::remove(QString::fromStdString(system.programFolder + "Graph.bmp"));
    EXPECT_EQ(CReportCommand::Outcome::Started, run());
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(command.ReportFolder() + "/Graph.bmp")));
}
