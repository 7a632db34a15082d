/*
 * Saves reports as source or as compressed archives, mails them and answers the questions asked on
 * closing, then checks the written files, the title and the modified mark. The DocSave fixture
 * starts the application on a report and replaces what would need a user: Runner answers the save
 * dialog, the sink answers message boxes, and a lambda records the mail command. Tests of editing
 * also link an Editor, which logs the document's requests in order. A save under a new name
 * reopens the result, so later checks in a test see the state of the new file.
 */
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/report/Helpers.h"
#include "viewer/shell/CDlgRkFile.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/SaveSeams.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::sjis::fromUtf8;

namespace {

using platform::sjis::sj;

// Dialog paths and the document's own paths are in this converted form, while std::filesystem and
// TestPaths need the OS form.
std::string cp(const std::string &osPath)
{
    return platform::path::fromOsName(osPath);
}

class NoteList : public IStickyNoteList {
public:
    std::vector<std::string> texts;
    std::vector<std::string> StickyTexts() const override { return texts; }
    // Appends without looking for duplicates, so a test clears the list before it reads notes back
    // from a file.
    void AddSticky(const std::string &text) override { texts.push_back(text); }
};

// The source editor: records what the document asks of it.
class Editor : public IRkSourceEditor {
public:
    // Holds the requests in the order they came, those that write with their target path, so a
    // test can compare the whole sequence at once.
    std::vector<std::string> calls;
    std::string text = "edited text\r\n";
    bool changed = true;
    void StampTimeLines() override { calls.push_back("stamp"); }
    bool SaveToWorkCopies() override
    {
        calls.push_back("save");
        return workCopiesWritable;
    }
    bool workCopiesWritable = true;
    // Really writes the file, so a test can tell the editor's text from the source loaded at the
    // start.
    bool WriteText(const std::string &path) override
    {
        calls.push_back("write " + path);
        TestPaths::writeBytes(platform::path::toOsName(path), text);
        return true;
    }
    // Records the request but creates no file, so checks on it go through the call list.
    bool WriteSelectedText(const std::string &path) override
    {
        calls.push_back("selection " + path);
        return true;
    }
    bool HasSelection() const override { return true; }
    void ScanTitles() override { calls.push_back("titles"); }
    // True until ClearChangedSinceLayout() is called, which is how a test sees that a refresh has
    // taken up the edits.
    bool ChangedSinceLayout() const override { return changed; }
    void ClearChangedSinceLayout() override { changed = false; }
    std::string CollectReferencedFiles() override { return {}; }
};

// A main frame of which only the editor's unsaved state and the status texts matter.
class Frame : public IOrvinAppFrame, public IOrvinDocObserver {
public:
    // The document must outlive the frame for this call; a frame local to a test ends before the
    // fixture's application.
    ~Frame() override
    {
        if (m_doc)
            m_doc->RemoveObserver(this);
    }
    bool CreateMainFrame(COrvinApp &, COrvinDoc &doc) override
    {
        m_doc = &doc;
        doc.AddObserver(this);
        return true;
    }
    bool HasMainWindow() const override { return true; }
    void *MainWindow() override { return nullptr; }
    void SetStatusPaneText(int pane, const std::string &text) override
    {
        if (pane == 0)
            status.push_back(text);
    }
    std::string LoadResourceString(unsigned) const override { return "idle"; }
    void LoadStdProfileSettings(const IProfile &, int) override {}
    void AddToRecentFileList(const std::string &path) override { recent.push_back(path); }
    void DragAcceptFiles() override {}
    void BeginWaitCursor() override { ++waits; }
    void EndWaitCursor() override { --waits; }
    bool PrintDocument(COrvinDoc &, const CCommandLineInfo &) override { return true; }
    void PostViewCommand(unsigned) override {}
    // Decides which question closing asks: with unsaved edits it is about the edited document,
    // otherwise about changes to the named report.
    bool EditorHasUnsavedEdits() const override { return unsavedEdits; }
    void OnHeadingsDue() override { ++jumpCollects; }

