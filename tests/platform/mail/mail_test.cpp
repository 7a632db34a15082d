/*
 * Checks how a file is handed to the mail program. The starter is passed in as a lambda that
 * records or refuses the call, so no process is started.
 */
#include "platform/mail/Mail.h"

#include <gtest/gtest.h>

TEST(Mail, AttachesTheFileAsOneArgumentWithoutAShell)
{
    std::string program;
    std::vector<std::string> arguments;
    auto starter = [&](const std::string &p, const std::vector<std::string> &a) {
        program = p;
        arguments = a;
        return true;
    };
    // Blanks, quotes and shell characters stay inside the one argument.
    const std::string file = "/tmp/a b/$(rm -rf x); \"q\" 報告.RKB";
    EXPECT_TRUE(platform::mail::sendFile(file, starter));
    EXPECT_EQ(program, "xdg-email");
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[0], "--attach");
    EXPECT_EQ(arguments[1], file);
}

TEST(Mail, AFailedStartOrNoFileIsReported)
{
    int calls = 0;
    auto failing = [&](const std::string &, const std::vector<std::string> &) {
        ++calls;
        return false;
    };
    EXPECT_FALSE(platform::mail::sendFile("/tmp/a.RKB", failing));
    EXPECT_FALSE(platform::mail::sendFile("", failing));
    // The empty name must be turned down before the starter is reached, so two calls of sendFile
    // count only one start.
    EXPECT_EQ(calls, 1);
}
