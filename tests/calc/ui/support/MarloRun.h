// One run of Marlo for window tests, built as main builds it: the face
// substitutions, the application object and its start-up with a command
// line; the frame, document and view are the application's own. The
// program folder is the build folder, where the program, the viewer and
// the shipped files lie. Dialogs are answered with runModal, which never
// leaves a dialog open.
#pragma once

#include "calc/model/CMarloDoc.h"
#include "calc/ui/CMainFrame.h"
#include "calc/ui/CMarloApp.h"
#include "platform/dc/FontFaces.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace marlotest {

// The build folder (with the programs "Marlo" and "Orvin").
inline QString buildFolder()
{
    return QString::fromUtf8(TEST_BINARY_DIR) + QStringLiteral("/../");
}

// The sample design of examples/.
inline QString sampleDesign()
{
    return QString::fromUtf8(MARLO_EXAMPLES_DIR) + QStringLiteral("/sample.mld");
}

struct MarloRun {
    CMarloApp app;
    bool started = false;

    // arguments after the program name, as on the command line; the
    // program folder is the build folder unless another is given.
    explicit MarloRun(const QStringList &arguments = {}, const QString &programFolder = buildFolder())
    {
        platform::dc::installFaceSubstitutions();
        app.SetProgramFolder(programFolder);
        started = app.InitInstance(QStringList{QStringLiteral("Marlo")} + arguments);
    }
    CMainFrame &frame() { return *app.MainFrame(); }
    CMarloDoc &doc() { return *app.Document(); }
};

// Runs a command that opens a modal dialog; the action gets the dialog once
// it is shown and must close it. A dialog still open after five seconds
// is rejected, so that a failing test never blocks.
inline void runModal(const std::function<void()> &command, const std::function<void(QDialog &)> &action)
{
    bool ran = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || ran)
            return;
        ran = true;
        QTimer::singleShot(5000, dialog, [dialog] { dialog->done(QDialog::Rejected); });
        action(*dialog);
    });
    poll.start();
    command();
    poll.stop();
}

}
