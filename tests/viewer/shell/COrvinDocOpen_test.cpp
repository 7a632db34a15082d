/*
 * Opens plain and compressed reports through COrvinApp and checks what the open leaves behind:
 * work files, settings stores, contents list, page tables, title and messages. The DocOpen fixture
 * writes a settings folder and a report folder to disk, and start() hands them to InitInstance as
 * a command line; later opens go through OpenDocumentFile or OnFileReload. Questions are answered
 * from a queue in the recording sink, so a test pushes the answer before the call that asks.
 * RecordingFrame plays the main window and is set on the application before start(), as the first
 * open already reports to it.
 */
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/registry/Registry.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/report/Helpers.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/report/CTitleManager.h"
#include "viewer/typeset/CRkTextParser.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::sjis::fromUtf8;

namespace {

using platform::sjis::sj;

// Turns an OS path into the form the program keeps its paths in. Command line arguments and
// TestPaths take OS paths, while OpenDocumentFile, Pack and the stored document path use this
// form, so expected values have to be converted to match.
std::string cp(const std::string &osPath)
{
    return platform::path::fromOsName(osPath);
}

// An empty path counts as absent, so a work file name that was cleared satisfies a "gone" check
// just as a deleted file does.
bool exists(const std::string &cp932)
{
    return !cp932.empty() && platform::path::exists(cp932);
}

// Two chapters on two pages, a section and a page break between them.
std::string reportSource(const char *first)
{
    // The first heading is joined in as raw bytes, so the caller passes it already in Shift-JIS.
    // The three headings have levels 1, 2 and 1 and become contents items 0 to 2; the last follows
    // the @f; and so falls on page 2.
    return sj(u8"@Title;Section=1;Text=") + first + "\r\n" + sj(u8"本文の一行目\r\n")
        + sj(u8"@Title;Section=2;Text=節\r\n") + "line two\r\n@f;\r\n" + sj(u8"@Title;Section=1;Text=第2章\r\n")
        + "last line\r\n";
}

class DocOpen : public ::testing::Test {
protected:
    // Runs before each test and leaves an application that is configured but not started, so a
    // test can still set a frame, pack an archive or choose its own command line.
    void SetUp() override
    {
        // The two variables hold the names of files, which are deleted so that registry values
        // written by an earlier test don't reach this one. Both variables must be set, since
        // std::remove needs a real name.
        std::remove(std::getenv("ORVIN_REGISTRY_USER"));
        std::remove(std::getenv("ORVIN_REGISTRY_MACHINE"));
        settings = TestPaths::freshFolder("settings");
        // The start-up settings: margins below the minimum, 40 lines a page.
        TestPaths::writeBytes(settings + "/Orvin.ini",
                              "[Page]\r\nLine=40\r\n[" + sj(u8"ﾏｰｼﾞﾝ") + "]\r\nUp=3\r\nLeft=3\r\nRight_=25\r\n");
        // The factory file has a different line count from the user file, 60 against 40, so a
        // check on the value shows which store it was read from.
        TestPaths::writeBytes(settings + "/Orvin.org", "[Page]\r\nLine=60\r\n");
        report = TestPaths::freshFolder("report");
        TestPaths::writeBytes(report + "/sample.OUT", reportSource(sj(u8"第1章").c_str()));
        // Lies beside the report and must not be read.
        TestPaths::writeBytes(report + "/Orvin.ini", "[Page]\r\nLine=12\r\n");
        app = std::make_unique<COrvinApp>();
        // The program folder is handed over with its closing slash.
        app->SetProgramFolder(cp(TestPaths::freshFolder("program")) + "/");
    }

    // Builds the command line as program name, then -ini joined to the settings folder without a
    // space, then the given arguments in their order. Switches may be among them, and their place
    // matters: -pv acts differently before and after the file.
    bool start(const std::vector<std::string> &files)
    {
        std::vector<std::string> args = {"orvin", "-ini" + settings};
        args.insert(args.end(), files.begin(), files.end());
        return app->InitInstance(args);
    }

    // Dereferences the document pointer, so it may be used once the application has created its
    // document. Starting without a file is enough for that.
    COrvinDoc &doc() { return *app->Document(); }

    platform::RecordingMessageSink sink;
    // Members are destroyed in reverse order, so the application declared below ends first and
    // messages from its shutdown still reach a live sink.
    platform::ScopedMessageSink guard{&sink};
    std::string settings;
    std::string report;
    std::unique_ptr<COrvinApp> app;
};

}