    bool unsavedEdits = false;
    int waits = 0, jumpCollects = 0;
    std::vector<std::string> status, recent;

private:
    COrvinDoc *m_doc = nullptr;
};

// Answers the save dialog with a path and filter, or cancels.
class Runner : public IRkFileDialogRunner {
public:
    std::string path;
    // Counts from 1 in the order of the dialog's filter list: with both kinds offered, 1 is *.RKB
    // and 2 is *.OUT.
    int filter = 1;
    bool cancel = false;
    std::string proposed;
    std::string folder;
    bool Run(CDlgRkFile &dialog) override
    {
        // The proposal is recorded before the cancel check, so a cancelled dialog still shows what
        // it offered. If both strings stay empty, the dialog may not have run at all.
        proposed = dialog.GetPathName();
        folder = dialog.GetInitialFolder();
        if (cancel)
            return false;
        dialog.SetPathName(path);
        dialog.SetFilterIndex(filter);
        return true;
    }
};

class DocSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::remove(std::getenv("ORVIN_REGISTRY_USER"));
        std::remove(std::getenv("ORVIN_REGISTRY_MACHINE"));
        settings = TestPaths::freshFolder("settings");
        TestPaths::writeBytes(settings + "/Orvin.ini", "[Page]\r\nLine=40\r\n");
        TestPaths::writeBytes(settings + "/Orvin.org", "[Page]\r\nLine=60\r\n");
        report = TestPaths::freshFolder("report");
        // Kept as a member because tests compare saved files with it byte for byte. The @f; gives
        // two pages, needed to check that a page is kept across a save.
        source = sj(u8"@Title;Section=1;Text=第1章\r\n本文\r\n@f;\r\n@Title;Section=1;Text=第2章\r\nlast\r\n");
        TestPaths::writeBytes(report + "/sample.OUT", source);
        app = std::make_unique<COrvinApp>();
        app->SetProgramFolder(cp(TestPaths::freshFolder("program")) + "/");
        // The runner is registered globally by address, so TearDown has to unregister it before
        // the fixture goes away.
        SetRkFileDialogRunner(&runner);
    }
    void TearDown() override { SetRkFileDialogRunner(nullptr); }

    // Starts on one file and links the save helpers. Without the INI switch the report counts as a
    // plain one that Save may overwrite directly.
    bool start(const std::string &file, bool iniSwitch = true)
    {
        std::vector<std::string> args = {"orvin", file};
        // Inserted after the program name, so the order is orvin, -ini and folder, then the file.
        if (iniSwitch)
            args.insert(args.begin() + 1, "-ini" + settings);
        if (!app->InitInstance(args))
            return false;
        // The links belong to the document, which exists only after InitInstance, so they can't be
        // set in SetUp.
        COrvinDoc::SaveLinks links;
        links.stickyNotes = &notes;
        // The program and its arguments go into one flat list: a command with two arguments gives
        // three entries. Returning true reports that the mail program was started.
        links.mailStarter = [this](const std::string &program, const std::vector<std::string> &arguments) {
            mailed.push_back(program);
            mailed.insert(mailed.end(), arguments.begin(), arguments.end());
            return true;
        };
        doc().SetSaveLinks(links);
        return true;
    }

    COrvinDoc &doc() { return *app->Document(); }

    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard{&sink};
    Runner runner;
    NoteList notes;
    std::vector<std::string> mailed;
    std::string settings;
    std::string report;
    std::string source;
    // Declared last and so destroyed first, while the sink, the runner and the notes it may still
    // use are alive.
    std::unique_ptr<COrvinApp> app;
};

}

