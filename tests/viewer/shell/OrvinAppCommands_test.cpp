// The application's commands through the running program: the About box,
// opening a file, the manual and converter entries, the file associations
// on a private desktop, and the start-up alert.
#include "OrvinWindowTest.h"

#ifndef TEST_SOURCE_RESOURCES
// Used only when the build has not already set the path. TEST_EXAMPLES_DIR must itself be a string
// literal, because the two parts are joined by literal concatenation.
#define TEST_SOURCE_RESOURCES TEST_EXAMPLES_DIR "/../resources"
#endif

#include "platform/shell/FileTypes.h"
#include "platform/shell/Shell.h"
#include "platform/version/Version.h"
#include "support/PrivateDesktop.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/CAboutDlg.h"
#include "viewer/shell/CDlgAlertStart.h"
#include "viewer/shell/CDlgRegFiletype.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QKeyEvent>

using namespace orvintest;

namespace {

class OrvinAppCommands : public OrvinWindowTest {
protected:
    // Starts the program without arguments, so no report is named on its command line. A fatal
    // failure in SetUp keeps googletest from running the test body, so the tests can rely on a
    // started program.
    void SetUp() override
    {
        OrvinWindowTest::SetUp();
        ASSERT_TRUE(start({}));
    }

    // Refreshes the command states before handing out the action, so that isEnabled() tells the
    // present state and not that of an earlier refresh. ASSERT_NE cannot be used in a function
    // that returns a value, so a missing command is recorded with its number and the null pointer
    // is still returned.
    QAction *action(unsigned command)
    {
        frame().UpdateCommandStates();
        QAction *a = frame().CommandAction(command);
        EXPECT_NE(a, nullptr) << command;
        return a;
    }
};

// True only when each of the three tools is on the PATH; the first one missing ends the search.
// The association tests skip themselves on false, as do those of the manual.
bool desktopToolsInstalled()
{
    for (const char *tool : {"xdg-mime", "update-mime-database", "mimetype"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return false;
    return true;
}

}

// The callback is handed to whenModal before the command is triggered, because the modal dialog
// holds up trigger() until it is closed. What the callback learns comes back through captured
// locals.
TEST_F(OrvinAppCommands, AboutBoxShowsTheProgramsVersion)
{
    bool shown = false;
    whenModal([&](QWidget *w) {
        auto *about = dynamic_cast<CAboutDlg *>(w);
        // Inside the lambda a failed ASSERT leaves only the lambda, not the test. That is why
        // shown is set after it and checked again once trigger() has returned.
        ASSERT_NE(about, nullptr);
        shown = true;
        grabWidget(*about, "about");
        EXPECT_EQ(about->windowTitle(), qs(u8"Orvinのバージョン情報"));
        // Without this check an empty version would match an empty label in the comparison below,
        // and the test would pass without showing anything.
        EXPECT_FALSE(platform::programVersion().text.empty());
        EXPECT_EQ(child<QLabel>(about, "version")->text().toStdString(), platform::programVersion().text);
        child<QPushButton>(about, "ok")->click();
    });
    ASSERT_TRUE(action(OrvinCommand::AppAbout)->isEnabled());
    action(OrvinCommand::AppAbout)->trigger();
    EXPECT_TRUE(shown);
}

// Drives Qt's own file dialog from the inside: the path goes into its name field and the dialog is
// accepted, after which the command must have loaded the document.
TEST_F(OrvinAppCommands, OpenOffersReportsAndOpensTheChosenOne)
{
    const std::string sample = TEST_EXAMPLES_DIR "/sample.OUT";
    whenModal([&](QWidget *w) {
        auto *files = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(files, nullptr);
        grabWidget(*files, "file-open");
        EXPECT_EQ(files->nameFilters().size(), 4);
        EXPECT_EQ(files->defaultSuffix(), QStringLiteral("RKB"));
        // "fileNameEdit" is the object name that Qt's widget-based file dialog gives its name
        // field. A native dialog of the desktop has no such child, so the program has to show
        // Qt's.
        child<QLineEdit>(files, "fileNameEdit")->setText(QString::fromStdString(sample));
        // QFileDialog declares accept() protected while QDialog has it public. The cast gets past
        // the access check, and since accept() is virtual the file dialog's own version still
        // runs.
        static_cast<QDialog *>(files)->accept();
    });
    action(OrvinCommand::FileOpen)->trigger();
    // Fatal, since the next line dereferences the document.
    ASSERT_NE(app().Document(), nullptr);
    EXPECT_TRUE(app().Document()->IsLoaded());
}

TEST_F(OrvinAppCommands, ManualAndConverterEntriesAreGreyedWithoutTheirFiles)
{
    // No manual is installed with the program here, and no converter.
    EXPECT_FALSE(app().Options().m_bManual);
    EXPECT_FALSE(action(OrvinCommand::Manual)->isEnabled());
    EXPECT_FALSE(action(OrvinCommand::ConverterManual)->isEnabled());
    EXPECT_FALSE(action(OrvinCommand::ConverterVersion)->isEnabled());
    // The counter-check: this entry stays enabled, so the greyed ones above are not the result of
    // a menu that is disabled as a whole.
    EXPECT_TRUE(action(OrvinCommand::MakerWebPage)->isEnabled());
}

// Goes round twice: the first dialog ticks both types and the look-up must name this program for
// both files; the second unticks one type and only that one may change.
TEST_F(OrvinAppCommands, AssociationsAreInstalledForTheUserAndFoundByTheLookUp)
{
    if (!desktopToolsInstalled())
        GTEST_SKIP() << "the desktop's MIME tools are not installed (scripts/setup installs them)";
    // Has to exist before the dialog runs, so that the entry, icon and type files are written
    // below its dataHome, where the checks read them.
    PrivateDesktop desktop;
    const std::string report = reportFolder + "/report.out";
    const std::string packed = reportFolder + "/REPORT.RKB";
    TestPaths::writeBytes(report, "text\r\n");
    // The length 7 is needed because the literal holds a zero as its second byte; without it the
    // string would end after one character. With it, "-lh5-" stands at offset 2, where an LZH
    // header has its method name, and 40 zero bytes follow, 47 in all.
    TestPaths::writeBytes(packed, std::string("\x20\x00-lh5-", 7) + std::string(40, '\0'));

    // Runs the dialog once through the menu entry and hands it to fn, which has to close it;
    // otherwise trigger() does not return. shown is local to each run, so a dialog seen in the
    // first run cannot stand for a missing second one.
    auto runDialog = [&](const std::function<void(CDlgRegFiletype *)> &fn) {
        bool shown = false;
        whenModal([&](QWidget *w) {
            auto *dialog = dynamic_cast<CDlgRegFiletype *>(w);
            ASSERT_NE(dialog, nullptr);
            shown = true;
            fn(dialog);
        });
        // The settings menu's entry runs the application's command.
        QAction *entry = frame().CommandAction(OrvinCommand::FileAssociation);
        ASSERT_NE(entry, nullptr);
        // An action that has been created but put on no menu or other widget has no associated
        // objects, so this shows that a user can reach the entry.
        EXPECT_FALSE(entry->associatedObjects().isEmpty());
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        EXPECT_TRUE(shown);
    };

    runDialog([&](CDlgRegFiletype *dialog) {
        grabWidget(*dialog, "file-association");
        // Nothing is associated on the fresh desktop, so both boxes start clear and one click on
        // each ticks it.
        EXPECT_FALSE(child<QCheckBox>(dialog, "source")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(dialog, "binary")->isChecked());
        child<QCheckBox>(dialog, "source")->click();
        child<QCheckBox>(dialog, "binary")->click();
        child<QPushButton>(dialog, "ok")->click();
    });
    // The sink records the program's messages; none means that the whole installation went through
    // without a complaint.
    EXPECT_TRUE(sink.entries.empty());
    // The entry shows the program's icon, which is its window's too.
    const std::string entryText = TestPaths::readBytes(desktop.dataHome + "/applications/orvin.desktop");
    const std::string iconFile = desktop.dataHome + "/icons/hicolor/128x128/apps/orvin.png";
    // The newlines on both sides make this a match of the whole line, so a longer path that merely
    // contains the expected one does not pass.
    EXPECT_NE(entryText.find("\nIcon=" + iconFile + "\n"), std::string::npos) << entryText;
    // A missing or unreadable file gives a null QImage of size 0 x 0, so the one comparison checks
    // that the icon exists, can be decoded and has the right size.
    EXPECT_EQ(QImage(QString::fromStdString(iconFile)).size(), QSize(128, 128));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // The running program here is the test executable, so that is the path the desktop entry must
    // lead back to.
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    // One name ends in small letters and the other in capitals, and they belong to the two
    // different types, so both associations are looked up.
    for (const std::string &file : {report, packed}) {
        const platform::shell::Association found = platform::shell::associatedProgram(file);
        EXPECT_EQ(found.result, platform::shell::Lookup::Found) << file;
        EXPECT_EQ(found.program, self) << file;
    }

    // Opened again, both are ticked; clearing the source type removes only it.
    runDialog([&](CDlgRegFiletype *dialog) {
        EXPECT_TRUE(child<QCheckBox>(dialog, "source")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(dialog, "binary")->isChecked());
        // The box is already ticked from the first round, so this click clears it; the binary box
        // is left as it is.
        child<QCheckBox>(dialog, "source")->click();
        child<QPushButton>(dialog, "ok")->click();
    });
    // Only inequality is asked for. What the look-up finds once this program is no longer the
    // default depends on the desktop, and may be another program or none.
    EXPECT_NE(platform::shell::associatedProgram(report).program, self);
    EXPECT_EQ(platform::shell::associatedProgram(packed).program, self);
    // The type itself stays defined.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(desktop.dataHome + "/mime/packages/orvin-source.xml")));
}

// Two runs of the dialog on one private desktop: first OK with nothing ticked, which must leave
// another program's default alone, then a run whose files cannot be written.
TEST_F(OrvinAppCommands, AnotherProgramsAssociationStaysAndAFailedWriteIsReported)
{
    if (!desktopToolsInstalled())
        GTEST_SKIP() << "the desktop's MIME tools are not installed (scripts/setup installs them)";
    PrivateDesktop desktop;
    // The folders are made first, so that the two files written below have a place to go.
    QDir().mkpath(QString::fromStdString(desktop.configHome));
    QDir().mkpath(QString::fromStdString(desktop.dataHome + "/applications"));
    TestPaths::writeBytes(desktop.dataHome + "/applications/other.desktop",
                          "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\n");
    // Makes other.desktop the user's default for the source type. The dialog must then show the
    // source box clear, because the default is not this program.
    TestPaths::writeBytes(desktop.configHome + "/mimeapps.list",
                          std::string("[Default Applications]\n") + CDlgRegFiletype::kSourceType + "=other.desktop\n");
    whenModal([&](QWidget *w) {
        auto *dialog = dynamic_cast<CDlgRegFiletype *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(child<QCheckBox>(dialog, "source")->isChecked());
        // Pressing OK with the source box clear must not be taken as an order to remove the
        // default, since it belongs to somebody else.
        child<QPushButton>(dialog, "ok")->click();
    });
    // Sends the command straight to the frame instead of through the menu action, so no state of
    // the action plays a part here.
    frame().OnCmdMsg(OrvinCommand::FileAssociation);
    EXPECT_EQ(platform::shell::defaultEntryFor(CDlgRegFiletype::kSourceType), "other.desktop");
    EXPECT_TRUE(sink.entries.empty());

    // Folders cannot be created under /proc, not even by root, so the write fails whatever account
    // the tests run under.
    desktop.setDataHome("/proc/no-such-folder");
    whenModal([&](QWidget *w) {
        child<QCheckBox>(w, "binary")->click();
        child<QPushButton>(w, "ok")->click();
        // The dialog closes although the change failed; the failure is told by the message alone.
        EXPECT_FALSE(w->isVisible());
    });
    frame().OnCmdMsg(OrvinCommand::FileAssociation);
    // Exactly one message, however many files the installation would have written.
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"関連付けの変更に失敗しました。"));
}

