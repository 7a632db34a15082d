/*
 * Feeds damaged LZH archives to the loaded archive module and checks that it fails in an orderly
 * way. Each of six good archives is mutated 60 times; every result is extracted into an empty
 * folder and then put through the rapid and the full check. The outcome of a mutation is not known
 * beforehand, so the test checks rules that hold for any input instead of exact results.
 */
#include "platform/unlha/Unlha32Library.h"

#include "robust/Mutator.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace platform::unlha;

// Damaged archives of every method and header level: extraction ends with 0
// or one of the module's error codes, writes only into the target folder and,
// on an error, writes nothing; the checks answer 0 or 1.
TEST(ArchiverRobust, MutatedArchivesExtractSafely)
{
    Unlha32Library lib;
    ASSERT_TRUE(lib.load()) << "module not found in " << Unlha32Library::searchPaths();
    const std::set<int> codes = {Ok,
                                 ErrorDiskSpace,
                                 ErrorUnknownType,
                                 ErrorMethod,
                                 ErrorFileCrc,
                                 ErrorFileOpen,
                                 ErrorNotExist,
                                 ErrorTooManyFiles,
                                 ErrorMakeDirectory,
                                 ErrorCannotWrite,
                                 ErrorHeaderCrc,
                                 ErrorHeaderBroken,
                                 ErrorArcFileOpen,
                                 ErrorNotArcFile,
                                 ErrorCannotRead,
                                 ErrorFileStyle,
                                 ErrorSameNameFile,
                                 ErrorNotFileName,
                                 ErrorTooLarge,
                                 ErrorUnsafeName,
                                 ErrorLink};
    // Fragments handed to the mutator: method names as they stand in LZH headers, and pieces of
    // paths that could lead out of the target folder.
    const std::vector<std::string> tokens = {"-lh5-", "-lh0-", "-lhd-", "-lh7-", "../", "/", "\xFF", "..\\"};
    const char *names[] = {"l0_lh0.lzh", "l0_lh5.lzh", "l1_lh6.lzh", "l1_lh7.lzh", "l2_lh0.lzh", "l2_lh5.lzh"};
    robust::Mutator mutator(4242u, tokens);
    const std::string root = TestPaths::freshFolder("lharobust");
    const std::string archive = root + "/damaged.lzh";
    // The target lies one level below a folder that holds nothing else, so a file that escapes
    // through "../" shows up as a second entry there.
    const std::string parent = root + "/out";
    const std::string folder = parent + "/melt";
    int extracted = 0;
    for (const char *name : names) {
        const std::string seed = TestPaths::readBytes(TestPaths::fixture(std::string("lha/tool/") + name));
        ASSERT_FALSE(seed.empty()) << name;
        for (int round = 0; round < 60; ++round) {
            TestPaths::writeBytes(archive, mutator.mutate(seed));
            // Removed and made again each round, so files from an earlier extraction cannot be
            // taken for this one's.
            fs::remove_all(parent);
            fs::create_directories(folder);
            // Filled with a byte other than zero, so a zero found after the call was written by
            // the module: its message is terminated within the 4096 bytes.
            std::string output(4096, '\x7F');
            const std::string command = "e \"" + archive + "\" \"" + folder + "/\" -n";
            const int code = lib.unlha()(nullptr, command.c_str(), output.data(), uint32_t(output.size()));
            EXPECT_TRUE(codes.count(code)) << name << " round " << round << ": " << code;
            EXPECT_NE(output.find('\0'), std::string::npos) << name << " round " << round;
            // Exactly one entry, the target folder itself: two would mean a file was written
            // beside it, none that the folder was removed.
            EXPECT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 1)
                << name << " round " << round;
            if (code == Ok) {
                ++extracted;
            } else {
                EXPECT_TRUE(fs::is_empty(folder)) << name << " round " << round << ": " << code;
            }
            const int rapid = lib.checkArchive()(archive.c_str(), checkRapid);
            const int full = lib.checkArchive()(archive.c_str(), checkFullCrc);
            EXPECT_TRUE(rapid == 0 || rapid == 1) << name << " round " << round;
            EXPECT_TRUE(full == 0 || full == 1) << name << " round " << round;
            // The full check may not accept what the rapid one rejects. The reverse is allowed, as
            // damage can sit in the data alone.
            if (full == 1) {
                EXPECT_EQ(rapid, 1) << name << " round " << round;
            }
        }
    }
    // If no mutated archive could be extracted, the rounds would have tested nothing but the error
    // path.
    EXPECT_GT(extracted, 0);
}