TEST(DlgRkFile, FiltersAndExtensionsFollowTheKind)
{
    EXPECT_EQ(CDlgRkFile("a.out", "", CDlgRkFile::Kind::Compressed).GetFilter(), sj(u8"Orvinバイナリ(*.RKB)|*.RKB||"));
    EXPECT_EQ(CDlgRkFile("a.out", "", CDlgRkFile::Kind::Source).GetFilter(), sj(u8"Orvinソース(*.OUT)|*.OUT||"));
    EXPECT_EQ(CDlgRkFile("a.out", "", CDlgRkFile::Kind::Both).GetFilter(), sj(u8"Orvinバイナリ(*.RKB)|*.RKB|Orvinソース(*.OUT)|*.OUT||"));
    // The dialog replaces the extension of the name it is given to suit its kind. With both kinds
    // on offer it starts with the first, so "report" becomes "report.RKB".
    EXPECT_EQ(CDlgRkFile("a.out", "", CDlgRkFile::Kind::Compressed).GetPathName(), "a.RKB");
    // Only the part after the last dot is replaced: "a.b.out" becomes "a.b.OUT".
    EXPECT_EQ(CDlgRkFile("a.b.out", "", CDlgRkFile::Kind::Source).GetPathName(), "a.b.OUT");
    EXPECT_EQ(CDlgRkFile("report", "", CDlgRkFile::Kind::Both).GetPathName(), "report.RKB");
    // A folder's "." is not the name's extension.
    EXPECT_EQ(CDlgRkFile("/x.y/report", "", CDlgRkFile::Kind::Source).GetPathName(), "/x.y/report.OUT");

    CDlgRkFile dialog("/r/a.out", "/r/", CDlgRkFile::Kind::Both);
    EXPECT_EQ(dialog.GetInitialFolder(), "/r/");
    // Changing the type returns the name without its folder, but the dialog's own path keeps the
    // folder, as the last check shows.
    EXPECT_EQ(dialog.OnTypeChange(2), "a.OUT");
    EXPECT_EQ(dialog.GetDefaultExtension(), "OUT");
    EXPECT_EQ(dialog.OnTypeChange(1), "a.RKB");
    EXPECT_EQ(dialog.GetPathName(), "/r/a.RKB");
}

