// The program around the window: Qt's own texts in the user's language,
// the end of a run by a signal, which must leave no work files behind, and
// the run's own work folder, which a later start clears when a run was
// killed.
#include "OrvinWindowTest.h"

#include "ArchiveTools.h"
#include "platform/registry/Registry.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/CRkEditView.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <sys/types.h>
#include <unistd.h>

using namespace orvintest;

namespace {

class OrvinWindowProgram : public OrvinWindowTest {};

// The work folder of the run with that process id in a temporary folder.
QString workFolder(const QString &temp, qint64 pid)
{
    const QStringList found =
        QDir(temp).entryList({QStringLiteral("Orvin.%1.??????").arg(pid)}, QDir::Dirs | QDir::Hidden);
    return found.size() == 1 ? temp + QLatin1Char('/') + found.front() : QString();
}

// The work files of a run.
QStringList workFiles(const QString &temp, qint64 pid)
{
    const QString folder = workFolder(temp, pid);
    return folder.isEmpty() ? QStringList() : QDir(folder).entryList({QStringLiteral("rk*")}, QDir::Files);
}

// Waits until the run's work folder holds its work files.
bool waitForWorkFiles(const QString &temp, qint64 pid)
{
    for (int i = 0; i < 400 && workFiles(temp, pid).size() < 2; ++i)
        QThread::msleep(50);
    return workFiles(temp, pid).size() >= 2;
}

// The viewer program started on a file with its own temporary folder.
// Extra variables go into its environment (the "minimal" platform shows
// message boxes, where offscreen writes them to standard error).
void startViewer(QProcess &viewer, const QString &temp, const std::string &file,
                 const QStringList &extra = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString &assignment : extra)
        env.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));
    viewer.setProcessEnvironment(env);
    viewer.start(QStringLiteral(TEST_BINARY_DIR "/../Orvin"), {QString::fromStdString(platform::path::toOsName(file))});
}

// A compressed report made by the archiver module from files of a folder.
std::string packReport(const std::string &folder, const std::string &archive, const std::vector<std::string> &names)
{
    std::string command = "a \"" + platform::path::fromOsName(folder + "/" + archive) + "\"";
    for (const std::string &name : names)
        command += " \"" + platform::path::fromOsName(folder + "/" + name) + "\"";
    archivetest::runArchiver(command + " -n");
    return platform::path::fromOsName(folder + "/" + archive);
}

// Everything in a folder.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}

TEST_F(OrvinWindowProgram, QtsOwnDialogsSpeakJapaneseInAJapaneseLocale)
{
    program = std::make_unique<COrvinProgram>();
    const QString english = QStringLiteral("Cancel");
    EXPECT_FALSE(program->LoadQtTranslations(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), english);
    ASSERT_TRUE(program->LoadQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan)));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), qs(u8"キャンセル"));
    program.reset();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), english);
}

TEST_F(OrvinWindowProgram, TerminationAndHangupSignalsEndTheRunAndRemoveTheWorkFiles)
{
    const QString orvin = QStringLiteral(TEST_BINARY_DIR "/../Orvin");
    ASSERT_TRUE(QFileInfo::exists(orvin));
    const std::string report = writeReport("r.OUT", "a line\n");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const QString temp = QString::fromStdString(TestPaths::freshFolder("signal"));
        QProcess viewer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temp);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        viewer.setProcessEnvironment(env);
        viewer.start(orvin, {QString::fromStdString(platform::path::toOsName(report))});
        ASSERT_TRUE(viewer.waitForStarted(10000));
        // The report is open once its work files are there.
        const qint64 pid = viewer.processId();
        for (int i = 0; i < 400 && workFiles(temp, pid).size() < 2; ++i)
            QThread::msleep(50);
        ASSERT_GE(workFiles(temp, pid).size(), 2) << signal;
        ::kill(static_cast<pid_t>(pid), signal);
        ASSERT_TRUE(viewer.waitForFinished(20000)) << signal;
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(viewer.exitCode(), 0) << signal;
        EXPECT_TRUE(entries(temp).isEmpty()) << entries(temp).join(QLatin1Char(' ')).toStdString();
    }
}