TEST_F(OrvinAppCommands, StartUpAlertIsTheProgramsDialogWithItsCheckBox)
{
    // The application holds the dialog behind an interface; the cast makes sure that the program's
    // real one is in place before it is run.
    ASSERT_NE(dynamic_cast<AlertStartDialog *>(app().AlertDialog()), nullptr);
    struct Case {
        bool tick;
        const char *button;
        int result;
    };
    // The first case ticks the box and ends, so the flag goes from false to true. The second
    // leaves the box alone and starts, so the flag goes from true to false.
    for (const Case c : {Case{true, "end", IAlertStartDialog::kResultEnd}, Case{false, "start", 1}}) {
        whenModal([&](QWidget *w) {
            auto *alert = dynamic_cast<CDlgAlertStart *>(w);
            ASSERT_NE(alert, nullptr);
            grabWidget(*alert, "alert-start");
            // This is the second line of the text passed to DoModal below, so finding it shows
            // that the part after the line break reaches the label.
            EXPECT_TRUE(child<QLabel>(alert, "text")->text().contains(qs(u8"小さいフォント")));
            // Escape does not end it.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so the visibility can be checked at
            // once. A plain QDialog would be rejected by this key.
            QApplication::sendEvent(alert, &escape);
            EXPECT_TRUE(alert->isVisible());
            if (c.tick)
                child<QCheckBox>(alert, "dontShowAgain")->click();
            child<QPushButton>(alert, c.button)->click();
        });
        // Starts as the opposite of what is expected, so a DoModal that left the flag untouched
        // would fail in both cases. The second case also shows that the box starts clear even when
        // true is passed in.
        bool dontShowAgain = !c.tick;
        EXPECT_EQ(app().AlertDialog()->DoModal(sj(u8"大きいフォント\r\n小さいフォント"), dontShowAgain), c.result);
        EXPECT_EQ(dontShowAgain, c.tick);
    }
}