TEST_F(DocSave, SaveWritesTheSourceOverThePlainReport)
{
    ASSERT_TRUE(start(report + "/sample.OUT", false));
    // The file on disk is changed so that it equals the source again only if Save really writes
    // it, and from the loaded text instead of the disk.
    TestPaths::writeBytes(report + "/sample.OUT", "changed outside\r\n");
    // If a dialog did open, it would be cancelled and nothing written, so the byte comparison
    // would fail as well as the check on the proposal.
    runner.cancel = true;
    doc().OnFileSave();
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_TRUE(runner.proposed.empty()); // no dialog
    EXPECT_EQ(TestPaths::readBytes(report + "/sample.OUT"), source);
    EXPECT_EQ(doc().GetTitle(), "sample.OUT");
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(DocSave, SaveAsSourceWritesItAndReopensAtTheSamePage)
{
    ASSERT_TRUE(start(report + "/sample.OUT"));
    ASSERT_EQ(doc().GetPageTables().PageCount(), 2);
    // Choosing a page only requests it; UpdateAllViews() loads it and moves currentPage.
    doc().GetPageTables().SetPageToShow(2);
    doc().UpdateAllViews();
    ASSERT_EQ(doc().GetPageTables().currentPage, 2);

    runner.path = cp(report) + "/copy.OUT";
    runner.filter = 2;
    // Makes sure the folder that the dialog is expected to offer exists; create_directories
    // accepts one that is already there.
    std::filesystem::create_directories(std::string(std::getenv("HOME")) + "/Documents");
    doc().OnFileSaveAs();
    // The report named with an INI folder is offered the documents folder.
    EXPECT_EQ(runner.proposed, "sample.RKB");
    EXPECT_EQ(runner.folder, cp(std::getenv("HOME")) + "/Documents/");
    EXPECT_EQ(TestPaths::readBytes(report + "/copy.OUT"), source);
    EXPECT_EQ(app->Paths().m_documentPath, runner.path);
    EXPECT_EQ(doc().GetTitle(), "copy.OUT");
    // The reopened copy shows page 2 as before, not page 1 as after an ordinary open. The return
    // page is then back at 1, so the next open isn't affected.
    EXPECT_EQ(doc().GetPageTables().currentPage, 2);
    EXPECT_EQ(doc().GetReturnPage(), 1);

    // The copy is not the command line's report: Save writes over it.
    TestPaths::writeBytes(report + "/copy.OUT", "old\r\n");
    // Emptied so that an empty string afterwards proves Save opened no dialog. The "old" content
    // written above shows that the file was replaced.
    runner.proposed.clear();
    runner.cancel = true;
    doc().OnFileSave();
    EXPECT_TRUE(runner.proposed.empty());
    EXPECT_EQ(TestPaths::readBytes(report + "/copy.OUT"), source);
    EXPECT_TRUE(app->CommandLine().m_commandLineDocument.empty());

    // Cancel writes nothing.
    runner.folder.clear();
    // The dialog is still set to cancel from above. It now offers the folder of the copy, since
    // the document is no longer the one named on the command line.
    doc().OnFileSaveAs();
    EXPECT_EQ(runner.folder, cp(report) + "/");
    runner.path = cp(report) + "/never.OUT";
    doc().OnFileSaveAs();
    EXPECT_FALSE(fs::exists(report + "/never.OUT"));
}

TEST_F(DocSave, CompressedReportCarriesNotesAndSettingsAndSavesUnderItsName)
{
    ASSERT_TRUE(start(report + "/sample.OUT"));
    ASSERT_TRUE(app->Unlha().IsBound());
    // The note names page 2, which is checked further down by asking the page tables for a sticky
    // on that page.
    notes.texts = {"2"};
    runner.path = cp(report) + "/packed.RKB";
    runner.filter = 1;
    doc().OnFileSaveAs();
    // The text after << is evaluated only if the check fails, so entries[0] is not read from an
    // empty list.
    ASSERT_TRUE(sink.entries.empty()) << sink.entries[0].text;
    ASSERT_TRUE(fs::exists(report + "/packed.RKB"));
    EXPECT_FALSE(fs::exists(report + "/packed.RKB.lzh"));

    // Reopened from the archive: its own stores, the notes in its folder.
    EXPECT_TRUE(app->Unlha().IsExtracted());
    EXPECT_EQ(app->Paths().m_documentPath, runner.path);
    // The settings folder already ends in a slash, so the file name is appended directly.
    EXPECT_EQ(app->Stores().m_userStore->GetName(), app->CommandLine().m_settingsFolder + "Orvin.ini");
    // The archive's own store yields 40, the start-up value, so the settings in use were packed
    // with the report.
    EXPECT_EQ(app->Settings().page.Line, 40);
    EXPECT_EQ(doc().GetTitle(), "packed.RKB *");
    // Reading appends to the list, so without this the old "2" would still be there and prove
    // nothing.
    notes.texts.clear();
    ASSERT_TRUE(doc().ReadStickyNoteFile(app->CommandLine().m_settingsFolder));
    EXPECT_EQ(notes.texts, (std::vector<std::string>{"2"}));
    EXPECT_TRUE(doc().GetPageTables().HasSticky(2));

    // Save writes a compressed report under the same name and clears the mark.
    const auto before = fs::last_write_time(report + "/packed.RKB");
    // Sets the file's time back by an hour. A rewrite then gives a clearly later time even where
    // the file system stores times coarsely; without one the time stays equal and the check below
    // fails.
    fs::last_write_time(report + "/packed.RKB", before - std::chrono::hours(1));
    doc().OnFileSave();
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_GT(fs::last_write_time(report + "/packed.RKB"), before - std::chrono::hours(1));
    EXPECT_EQ(doc().GetTitle(), "packed.RKB");
    EXPECT_FALSE(doc().IsModified());
    EXPECT_TRUE(app->Unlha().IsArchive(runner.path));

    // A sticky-note change marks it again, once.
    doc().WriteStickyNoteFile();
    // Two changes in a row must leave one " *" in the title, not two.
    doc().MarkStickyNotesChanged();
    EXPECT_EQ(doc().GetTitle(), "packed.RKB *");
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(DocSave, AFailedCompressedSaveKeepsTheMark)
{
    ASSERT_TRUE(start(report + "/sample.OUT"));
    doc().SetModifiedMark(true);
    // The parent folder doesn't exist, so the archive can't be written. The result is not 0 and a
    // message appears, while the mark set above must stay, as the changes are still unsaved.
    EXPECT_NE(doc().SaveCompressed(cp(report) + "/missing/folder/x.RKB", false), 0);
    EXPECT_FALSE(sink.entries.empty());
    EXPECT_EQ(doc().GetTitle(), "sample.OUT *");
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(DocSave, SendingAPlainReportAttachesACompressedCopyAndLeavesTheStateAlone)
{
    ASSERT_TRUE(start(report + "/sample.OUT"));
    // Sending makes a compressed copy, but unlike Save As it must not switch the document to it,
    // so path, title and mark are compared afterwards.
    const std::string pathName = doc().GetPathName();
    doc().OnFileSendMail();
    ASSERT_TRUE(sink.entries.empty()) << sink.entries[0].text;
    ASSERT_EQ(mailed.size(), 3u);
    EXPECT_EQ(mailed[0], "xdg-email");
    EXPECT_EQ(mailed[1], "--attach");
    EXPECT_EQ(fs::path(mailed[2]).filename(), "sample.RKB");
    // The command gets an OS path and the document remembers the converted form, so one is turned
    // into the other to compare.
    EXPECT_EQ(mailed[2], platform::path::toOsName(doc().GetLastMailAttachment()));
    EXPECT_TRUE(app->Unlha().IsArchive(doc().GetLastMailAttachment()));
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(doc().GetTitle(), "sample.OUT");
    EXPECT_EQ(doc().GetPathName(), pathName);
}

TEST_F(DocSave, SendingAnUnchangedCompressedReportAttachesItself)
{
    ASSERT_TRUE(start(report + "/sample.OUT"));
    runner.path = cp(report) + "/mail.RKB";
    runner.filter = 1;
    doc().OnFileSaveAs();
    // A report reopened from an archive is marked modified, so the mark is cleared to make it
    // count as unchanged. The archive itself is then attached instead of a new copy.
    doc().SetModifiedMark(false);
    doc().OnFileSendMail();
    ASSERT_EQ(mailed.size(), 3u);
    EXPECT_EQ(mailed[2], report + "/mail.RKB");
}

TEST_F(DocSave, TheQuestionOfAModifiedCompressedReport)
{
    ASSERT_TRUE(start(report + "/sample.OUT"));
    runner.path = cp(report) + "/ask.RKB";
    runner.filter = 1;
    doc().OnFileSaveAs();
    // Reopening the new archive set the mark, and SaveModified() asks because of it.
    ASSERT_TRUE(doc().IsModified());
    sink.answers.push_back(platform::MsgAnswer::Cancel);
    EXPECT_FALSE(doc().SaveModified());
    // Cancel returned false, which stops the closing; No returns true without saving. The mark
    // survives both, so the next call asks again.
    sink.answers.push_back(platform::MsgAnswer::No);
    EXPECT_TRUE(doc().SaveModified());
    sink.answers.push_back(platform::MsgAnswer::Yes);
    EXPECT_TRUE(doc().SaveModified());
    EXPECT_FALSE(doc().IsModified());
    // Three calls gave three questions and nothing else, so the save after Yes reported no error.
    ASSERT_EQ(sink.entries.size(), 3u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"ask.RKB への変更を保存しますか?"));
    EXPECT_TRUE(app->Unlha().IsArchive(runner.path));
}

TEST_F(DocSave, ClosingWithUnsavedEditsAsksAndSavesThroughTheEditor)
{
    Frame frame;
    app->SetFrame(&frame);
    ASSERT_TRUE(start(report + "/sample.OUT"));
    Editor editor;
    // Starts from the links already set, so adding the editor keeps the notes and the mail
    // starter.
    COrvinDoc::SaveLinks links = doc().GetSaveLinks();
    links.editor = &editor;
    doc().SetSaveLinks(links);
    frame.unsavedEdits = true;

    sink.answers.push_back(platform::MsgAnswer::Cancel);
    EXPECT_FALSE(doc().SaveModified());
    EXPECT_EQ(sink.entries.back().text, sj(u8"編集されているドキュメントを保存しますか？"));
    sink.answers.push_back(platform::MsgAnswer::No);
    EXPECT_TRUE(doc().SaveModified());
    // Yes, then the dialog cancelled: the report stays.
    sink.answers.push_back(platform::MsgAnswer::Yes);
    runner.cancel = true;
    EXPECT_FALSE(doc().SaveModified());
    // Closing proposes the report's full path with the extension changed and sets no initial
    // folder, unlike Save As for a report given with -ini.
    EXPECT_EQ(runner.proposed, cp(report) + "/sample.RKB");
    EXPECT_TRUE(runner.folder.empty());

    // Yes and a source name: the editor's text is written there.
    sink.answers.push_back(platform::MsgAnswer::Yes);
    runner.cancel = false;
    runner.path = cp(report) + "/closed.OUT";
    runner.filter = 2;
    // Emptied so that the first entry belongs to the save that follows.
    frame.status.clear();
    EXPECT_TRUE(doc().SaveModified());
    EXPECT_EQ(TestPaths::readBytes(report + "/closed.OUT"), editor.text);
    // The order matters: time lines are stamped first, then the work copies are saved and the text
    // is written. The list was not cleared before, so the match also proves that Cancel, No and
    // the cancelled dialog asked nothing of the editor.
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"stamp", "save", "write " + runner.path}));
    ASSERT_GE(frame.status.size(), 1u);
    EXPECT_EQ(frame.status.front(), sj(u8"ソースチェック中..."));
    EXPECT_EQ(frame.waits, 0);
    EXPECT_EQ(doc().GetTitle(), "closed.OUT");
    // The frame is a local and ends before the fixture's application, so the application has to
    // let go of it here.
    app->SetFrame(nullptr);
}

TEST_F(DocSave, RefreshAndTheSelectionGoThroughTheEditor)
{
    ASSERT_TRUE(start(report + "/sample.OUT"));
    Editor editor;
    COrvinDoc::SaveLinks links = doc().GetSaveLinks();
    links.editor = &editor;
    doc().SetSaveLinks(links);

    EXPECT_TRUE(doc().HasEditorChanges());
    // A refresh saves the editor's text to the work copies and then scans the titles, without
    // stamping time lines. It also clears the change flag, so HasEditorChanges() turns false.
    EXPECT_TRUE(doc().Refresh(true));
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"save", "titles"}));
    EXPECT_FALSE(doc().HasEditorChanges());
    EXPECT_EQ(doc().GetReturnPage(), 1);

    EXPECT_TRUE(doc().CanSaveSelectedText());
    runner.path = cp(report) + "/part.RKB";
    doc().OnSaveSelectedText();
    // The editor is handed the path from the dialog unchanged. The dialog itself proposed the
    // report's name as .RKB, although the selection is only part of the report.
    EXPECT_EQ(editor.calls.back(), "selection " + runner.path);
    EXPECT_EQ(runner.proposed, cp(report) + "/sample.RKB");
}
