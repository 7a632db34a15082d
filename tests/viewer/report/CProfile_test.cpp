/*
 * Checks CProfile, which reads and writes typed values by section and key, over its two backings:
 * an INI file and registry keys. One parameterised test runs the same writes and reads over both,
 * so the two have to agree. Two plain tests then pin what belongs to one backing: the bytes and
 * number parsing of the INI file, and the machine root that can be read but not written. Where the
 * registry is used, two environment variables are first pointed at files in a fresh folder.
 */
#include "viewer/report/CProfile.h"

#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <cstdlib>
#include <gtest/gtest.h>

using platform::sjis::fromUtf8;
namespace reg = platform::registry;

namespace {

// The parameter picks the backing: true gives the registry store, false the INI file.
class Stores : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        folder = TestPaths::freshFolder("prof");
        // The paths must be in place before the store is built, because a user registry store
        // creates its key on construction.
        setenv("ORVIN_REGISTRY_USER", (folder + "/user.reg").c_str(), 1);
        setenv("ORVIN_REGISTRY_MACHINE", (folder + "/machine.reg").c_str(), 1);
        if (GetParam())
            store = std::make_unique<CProfile>("Software\\QBX\\Orvin", kProfileRootCurrentUser);
        else
            store = std::make_unique<CProfile>(folder + "/Orvin.ini", kProfileRootIni);
    }
    std::string folder;
    std::unique_ptr<CProfile> store;
};

}

TEST_P(Stores, TypedValuesRoundTripAndDefaultsFillGaps)
{
    EXPECT_EQ(store->IsRegistry(), GetParam());
    std::string header = fromUtf8(u8"ﾍｯﾀﾞ");
    std::string face = fromUtf8(u8"ＭＳ 明朝");
    // Nothing has been written yet, so each getter has to hand back the default it was given.
    EXPECT_EQ(store->GetInt("Page", "Line", 60), 60);
    EXPECT_EQ(store->GetString("Font", "FaceName", face), face);
    EXPECT_TRUE(store->GetBool("Frame", "Switch", true));
    EXPECT_DOUBLE_EQ(store->GetDouble("Frame", "X", 0.75), 0.75);

    store->WriteInt("Page", "Line", -7);
    store->WriteBool("Frame", "Switch", false);
    store->WriteString(header, "Text", std::string("  &PAGE  "));
    store->WriteString(header, "Empty", std::string());
    store->WriteDouble("Frame", "Width", 0.25);
    // Written as Page and Line but read in small letters: lookup ignores case in both backings.
    EXPECT_EQ(store->GetInt("page", "line", 0), -7);
    EXPECT_FALSE(store->GetBool("Frame", "Switch", true));
    EXPECT_EQ(store->GetString(header, "Text", "d"), "  &PAGE  ");
    EXPECT_EQ(store->GetString(header, "Empty", "d"), ""); // empty, not the default
    EXPECT_DOUBLE_EQ(store->GetDouble("Frame", "Width", 9), 0.25);
    // Doubles are kept as text with six decimals, so digits after the sixth do not survive a round
    // trip.
    EXPECT_EQ(store->GetString("Frame", "Width", ""), "0.250000");

    // GetInt tells a stored -1 from a missing key, but GetBool does not: one stored value gives
    // true or false depending on the default.
    store->WriteInt("Flags", "Minus", -1);
    EXPECT_EQ(store->GetInt("Flags", "Minus", 5), -1);
    EXPECT_TRUE(store->GetBool("Flags", "Minus", true)); // -1 counts as absent
    EXPECT_FALSE(store->GetBool("Flags", "Minus", false));

    // A null value removes this one key; its neighbour Empty stays.
    store->WriteString(header, "Text", std::nullopt);
    EXPECT_EQ(store->GetString(header, "Text", "gone"), "gone");
    EXPECT_EQ(store->GetString(header, "Empty", "d"), "");
    // A null key removes the whole section, whatever the value argument holds, and leaves Page
    // alone.
    store->WriteString(header, std::nullopt, std::string("ignored"));
    EXPECT_EQ(store->GetString(header, "Empty", "d"), "d");
    EXPECT_EQ(store->GetInt("Page", "Line", 0), -7);
}

INSTANTIATE_TEST_SUITE_P(IniAndRegistry, Stores, ::testing::Values(false, true),
                         [](const auto &p) { return p.param ? "Registry" : "Ini"; });