TEST_F(DocOpen, PlainReportIsPreprocessedLaidOutAndItsFirstPageLoaded)
{
    const std::string path = cp(report + "/sample.OUT");
    ASSERT_TRUE(start({report + "/sample.OUT"}));
    EXPECT_TRUE(sink.entries.empty());
    ASSERT_NE(app->Document(), nullptr);
    EXPECT_TRUE(doc().IsLoaded());
    // The command line keeps the argument as an OS path, while the document path on the next line
    // is in converted form.
    EXPECT_EQ(app->CommandLine().m_commandLineDocument, report + "/sample.OUT");
    EXPECT_EQ(app->Paths().m_documentPath, path);
    EXPECT_EQ(doc().GetTitle(), "sample.OUT");
    EXPECT_FALSE(doc().IsModified());

    // The shown and laid-out source is the preprocessed "rka" work copy.
    EXPECT_EQ(doc().GetSourcePath(), app->WorkFiles().m_preprocessedFile);
    EXPECT_EQ(app->Paths().m_layoutSourcePath, app->WorkFiles().m_preprocessedFile);
    // Searching backwards from position 0 can match at the very start alone, so a result of 0
    // means the name begins with this prefix.
    EXPECT_EQ(GetFilePart(app->WorkFiles().m_preprocessedFile).rfind("rka", 0), 0u);
    EXPECT_EQ(GetFilePart(app->WorkFiles().m_workFile).rfind("rkt", 0), 0u);
    // GetFolderPart gives the folder without its closing slash and tempFolder() has one, hence the
    // added "/".
    EXPECT_EQ(GetFolderPart(app->WorkFiles().m_preprocessedFile) + "/", platform::path::tempFolder());
    EXPECT_TRUE(exists(app->WorkFiles().m_preprocessedFile));
    EXPECT_FALSE(exists(app->WorkFiles().m_editedFile)); // deleted at once, no break inside a block
    EXPECT_EQ(doc().GetSourceFolder(), cp(report));
    EXPECT_EQ(app->sourceFolder(), cp(report));

    // The start-up INI stores, not the file beside the report.
    EXPECT_EQ(app->Stores().m_userStore->GetName(), cp(settings) + "/Orvin.ini");
    EXPECT_EQ(app->Stores().m_factoryStore->GetName(), cp(settings) + "/Orvin.org");
    // Of the three line counts on disk, 40 is from the user store, 60 from the factory store and
    // 12 from the file beside the report.
    EXPECT_EQ(app->Settings().page.Line, 40);

    // Contents list from the headings.
    ASSERT_EQ(app->Contents().used, 3);
    // The layout pass numbered them.
    EXPECT_EQ(app->Contents().items[0].text, sj(u8"1 第1章"));
    EXPECT_EQ(app->Contents().items[1].level, 2);
    EXPECT_EQ(app->Contents().items[2].text, sj(u8"2 第2章"));

    // Laid out: two pages, page 1 loaded with its lines.
    EXPECT_FALSE(TestPaths::readBytes(platform::path::toOsName(app->WorkFiles().m_workFile)).empty());
    // The single @f; splits the source into two pages; its few lines are far below the 40 that fit
    // on one.
    EXPECT_EQ(doc().GetPageTables().PageCount(), 2);
    EXPECT_EQ(doc().GetPageTables().currentPage, 1);
    // The text is looked for inside any line of the page, so the test doesn't depend on its
    // position or on what else the line holds.
    bool sawFirstLine = false;
    for (const std::string &line : doc().GetPageLines())
        sawFirstLine |= line.find(sj(u8"本文の一行目")) != std::string::npos;
    EXPECT_TRUE(sawFirstLine);
    EXPECT_EQ(app->Contents().items[2].page, 2);
    EXPECT_FALSE(app->StandardView()->m_layoutFlag);
    EXPECT_EQ(app->TitleManager()->IsCollecting(), false);

    // Margins of 3 mm show as 6; the application keeps the left margin as read.
    EXPECT_EQ(app->LeftMargin(), 3);
    EXPECT_EQ(app->StandardView()->m_margins[0], 6);
    EXPECT_EQ(app->StandardView()->m_margins[1], 6);
    EXPECT_EQ(app->StandardView()->m_margins[2], 25);
    // The INI file has no entry for the fourth margin, so 15 is what applies when none is given.
    EXPECT_EQ(app->StandardView()->m_margins[3], 15);
}

