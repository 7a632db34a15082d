// Sticky notes kept in a compressed report, sending a report and reloading
// with edits, through the main frame.
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/CDlgRkFile.h"
#include "viewer/shell/CRkEditView.h"
#include "viewer/shell/CRkJumpView.h"

#include <QAction>
#include <QListWidget>
#include <QTest>

#include <filesystem>

using namespace orvintest;

namespace {

// Answers the save dialog from code, without showing it. Run fills in the path and the filter and
// returns whether a path was set, so an empty path gives false.
class SaveTo : public IRkFileDialogRunner {
public:
    bool Run(CDlgRkFile &dialog) override
    {
        dialog.SetPathName(path);
        dialog.SetFilterIndex(filter);
        return !path.empty();
    }
    std::string path;
    int filter = 1;
};

// Writes a report of three pages, two @f; breaks apart, but does not start the program. Each test
// calls start() itself. The dialog runner is held by address, so it has to be taken out before the
// fixture is destroyed.
class OrvinWindowNotes : public OrvinWindowTest {
protected:
    void SetUp() override
    {
        OrvinWindowTest::SetUp();
        SetRkFileDialogRunner(&saveTo);
        report = writeReport("notes.OUT", sj(u8"@Title;Section=1;Text=一\r\n一ページ目\r\n@f;\r\n二ページ目\r\n@f;\r\n"
                                                u8"三ページ目\r\n"));
    }
    void TearDown() override
    {
        SetRkFileDialogRunner(nullptr);
        OrvinWindowTest::TearDown();
    }

    // The texts come in the order of the list, so comparing the vector checks the sorting as well
    // as the content.
    std::vector<std::string> notes()
    {
        std::vector<std::string> texts;
        QListWidget *list = frame().JumpView()->StickyList();
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->item(i)->text().toStdString());
        return texts;
    }

    COrvinDoc &doc() { return *app().Document(); }

    SaveTo saveTo;
    std::string report;
};

}