TEST(CProfileIni, WritesTheTextsTheFileExpects)
{
    std::string path = TestPaths::freshFolder("prof") + "/Orvin.ini";
    CProfile store(path, kProfileRootIni);
    EXPECT_EQ(store.GetName(), path);
    store.WriteInt("Page", "Line", 60);
    store.WriteBool("Frame", "Switch", true);
    store.WriteString("Frame", "BorderWidth", std::string("0.75"));
    store.WriteDouble("Frame", "D", -1.5);
    // Sections and keys stand in the order written. Strings are quoted, which keeps outer blanks,
    // while numbers are bare and true becomes 1.
    EXPECT_EQ(TestPaths::readBytes(path),
              "[Page]\r\nLine=60\r\n[Frame]\r\nSwitch=1\r\nBorderWidth=\"0.75\"\r\nD=-1.500000\r\n");
    // "1.5e1" and " 2x" as the C library reads them.
    TestPaths::writeBytes(path, "[A]\r\nd=1.5e1\r\ne= 2x\r\nb=yes\r\nc=7\r\n");
    EXPECT_DOUBLE_EQ(store.GetDouble("A", "d", 0), 15.0);
    EXPECT_DOUBLE_EQ(store.GetDouble("A", "e", 0), 2.0);
    EXPECT_FALSE(store.GetBool("A", "b", true)); // atoi("yes") is 0
    EXPECT_TRUE(store.GetBool("A", "c", false));
}

TEST(CProfileReg, MachineStoreReadsButNeverWrites)
{
    std::string folder = TestPaths::freshFolder("prof");
    setenv("ORVIN_REGISTRY_USER", (folder + "/user.reg").c_str(), 1);
    setenv("ORVIN_REGISTRY_MACHINE", (folder + "/machine.reg").c_str(), 1);
    // The values are planted through the registry API, because a machine store refuses to write
    // them.
    reg::Key page = reg::Key::create(reg::Hive::LocalMachine, "Software\\QBX\\Office\\Orvin\\Page");
    ASSERT_TRUE(page.setDword("Line", 50));
    ASSERT_TRUE(page.setString("Name", "m"));
    std::string before = TestPaths::readBytes(folder + "/machine.reg");

    CProfile machine("Software\\QBX\\Office\\Orvin", kProfileRootLocalMachine);
    EXPECT_TRUE(machine.IsRegistry());
    EXPECT_EQ(machine.GetName(), "Software\\QBX\\Office\\Orvin");
    EXPECT_EQ(machine.GetInt("Page", "Line", 60), 50);
    EXPECT_EQ(machine.GetString("Page", "Name", ""), "m");
    EXPECT_FALSE(machine.WriteInt("Page", "Line", 70));
    machine.WriteString("Page", "Name", std::string("x"));
    machine.WriteString("Page", std::nullopt, std::string("x"));
    machine.WriteString("New", "k", std::string("v"));
    // Covers a changed value, a section removal and a new section at once: the file must be
    // identical byte for byte.
    EXPECT_EQ(TestPaths::readBytes(folder + "/machine.reg"), before);
    EXPECT_EQ(machine.GetInt("Page", "Line", 60), 50);

    // A machine key that does not exist gives defaults and is not created.
    CProfile missing("Software\\QBX\\None\\Orvin", kProfileRootLocalMachine);
    EXPECT_EQ(missing.GetInt("Page", "Line", 60), 60);
    EXPECT_FALSE(reg::keyExists(reg::Hive::LocalMachine, "Software\\QBX\\None"));

    // The user store creates its key at once and stores DWORDs and strings.
    CProfile user("Software\\QBX\\Orvin", kProfileRootCurrentUser);
    EXPECT_TRUE(reg::keyExists(reg::Hive::CurrentUser, "Software\\QBX\\Orvin"));
    user.WriteInt("Page", "Line", 61);
    user.WriteString("Page", "Text", std::string("ab"));
    reg::Key userPage = reg::Key::open(reg::Hive::CurrentUser, "Software\\QBX\\Orvin\\Page");
    EXPECT_EQ(userPage.queryValue("Line")->type, reg::ValueType::Dword);
    // The stored data includes the closing NUL, so "ab" takes three bytes and the expected string
    // needs an explicit length.
    EXPECT_EQ(userPage.queryValue("Text"), (reg::Value{reg::ValueType::String, std::string("ab\0", 3)}));
    // A string value is no integer: the default applies.
    EXPECT_EQ(user.GetInt("Page", "Text", 3), 3);
}
