/*
 * Checks the two ways a message gets its answer without a user: from a recording sink with queued
 * answers, and from the default sink.
 */
#include "platform/msgbox/MessageBox.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MessageBox, RecordingSinkRecordsAndAnswersFromQueue)
{
    RecordingMessageSink sink;
    ScopedMessageSink guard(&sink);
    sink.answers = {MsgAnswer::No};
    EXPECT_EQ(messageSink().show("q", "c", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
    // The single queued answer is used up, so the sink falls back to Retry, the first button.
    EXPECT_EQ(messageSink().show("w", "c", MsgButtons::RetryCancel, MsgIcon::Warning), MsgAnswer::Retry);
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[0].text, "q");
    EXPECT_EQ(sink.entries[1].icon, MsgIcon::Warning);
}

TEST(MessageBox, DefaultSinkNeverBlocksHeadless)
{
    // Tests run on the offscreen platform: the default answers the first button.
    EXPECT_EQ(messageSink().show("t", "c", MsgButtons::YesNoCancel, MsgIcon::None), MsgAnswer::Yes);
}
