/*
 * Feeds mutated design files to the loader and to the document's open command. The first test
 * calls CDesignFile::Load directly, sorts the outcomes into loaded and failed, and compares stored
 * bytes to see what the records hold afterwards. The second goes through a file on disk and
 * CMarloDoc, where a failure must arrive as a return value and a message. Both keep a SinkGuard
 * alive so that messages are recorded and can be counted.
 */
#include "calc/model/CCalcData.h"
#include "calc/model/CDesignFile.h"
#include "calc/model/CInputData.h"
#include "calc/model/CLoadContext.h"
#include "calc/model/CMarloDoc.h"
#include "platform/msgbox/MessageBox.h"

#include "robust/Mutator.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

using platform::Archive;
using platform::ArchiveException;

namespace {

std::string storedBytes(CInputData &input, CCalcData &results)
{
    Archive ar;
    CDesignFile::Store(ar, input, results);
    return ar.byteString();
}

class SinkGuard
{
public:
    SinkGuard() { platform::setMessageSink(&sink); }
    // Takes the pointer back before the sink member is destroyed, which happens after this body.
    // It sets null and does not restore an earlier sink, so guards must not be nested.
    ~SinkGuard() { platform::setMessageSink(nullptr); }
    platform::RecordingMessageSink sink;
};

}

// Damaged design files: every load either succeeds, is refused, or raises the
// archive's own exception; a failed load leaves the records untouched, and a
// file that loads stores and loads again to the same bytes.
TEST(DesignFileRobust, MutatedFilesLoadOrFailCleanly)
{
    SinkGuard guard;
    const char *names[] = {"mld/filled-input.mld", "mld/head-0.21.mld", "mld/head-2.05.mld",
                           "mld/new-input.mld",    "mldresults/design.mld", "mldresults/format205.mld"};
    robust::Mutator mutator(20261219u);
    int loaded = 0, failed = 0;
    std::string before;
    {
        CInputData input;
        CCalcData results;
        results.m_calculated = 1;
        // One baseline serves every round, because each round starts from new records with the
        // same flag set.
        before = storedBytes(input, results);
    }
    for (const char *name : names) {
        const std::string seed = TestPaths::readBytes(TestPaths::fixture(name));
        ASSERT_FALSE(seed.empty()) << name;
        // Large fixtures get fewer rounds to keep the running time down, as a loaded file is
        // stored twice and parsed twice.
        const int rounds = seed.size() > 10000 ? 20 : 120;
        for (int round = 0; round < rounds; ++round) {
            const std::string bytes = mutator.mutate(seed);
            CInputData input;
            CCalcData results;
            results.m_calculated = 1;
            CLoadContext context;
            try {
                Archive ar(bytes);
                if (CDesignFile::Load(ar, input, results, context) == CDesignFile::LoadResult::Loaded) {
                    ++loaded;
                    // The comparison is with a second store and not with the mutated bytes, since
                    // an older file is stored again in the current format and may differ from what
                    // was read.
                    const std::string again = storedBytes(input, results);
                    CInputData input2;
                    CCalcData results2;
                    Archive ar2(again);
                    CLoadContext context2;
                    ASSERT_EQ(CDesignFile::Load(ar2, input2, results2, context2), CDesignFile::LoadResult::Loaded)
                        << name << " round " << round;
                    EXPECT_EQ(storedBytes(input2, results2), again) << name << " round " << round;
                } else {
                    ++failed;
                    // A refusal comes back as a result, not an exception, yet the same rule holds
                    // for the records.
                    EXPECT_EQ(storedBytes(input, results), before) << name << " round " << round;
                }
            } catch (const ArchiveException &e) {
                ++failed;
                EXPECT_TRUE(e.cause() == ArchiveException::Cause::EndOfFile
                            || e.cause() == ArchiveException::Cause::BadFormat)
                    << name << " round " << round << ": " << e.what();
                EXPECT_EQ(storedBytes(input, results), before) << name << " round " << round;
            }
        }
    }
    // Both outcomes must occur; if every file loaded or every file failed, one half of the checks
    // above would not have run.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(failed, 0);
}

// The document's open command with damaged files: false with one message, or
// true, never an escaping exception; a failed open keeps the document.
TEST(DesignFileRobust, DocumentOpenOfMutatedFiles)
{
    SinkGuard guard;
    const std::string seed = TestPaths::readBytes(TestPaths::fixture("mldresults/design.mld"));
    const std::string folder = TestPaths::freshFolder("robust");
    const std::string path = folder + "/damaged.mld";
    robust::Mutator mutator(7u);
    CMarloDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    for (int round = 0; round < 60; ++round) {
        TestPaths::writeBytes(path, mutator.mutate(seed));
        // Bytes and message count are taken anew each round, because the document and the sink
        // live through all sixty.
        const std::string before = storedBytes(doc.m_inputData, doc.m_calcData);
        const std::size_t messages = guard.sink.entries.size();
        // Starts as false, so an exception that prevented the assignment would be handled as a
        // failed open.
        bool ok = false;
        EXPECT_NO_THROW(ok = doc.OnOpenDocument(QString::fromStdString(path))) << "round " << round;
        if (ok) {
            EXPECT_EQ(guard.sink.entries.size(), messages) << "round " << round;
            // A mutated file that opened is replaced by a new document, so that the next round
            // does not build on its contents.
            ASSERT_TRUE(doc.OnNewDocument());
        } else {
            EXPECT_EQ(guard.sink.entries.size(), messages + 1) << "round " << round;
            EXPECT_EQ(storedBytes(doc.m_inputData, doc.m_calcData), before) << "round " << round;
        }
    }
}
