/*
 * Checks the texts a ReportClock makes from a time format and a switch: 0 takes the creation time
 * of the report file, 1 the current time, and the other values tried give an empty text. Both time
 * sources can be passed in as functions, which gives most cases fixed results; one test reads the
 * times of real files.
 */
#include "viewer/layout/ReportClock.h"

#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// 2024-03-05 07:08:09 UTC and 1999-12-31 23:59:58 UTC.
constexpr std::time_t kNow = 1709622489;
// Two seconds before the year 2000, so a zone ahead of UTC would show another year.
constexpr std::time_t kCreated = 946684798;

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts are UTC. The last argument overwrites a zone inherited from the
        // environment, and tzset makes the C library take up the new one.
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

struct TimeCase {
    const char *format;
    int timeSwitch;
    const char *expected;
};

TEST_F(ClockTest, FormatTimeTextByFormatAndSwitch)
{
    std::string askedFor;
    ReportClock clock(
        "C:\\rep\\a.OUT", [] { return kNow; },
        [&](const std::string &path) -> std::optional<std::time_t> {
            askedFor = path;
            return kCreated;
        });
    const TimeCase cases[] = {
        {"%y/%m/%d", 0, "99/12/31"},
        {"%y/%m/%d", 1, "24/03/05"},
        {"%Y-%m-%d %H:%M:%S", 1, "2024-03-05 07:08:09"},
        {"%H:%M", 0, "23:59"},
        {"%y/%m/%d", 2, ""},
        {"%y/%m/%d", -1, ""},
        {"", 1, ""},
        {"plain", 1, "plain"},
        {"%a %b", 1, "Tue Mar"}, // C locale names whatever the user's locale
    };
    for (const TimeCase &c : cases)
        EXPECT_EQ(clock.FormatTimeText(c.format, c.timeSwitch), c.expected) << c.format << " " << c.timeSwitch;
    // The path reaches the file-time function unchanged, backslashes and capitals included.
    EXPECT_EQ(askedFor, "C:\\rep\\a.OUT");

    // Double-byte text in the format passes through.
    const std::string format = platform::sjis::fromUtf8(u8"%Y年%m月%d日");
    EXPECT_EQ(clock.FormatTimeText(format, 1), platform::sjis::fromUtf8(u8"2024年03月05日"));
}

TEST_F(ClockTest, UnreadableFileTimeGivesEmptyText)
{
    ReportClock clock("x", [] { return kNow; }, [](const std::string &) { return std::optional<std::time_t>(); });
    EXPECT_EQ(clock.FormatTimeText("%y/%m/%d", 0), "");
    // A missing file time affects switch 0 only.
    EXPECT_EQ(clock.FormatTimeText("%y/%m/%d", 1), "24/03/05");
}

TEST_F(ClockTest, RealFileTimes)
{
    const std::string folder = TestPaths::freshFolder("clock");
    const std::string path = folder + "/report.OUT";
    TestPaths::writeBytes(path, "@Time;\n");
    const std::optional<std::time_t> created = ReportClock::CreationTime(path);
    ASSERT_TRUE(created.has_value());
    EXPECT_LE(std::llabs(static_cast<long long>(*created - std::time(nullptr))), 120);
    EXPECT_FALSE(ReportClock::CreationTime(folder + "/missing.OUT").has_value());
    EXPECT_FALSE(ReportClock::CreationTime("").has_value());

    ReportClock clock(path);
    // Only the year is compared, because the exact second of creation is not known here.
    EXPECT_EQ(clock.FormatTimeText("%Y", 0), FormatTime("%Y", std::time(nullptr)));
    clock.SetReportPath(folder + "/missing.OUT");
    // The new path takes effect at once; no time from the earlier file is kept.
    EXPECT_EQ(clock.FormatTimeText("%Y", 0), "");
}

TEST_F(ClockTest, LongResultsAreNotCut)
{
    std::string format;
    for (int i = 0; i < 300; ++i)
        format += "%Y-%m-%d ";
    const std::string text = FormatTime(format, kNow);
    // One repeat gives ten characters of date and a space, so 300 repeats give 3300.
    EXPECT_EQ(text.size(), 300u * 11u);
}

}
