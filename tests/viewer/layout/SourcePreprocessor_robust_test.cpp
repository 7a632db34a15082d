/*
 * Feeds randomly damaged report sources to the line reader and to the preprocessor and checks
 * properties that must hold for whatever bytes arrive, since no exact output can be stored for
 * them. Sound fixture files are the seeds, and the mutator gets a list of fragments that matter to
 * the source language. The reader is checked against a simple model of text mode, the preprocessor
 * for success and a work file that opens.
 */
#include "viewer/report/SourceLanguage.h"
#include "viewer/layout/SourcePreprocessor.h"

#include "robust/Mutator.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fragments aim at edge cases: a Ctrl+Z in mid-text, a lone CR, a double-byte lead byte right
// before a line end, section numbers that are negative or too large for 32 bits, and lines of
// about 8191 and 9000 bytes. The insert of damaged.out names the very file the preprocessor test
// writes, so a source can include itself.
const std::vector<std::string> &sourceTokens()
{
    static const std::vector<std::string> tokens = {
        "@ADD ", "@ADD", "@Insert=", "@Title;", "Section=", "Text=", ";", "=", "\f", "\x1A", "\r", "\r\n",
        "\n", "@f;", "1", "+", "0", "-", "@Insert=damaged.out\r\n", "@ADD sub.out\r\n", "@ADD \r\n",
        "@Title;Section=99999999999;Text=\x81\r\n", "@Title;Section=-3;\r\n", "\x82", "\x81\x40",
        std::string(9000, 'L'), std::string(8191, 'M') + "\r\n"};
    return tokens;
}

// What text mode makes of the bytes: the text ends at Ctrl+Z, CR LF becomes LF.
std::string textModeOf(const std::string &bytes)
{
    // Without a Ctrl+Z, find gives npos and substr keeps the whole text. A CR that no LF follows
    // stays: "a\r\nb\rc" becomes "a\nb\rc".
    const std::string text = bytes.substr(0, bytes.find('\x1A'));
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

}

// Damaged sources through the line reader: the pieces hold the text-mode
// text, none is longer than the piece size, and going back to a piece's
// offset reads that piece again.
TEST(SourceLineReaderRobust, MutatedSourcesReadBackConsistently)
{
    const char *names[] = {"main.out", "sub.out", "fortran.out", "fortran_noend.out"};
    robust::Mutator mutator(31u, sourceTokens());
    for (const char *name : names) {
        const std::string seed = TestPaths::readBytes(TestPaths::fixture(std::string("preprocess/") + name));
        for (int round = 0; round < 150; ++round) {
            const std::string bytes = mutator.mutate(seed);
            // In every third round pieces hold at most 7 bytes, so that ordinary lines are cut
            // too; the other rounds use the full buffer less one.
            const size_t maxPiece = round % 3 == 0 ? 7 : kSourceBufferSize - 1;
            SourceLineReader reader(maxPiece);
            ASSERT_TRUE(reader.openBytes(bytes));
            std::vector<long long> offsets;
            std::vector<std::string> pieces;
            std::string all, line;
            for (;;) {
                // The offset has to be taken before the read, as it must point at the start of the
                // piece.
                const long long at = reader.tell();
                if (!reader.readLine(line))
                    break;
                ASSERT_LE(line.size(), maxPiece) << name << " round " << round;
                // Even a blank line holds its line feed, so an empty piece would mean that the
                // reader did not advance.
                ASSERT_FALSE(line.empty()) << name << " round " << round;
                // Pieces are not empty, so their number is bounded by the bytes; a reader that
                // stands still fails here instead of looping for ever.
                ASSERT_LT(pieces.size(), bytes.size() + 1) << name << " round " << round;
                offsets.push_back(at);
                pieces.push_back(line);
                all += line;
            }
            EXPECT_EQ(all, textModeOf(bytes)) << name << " round " << round;
            // Takes a sample of about eight pieces at most: with 100 pieces the step is 13. The
            // reader has already met the end, so seek must also make it readable again.
            for (size_t i = 0; i < pieces.size(); i += 1 + pieces.size() / 8) {
                ASSERT_TRUE(reader.seek(offsets[i])) << name << " round " << round;
                ASSERT_TRUE(reader.readLine(line)) << name << " round " << round;
                EXPECT_EQ(line, pieces[i]) << name << " round " << round << " piece " << i;
            }
        }
    }
}

// Damaged sources through the preprocessor, with and without carriage
// control: every run succeeds, writes its work file and ends.
TEST(SourcePreprocessorRobust, MutatedSourcesPreprocess)
{
    const std::string folder = TestPaths::freshFolder("prerobust");
    // The included files lie beside the damaged source, in the folder set as sourceFolder, so
    // surviving include commands find them.
    for (const char *include : {"sub.out", "inner.out"})
        TestPaths::writeBytes(folder + "/" + include,
                              TestPaths::readBytes(TestPaths::fixture(std::string("preprocess/") + include)));
    const std::string source = folder + "/damaged.out";
    const char *names[] = {"main.out", "sub.out", "fortran.out", "fortran_add.out", "fortran_noend.out"};
    robust::Mutator mutator(97u, sourceTokens());
    for (const char *name : names) {
        const std::string seed = TestPaths::readBytes(TestPaths::fixture(std::string("preprocess/") + name));
        for (int round = 0; round < 60; ++round) {
            TestPaths::writeBytes(source, mutator.mutate(seed));
            for (int mode = 0; mode < 2; ++mode) {
                // A new contents list and preprocessor for each run keep one run's state out of
                // the next; both modes get the same damaged bytes.
                ContentsList contents;
                SourcePreprocessor pre(contents);
                pre.environment().preprocessedName = folder + "/rka0001.tmp";
                pre.environment().fortran = mode == 1;
                pre.environment().contentsDepth = round % 3;
                pre.environment().sourceFolder = folder;
                EXPECT_TRUE(pre.PreprocessSource(source)) << name << " round " << round;
                SourceLineReader written;
                EXPECT_TRUE(written.open(folder + "/rka0001.tmp")) << name << " round " << round;
            }
        }
    }
}
