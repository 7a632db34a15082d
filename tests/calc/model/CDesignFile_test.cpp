/*
 * Checks the design file as a whole: a six-byte version head, the input block and the result
 * block. Store output is compared with golden files, and Load is run on fixtures of several format
 * versions, on a newer format and on damaged data. Most loads go into a Document filled by
 * fillPrevious, so a value that the loader fails to replace, or replaces before the load has
 * succeeded, stands out. A CLoadContext carries the file's version out of the load.
 */
#include "calc/model/CCalcData.h"
#include "calc/model/CDesignFile.h"
#include "calc/model/CInputData.h"
#include "calc/model/CLoadContext.h"
#include "calc/model/ModelTexts.h"
#include "platform/msgbox/MessageBox.h"

#include "InputFixture.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using platform::Archive;
using platform::ArchiveException;

namespace {

std::string fixture(const std::string &name)
{
    return TestPaths::readBytes(TestPaths::fixture("mld/" + name));
}

// Every byte of an input, entries beyond the counts and the box section included.
std::string inputBytes(CInputData &d)
{
    Archive ar;
    d.Serialize(ar);
    return ar.byteString();
}

std::string resultBytes(CCalcData &c)
{
    Archive ar;
    c.Serialize(ar);
    return ar.byteString();
}

// A document that was open before: values that no fixture holds.
void fillPrevious(CInputData &d)
{
    // A format below 2.06 has no concrete strength, for example: after loading one, 240 must stand
    // here, and 999 would mean that the old document showed through.
    d.m_allow.m_sigmaCk = 999;
    d.m_allow.m_checkStability = 0;
    d.m_subgradeReaction.m_method = 1;
    d.m_subgradeReaction.m_toeSeismic = 77;
    d.m_subgradeReaction.m_heelSeismic = 78;
    d.m_boxShape.m_f = 9;
    for (COverLoad &o : d.m_overLoad)
        o.m_notLive = 5;
    for (CCondition &c : d.m_condition)
        c.m_waterCase = 3;
    d.m_soilData.m_c = 88;
    d.m_soilData.m_angleSource = 1;
    for (CRodData &r : d.m_rodData)
        r.m_cover = 55;
    d.m_calcCondition.m_sectionScope = 0;
    d.m_calcCondition.m_wedgeStep = 2;
    d.m_water.m_level[0][2] = 66;
}

struct Document {
    CInputData input;
    CCalcData results;
    Document()
    {
        fillPrevious(input);
        // Starts at 1, so that a 0 after a load proves the loader reset it, and a 1 after a
        // refusal proves it did not.
        results.m_calculated = 1;
    }
};

CDesignFile::LoadResult load(const std::string &bytes, Document &doc, CLoadContext &context)
{
    Archive ar(bytes);
    return CDesignFile::Load(ar, doc.input, doc.results, context);
}

// The golden files end after the input block, while a file in the current format is complete only
// with its results, so these are appended.
std::string withResults(std::string inputFile, int calculated)
{
    CCalcData results;
    results.m_calculated = calculated;
    return inputFile + resultBytes(results);
}

}

TEST(DesignFile, NewDocumentMatchesGolden)
{
    CInputData input;
    CCalcData results;
    Archive ar;
    CDesignFile::Store(ar, input, results);
    std::string bytes = ar.byteString();
    std::string golden = fixture("new-input.mld");
    // Has to stop the test when the output is shorter, since substr throws for a start position
    // beyond the end.
    ASSERT_GE(bytes.size(), golden.size());
    // The length 6 is given because the head is padded with zero bytes, at which a plain literal
    // would end.
    EXPECT_EQ(bytes.substr(0, 6), std::string("2.12\0\0", 6));
    EXPECT_EQ(bytes.substr(0, golden.size()), golden);
    // The result block follows even when nothing was calculated.
    EXPECT_EQ(bytes.substr(golden.size()), resultBytes(results));

    Document doc;
    CLoadContext context;
    ASSERT_EQ(load(bytes, doc, context), CDesignFile::LoadResult::Loaded);
    EXPECT_DOUBLE_EQ(context.m_fileVersion, 2.12);
    EXPECT_TRUE(doc.input == input);
    EXPECT_EQ(inputBytes(doc.input), inputBytes(input));
    EXPECT_EQ(doc.results.m_calculated, 0);
}

