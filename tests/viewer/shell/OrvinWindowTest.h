// Window tests start the viewer as its entry point does (COrvinProgram) and
// drive the real main frame offscreen. Every window test builds on this.
#pragma once

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/shell/COrvinProgram.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvintest {

inline std::string sj(const char8_t *utf8)
{
    return platform::sjis::fromUtf8(std::u8string_view(utf8));
}

inline QString qs(const char8_t *utf8)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(utf8));
}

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

    COrvinApp &app() { return program->App(); }
    CMainFrame &frame() { return program->Frame(); }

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
