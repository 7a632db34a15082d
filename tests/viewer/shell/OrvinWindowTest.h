// Window tests start the viewer as its entry point does (COrvinProgram) and
// drive the real main frame offscreen. Every window test builds on this.
#pragma once

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/COrvinProgram.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace orvintest {

using platform::sjis::sj;
using platform::sjis::qs;

// Dark pixels in an image.
inline int ink(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

// Dark pixels in a band of rows.
inline int inkInRows(const QImage &image, int top, int bottom)
{
    int n = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

// Rows of an image whose dark pixels number at least minimum: the long
// strokes (rules, figure lines) in a band of rows.
inline int longStrokeRows(const QImage &image, int top, int bottom, int minimum)
{
    int rows = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        if (inkInRows(image, y, y + 1) >= minimum)
            ++rows;
    return rows;
}

// Separate bands of rows with ink between top and bottom: the text lines
// a column of text shows.
inline int inkBands(const QImage &image, int top, int bottom)
{
    int bands = 0;
    bool inBand = false;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
        const bool dark = inkInRows(image, y, y + 1) > 0;
        if (dark && !inBand)
            ++bands;
        inBand = dark;
    }
    return bands;
}

// The lowest row with ink, or -1 for an empty image.
inline int lowestInkRow(const QImage &image)
{
    for (int y = image.height() - 1; y >= 0; --y)
        if (inkInRows(image, y, y + 1) > 0)
            return y;
    return -1;
}

// The widget as it looks now; also saved under ORVIN_GRAB_DIR (or
// $TMPDIR/grabs) as name.png, for looking at.
inline QImage grabWidget(QWidget &widget, const std::string &name)
{
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    const char *dir = std::getenv("ORVIN_GRAB_DIR");
    const QString folder = dir ? QString::fromLocal8Bit(dir) : QDir::tempPath() + QStringLiteral("/grabs");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png"));
    return image;
}

// Clicks as the window system delivers a user's clicks: each a press and a
// release through the window, stamped with the times a user makes (a press
// every intervalMs, released 40 ms after it), so that Qt finds the
// double-clicks among them as it does on a display. The time stamps are
// the events' own; nothing waits.
inline void userClicks(QWidget *target, Qt::MouseButton button, int count, int intervalMs, QPoint at = {})
{
    QWindow *window = target->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    if (at.isNull())
        at = target->rect().center();
    const QPointF global = target->mapToGlobal(QPointF(at));
    const QPointF local = window->mapFromGlobal(global);
    int stamp = QTest::lastMouseTimestamp + 1000;
    for (int i = 0; i < count; ++i) {
        qt_handleMouseEvent(window, local, global, button, button, QEvent::MouseButtonPress, Qt::NoModifier, stamp);
        QApplication::processEvents();
        qt_handleMouseEvent(window, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease, Qt::NoModifier,
                            stamp + 40);
        QApplication::processEvents();
        stamp += intervalMs;
    }
    // Later clicks of the test start a click of their own.
    QTest::lastMouseTimestamp = stamp + 1000;
}

// Runs the event loop until the condition holds or about 20 seconds have
// gone; whether it holds.
inline bool waitUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// A stand-in program first on PATH while it lives: a shell script of that
// name with that body, in a folder of its own.
class StandInProgram {
public:
    StandInProgram(const std::string &name, const std::string &body)
    {
        folder = TestPaths::freshFolder("bin");
        const std::string path = folder + "/" + name;
        TestPaths::writeBytes(path, "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), 0755);
        const char *old = std::getenv("PATH");
        m_oldPath = old ? old : "";
        ::setenv("PATH", (folder + ":" + m_oldPath).c_str(), 1);
    }
    ~StandInProgram() { ::setenv("PATH", m_oldPath.c_str(), 1); }
    StandInProgram(const StandInProgram &) = delete;
    StandInProgram &operator=(const StandInProgram &) = delete;

    std::string folder;

private:
    std::string m_oldPath;
};

// A child widget by object name; a missing one fails the test.
template <class T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Runs fn on the next modal window once it shows (a dialog the code under
// test runs with exec()), one other than the modal window open now. A dialog still open after fn is rejected, so a
// test never waits on one; without a modal window within about two seconds
// nothing runs.
inline void whenModal(std::function<void(QWidget *)> fn)
{
    auto *timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    timer->setInterval(10);
    QPointer<QWidget> open = QApplication::activeModalWidget();
    QObject::connect(timer, &QTimer::timeout, [timer, fn, ticks, open] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == open.data()) {
            if (++*ticks > 200) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        fn(w);
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible()) {
            dialog->reject();
            // A dialog that refuses Escape.
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        }
    });
    timer->start();
}

class OrvinWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::remove(std::getenv("ORVIN_REGISTRY_USER"));
        std::remove(std::getenv("ORVIN_REGISTRY_MACHINE"));
        reportFolder = TestPaths::freshFolder("report");
    }

    void TearDown() override { program.reset(); }

    // Starts the viewer with these arguments after the program's name (CP932,
    // as the entry point passes them). The window is shown as main shows it.
    bool start(const std::vector<std::string> &arguments)
    {
        program = std::make_unique<COrvinProgram>();
        if (beforeStart)
            beforeStart(*program);
        std::vector<std::string> all = {"orvin"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        if (!program->Start(all))
            return false;
        program->Frame().show();
        QApplication::processEvents();
        return true;
    }

    // A report source written into the test's report folder; its CP932 path.
    std::string writeReport(const std::string &name, const std::string &bytes)
    {
        TestPaths::writeBytes(reportFolder + "/" + name, bytes);
        return platform::path::fromOsName(reportFolder + "/" + name);
    }

    // A shipped example report's CP932 path.
    static std::string example(const char *name)
    {
        return platform::path::fromOsName(std::string(TEST_EXAMPLES_DIR "/") + name);
    }

    COrvinApp &app() { return program->App(); }
    CMainFrame &frame() { return program->Frame(); }

    // Page n as the paging commands show it, the window tall enough for a page.
    QImage page(int n, const std::string &name)
    {
        frame().resize(900, 1250);
        EXPECT_TRUE(frame().OnCmdMsg(OrvinCommand::FirstPage));
        for (int i = 1; i < n; ++i)
            EXPECT_TRUE(frame().OnCmdMsg(OrvinCommand::NextPage));
        EXPECT_EQ(app().Document()->GetPageTables().currentPage, n);
        return grabWidget(*frame().PageView()->viewport(), name);
    }

    // Chooses a command's menu entry or button as the user would: false,
    // and nothing happens, while the entry is disabled.
    bool runCommand(unsigned command)
    {
        frame().UpdateCommandStates();
        QAction *action = frame().CommandAction(command);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        QApplication::processEvents();
        return true;
    }

    // Runs on the program before it starts (panes a test puts in place).
    std::function<void(COrvinProgram &)> beforeStart;
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard{&sink};
    std::string reportFolder;
    std::unique_ptr<COrvinProgram> program;
};

}
