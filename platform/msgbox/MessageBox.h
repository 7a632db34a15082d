// Message boxes behind an interface, so that model code can ask questions and
// tests can answer them without a window.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

class MessageSink
{
public:
    virtual ~MessageSink() = default;
    // Shows a modal message; texts are CP932 bytes.
    virtual MsgAnswer show(const std::string &textCp932, const std::string &captionCp932, MsgButtons buttons,
                           MsgIcon icon) = 0;
};

// The first button of a set, the answer of a message nobody can see.
MsgAnswer firstButton(MsgButtons buttons);

// The sink in use: by default a QMessageBox when widgets can be shown,
// otherwise the text goes to standard error and the first button is taken.
MessageSink &messageSink();
// Installs a sink (not owned); nullptr restores the default.
void setMessageSink(MessageSink *sink);

// A sink for tests: records every message and answers from a queue.
class RecordingMessageSink : public MessageSink
{
public:
    struct Entry {
        std::string text;
        std::string caption;
        MsgButtons buttons;
        MsgIcon icon;
    };

    MsgAnswer show(const std::string &textCp932, const std::string &captionCp932, MsgButtons buttons,
                   MsgIcon icon) override;

    std::vector<Entry> entries;
    std::deque<MsgAnswer> answers; // taken front first; when empty, the first button
};

// Installs a sink for the lifetime of the guard.
class ScopedMessageSink
{
public:
    explicit ScopedMessageSink(MessageSink *sink);
    ~ScopedMessageSink();
    ScopedMessageSink(const ScopedMessageSink &) = delete;
    ScopedMessageSink &operator=(const ScopedMessageSink &) = delete;

private:
    MessageSink *m_previous;
};

}
