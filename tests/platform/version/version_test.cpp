/*
 * Checks that the version text is its three numbers joined by dots.
 */
#include "platform/version/Version.h"

#include <gtest/gtest.h>
#include <string>

TEST(Version, TextMatchesNumbers)
{
    const auto &v = platform::programVersion();
    EXPECT_EQ(v.text, std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch));
}
