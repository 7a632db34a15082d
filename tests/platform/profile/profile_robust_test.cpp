#include "platform/profile/Profile.h"

#include "robust/Mutator.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace pp = platform::profile;

namespace {

// A name the engine can write and find again: printable ASCII without the
// bytes that end or open a name, no blanks at its ends.
bool plainName(const std::string &name)
{
    if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.front() == ';')
        return false;
    for (unsigned char c : name)
        if (c < 0x21 || c > 0x7E || c == '[' || c == ']' || c == '=')
            return false;
    return true;
}

}

// Damaged settings files: every reader answers, a key written into one of
// the file's sections is read back, and its removal gives the default again.
TEST(ProfileRobust, MutatedFilesReadAndWriteConsistently)
{
    const std::vector<std::string> tokens = {"[", "]", "=", ";", "\"", "'", "\r\n", "\n", "\r", "\t", " ",
                                             "[Page]\r\n", "Line=", "\x81", "\x81[", "\x81]", "0x", "-",
                                             "99999999999", "\x1A", std::string(600, 'k')};
    const char *names[] = {"settings/custom.ini", "settings/copied-defaults.ini"};
    const std::string path = TestPaths::freshFolder("inirobust") + "/damaged.ini";
    robust::Mutator mutator(555u, tokens);
    for (const char *name : names) {
        const std::string seed = TestPaths::readBytes(TestPaths::fixture(name));
        ASSERT_FALSE(seed.empty()) << name;
        for (int round = 0; round < 100; ++round) {
            TestPaths::writeBytes(path, mutator.mutate(seed));
            const auto sections = pp::sectionNames(path);
            // A few sections a round, a different few each time.
            for (size_t i = round % 5; i < sections.size(); i += 5) {
                const std::string &section = sections[i];
                for (const std::string &key : pp::keyNames(path, section)) {
                    const std::string value = pp::getString(path, section, key, "", 256);
                    EXPECT_LE(value.size(), 255u) << name << " round " << round;
                    pp::getInt(path, section, key, -1);
                }
                pp::sectionLines(path, section);
            }
            std::string target = "QaRobust";
            for (const std::string &section : sections)
                if (plainName(section)) {
                    target = section;
                    break;
                }
            ASSERT_TRUE(pp::writeString(path, target, std::string("QaProbe"), std::string("v123")))
                << name << " round " << round;
            EXPECT_EQ(pp::getString(path, target, "QaProbe", "none", 256), "v123")
                << name << " round " << round << " section " << target;
            EXPECT_EQ(pp::getInt(path, target, "QaProbe", 7), 0) << name << " round " << round;
            ASSERT_TRUE(pp::writeString(path, target, std::string("QaProbe"), std::nullopt))
                << name << " round " << round;
            EXPECT_EQ(pp::getString(path, target, "QaProbe", "none", 256), "none")
                << name << " round " << round << " section " << target;
        }
    }
}