// A killed run leaves its work folder with the extracted report and its
// settings; the next start removes it, and only folders of runs that ended.
TEST_F(OrvinWindowProgram, TheNextStartRemovesTheWorkFolderOfAKilledRun)
{
    TestPaths::writeBytes(reportFolder + "/packed.out", "a packed line\n");
    TestPaths::writeBytes(reportFolder + "/Orvin.ini", "[Page]\r\nLine=50\r\n");
    const std::string archive = packReport(reportFolder, "packed.RKB", {"packed.out", "Orvin.ini"});
    const std::string plain = writeReport("r.OUT", "a line\n");
    const QString temp = QString::fromStdString(TestPaths::freshFolder("killed"));
    // A folder of a run that still goes on (this test's process), and one
    // that is no work folder.
    const QString running = temp + QStringLiteral("/Orvin.%1.abc123").arg(::getpid());
    const QString other = temp + QStringLiteral("/Orvin.notarun");
    ASSERT_TRUE(QDir().mkpath(running));
    ASSERT_TRUE(QDir().mkpath(other));

    QProcess killed;
    startViewer(killed, temp, archive);
    ASSERT_TRUE(killed.waitForStarted(10000));
    const qint64 killedPid = killed.processId();
    ASSERT_TRUE(waitForWorkFiles(temp, killedPid));
    const QString left = workFolder(temp, killedPid);
    // The archive is unpacked inside the run's folder.
    for (int i = 0; i < 400 && QDir(left).entryList({QStringLiteral("~RkMelt*")}, QDir::Dirs).isEmpty(); ++i)
        QThread::msleep(50);
    EXPECT_EQ(QDir(left).entryList({QStringLiteral("~RkMelt*")}, QDir::Dirs).size(), 1);
    ::kill(static_cast<pid_t>(killedPid), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(20000));
    ASSERT_TRUE(QFileInfo(left).isDir());

    QProcess next;
    startViewer(next, temp, plain);
    ASSERT_TRUE(next.waitForStarted(10000));
    ASSERT_TRUE(waitForWorkFiles(temp, next.processId()));
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo(running).isDir());
    EXPECT_TRUE(QFileInfo(other).isDir());
    ::kill(static_cast<pid_t>(next.processId()), SIGTERM);
    ASSERT_TRUE(next.waitForFinished(20000));
    EXPECT_EQ(next.exitCode(), 0);
    QStringList rest = entries(temp);
    rest.sort();
    EXPECT_EQ(rest, (QStringList{QFileInfo(running).fileName(), QFileInfo(other).fileName()}));
}

// Names another user made in the shared temporary folder stop nothing: the
// archive is unpacked in the run's own folder.
TEST_F(OrvinWindowProgram, ExtractionNamesTakenInTheSharedTemporaryFolderStopNoArchive)
{
    TestPaths::writeBytes(reportFolder + "/packed.out", "a packed line\n");
    const std::string archive = packReport(reportFolder, "packed.RKB", {"packed.out"});
    const std::string shared = platform::path::toOsName(platform::path::systemTempFolder());
    for (int i = 0; i < 10; ++i)
        TestPaths::writeBytes(shared + "~RkMelt" + std::to_string(i), "taken");
    ASSERT_TRUE(start({archive}));
    EXPECT_TRUE(sink.entries.empty()) << (sink.entries.empty() ? "" : sink.entries[0].text);
    ASSERT_TRUE(app().Unlha().IsExtracted());
    const std::string folder = platform::path::toOsName(app().Unlha().GetExtractionFolder());
    const std::string own = "Orvin." + std::to_string(::getpid()) + ".";
    EXPECT_EQ(folder.rfind(shared + own, 0), 0u) << folder;
    EXPECT_EQ(app().Document()->GetPageTables().PageCount(), 1);
    const QString work = QString::fromStdString(platform::path::toOsName(platform::path::tempFolder()));
    program.reset();
    EXPECT_FALSE(QFileInfo::exists(work));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(TestPaths::readBytes(shared + "~RkMelt" + std::to_string(i)), "taken");
}

// A temporary folder where no work file can be made: the start says so and
// ends with a failure status.
TEST_F(OrvinWindowProgram, AStartWithoutWorkFilesSaysSoAndFails)
{
    const std::string plain = writeReport("r.OUT", "a line\n");
    const std::string notAFolder = reportFolder + "/not-a-folder";
    TestPaths::writeBytes(notAFolder, "x");
    for (const std::string &temp : {notAFolder, reportFolder + "/missing"}) {
        QProcess viewer;
        startViewer(viewer, QString::fromStdString(temp), plain);
        ASSERT_TRUE(viewer.waitForFinished(20000)) << temp;
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit) << temp;
        EXPECT_EQ(viewer.exitCode(), 1) << temp;
        const QString said = QString::fromUtf8(viewer.readAllStandardError());
        EXPECT_TRUE(said.contains(qs(u8"作業ファイルを作成できません。"))) << said.toStdString();
        EXPECT_FALSE(said.contains(qs(u8"ファイルが存在しません"))) << said.toStdString();
    }
    EXPECT_EQ(TestPaths::readBytes(notAFolder), "x");
}