TEST(DesignFile, FilledInputMatchesGoldenAndLoadsBack)
{
    CInputData input;
    fillInput(input);
    Archive ar;
    // Head and input are written separately, as Store would append the result block that the
    // golden file does not have.
    CDesignFile::StoreHead(ar);
    input.Serialize(ar);
    std::string golden = fixture("filled-input.mld");
    EXPECT_EQ(ar.byteString(), golden);

    Document doc;
    CLoadContext context;
    ASSERT_EQ(load(withResults(golden, 1), doc, context), CDesignFile::LoadResult::Loaded);
    EXPECT_TRUE(doc.input == input);
    // The box section gets its own comparison and the bytes one more, so that members which
    // operator== may pass over are covered as well.
    EXPECT_TRUE(doc.input.m_boxShape == input.m_boxShape);
    EXPECT_EQ(inputBytes(doc.input), inputBytes(input));
    // Same format version: the results and their flag are read.
    EXPECT_EQ(doc.results.m_calculated, 1);
    EXPECT_FALSE(context.m_siUnits);
}

TEST(DesignFile, OlderFormatsFillWhatTheyLackWithNewDocumentValues)
{
    CInputData filled;
    fillInput(filled);
    const CInputData fresh;

    struct Case {
        const char *head;
        double version;
    };
    // The versions lie on both sides of the limits tested below. \"2.10\" reads as the number 2.1,
    // so it is above 2.09 and below 2.12.
    const Case cases[] = {{"0.21", 0.21}, {"1.0", 1.0}, {"2.0", 2.0}, {"2.05", 2.05}, {"2.08", 2.08}, {"2.10", 2.1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.head);
        const double v = c.version;
        Document doc;
        CLoadContext context;
        ASSERT_EQ(load(fixture(std::string("head-") + c.head + ".mld"), doc, context),
                  CDesignFile::LoadResult::Loaded);
        EXPECT_DOUBLE_EQ(context.m_fileVersion, v);
        const CInputData &in = doc.input;
        // Results are read only from the current format.
        EXPECT_EQ(doc.results.m_calculated, 0);

        // Always read.
        EXPECT_EQ(in.m_unitSystem, 1);
        EXPECT_TRUE(in.m_weight == filled.m_weight);
        EXPECT_TRUE(in.m_shape == filled.m_shape);
        EXPECT_TRUE(in.m_soilShape == filled.m_soilShape);
        EXPECT_TRUE(in.m_intensity == filled.m_intensity);
        // m_allow is checked by member and not as a whole, because two of its values depend on the
        // version.
        EXPECT_EQ(in.m_allow.m_qaSeismic, filled.m_allow.m_qaSeismic);
        EXPECT_EQ(in.m_soilData.m_cB, filled.m_soilData.m_cB);
        EXPECT_EQ(in.m_loadCount[0], 3);
        EXPECT_EQ(in.m_caseCount[1], 2);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(in.m_overLoad[i].m_name, filled.m_overLoad[i].m_name);
            EXPECT_EQ(in.m_condition[i].m_inertia, filled.m_condition[i].m_inertia);
        }

        // The stability switch from 2.0, the concrete strength from 2.06
        // (conventional units: 240 when absent).
        EXPECT_EQ(in.m_allow.m_checkStability, v >= 2.0 ? 0 : 1);
        // 2.05 still gets the default and 2.08 is the first case here to deliver the stored 210.5.
        EXPECT_EQ(in.m_allow.m_sigmaCk, v >= 2.06 ? 210.5 : 240.0);

        // Water-level cases 2 and 3 from 2.0, else zero.
        EXPECT_EQ(in.m_water.m_level[7][0], filled.m_water.m_level[7][0]);
        EXPECT_EQ(in.m_water.m_level[0][2], v >= 2.0 ? filled.m_water.m_level[0][2] : 0.0);

        // Live-load switch only above 2.0; cohesion, box, subgrade reaction and
        // water-level case of the study cases from 2.0.
        for (int i = 0; i < 6; ++i) {
            // The limits differ on purpose: a 2.0 file gets the default 1 for m_notLive but
            // already supplies m_waterCase, and from 2.05 on both come from the file.
            EXPECT_EQ(in.m_overLoad[i].m_notLive, v > 2.0 ? filled.m_overLoad[i].m_notLive : 1) << i;
            EXPECT_EQ(in.m_condition[i].m_waterCase, v >= 2.0 ? filled.m_condition[i].m_waterCase : 1) << i;
        }
        EXPECT_EQ(in.m_soilData.m_c, v >= 2.0 ? 2.5 : 0.0);
        EXPECT_EQ(in.m_soilData.m_angleSource, v >= 2.0 ? 1 : 0);
        EXPECT_TRUE(in.m_boxShape == (v >= 2.0 ? filled.m_boxShape : fresh.m_boxShape));
        EXPECT_EQ(in.m_subgradeReaction.m_method, v >= 2.0 ? 2 : 0);
        EXPECT_EQ(in.m_subgradeReaction.m_heelNormal, v >= 2.0 ? 12.5 : 0.0);
        // Of these cases only 2.10 reaches the 2.09 limit; the others must give 0 and not the 77
        // and 78 of the previous document.
        EXPECT_EQ(in.m_subgradeReaction.m_toeSeismic, v >= 2.09 ? 13.5 : 0.0);
        EXPECT_EQ(in.m_subgradeReaction.m_heelSeismic, v >= 2.09 ? 14.5 : 0.0);

        // Bar arrangements and calculation options.
        const CCalcCondition &cc = in.m_calcCondition;
        // Only the 0.21 file comes here. It supplies four of the six bar arrangements; the other
        // two and all calculation options must equal new objects.
        if (v < 0.22) {
            for (int i : {0, 4, 2, 1})
                EXPECT_TRUE(in.m_rodData[i] == filled.m_rodData[i]) << i;
            EXPECT_TRUE(in.m_rodData[3] == CRodData());
            EXPECT_TRUE(in.m_rodData[5] == CRodData());
            EXPECT_TRUE(cc == CCalcCondition());
        } else {
            for (int i = 0; i < 6; ++i)
                EXPECT_TRUE(in.m_rodData[i] == filled.m_rodData[i]) << i;
            EXPECT_EQ(cc.m_khMethod, 1);
            EXPECT_EQ(cc.m_sectionHeight, 1.375);
            EXPECT_EQ(cc.m_shearPosition, 7);
            // Strictly above 1.0, so the 1.0 file itself gets the default 1.
            EXPECT_EQ(cc.m_frontInertia, v > 1.0 ? 5 : 1);
            EXPECT_EQ(cc.m_toeMethod, v >= 2.0 ? 8 : 1);
            EXPECT_EQ(cc.m_heelMethod, v >= 2.0 ? 9 : 0);
            EXPECT_EQ(cc.m_wedgeStep, v >= 2.03 ? 10 : 0);
            // The previous document held 0, so that value must be gone in every one of these
            // formats.
            EXPECT_EQ(cc.m_sectionScope, 1);
        }
    }
}

