// The program around the window: Qt's own texts in the user's language,
// and the end of a run by a signal, which must leave no work files behind.
#include "OrvinWindowTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <sys/types.h>

using namespace orvintest;

namespace {

class OrvinWindowProgram : public OrvinWindowTest {};

// The work files of a run in a temporary folder.
QStringList workFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("rk*")}, QDir::Files);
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
        for (int i = 0; i < 200 && workFiles(temp).size() < 2; ++i)
            QThread::msleep(50);
        ASSERT_GE(workFiles(temp).size(), 2) << signal;
        ::kill(static_cast<pid_t>(viewer.processId()), signal);
        ASSERT_TRUE(viewer.waitForFinished(10000)) << signal;
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(viewer.exitCode(), 0) << signal;
        EXPECT_TRUE(workFiles(temp).isEmpty()) << workFiles(temp).join(QLatin1Char(' ')).toStdString();
    }
}