TEST_F(DocOpen, ReopeningRemovesThePreviousWorkFiles)
{
    ASSERT_TRUE(start({report + "/sample.OUT"}));
    // The names are copied now because the second open replaces the values in WorkFiles().
    const std::string pre = app->WorkFiles().m_preprocessedFile, work = app->WorkFiles().m_workFile;
    ASSERT_TRUE(exists(pre) && exists(work));
    TestPaths::writeBytes(report + "/other.out", reportSource("again"));
    ASSERT_TRUE(app->OpenDocumentFile(cp(report + "/other.out")));
    EXPECT_FALSE(exists(pre));
    EXPECT_FALSE(exists(work));
    // The new work copy must have another name; otherwise the check that the old one is gone would
    // contradict the check that the new one exists.
    EXPECT_NE(app->WorkFiles().m_preprocessedFile, pre);
    EXPECT_TRUE(exists(app->WorkFiles().m_preprocessedFile));
    EXPECT_EQ(app->Contents().items[0].text, "1 again");
    EXPECT_EQ(doc().GetReturnPage(), 1);
}

TEST_F(DocOpen, MissingFileFails)
{
    // A start without a file succeeds and creates a document that is not loaded, which is the
    // state the failed open must leave.
    ASSERT_TRUE(start({}));
    ASSERT_NE(app->Document(), nullptr);
    EXPECT_FALSE(app->OpenDocumentFile(cp(report + "/missing.out")));
    EXPECT_FALSE(doc().IsLoaded());
    // One failed open gives exactly one message, not one from each layer it passes through.
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"ドキュメントを開くことができません。"));
    // A start on a missing file ends.
    COrvinApp other;
    other.SetProgramFolder(app->Paths().m_programFolder);
    EXPECT_FALSE(other.InitInstance({"orvin", "-ini" + settings, report + "/missing.out"}));
}