TEST(DesignFile, NewerFormatIsRefusedAndTheDocumentKept)
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    Document doc;
    const std::string before = inputBytes(doc.input);
    // The 1.5 belongs to no file here; finding it again shows that a refused load leaves the
    // context alone.
    CLoadContext context(1.5);
    // The second entry is a bare head with nothing behind it. It must be refused by its version
    // alone, since reading on would raise an end-of-file exception instead of a refusal.
    for (const std::string &bytes : {fixture("head-2.13.mld"), std::string("3\0\0\0\0\0", 6)}) {
        sink.entries.clear();
        EXPECT_EQ(load(bytes, doc, context), CDesignFile::LoadResult::Refused);
        ASSERT_EQ(sink.entries.size(), 1u);
        EXPECT_EQ(sink.entries[0].text, modeltexts::newerFormat());
        EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::Error);
        EXPECT_EQ(sink.entries[0].buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(inputBytes(doc.input), before);
        EXPECT_EQ(doc.results.m_calculated, 1);
        EXPECT_EQ(context.m_fileVersion, 1.5);
    }
    EXPECT_EQ(modeltexts::newerFormat(),
              platform::sjis::fromUtf8(u8"このファイルは新しいバージョンで作成されました。\n読み込みを中止します。"));
}

TEST(DesignFile, VersionHeadIsANumber)
{
    struct Case {
        std::string text;
        double version;
    };
    // Reading stops at the first character that does not fit, and text without a number gives 0.
    // So \"2.12ab\" is 2.12, and \"0x10\" is 0 and not the 16 that strtod would return.
    const Case cases[] = {
        {"2.12", 2.12}, {"2.1", 2.1},  {"2.10", 2.1}, {"      ", 0.0}, {"abc", 0.0}, {"", 0.0},
        {" 2.05", 2.05}, {"2.12ab", 2.12}, {"1.", 1.0}, {".5", 0.5}, {"0x10", 0.0}, {"inf", 0.0},
    };
    // A comma locale must not change the reading.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string behind the returned pointer.
    std::string saved = previous ? previous : "C";
    // With a decimal comma, a reader that follows the locale would stop at the point and see 2. If
    // this locale is not installed, the call changes nothing and the cases run in the present one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(CLoadContext::ParseVersion(c.text), c.version) << c.text;
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(CLoadContext::ProgramVersion(), 2.12);
    // Exact equality counts here, since the loader compares versions with limits; the digits after
    // the point are a fraction, not a separate number.
    EXPECT_EQ(CLoadContext::ParseVersion("2.1"), CLoadContext::ParseVersion("2.10"));

    // Six blanks: version 0, loaded in the oldest layout.
    std::string bytes = fixture("head-0.21.mld");
    // Six characters replace six, so the rest of the file keeps its position.
    bytes.replace(0, 6, "      ");
    Document doc;
    // The initial 5 would be refused as a newer format if it were used; Load must replace it with
    // the version from the head.
    CLoadContext context(5);
    ASSERT_EQ(load(bytes, doc, context), CDesignFile::LoadResult::Loaded);
    EXPECT_EQ(context.m_fileVersion, 0.0);
    EXPECT_EQ(doc.input.m_soilShape.m_n, 1.5);
}