// Runs the built program as a separate process, because the exit status and the standard error
// output are what is checked; no window fixture is needed for that.
TEST(OrvinEmbedding, AnEmbeddingStartEndsAtOnceWithAMessageAndAFailureStatus)
{
    const QString program = QStringLiteral(TEST_BINARY_DIR "/../Orvin");
    if (!QFile::exists(program))
        GTEST_SKIP() << "the program is not built";
    for (const char *option : {"-Embedding", "-Automation"}) {
        QProcess process;
        process.start(program, {QLatin1String(option)});
        // Returns false when the process could not be started as well as after 20 seconds, so a
        // program that stays running fails here instead of holding up the tests.
        ASSERT_TRUE(process.waitForFinished(20000)) << option;
        EXPECT_NE(process.exitCode(), 0);
        // The text tells this refusal from any other failure that would also give a non-zero
        // status.
        EXPECT_TRUE(process.readAllStandardError().contains("embedding or automation")) << option;
    }
}

// Builds a program folder with a manual in it and a desktop whose PDF reader is a small script,
// then starts a program of its own on them. The script writes down its argument, which is how the
// test learns what was opened.
TEST(OrvinManual, TheManualOpensWithTheDesktopsPdfProgram)
{
    if (!desktopToolsInstalled() || QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        GTEST_SKIP() << "the desktop's tools are not installed (scripts/setup installs them)";
    platform::RecordingMessageSink sink;
    // Declared after the sink and so destroyed before it; the program below is declared later
    // still and goes first. Keep this order, so that the sink outlives whatever may report to it.
    platform::ScopedMessageSink guard(&sink);
    PrivateDesktop desktop;
    desktop.setDisplay();
    const std::string folder = TestPaths::freshFolder("installed");
    // The first bytes mark the file as a PDF, which is enough to choose the program by type;
    // nothing here renders it.
    TestPaths::writeBytes(folder + "/orvinmanual.pdf", "%PDF-1.4\n");
    TestPaths::writeBytes(folder + "/Orvin.syb", TestPaths::readBytes(TEST_SOURCE_RESOURCES "/Orvin.syb"));
    // A PDF program of the desktop that notes what it was given.
    const std::string noted = folder + "/opened.txt";
    const std::string reader = folder + "/reader";
    // printf '%s' adds no newline, so the file holds exactly the path that was passed and can be
    // compared as it stands.
    TestPaths::writeBytes(reader, "#!/bin/sh\nprintf '%s' \"$1\" > '" + noted + "'\n");
    // setPermissions replaces the whole set. The shell must read the script as well as execute it,
    // so both rights are given.
    QFile::setPermissions(QString::fromStdString(reader), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QDir().mkpath(QString::fromStdString(desktop.dataHome + "/applications"));
    QDir().mkpath(QString::fromStdString(desktop.configHome));
    // The desktop puts the path of the file in place of %f, and that becomes the script's first
    // argument.
    TestPaths::writeBytes(desktop.dataHome + "/applications/reader.desktop",
                          "[Desktop Entry]\nType=Application\nName=Reader\nExec=" + reader + " %f\nMimeType=application/pdf;\n");
    TestPaths::writeBytes(desktop.configHome + "/mimeapps.list", "[Default Applications]\napplication/pdf=reader.desktop\n");

    COrvinProgram program;
    // Set before Start, so that the program starts with the folder that holds the manual. The path
    // ends in a slash.
    program.App().SetProgramFolder(platform::path::fromOsName(folder + "/"));
    ASSERT_TRUE(program.Start({"orvin"}));
    program.Frame().UpdateCommandStates();
    QAction *manual = program.Frame().CommandAction(OrvinCommand::Manual);
    // Both conditions are in one check, so a missing action fails the test instead of being
    // dereferenced.
    ASSERT_TRUE(manual && manual->isEnabled());
    manual->trigger();
    // The reader runs in a process of its own, so the test polls for its file: at most 200 waits
    // of 25 ms, which is 5 seconds.
    for (int i = 0; i < 200 && !QFile::exists(QString::fromStdString(noted)); ++i)
        QThread::msleep(25);
    EXPECT_EQ(TestPaths::readBytes(noted), folder + "/orvinmanual.pdf");

    // Gone since the start: the message, nothing opened.
    QFile::remove(QString::fromStdString(folder + "/orvinmanual.pdf"));
    // The command states are not refreshed after the removal, so the entry is still enabled;
    // trigger() on a disabled action would do nothing, and no message would come.
    manual->trigger();
    // The count covers both triggers, so it also shows that the first, successful opening was
    // silent.
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, platform::path::fromOsName(folder) + sj(u8"/orvinmanual.pdf が見つかりませんでした。"));
    // There is no fixture to wind this program up, so the test does it while the sink and the
    // private desktop still exist.
    program.Finish(0);
}
