/*
 * Routes message boxes through one replaceable sink. Callers ask messageSink() for the current
 * sink and call show() on it; g_sink holds the installed one, and null stands for the built-in
 * default. The default shows a Qt box or, without a usable display, prints the text and answers
 * with firstButton(), which the recording sink also uses once its queue is empty.
 * ScopedMessageSink swaps g_sink and puts the earlier value back.
 */
#include "platform/msgbox/MessageBox.h"

#include "platform/sjis/Sjis.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace platform {

namespace {

class DefaultSink : public MessageSink
{
public:
    MsgAnswer show(const std::string &text, const std::string &caption, MsgButtons buttons, MsgIcon icon) override
    {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        // The cast also gives null for an application object without widget support, where
        // creating a QMessageBox would abort the program.
        if (!app || QGuiApplication::platformName() == QLatin1String("offscreen")) {
            std::fprintf(stderr, "%s: %s\n", sjis::toUtf8(caption).c_str(), sjis::toUtf8(text).c_str());
            return firstButton(buttons);
        }
        QMessageBox box;
        box.setWindowTitle(sjis::toQString(caption));
        box.setText(sjis::toQString(text));
        switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        }
        QMessageBox::StandardButtons set;
        switch (buttons) {
        case MsgButtons::Ok: set = QMessageBox::Ok; break;
        case MsgButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
        case MsgButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
        case MsgButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        case MsgButtons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
        }
        box.setStandardButtons(set);
        switch (box.exec()) {
        case QMessageBox::Ok: return MsgAnswer::Ok;
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Retry: return MsgAnswer::Retry;
        // Cancel itself and any other value exec() returns end up here.
        default: return MsgAnswer::Cancel;
        }
    }
};

DefaultSink g_default;
MessageSink *g_sink = nullptr;

}

// Picks the affirmative choice of each set: OkCancel gives Ok, YesNoCancel gives Yes, RetryCancel
// gives Retry.
MsgAnswer firstButton(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    }
    return MsgAnswer::Ok;
}

MessageSink &messageSink()
{
    return g_sink ? *g_sink : g_default;
}

void setMessageSink(MessageSink *sink)
{
    g_sink = sink;
}

MsgAnswer RecordingMessageSink::show(const std::string &text, const std::string &caption, MsgButtons buttons,
                                     MsgIcon icon)
{
    // Recorded before the answer is chosen, so a message answered by default is listed too.
    entries.push_back({text, caption, buttons, icon});
    if (answers.empty())
        return firstButton(buttons);
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

// The old pointer is saved before it is replaced, so nested guards unwind correctly when destroyed
// in reverse order. The sink is not owned and must outlive the guard.
ScopedMessageSink::ScopedMessageSink(MessageSink *sink) : m_previous(g_sink)
{
    g_sink = sink;
}

ScopedMessageSink::~ScopedMessageSink()
{
    g_sink = m_previous;
}

}