TEST(DesignFile, DamagedFilesFailCleanlyAndKeepTheDocument)
{
    CInputData filled;
    fillInput(filled);
    const std::string golden = fixture("filled-input.mld");
    const std::string full = withResults(golden, 1);
    Document doc;
    const std::string before = inputBytes(doc.input);
    const std::string beforeResults = resultBytes(doc.results);

    // One document serves all calls. If any failed load changed it, the comparison would fail
    // there and in every later call, so the first message names the culprit.
    auto expectFailure = [&](const std::string &bytes, const std::string &what) {
        CLoadContext context;
        try {
            load(bytes, doc, context);
            // ADD_FAILURE records the failure and goes on, so the document is still compared. An
            // exception of another type is not caught and fails the test.
            ADD_FAILURE() << what << ": loaded";
        } catch (const ArchiveException &e) {
            EXPECT_TRUE(e.cause() == ArchiveException::Cause::EndOfFile
                        || e.cause() == ArchiveException::Cause::BadFormat)
                << what;
        }
        EXPECT_EQ(inputBytes(doc.input), before) << what;
        EXPECT_EQ(resultBytes(doc.results), beforeResults) << what;
    };

    // Truncated anywhere: every length inside the input block, then a stride
    // through the result block.
    for (std::size_t n = 0; n < golden.size(); ++n)
        expectFailure(full.substr(0, n), "truncated at " + std::to_string(n));
    // The first cut leaves a complete input block and no result byte. Even then the document must
    // stay as it was, so the input may be handed over only after the results have been read.
    for (std::size_t n = golden.size(); n < full.size(); n += 97)
        expectFailure(full.substr(0, n), "truncated at " + std::to_string(n));
    expectFailure(full.substr(0, full.size() - 1), "last byte missing");

    // Offsets in the filled file: head 6, unit 4, weights 32, allowable values
    // 4 + 8 + 6 * 8 + 3 * 4 + 4 * 8, water 4 + 24 * 8, then the load counts.
    const std::size_t loadCounts = 6 + 4 + 32 + (4 + 8 + 48 + 12 + 32) + (4 + 192);
    const std::size_t firstName = loadCounts + 8;
    // The name is two double-byte characters and a digit, so its length byte is 5. This confirms
    // the offset; after a layout change the patches below would otherwise hit some other field.
    ASSERT_EQ(golden.substr(firstName, 1), std::string(1, char(5))); // "荷重1"

    std::string huge = full;
    // The single length byte gives way to a longer prefix that announces far more text than the
    // file holds. The load must end in an archive exception, not in an attempt to allocate that
    // much.
    huge.replace(firstName, 1, std::string("\xFF\xFF\xFF\xF0\xFF\xFF\xFF", 7));
    expectFailure(huge, "huge string length");
    std::string wide = full;
    wide.replace(firstName, 1, std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 9));
    expectFailure(wide, "huge wide string length");

    // The filled file holds 3 loads here, so 4 is just one too many, and the file still has plenty
    // of bytes after the count: the count itself must be refused.
    for (int count : {4, -1, 1000000}) {
        std::string bad = full;
        Archive patch;
        // Writing the number through an Archive gives it the byte layout that the loader expects,
        // and its four bytes replace four.
        patch << count;
        bad.replace(loadCounts, 4, patch.byteString());
        expectFailure(bad, "load count " + std::to_string(count));
    }
}