TEST_F(DocOpen, CompressedReportSwitchesTheStoresAndAPlainReportSwitchesBack)
{
    // The archiver is bound as soon as the application is constructed, so it can pack the test
    // archive before InitInstance runs.
    ASSERT_TRUE(app->Unlha().IsBound());
    // A compressed report packed by the archiver module.
    const std::string pack = TestPaths::freshFolder("pack");
    // The packed settings differ from the start-up ones: 30 lines against 40, and a left margin of
    // 12 against 3. Each later check on a value therefore tells which stores are in use.
    TestPaths::writeBytes(pack + "/rkaPACK.out", reportSource("packed"));
    TestPaths::writeBytes(pack + "/Orvin.ini", "[Page]\r\nLine=30\r\n[" + sj(u8"ﾏｰｼﾞﾝ") + "]\r\nLeft=12\r\n");
    TestPaths::writeBytes(pack + "/Orvin.org", "[Page]\r\nLine=61\r\n");
    TestPaths::writeBytes(pack + "/Orvin.syb", "CommLine=m2;Comm_Num=1;Count=1;\r\n");
    const std::string rkb = cp(report + "/packed.RKB");
    // Pack takes its file list as one string of quoted paths separated by spaces; the quotes keep
    // a path with a space in one piece.
    std::string list;
    for (const char *name : {"rkaPACK.out", "Orvin.ini", "Orvin.syb", "Orvin.org"})
        list += "\"" + cp(pack + "/" + name) + "\" ";
    // Pack returns 0 on success.
    ASSERT_EQ(app->Unlha().Pack(rkb, list, nullptr), 0);

    ASSERT_TRUE(start({report + "/packed.RKB"}));
    EXPECT_TRUE(app->Unlha().IsExtracted());
    const std::string folder = app->Unlha().GetExtractionFolder();
    EXPECT_EQ(GetFilePart(folder).rfind("~RkMelt", 0), 0u);
    // The settings folder ends in a slash and the extraction folder does not, so one is added here
    // and before the store names.
    EXPECT_EQ(app->CommandLine().m_settingsFolder, folder + "/");
    EXPECT_EQ(app->Stores().m_userStore->GetName(), folder + "/Orvin.ini");
    EXPECT_EQ(app->Stores().m_factoryStore->GetName(), folder + "/Orvin.org");
    EXPECT_EQ(app->Settings().page.Line, 30);
    EXPECT_EQ(app->LeftMargin(), 12);
    EXPECT_EQ(app->Parser()->GetSymbols().size(), 1u);
    // Source and settings now come from the extraction folder, but the document path on the next
    // line still names the archive the user opened.
    EXPECT_EQ(doc().GetSourceFolder(), folder);
    EXPECT_EQ(app->Paths().m_documentPath, rkb);
    // Came from a compressed report: marked modified.
    EXPECT_EQ(doc().GetTitle(), "packed.RKB *");
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(app->Contents().items[0].text, "1 packed");
    EXPECT_EQ(doc().GetPageTables().currentPage, 1);

    // Reloading extracts it again into a new folder (the old one is gone
    // with everything in it; the name may come round again).
    TestPaths::writeBytes(platform::path::toOsName(folder + "/marker.txt"), "x");
    ASSERT_TRUE(doc().OnFileReload());
    const std::string second = app->Unlha().GetExtractionFolder();
    EXPECT_FALSE(exists(folder + "/marker.txt"));
    EXPECT_TRUE(exists(second + "/Orvin.ini"));
    EXPECT_TRUE(app->Unlha().IsExtracted());
    EXPECT_EQ(app->Stores().m_userStore->GetName(), second + "/Orvin.ini");

    // A plain report: back to the start-up stores, the folder removed. The
    // compressed report is marked modified, so replacing it asks first.
    sink.answers.push_back(platform::MsgAnswer::No);
    ASSERT_TRUE(app->OpenDocumentFile(cp(report + "/sample.OUT")));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"packed.RKB への変更を保存しますか?"));
    sink.entries.clear();
    EXPECT_FALSE(app->Unlha().IsExtracted());
    EXPECT_FALSE(exists(second));
    // The folder from the -ini switch comes back, although opening the archive had replaced it in
    // the same field.
    EXPECT_EQ(app->CommandLine().m_settingsFolder, cp(settings) + "/");
    EXPECT_EQ(app->Stores().m_userStore->GetName(), cp(settings) + "/Orvin.ini");
    EXPECT_EQ(app->Settings().page.Line, 40);
    EXPECT_EQ(doc().GetTitle(), "sample.OUT");
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(DocOpen, CompressedReportWithoutTheArchiverIsRefused)
{
    const std::string rkb = report + "/x.RKB";
    // The length is passed because the literal holds a zero byte, at which a plain conversion
    // would stop. It is 7: two leading bytes and the five characters of -lh5-, the LHA method
    // mark.
    TestPaths::writeBytes(rkb, std::string("\x20\x00-lh5-", 7) + "rest");
    COrvinApp unbound{std::string()};
    unbound.SetProgramFolder(app->Paths().m_programFolder);
    // Starting without a file works even with no archiver; the refusal comes when the compressed
    // report is opened, with one message and a document that stays unloaded.
    ASSERT_TRUE(unbound.InitInstance({"orvin", "-ini" + settings}));
    EXPECT_FALSE(unbound.OpenDocumentFile(cp(rkb)));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"RKB（圧縮）形式のファイルを読み込むためにはUnlha32.dllが必要です。"));
    EXPECT_FALSE(unbound.Document()->IsLoaded());
}

TEST_F(DocOpen, TheProgramEndRemovesEverything)
{
    const std::string pack = TestPaths::freshFolder("pack2");
    TestPaths::writeBytes(pack + "/rkaX.out", reportSource("x"));
    TestPaths::writeBytes(pack + "/Orvin.ini", "[Page]\r\nLine=30\r\n");
    const std::string rkb = cp(report + "/end.RKB");
    ASSERT_EQ(app->Unlha().Pack(rkb, "\"" + cp(pack + "/rkaX.out") + "\" \"" + cp(pack + "/Orvin.ini") + "\"", nullptr),
              0);
    ASSERT_TRUE(start({report + "/end.RKB"}));
    // All three names are taken before the application is destroyed, as they can't be asked for
    // afterwards.
    const std::string pre = app->WorkFiles().m_preprocessedFile, work = app->WorkFiles().m_workFile;
    const std::string folder = app->Unlha().GetExtractionFolder();
    ASSERT_TRUE(exists(pre) && exists(work) && exists(folder));
    // Destroying the application is the step under test: it has to delete both work files and the
    // extraction folder with its contents.
    app.reset();
    EXPECT_FALSE(exists(pre));
    EXPECT_FALSE(exists(work));
    EXPECT_FALSE(exists(folder));
}

