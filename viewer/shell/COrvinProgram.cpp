#include "viewer/shell/COrvinProgram.h"

#include "platform/registry/Registry.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/OrvinAppCommands.h"
#include "viewer/shell/OrvinIcon.h"
#include "viewer/shell/OrvinSettingsCommands.h"
#include "viewer/shell/CRkJumpView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe that turns a signal into an event.
int g_signalPipe[2] = {-1, -1};

// The program whose work files an exit() from inside the event loop (the
// display gone) must still remove.
COrvinProgram *g_running = nullptr;

void removeWorkFilesAtExit()
{
    if (g_running)
        g_running->RemoveWorkFiles();
}

extern "C" void onTerminationSignal(int)
{
    const char byte = 1;
    if (g_signalPipe[1] >= 0)
        [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

}

COrvinProgram::COrvinProgram()
{
    m_app.SetFrame(&m_frame);
    // The docking pane's view: the jump pane.
    m_frame.SetJumpViewFactory([this](COrvinDoc &doc) { return new CRkJumpView(m_app, doc, m_frame); });
    m_docCommands.Install();
    m_app.SetAlertDialog(&m_alertDialog);
    m_printing.Install();
    m_convert.Install();
}

COrvinProgram::~COrvinProgram()
{
    if (!m_finished)
        Finish(0);
    if (g_running == this)
        g_running = nullptr;
    if (m_signalNotifier) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            std::signal(signal, SIG_DFL);
        m_signalNotifier.reset();
        ::close(g_signalPipe[0]);
        ::close(g_signalPipe[1]);
        g_signalPipe[0] = g_signalPipe[1] = -1;
    }
}

bool COrvinProgram::Start(const std::vector<std::string> &arguments)
{
    LoadQtTranslations(QLocale::system());
    // The program's icon for its windows and its About box.
    QApplication::setWindowIcon(OrvinIcon());
    // The start-up's settings are written once, when it ends.
    platform::registry::Batch settingsBatch;
    if (!m_app.InitInstance(arguments))
        return false;
    // After the frame made its menus and its own handlers.
    InstallSettingsCommands(m_frame, m_app);
    InstallAppCommands(m_frame, m_app);
    m_convert.InstallPrompt();
    return true;
}

int COrvinProgram::Finish(int loopResult)
{
    m_finished = true;
    int exitCode = 0;
    {
        platform::registry::Batch settingsBatch;
        exitCode = m_app.ExitInstance();
    }
    m_app.SetFrame(nullptr);
    return loopResult != 0 ? loopResult : exitCode;
}

bool COrvinProgram::LoadQtTranslations(const QLocale &locale)
{
    return m_qtTranslations.load(locale);
}

void COrvinProgram::EndOnTerminationSignals()
{
    if (m_signalNotifier || g_signalPipe[0] >= 0)
        return;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return;
    }
    m_signalNotifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(m_signalNotifier.get(), &QSocketNotifier::activated, [this] { OnTerminationSignal(); });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    // Once per process: the handler looks at the program still running.
    static const bool registered = std::atexit(removeWorkFilesAtExit) == 0;
    (void)registered;
    g_running = this;
}

void COrvinProgram::RemoveWorkFiles()
{
    if (COrvinDoc *doc = m_app.Document())
        doc->RemoveWorkFiles();
    m_app.Unlha().RemoveExtractionFolder();
    m_app.CloseWorkFolder();
}

void COrvinProgram::OnTerminationSignal()
{
    char bytes[16];
    while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // As the user closing the window: the frame keeps its placement; then
    // the event loop ends and Finish and the destructors remove the work
    // files. Without unsaved edits nothing needs an answer: open dialogs
    // close first, as their cancel choice would.
    m_terminationRequested = true;
    const COrvinDoc *doc = m_app.Document();
    const bool unsaved = doc && doc->IsLoaded() && (m_frame.EditorHasUnsavedEdits() || doc->IsModified());
    if (!unsaved) {
        CancelOpenDialogs();
        // A dialog the run still opens on its way out (a start-up step, a
        // message) is closed as soon as its own loop runs.
        m_dialogCloser = std::make_unique<QTimer>();
        m_dialogCloser->setInterval(20);
        QObject::connect(m_dialogCloser.get(), &QTimer::timeout, [] { CancelOpenDialogs(); });
        m_dialogCloser->start();
    }
    if (m_frame.isVisible())
        m_frame.close();
    QCoreApplication::quit();
}

void COrvinProgram::CancelOpenDialogs()
{
    // Topmost first; each one's own loop ends once it is closed.
    for (int guard = 0; guard < 32; ++guard) {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            continue;
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            QAbstractButton *choice = nullptr;
            const QList<QAbstractButton *> buttons = box->buttons();
            for (const QMessageBox::ButtonRole role : {QMessageBox::RejectRole, QMessageBox::NoRole})
                for (QAbstractButton *button : buttons)
                    if (!choice && box->buttonRole(button) == role)
                        choice = button;
            if (!choice && buttons.size() == 1)
                choice = buttons.front();
            if (choice)
                choice->click();
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible()) {
            dialog->reject();
            // A dialog that refuses Escape.
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        }
        if (modal->isVisible())
            modal->hide();
    }
}
