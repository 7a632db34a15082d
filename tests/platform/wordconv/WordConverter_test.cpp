/*
 * Expects no converter, only null, for a named and an empty identifier.
 */
#include "platform/wordconv/WordConverter.h"

#include <gtest/gtest.h>

TEST(WordConverter, IsNeverInstalled)
{
    EXPECT_EQ(platform::wordconv::createWordConverter("ZaVurizazer.Main.1"), nullptr);
    EXPECT_EQ(platform::wordconv::createWordConverter(""), nullptr);
}
