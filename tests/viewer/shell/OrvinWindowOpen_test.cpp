// Opening reports as a user does: the recent-file list across runs, the
// command line's switches, the keys after an open, and a failed open.
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/CDlgRkFile.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/CRkJumpView.h"
#include "viewer/shell/CTitleListBox.h"
#include "viewer/shell/OrvinModal.h"
#include "viewer/shell/PageSpinBox.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace orvintest;

namespace {

// A report of that many pages.
std::string pages(int count, const std::string &word)
{
    std::string text;
    for (int p = 1; p <= count; ++p) {
        // The break goes in front of every page but the first, so a report of 3 pages has 2 breaks
        // and none at its end.
        if (p > 1)
            text += "@f;\r\n";
        text += sj(u8"@Title;Section=1;Text=章") + std::to_string(p) + "\r\n";
        text += word + " " + std::to_string(p) + "\r\n";
    }
    return text;
}

// The save dialog answered with a path as a compressed report.
class SaveCompressedTo : public IRkFileDialogRunner {
public:
    // Returns true whatever the path is, so the path has to be set before a save command runs.
    bool Run(CDlgRkFile &dialog) override
    {
        dialog.SetPathName(path);
        dialog.SetFilterIndex(1);
        return true;
    }
    std::string path;
};

class OrvinWindowOpen : public OrvinWindowTest {
protected:
    void TearDown() override
    {
        // The runner a test installs is a local of that test and is already gone here. The pointer
        // to it must be cleared before the base class shuts the rest down.
        SetRkFileDialogRunner(nullptr);
        OrvinWindowTest::TearDown();
    }

    COrvinDoc &doc() { return *app().Document(); }
    int page() { return doc().GetPageTables().currentPage; }
    COrvinPageWidget &view() { return *frame().PageView(); }
    CRkJumpView &jump() { return *frame().JumpView(); }

    // The file chosen in the dialog of 開く.
    void openThroughDialog(const std::string &osPath)
    {
        // The command below doesn't return while the dialog is open, so the driver is installed
        // first and acts from inside it. A dialog of another class would make the reference cast
        // throw.
        ScopedModalDialogDriver driver([&](QDialog &dialog) {
            auto &box = dynamic_cast<QFileDialog &>(dialog);
            box.show();
            // The name typed into the dialog's name field, then 開く.
            auto *name = box.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            auto *buttons = box.findChild<QDialogButtonBox *>();
            // These children belong to Qt's own file dialog. If one isn't found, the dialog is
            // rejected instead of a null pointer being used, and the caller's checks then fail.
            if (!name || !buttons || !buttons->button(QDialogButtonBox::Open))
                return int(QDialog::Rejected);
            name->setText(QString::fromStdString(osPath));
            buttons->button(QDialogButtonBox::Open)->click();
            return box.result();
        });
        ASSERT_TRUE(runCommand(OrvinCommand::FileOpen));
    }

    // The entries of 最近使ったファイル.
    QStringList recentMenu()
    {
        QStringList texts;
        // Without a file menu the loop runs over an empty list, so the caller sees no entries
        // rather than a crash.
        QMenu *file = frame().Menu(qs(u8"ファイル(&F)"));
        for (QAction *action : file ? file->actions() : QList<QAction *>())
            if (action->menu() && action->text() == qs(u8"最近使ったファイル"))
                for (QAction *entry : action->menu()->actions())
                    texts << entry->text();
        return texts;
    }

    // A key as it reaches the widget with the window's focus.
    void key(Qt::Key k)
    {
        // The frame's focus widget is the child that has, or would get, the focus in this window.
        // It is set even when the window is not the active one, which can't be relied on in a test
        // run.
        QWidget *focus = frame().focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k);
    }
};

}