TEST_F(DocOpen, ModifiedMarkAndFigurePaths)
{
    ASSERT_TRUE(start({report + "/sample.OUT"}));
    // Marking twice must leave a single " *" in the title, so that clearing the mark once restores
    // the plain name.
    doc().SetModifiedMark(true);
    doc().SetModifiedMark(true);
    EXPECT_EQ(doc().GetTitle(), "sample.OUT *");
    EXPECT_TRUE(doc().IsModified());
    doc().SetModifiedMark(false);
    EXPECT_EQ(doc().GetTitle(), "sample.OUT");
    EXPECT_FALSE(doc().IsModified());
    EXPECT_TRUE(doc().CanUseLoadedReport());

    // An empty figure name stays empty and is not turned into the report's folder.
    EXPECT_EQ(doc().ResolveFigurePath(""), "");
    // The figure lies beside the report, so its bare name is expected to resolve against the
    // source folder.
    TestPaths::writeBytes(report + "/fig.dxf", "0\r\nEOF\r\n");
    EXPECT_EQ(platform::path::toOsName(doc().ResolveFigurePath("fig.dxf")), report + "/fig.dxf");
}

namespace {

// The main frame's side as the application and the document use it.
class RecordingFrame : public IOrvinAppFrame, public IOrvinDocObserver {
public:
    // Unregisters from the document, which must still be alive. A frame local to a test ends
    // before the fixture's application, so this holds there.
    ~RecordingFrame() override { Detach(); }
    // Stops observing, for a document that ends before the frame.
    void Detach()
    {
        // The pointer is cleared after unregistering, so a second call, such as the destructor's
        // after an explicit Detach(), does nothing.
        if (m_doc)
            m_doc->RemoveObserver(this);
        m_doc = nullptr;
    }
    bool CreateMainFrame(COrvinApp &, COrvinDoc &doc) override
    {
        ++frames;
        m_doc = &doc;
        // Observing starts while the main frame is being created, before the command line's report
        // is loaded, so the counters include that first open.
        doc.AddObserver(this);
        return true;
    }
    bool HasMainWindow() const override { return frames > 0; }
    void *MainWindow() override { return this; }
    void SetStatusPaneText(int pane, const std::string &text) override
    {
        // Texts for other panes are ignored, which keeps the first and last entries meaningful.
        if (pane == 0)
            status.push_back(text);
    }
    std::string LoadResourceString(unsigned id) const override { return id == kIdleStatusTextId ? "idle" : ""; }
    void LoadStdProfileSettings(const IProfile &, int n) override { recentFiles = n; }
    void AddToRecentFileList(const std::string &path) override { recent.push_back(path); }
    void DragAcceptFiles() override { dropping = true; }
    // Counts up here and down in EndWaitCursor, so 0 after an operation means the two calls were
    // balanced.
    void BeginWaitCursor() override { ++waits; }
    void EndWaitCursor() override { --waits; }
    bool PrintDocument(COrvinDoc &, const CCommandLineInfo &info) override
    {
        printed.push_back(info.m_strPrinterName);
        return true;
    }
    void PostViewCommand(unsigned command) override { posted.push_back(command); }
    bool EditorHasUnsavedEdits() const override { return unsavedEdits; }
    // What the document tells its views.
    void OnPageSizeChanged(int w, int h) override
    {
        width = w;
        height = h;
    }
    void OnFiguresChanged() override { ++cacheClears; }
    void OnSourceReloaded() override { ++editorReloads; }
    void OnHeadingsDue() override { ++jumpCollects; }
    void OnPageShown() override { ++redraws; }

    int frames = 0, recentFiles = 0, waits = 0, cacheClears = 0, editorReloads = 0, jumpCollects = 0, redraws = 0;
    int width = 0, height = 0;
    bool dropping = false, unsavedEdits = false;
    std::vector<std::string> status, recent, printed;
    std::vector<unsigned> posted;

private:
    COrvinDoc *m_doc = nullptr;
};

}