TEST_F(OrvinWindowNotes, NotesTravelInTheCompressedReportAcrossReopen)
{
    ASSERT_TRUE(start({report}));
    ASSERT_NE(frame().JumpView(), nullptr);
    ASSERT_EQ(doc().GetPageTables().PageCount(), 3);
    ASSERT_TRUE(runCommand(OrvinCommand::LastPage));
    ASSERT_TRUE(runCommand(OrvinCommand::AddStickyNote));
    ASSERT_TRUE(runCommand(OrvinCommand::FirstPage));
    ASSERT_TRUE(runCommand(OrvinCommand::AddStickyNote));
    // The note on page 3 was added first, yet page 1 stands first: the list follows the pages, not
    // the order of adding.
    EXPECT_EQ(notes(), (std::vector<std::string>{"1", "3"}));

    // A report setting as the settings sheets store it.
    const int lines = app().Settings().page.Line;
    // A value unlike the start-up one, saved before the report is packed, so that the archive has
    // a setting to bring back at the end.
    app().Settings().page.Line = lines - 7;
    app().Settings().SaveReportSettings(*app().Stores().m_userStore, app().Stores().m_appProfile.get());

    const std::string packed = platform::path::fromOsName(reportFolder + "/notes.RKB");
    saveTo.path = packed;
    ASSERT_TRUE(runCommand(OrvinCommand::FileSaveAs));
    EXPECT_TRUE(sink.entries.empty());
    // Reopened from the archive: the notes and their page flags are back.
    EXPECT_TRUE(app().Unlha().IsExtracted());
    EXPECT_EQ(notes(), (std::vector<std::string>{"1", "3"}));
    EXPECT_TRUE(doc().GetPageTables().HasSticky(3));
    // Page 2 has no note yet; it is the counter-check that the flags are set per page.
    EXPECT_FALSE(doc().GetPageTables().HasSticky(2));
    EXPECT_FALSE(doc().IsModified());

    // A note added to the compressed report marks it; Save keeps it there.
    ASSERT_TRUE(runCommand(OrvinCommand::NextPage));
    // Goes on page 2, which is why the last reopening lists 1, 2 and 3.
    ASSERT_TRUE(runCommand(OrvinCommand::AddStickyNote));
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(doc().GetTitle(), "notes.RKB *");
    // rfind with position 0 tests for a prefix; the rest of the window title is left open.
    EXPECT_EQ(frame().windowTitle().toStdString().rfind("notes.RKB *", 0), 0u);
    ASSERT_TRUE(runCommand(OrvinCommand::FileSave));
    EXPECT_FALSE(doc().IsModified());

    // Another report in between, under the start-up settings, which change.
    ASSERT_TRUE(app().OpenDocumentFile(writeReport("other.OUT", "other\r\n")));
    EXPECT_TRUE(notes().empty());
    // Differs from both the first value and lines - 7. If lines were 50, the archive would hold 43
    // and the store now 55, so the 43 expected after reopening can only come from the archive.
    app().Settings().page.Line = lines + 5;
    app().Settings().SaveReportSettings(*app().Stores().m_userStore, app().Stores().m_appProfile.get());
    // The compressed report brings its notes and its settings back.
    ASSERT_TRUE(app().OpenDocumentFile(packed));
    EXPECT_EQ(notes(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(app().Settings().page.Line, lines - 7);
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(OrvinWindowNotes, SendAttachesACompressedReportNamedAfterTheSource)
{
    ASSERT_TRUE(start({report}));
    std::vector<std::string> started;
    // Works on a copy of the links and replaces only the mail starter, so packing the attachment
    // still runs as usual.
    COrvinDoc::SaveLinks links = doc().GetSaveLinks();
    links.mailStarter = [&started](const std::string &mailer, const std::vector<std::string> &arguments) {
        started.push_back(mailer);
        started.insert(started.end(), arguments.begin(), arguments.end());
        return true;
    };
    doc().SetSaveLinks(links);
    ASSERT_TRUE(runCommand(OrvinCommand::FileSendMail));
    EXPECT_TRUE(sink.entries.empty());
    const std::string attachment = doc().GetLastMailAttachment();
    EXPECT_EQ(GetFilePart(attachment), "notes.RKB");
    ASSERT_FALSE(started.empty());
    EXPECT_NE(std::find(started.begin(), started.end(), platform::path::toOsName(attachment)), started.end());
    // An LHA header carries its method id, such as -lh5-, from byte 2 on, so these three bytes
    // show that a real archive was written.
    EXPECT_EQ(TestPaths::readBytes(platform::path::toOsName(attachment)).substr(2, 3), "-lh");
    // The report's own state is as before.
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(doc().GetTitle(), "notes.OUT");
    EXPECT_EQ(app().Paths().m_documentPath, report);
}

TEST_F(OrvinWindowNotes, SendStartsTheMailProgramOnPathAndSaysWhenThereIsNone)
{
    ASSERT_TRUE(start({report}));
    {
        // xdg-email's status when the desktop has no mail program.
        StandInProgram mail("xdg-email", "exit 3");
        ASSERT_TRUE(runCommand(OrvinCommand::FileSendMail));
        ASSERT_TRUE(waitUntil([&] { return !sink.entries.empty(); }));
        EXPECT_EQ(sink.entries[0].text, sj(u8"メールプログラムを起動できませんでした。"));
        EXPECT_EQ(sink.entries.size(), 1u);
    }
    sink.entries.clear();
    const std::string asked = TestPaths::freshFolder("mail") + "/arguments";
    // The arguments are written to a .part file and then renamed. The wait below looks only for
    // the final name, so it can't catch a file that exists but is still half written.
    StandInProgram mail("xdg-email", "printf '%s\\n' \"$@\" > " + asked + ".part && mv " + asked + ".part " + asked);
    ASSERT_TRUE(runCommand(OrvinCommand::FileSendMail));
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(asked); }));
    const std::string attachment = platform::path::toOsName(doc().GetLastMailAttachment());
    // One argument to a line: exactly the switch and the attachment's path, nothing before or
    // after.
    EXPECT_EQ(TestPaths::readBytes(asked), "--attach\n" + attachment + "\n");
    EXPECT_EQ(TestPaths::readBytes(attachment).substr(2, 3), "-lh");
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(OrvinWindowNotes, ReloadAsksBeforeDroppingTheEditorsText)
{
    ASSERT_TRUE(start({report}));
    frame().TabWindow()->SetActiveTab(1);
    CRkEditView &editor = *frame().EditView();
    editor.GoToSourceLine(1);
    QTest::keyClick(&editor, Qt::Key_X);
    EXPECT_TRUE(frame().EditorHasUnsavedEdits());

    // The answer is queued before the command, because the question is asked and answered while
    // the command runs.
    sink.answers.push_back(platform::MsgAnswer::Cancel);
    ASSERT_TRUE(runCommand(OrvinCommand::FileReload));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"編集結果を破棄し、ファイルを読み込み直しますか？"));
    EXPECT_EQ(editor.GetLine(1), sj(u8"x一ページ目"));

    sink.answers.push_back(platform::MsgAnswer::Ok);
    ASSERT_TRUE(runCommand(OrvinCommand::FileReload));
    EXPECT_EQ(editor.GetLine(1), sj(u8"一ページ目"));
    EXPECT_FALSE(frame().EditorHasUnsavedEdits());
    EXPECT_FALSE(doc().IsModified());
}