TEST_F(OrvinWindowOpen, TheRecentFilesOfOneRunAreThereAtTheNext)
{
    const std::string first = writeReport("first.OUT", pages(2, "first"));
    const std::string second = writeReport("second.OUT", pages(2, "second"));
    ASSERT_TRUE(start({first}));
    ASSERT_TRUE(app().OpenDocumentFile(second));
    // Newest first: the report opened last stands in front.
    EXPECT_EQ(frame().RecentFiles(), (std::vector<std::string>{second, first}));
    frame().close();
    program.reset();

    // The next start on the same settings, without a file.
    ASSERT_TRUE(start({}));
    EXPECT_EQ(frame().RecentFiles(), (std::vector<std::string>{second, first}));
    const QStringList menu = recentMenu();
    ASSERT_EQ(menu.size(), 2);
    // An entry is a mnemonic number followed by the file. Only the beginning and the end are
    // compared, so the form of the folder in between stays free.
    EXPECT_TRUE(menu[0].startsWith(QStringLiteral("&1 ")) && menu[0].endsWith(QStringLiteral("second.OUT")))
        << menu[0].toStdString();
    EXPECT_TRUE(menu[1].endsWith(QStringLiteral("first.OUT"))) << menu[1].toStdString();
    grabWidget(frame(), "open-second-start");

    // A third report heads the list and keeps the others.
    const std::string third = writeReport("third.OUT", pages(1, "third"));
    ASSERT_TRUE(app().OpenDocumentFile(third));
    EXPECT_EQ(frame().RecentFiles(), (std::vector<std::string>{third, second, first}));
    // The stored entries count from 1 in the same order, so the oldest of three is File3. The
    // frame is still open here: the list is stored at the open, not just at closing.
    EXPECT_EQ(app().Stores().m_appProfile->GetString("Recent File List", "File3", {}), first);
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(OrvinWindowOpen, SwitchesWrittenWithASlash)
{
    const std::string settings = TestPaths::freshFolder("settings");
    const std::string report = writeReport("slash.OUT", pages(1, "slash"));
    // The folder of /ini follows the switch directly, with no blank between them.
    ASSERT_TRUE(start({report, "/fortran", "/regOffice", "/ini" + settings}));
    EXPECT_TRUE(app().CommandLine().m_bFortran);
    EXPECT_TRUE(app().CommandLine().m_cmdInfo.m_bRegMode);
    // The text after /reg becomes part of the key in lower case: Office is expected as office.
    EXPECT_EQ(app().CommandLine().m_registryKey, "Software\\QBX\\office\\Orvin");
    // The folder is kept with a slash at its end, which the switch did not have.
    EXPECT_EQ(app().Paths().m_startupSettingsFolder, platform::path::fromOsName(settings) + "/");
    EXPECT_TRUE(doc().IsLoaded());
    EXPECT_EQ(app().Paths().m_documentPath, report);
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(OrvinWindowOpen, AnAbsolutePathIsAFileNotASwitch)
{
    // "/" + a path that is no switch of the program.
    const std::string report = writeReport("plain.OUT", pages(2, "plain"));
    // The test rests on this: the path begins with the same character as a switch.
    ASSERT_EQ(report[0], '/');
    ASSERT_TRUE(start({report}));
    EXPECT_TRUE(doc().IsLoaded());
    EXPECT_EQ(doc().GetPageTables().PageCount(), 2);
}

TEST_F(OrvinWindowOpen, ThePageViewHasTheKeysAfterOpenReloadAndJump)
{
    const std::string first = writeReport("keys.OUT", pages(12, "keys"));
    // The dialog is given a name as the system writes it, so this file is written directly and its
    // OS name kept. The check after the open converts it to the program's form.
    const std::string second = reportFolder + "/other.OUT";
    TestPaths::writeBytes(second, pages(5, "other"));
    ASSERT_TRUE(start({first}));
    EXPECT_EQ(frame().focusWidget(), &view());
    key(Qt::Key_PageDown);
    EXPECT_EQ(page(), 2);

    // The user was typing in the jump pane's page field, then opens.
    jump().Tabs()->setCurrentIndex(CRkJumpView::kPage);
    jump().PageField()->Editor()->setFocus();
    openThroughDialog(second);
    ASSERT_EQ(app().Paths().m_documentPath, platform::path::fromOsName(second));
    EXPECT_EQ(frame().focusWidget(), &view());
    key(Qt::Key_End);
    // Page 5 is the last of the second report. The first has 12 pages, so this shows both that the
    // key reached the view and that the new report is the one paged.
    EXPECT_EQ(page(), 5);

    // Reload from the menu, with the focus in the heading list.
    jump().TitleList()->setFocus();
    ASSERT_TRUE(runCommand(OrvinCommand::FileReload));
    // The reload starts over at page 1, although page 5 was shown before.
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(frame().focusWidget(), &view());
    key(Qt::Key_PageDown);
    EXPECT_EQ(page(), 2);

    // A jump from the pane's page field by its button.
    jump().PageField()->Editor()->setText(QStringLiteral("4"));
    QPushButton *go = jump().Button(1006);
    ASSERT_NE(go, nullptr);
    // Filling in the field doesn't jump by itself; the click does, and it must also hand the focus
    // from the pane back to the page view.
    QTest::mouseClick(go, Qt::LeftButton);
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(frame().focusWidget(), &view());
    key(Qt::Key_PageUp);
    EXPECT_EQ(page(), 3);
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(OrvinWindowOpen, AFailedOpenLeavesTheReportShownAsItWas)
{
    const std::string shown = writeReport("shown.OUT", pages(6, "shown"));
    ASSERT_TRUE(start({shown}));
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    // Page 3 is neither the first nor the last, so a failed open that reset the page would be
    // noticed.
    ASSERT_EQ(page(), 3);
    const QString title = frame().windowTitle();
    EXPECT_EQ(title, QStringLiteral("shown.OUT - Orvin"));
    const QImage before = grabWidget(*view().viewport(), "open-failed-before");

    // Damaged compressed reports: an entry's check sum, a cut-off archive.
    for (const char *damaged : {"crc.lzh", "truncated.lzh"}) {
        // Emptied for each archive, so that the first entry below is the message of this pass and
        // not of the one before.
        sink.entries.clear();
        const std::string path = reportFolder + "/damaged.RKB";
        // Both passes use the same target name, so the second copy has to overwrite the first.
        std::filesystem::copy_file(std::string(TEST_FIXTURES_DIR "/lha/hostile/") + damaged, path,
                                   std::filesystem::copy_options::overwrite_existing);
        openThroughDialog(path);
        ASSERT_FALSE(sink.entries.empty()) << damaged;
        EXPECT_EQ(sink.entries.front().text, sj(u8"解凍に失敗しました。")) << damaged;

        // Brings the title and the enabled states up to date. Without it the checks below could
        // pass on what was set before the failure.
        frame().UpdateCommandStates();
        EXPECT_EQ(frame().windowTitle(), title) << damaged;
        EXPECT_EQ(app().Paths().m_documentPath, shown) << damaged;
        EXPECT_TRUE(doc().IsLoaded()) << damaged;
        EXPECT_FALSE(app().Unlha().IsExtracted()) << damaged;
        EXPECT_EQ(page(), 3) << damaged;
        // Compared pixel by pixel with the picture taken before the failed open, so a view that
        // was cleared or laid out anew differently shows up here.
        EXPECT_EQ(grabWidget(*view().viewport(), "open-failed-after"), before) << damaged;
        for (unsigned command : {OrvinCommand::NextPage, OrvinCommand::FileReload, OrvinCommand::FileSaveAs,
                                 OrvinCommand::FilePrint, OrvinCommand::EditFind})
            EXPECT_TRUE(frame().CommandAction(command)->isEnabled()) << command << " " << damaged;
        // The report shown still turns its pages and reads itself again.
        key(Qt::Key_PageDown);
        EXPECT_EQ(page(), 4) << damaged;
        // Back to page 3, where the next pass expects to begin and where the picture was taken.
        key(Qt::Key_PageUp);
    }
    // Comes after the loop because a reload goes to page 1, which would spoil the page and picture
    // checks of a following pass.
    ASSERT_TRUE(runCommand(OrvinCommand::FileReload));
    EXPECT_EQ(doc().GetPageTables().PageCount(), 6);
    EXPECT_EQ(frame().windowTitle(), title);
    grabWidget(frame(), "open-failed-window");
}

TEST_F(OrvinWindowOpen, AFailedOpenKeepsTheCompressedReportShownWithItsFolder)
{
    ASSERT_TRUE(start({writeReport("packed.OUT", pages(4, "packed"))}));
    SaveCompressedTo saveTo;
    saveTo.path = platform::path::fromOsName(reportFolder + "/packed.RKB");
    SetRkFileDialogRunner(&saveTo);
    ASSERT_TRUE(runCommand(OrvinCommand::FileSaveAs));
    // Saving as a compressed report leaves the program showing the report from the new archive,
    // unpacked to a folder of its own.
    ASSERT_TRUE(app().Unlha().IsExtracted());
    const std::string folder = app().Unlha().GetExtractionFolder();
    ASSERT_TRUE(std::filesystem::is_directory(platform::path::toOsName(folder)));
    key(Qt::Key_End);
    ASSERT_EQ(page(), 4);
    const QString title = frame().windowTitle();

    const std::string damaged = reportFolder + "/damaged.RKB";
    std::filesystem::copy_file(TEST_FIXTURES_DIR "/lha/hostile/crc.lzh", damaged);
    openThroughDialog(damaged);
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"解凍に失敗しました。"));
    frame().UpdateCommandStates();
    EXPECT_EQ(frame().windowTitle(), title);
    EXPECT_TRUE(app().Unlha().IsExtracted());
    // The same folder as before, so the report was neither closed nor unpacked a second time.
    EXPECT_EQ(app().Unlha().GetExtractionFolder(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(platform::path::toOsName(folder)));
    // The settings folder points into the unpacked report. If the failed open removed or replaced
    // that folder, the report shown would lose its settings too.
    EXPECT_EQ(app().CommandLine().m_settingsFolder, folder + "/");
    EXPECT_EQ(page(), 4);
    // The damaged report's own folder is gone again.
    int extracted = 0;
    // Unpacked reports lie side by side in one parent folder under names that begin with ~RkMelt.
    // One is expected, that of the report shown; a folder left behind by the failed open would
    // make it two.
    const std::filesystem::path parent = std::filesystem::path(platform::path::toOsName(folder)).parent_path();
    for (const auto &entry : std::filesystem::directory_iterator(parent))
        if (entry.path().filename().string().rfind("~RkMelt", 0) == 0)
            ++extracted;
    EXPECT_EQ(extracted, 1);
    // It reads itself again from the archive.
    ASSERT_TRUE(runCommand(OrvinCommand::FileReload));
    EXPECT_EQ(doc().GetPageTables().PageCount(), 4);
    // Still the one message of the failed open: the reload added none.
    EXPECT_EQ(sink.entries.size(), 1u);
}