TEST_F(DocOpen, TheFrameSeesTheOpenAndPreviewIsPostedForPv)
{
    RecordingFrame frame;
    // Has to come before start(), which has the frame create the main window and then opens the
    // report.
    app->SetFrame(&frame);
    ASSERT_TRUE(start({report + "/sample.OUT", "-pv"}));
    EXPECT_EQ(frame.frames, 1);
    EXPECT_EQ(frame.recentFiles, 8);
    EXPECT_TRUE(frame.dropping);
    EXPECT_EQ(frame.waits, 0); // every wait cursor ended
    EXPECT_EQ(frame.cacheClears, 1);
    EXPECT_EQ(frame.jumpCollects, 1);
    EXPECT_EQ(frame.redraws, 1);
    EXPECT_EQ(frame.posted, std::vector<unsigned>{57609});
    EXPECT_EQ(frame.recent, std::vector<std::string>{cp(report + "/sample.OUT")});
    ASSERT_FALSE(frame.status.empty());
    EXPECT_EQ(frame.status.front(), sj(u8"見出し検索中..."));
    EXPECT_EQ(frame.status.back(), "idle");
    // The page of the current paper (A4 portrait by default) inside the margins.
    EXPECT_GT(frame.width, 600);
    EXPECT_GT(frame.height, 900);
    EXPECT_TRUE(app->hasMainWindow());
}

TEST_F(DocOpen, PreviewBeforeTheFileIsDroppedAndPrintingGoesToTheFrame)
{
    RecordingFrame frame;
    app->SetFrame(&frame);
    // With -pv ahead of the file no command is posted, unlike in the test above, where it follows
    // the file.
    ASSERT_TRUE(start({"-pv", report + "/sample.OUT"}));
    EXPECT_TRUE(frame.posted.empty());

    RecordingFrame printFrame;
    COrvinApp printing;
    printing.SetProgramFolder(app->Paths().m_programFolder);
    printing.SetFrame(&printFrame);
    // Printing from the shell opens, prints and ends the program.
    EXPECT_FALSE(printing.InitInstance({"orvin", "-ini" + settings, "-pt", report + "/sample.OUT", "lp1"}));
    EXPECT_EQ(printFrame.printed, std::vector<std::string>{"lp1"});
    EXPECT_TRUE(printing.Document()->IsLoaded());
    // The application, and its document with it, ends before its frame.
    printFrame.Detach();
}

TEST_F(DocOpen, ReloadAsksBeforeDroppingEditorChanges)
{
    RecordingFrame frame;
    app->SetFrame(&frame);
    ASSERT_TRUE(start({report + "/sample.OUT"}));
    // The editor loaded the report once, after its first layout.
    EXPECT_EQ(frame.editorReloads, 1);
    frame.unsavedEdits = true;
    sink.answers.push_back(platform::MsgAnswer::Cancel);
    // Kept to prove both outcomes: Cancel leaves this work copy in use, and Ok replaces and
    // deletes it.
    const std::string pre = app->WorkFiles().m_preprocessedFile;
    EXPECT_FALSE(doc().OnFileReload());
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"編集結果を破棄し、ファイルを読み込み直しますか？"));
    EXPECT_EQ(sink.entries[0].buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(app->WorkFiles().m_preprocessedFile, pre);
    EXPECT_EQ(frame.editorReloads, 1);

    // The unsaved flag is still set, so the second reload asks again and needs its own answer.
    sink.answers.push_back(platform::MsgAnswer::Ok);
    EXPECT_TRUE(doc().OnFileReload());
    EXPECT_EQ(frame.editorReloads, 2);
    EXPECT_FALSE(exists(pre));
    EXPECT_EQ(doc().GetPageTables().currentPage, 1);
}

TEST_F(DocOpen, RegistryModeOpenTakesTheMachineKeyAsFactoryStore)
{
    // Writing a value makes sure the machine key exists, after SetUp has deleted the stored
    // registry content.
    ASSERT_TRUE(platform::registry::Key::create(platform::registry::Hive::LocalMachine, "Software\\QBX\\Orvin")
                    .setString("x", "y"));
    // Calls InitInstance directly because start() would add -ini, which selects the INI files
    // instead of the registry.
    ASSERT_TRUE(app->InitInstance({"orvin", report + "/sample.OUT"}));
    EXPECT_TRUE(app->Stores().m_userStore->IsRegistry());
    EXPECT_TRUE(app->Stores().m_factoryStore->IsRegistry());
    EXPECT_EQ(app->Stores().m_factoryStore->GetName(), "Software\\QBX\\Orvin");
    EXPECT_TRUE(doc().IsLoaded());
}
