// The application's commands through the running program: the About box,
// opening a file, the manual and converter entries, the file associations
// on a private desktop, and the start-up alert.
#include "OrvinWindowTest.h"

#include "platform/shell/FileTypes.h"
#include "platform/shell/Shell.h"
#include "platform/version/Version.h"
#include "support/PrivateDesktop.h"
#include "viewer/layout/COrvinDoc.h"
#include "viewer/shell/CAboutDlg.h"
#include "viewer/shell/CDlgAlertStart.h"
#include "viewer/shell/CDlgRegFiletype.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QKeyEvent>

using namespace orvintest;

namespace {

template <class T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class OrvinAppCommands : public OrvinWindowTest {
protected:
    void SetUp() override
    {
        OrvinWindowTest::SetUp();
        ASSERT_TRUE(start({}));
    }

    QAction *action(unsigned command)
    {
        frame().UpdateCommandStates();
        QAction *a = frame().CommandAction(command);
        EXPECT_NE(a, nullptr) << command;
        return a;
    }
};

bool desktopToolsInstalled()
{
    for (const char *tool : {"xdg-mime", "update-mime-database", "mimetype"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return false;
    return true;
}

}

TEST_F(OrvinAppCommands, AboutBoxShowsTheProgramsVersion)
{
    bool shown = false;
    whenModal([&](QWidget *w) {
        auto *about = dynamic_cast<CAboutDlg *>(w);
        ASSERT_NE(about, nullptr);
        shown = true;
        grabWidget(*about, "about");
        EXPECT_EQ(about->windowTitle(), qs(u8"Orvinのバージョン情報"));
        EXPECT_FALSE(platform::programVersion().text.empty());
        EXPECT_EQ(child<QLabel>(about, "version")->text().toStdString(), platform::programVersion().text);
        child<QPushButton>(about, "ok")->click();
    });
    ASSERT_TRUE(action(OrvinCommand::AppAbout)->isEnabled());
    action(OrvinCommand::AppAbout)->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(OrvinAppCommands, OpenOffersReportsAndOpensTheChosenOne)
{
    const std::string sample = TEST_EXAMPLES_DIR "/sample.OUT";
    whenModal([&](QWidget *w) {
        auto *files = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(files, nullptr);
        grabWidget(*files, "file-open");
        EXPECT_EQ(files->nameFilters().size(), 4);
        EXPECT_EQ(files->defaultSuffix(), QStringLiteral("RKB"));
        child<QLineEdit>(files, "fileNameEdit")->setText(QString::fromStdString(sample));
        static_cast<QDialog *>(files)->accept();
    });
    action(OrvinCommand::FileOpen)->trigger();
    ASSERT_NE(app().Document(), nullptr);
    EXPECT_TRUE(app().Document()->IsLoaded());
}

TEST_F(OrvinAppCommands, ManualAndConverterEntriesAreGreyedWithoutTheirFiles)
{
    // No manual is installed with the program here, and no converter.
    EXPECT_FALSE(app().m_bManual);
    EXPECT_FALSE(action(OrvinCommand::Manual)->isEnabled());
    EXPECT_FALSE(action(OrvinCommand::ConverterManual)->isEnabled());
    EXPECT_FALSE(action(OrvinCommand::ConverterVersion)->isEnabled());
    EXPECT_TRUE(action(OrvinCommand::MakerWebPage)->isEnabled());
}

TEST_F(OrvinAppCommands, AssociationsAreInstalledForTheUserAndFoundByTheLookUp)
{
    if (!desktopToolsInstalled())
        GTEST_SKIP() << "the desktop's MIME tools are not installed (scripts/setup installs them)";
    PrivateDesktop desktop;
    const std::string report = reportFolder + "/report.out";
    const std::string packed = reportFolder + "/REPORT.RKB";
    TestPaths::writeBytes(report, "text\r\n");
    TestPaths::writeBytes(packed, std::string("\x20\x00-lh5-", 7) + std::string(40, '\0'));

    auto runDialog = [&](const std::function<void(CDlgRegFiletype *)> &fn) {
        bool shown = false;
        whenModal([&](QWidget *w) {
            auto *dialog = dynamic_cast<CDlgRegFiletype *>(w);
            ASSERT_NE(dialog, nullptr);
            shown = true;
            fn(dialog);
        });
        // The command has no menu entry; it is the application's.
        EXPECT_TRUE(frame().OnCmdMsg(OrvinCommand::FileAssociation));
        EXPECT_TRUE(shown);
    };

    runDialog([&](CDlgRegFiletype *dialog) {
        grabWidget(*dialog, "file-association");
        EXPECT_FALSE(child<QCheckBox>(dialog, "source")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(dialog, "binary")->isChecked());
        child<QCheckBox>(dialog, "source")->click();
        child<QCheckBox>(dialog, "binary")->click();
        child<QPushButton>(dialog, "ok")->click();
    });
    EXPECT_TRUE(sink.entries.empty());
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    for (const std::string &file : {report, packed}) {
        const platform::shell::Association found = platform::shell::associatedProgram(file);
        EXPECT_EQ(found.result, platform::shell::Lookup::Found) << file;
        EXPECT_EQ(found.program, self) << file;
    }

    // Opened again, both are ticked; clearing the source type removes only it.
    runDialog([&](CDlgRegFiletype *dialog) {
        EXPECT_TRUE(child<QCheckBox>(dialog, "source")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(dialog, "binary")->isChecked());
        child<QCheckBox>(dialog, "source")->click();
        child<QPushButton>(dialog, "ok")->click();
    });
    EXPECT_NE(platform::shell::associatedProgram(report).program, self);
    EXPECT_EQ(platform::shell::associatedProgram(packed).program, self);
    // The type itself stays defined.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(desktop.dataHome + "/mime/packages/orvin-source.xml")));
}

TEST_F(OrvinAppCommands, AnotherProgramsAssociationStaysAndAFailedWriteIsReported)
{
    if (!desktopToolsInstalled())
        GTEST_SKIP() << "the desktop's MIME tools are not installed (scripts/setup installs them)";
    PrivateDesktop desktop;
    QDir().mkpath(QString::fromStdString(desktop.configHome));
    QDir().mkpath(QString::fromStdString(desktop.dataHome + "/applications"));
    TestPaths::writeBytes(desktop.dataHome + "/applications/other.desktop",
                          "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\n");
    TestPaths::writeBytes(desktop.configHome + "/mimeapps.list",
                          std::string("[Default Applications]\n") + CDlgRegFiletype::kSourceType + "=other.desktop\n");
    whenModal([&](QWidget *w) {
        auto *dialog = dynamic_cast<CDlgRegFiletype *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(child<QCheckBox>(dialog, "source")->isChecked());
        child<QPushButton>(dialog, "ok")->click();
    });
    frame().OnCmdMsg(OrvinCommand::FileAssociation);
    EXPECT_EQ(platform::shell::defaultEntryFor(CDlgRegFiletype::kSourceType), "other.desktop");
    EXPECT_TRUE(sink.entries.empty());

    desktop.setDataHome("/proc/no-such-folder");
    whenModal([&](QWidget *w) {
        child<QCheckBox>(w, "binary")->click();
        child<QPushButton>(w, "ok")->click();
        EXPECT_FALSE(w->isVisible());
    });
    frame().OnCmdMsg(OrvinCommand::FileAssociation);
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"関連付けの変更に失敗しました。"));
}

TEST_F(OrvinAppCommands, StartUpAlertIsTheProgramsDialogWithItsCheckBox)
{
    ASSERT_NE(dynamic_cast<AlertStartDialog *>(app().AlertDialog()), nullptr);
    struct Case {
        bool tick;
        const char *button;
        int result;
    };
    for (const Case c : {Case{true, "end", IAlertStartDialog::kResultEnd}, Case{false, "start", 1}}) {
        whenModal([&](QWidget *w) {
            auto *alert = dynamic_cast<CDlgAlertStart *>(w);
            ASSERT_NE(alert, nullptr);
            grabWidget(*alert, "alert-start");
            EXPECT_TRUE(child<QLabel>(alert, "text")->text().contains(qs(u8"小さいフォント")));
            // Escape does not end it.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(alert, &escape);
            EXPECT_TRUE(alert->isVisible());
            if (c.tick)
                child<QCheckBox>(alert, "dontShowAgain")->click();
            child<QPushButton>(alert, c.button)->click();
        });
        bool dontShowAgain = !c.tick;
        EXPECT_EQ(app().AlertDialog()->DoModal(sj(u8"大きいフォント\r\n小さいフォント"), dontShowAgain), c.result);
        EXPECT_EQ(dontShowAgain, c.tick);
    }
}

TEST(OrvinEmbedding, AnEmbeddingStartEndsAtOnceWithAMessageAndAFailureStatus)
{
    const QString program = QStringLiteral(TEST_BINARY_DIR "/../Orvin");
    if (!QFile::exists(program))
        GTEST_SKIP() << "the program is not built";
    for (const char *option : {"-Embedding", "-Automation"}) {
        QProcess process;
        process.start(program, {QLatin1String(option)});
        ASSERT_TRUE(process.waitForFinished(20000)) << option;
        EXPECT_NE(process.exitCode(), 0);
        EXPECT_TRUE(process.readAllStandardError().contains("embedding or automation")) << option;
    }
}