TEST_F(OrvinWindowProgram, ARunReadsTheSettingsOnceAndWritesThemWhenTheStartAndTheCloseEnd)
{
    namespace reg = platform::registry;
    const std::string report = writeReport("r.OUT", "a line\nanother line\n");
    const reg::FileCounts before = reg::fileCounts();
    ASSERT_TRUE(start({report}));
    ASSERT_TRUE(app().Document()->IsLoaded());
    const reg::FileCounts started = reg::fileCounts();
    EXPECT_LE(started.reads - before.reads, 1);
    EXPECT_LE(started.writes - before.writes, 1);

    frame().close();
    program.reset();
    const reg::FileCounts ended = reg::fileCounts();
    EXPECT_LE(ended.reads - before.reads, 1);
    EXPECT_LE(ended.writes - started.writes, 2);
    // What the close wrote is on disk for the next run.
    const reg::Key window = reg::Key::open(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\MainWindow");
    EXPECT_TRUE(window.queryDword("Left"));
    EXPECT_NE(TestPaths::readBytes(std::getenv("ORVIN_REGISTRY_USER")).find("[Software\\QBX\\Orvin\\MainWindow]"),
              std::string::npos);
}

// A run without unsaved edits that is told to end while a dialog or a
// message box waits for an answer closes it as its cancel choice would and
// ends through the normal exit, which removes its work files.
TEST_F(OrvinWindowProgram, TerminationWithADialogOpenClosesItAndEnds)
{
    const std::string report = writeReport("r.OUT", "a line\n");
    struct Case {
        const char *what;
        std::string file;
        QStringList environment;
    };
    // The start-up alert of a screen that is not 96 dpi (a dialog that
    // refuses Escape), and the message box of a report that is not there.
    const Case cases[] = {
        {"alert", report, {QStringLiteral("QT_QPA_PLATFORM=minimal"), QStringLiteral("QT_FONT_DPI=120")}},
        {"message", writeReport("gone.OUT", ""), {QStringLiteral("QT_QPA_PLATFORM=minimal")}},
    };
    std::filesystem::remove(platform::path::toOsName(cases[1].file));
    for (const Case &c : cases) {
        const QString temp = QString::fromStdString(TestPaths::freshFolder("dialog"));
        QProcess viewer;
        startViewer(viewer, temp, c.file, c.environment);
        ASSERT_TRUE(viewer.waitForStarted(10000)) << c.what;
        // The run's folder is made after the signals are taken.
        const qint64 pid = viewer.processId();
        for (int i = 0; i < 400 && workFolder(temp, pid).isEmpty(); ++i)
            QThread::msleep(50);
        ASSERT_FALSE(workFolder(temp, pid).isEmpty()) << c.what;
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        ASSERT_TRUE(viewer.waitForFinished(20000)) << c.what;
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(viewer.exitCode(), 0) << c.what;
        EXPECT_TRUE(entries(temp).filter(QStringLiteral("Orvin.")).isEmpty())
            << c.what << ": " << entries(temp).join(QLatin1Char(' ')).toStdString();
    }
}

// With unsaved edits the signal asks the save question, as closing the
// window does.
TEST_F(OrvinWindowProgram, TerminationWithUnsavedEditsAsksTheSaveQuestion)
{
    beforeStart = [](COrvinProgram &p) { p.EndOnTerminationSignals(); };
    ASSERT_TRUE(start({writeReport("r.OUT", "a line\n")}));
    frame().TabWindow()->SetActiveTab(1);
    QApplication::processEvents();
    QTest::sendKeyEvent(QTest::Click, frame().EditView(), Qt::Key_unknown, QStringLiteral("x"), Qt::NoModifier);
    ASSERT_TRUE(frame().EditorHasUnsavedEdits());
    sink.answers.push_back(platform::MsgAnswer::Cancel);
    ::raise(SIGTERM);
    for (int i = 0; i < 1000 && sink.entries.empty(); ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_FALSE(sink.entries.empty());
    EXPECT_EQ(sink.entries[0].text, sj(u8"編集されているドキュメントを保存しますか？"));
    EXPECT_TRUE(program->TerminationRequested());
    EXPECT_TRUE(frame().EditorHasUnsavedEdits());
}