TEST(DesignFile, ConventionalUnitsSurviveSaveAndLoad)
{
    CInputData input;
    input.m_unitSystem = 1;
    // The unit system is set first because the values that Init fills in depend on it; 2.5 and 240
    // below are the conventional ones.
    input.Init(false);
    CCalcData results;
    Archive ar;
    CDesignFile::Store(ar, input, results);
    Document doc;
    CLoadContext context;
    ASSERT_EQ(load(ar.byteString(), doc, context), CDesignFile::LoadResult::Loaded);
    EXPECT_EQ(doc.input.m_unitSystem, 1);
    EXPECT_EQ(doc.input.m_weight.m_gammaC, 2.5);
    EXPECT_EQ(doc.input.m_allow.m_sigmaCk, 240);
}

TEST(DesignFile, FileOnDiskRoundTrip)
{
    CInputData input;
    fillInput(input);
    CCalcData results;
    Archive ar;
    CDesignFile::Store(ar, input, results);
    std::string path = TestPaths::freshFolder("mld") + "/a.mld";
    ar.writeToFile(path);
    Archive in = Archive::fromFile(path);
    CInputData target;
    CCalcData targetResults;
    CLoadContext context;
    ASSERT_EQ(CDesignFile::Load(in, target, targetResults, context), CDesignFile::LoadResult::Loaded);
    EXPECT_EQ(inputBytes(target), inputBytes(input));
    // The context is a local object of the caller, so the archive must not keep a pointer to it
    // once Load has returned.
    EXPECT_EQ(in.context(), nullptr);
}
