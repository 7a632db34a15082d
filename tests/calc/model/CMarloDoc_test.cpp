/*
 * Drives a CMarloDoc without any window, through its commands, file open and save, and Serialize,
 * and checks which state survives each step. The fixture replaces the dialogs with editable
 * functions and collects the message boxes in a sink, so a test arranges the document, sets a
 * dialog function, runs a command and then looks at data, flags and messages. Two flags run
 * through the tests: modified and calculated. Setting modified to true clears calculated, so the
 * order in which a test raises them matters.
 */
#include "calc/model/CMarloDoc.h"

#include "calc/model/CDialogRunner.h"
#include "calc/model/MarloCommands.h"
#include "calc/model/ModelTexts.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstring>
#include <functional>
#include <map>

namespace {

// Answers the input dialogs headless: each dialog edits its copies through an
// optional function and ends with OK when the function returns true.
class FakeDialogs : public CDialogRunner
{
public:
    // Arguments arrive by reference, so an edit reaches the caller's object even when the function
    // returns false. It is then up to the document to drop the edit.
    std::function<bool(int &)> unit;
    std::function<bool(CShape &, CSoilShape &)> shape;
    std::function<bool(const CUnitString *, CWeight &, CSoilData &, CIntensity &, CRodData (&)[6])> status;
    std::function<bool(CUnitString &, int (&)[2], COverLoad (&)[6])> overload;
    std::function<bool(CWater &)> water;
    std::function<bool(const CUnitString *, CSubgradeReaction &, CBoxShape &)> subgrade;
    std::function<bool(const CUnitString *, CAllow &)> allow;
    std::function<bool(CCalcCondition &)> calcCondition;
    std::function<bool(const int (&)[2], int (&)[2], CCondition (&)[6])> cases;
    // An entry appears when a dialog first runs, so size() gives the number of different dialogs
    // opened, not the number of runs.
    std::map<std::string, int> runs;

    bool RunUnitDialog(int &u) override { return run("unit", unit, u); }
    bool RunShapeDialog(CShape &s, CSoilShape &f) override { return run("shape", shape, s, f); }
    bool RunStatusDialog(const CUnitString *us, CWeight &w, CSoilData &sd, CIntensity &i, CRodData (&r)[6]) override
    {
        return run("status", status, us, w, sd, i, r);
    }
    bool RunOverloadDialog(CUnitString &us, int (&c)[2], COverLoad (&l)[6]) override
    {
        return run("overload", overload, us, c, l);
    }
    bool RunWaterDialog(CWater &w) override { return run("water", water, w); }
    bool RunSubgradeReactionDialog(const CUnitString *us, CSubgradeReaction &s, CBoxShape &b) override
    {
        return run("subgrade", subgrade, us, s, b);
    }
    bool RunAllowDialog(const CUnitString *us, CAllow &a) override { return run("allow", allow, us, a); }
    bool RunCalcConditionDialog(CCalcCondition &c) override { return run("calcCondition", calcCondition, c); }
    bool RunCaseDialog(const int (&lc)[2], int (&cc)[2], CCondition (&c)[6]) override
    {
        return run("cases", cases, lc, cc, c);
    }

private:
    // Counts the run before asking the function, so a cancelled dialog is counted too.
    template <class F, class... A> bool run(const char *name, F &f, A &&...args)
    {
        ++runs[name];
        // An unset function acts as Cancel. A test therefore has to set a function for a dialog
        // that should end with OK.
        return f ? f(std::forward<A>(args)...) : false;
    }
};

// Being generic, this one object converts to the function type of any dialog above. It presses OK
// and edits nothing.
auto ok = [](auto &&...) { return true; };

class MarloDocTest : public ::testing::Test
{
protected:
    // Gives the tests one starting point: the fake dialogs connected, a new document and a folder
    // for the files.
    void SetUp() override
    {
        doc.SetDialogRunner(&dialogs);
        doc.OnNewDocument();
        folder = TestPaths::freshFolder("doc");
    }

    // A document that has results: the flag and one distinctive value.
    void pretendCalculated()
    {
        // Writes the flag directly, since SetModifiedFlag can only clear it. The two values differ
        // from zero, which is what cleared results hold, so a test can tell kept results from
        // cleared ones.
        doc.m_calcData.m_calculated = 1;
        doc.m_calcData.m_caseData[0].m_stable.m_fs = 1.9;
        doc.m_calcData.m_bodyWeight.m_weight = 123.5;
    }

    QString file(const char *name) const { return QString::fromStdString(folder + "/" + name); }

    // Declaration order matters here. The guard points at the sink and the document at the
    // dialogs; members are destroyed in reverse order, so both targets outlive their users.
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard{&sink};
    FakeDialogs dialogs;
    CMarloDoc doc;
    std::string folder;
};

std::string bytesOf(const QString &path)
{
    return TestPaths::readBytes(path.toStdString());
}

}

// Moves the document away from its defaults first, so that the expectations prove a reset and not
// just untouched initial values.
TEST_F(MarloDocTest, NewDocumentIsSiNotModifiedNotCalculated)
{
    doc.m_inputData.m_unitSystem = 1;
    doc.m_unitString.SetGravitational();
    doc.m_inputData.m_shape.m_H1 = 5;
    pretendCalculated();
    // Passing false leaves the calculated flag at 1, so it is OnNewDocument that has to clear it.
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(0, doc.m_inputData.m_unitSystem);
    EXPECT_TRUE(doc.m_unitString.m_isSI);
    EXPECT_EQ(0.0, doc.m_inputData.m_shape.m_H1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.IsCalculated());
    EXPECT_FALSE(doc.OnUpdateCalculated());
    EXPECT_EQ(0.0, doc.m_calcData.m_bodyWeight.m_weight);
    EXPECT_EQ(modeltexts::untitled(), doc.GetTitle());
}

// The flag works one way: true makes the results outdated, while false, as after a save, leaves
// them valid.
TEST_F(MarloDocTest, ModifiedFlagClearsCalculatedOnlyWhenSet)
{
    pretendCalculated();
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(doc.IsCalculated());
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.IsCalculated());
}

TEST_F(MarloDocTest, SaveOpenRoundTripsByteForByteAndKeepsCalculatedState)
{
    doc.m_inputData.m_shape.m_H1 = 3.25;
    // Full-width Japanese text makes the round trip cover characters outside ASCII.
    doc.m_inputData.m_overLoad[2].m_name = platform::sjis::fromUtf8(u8"載荷重３");
    pretendCalculated();
    doc.SetModifiedFlag(false);
    doc.m_calcData.m_calculated = 1;
    const QString path = file("a.mld");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.IsCalculated());
    const std::string saved = bytesOf(path);
    ASSERT_GE(saved.size(), 6u);
    // The head takes six bytes: the four characters of the version and two zero bytes. The
    // explicit length is needed because a plain literal would end at the first zero.
    EXPECT_EQ(std::string("2.12\0\0", 6), saved.substr(0, 6));

    CMarloDoc other;
    // Raised beforehand, so that the cleared flag below is the work of OnOpenDocument.
    other.SetModifiedFlag(true);
    ASSERT_TRUE(other.OnOpenDocument(path));
    EXPECT_FALSE(other.IsModified());
    EXPECT_TRUE(other.IsCalculated());
    EXPECT_TRUE(other.OnUpdateCalculated());
    EXPECT_EQ(1.9, other.m_calcData.m_caseData[0].m_stable.m_fs);
    EXPECT_TRUE(other.m_inputData == doc.m_inputData);
    EXPECT_TRUE(other.m_calcData == doc.m_calcData);
    EXPECT_EQ("a.mld", other.GetTitle());
    const QString again = file("b.mld");
    ASSERT_TRUE(other.OnSaveDocument(again));
    // Comparing the bytes of both files also covers stored fields that the equality operators may
    // leave out.
    EXPECT_EQ(saved, bytesOf(again));
    EXPECT_TRUE(sink.entries.empty());
}

// Pins the file layout: six bytes of head, the input block, then the result block. Both blocks are
// written again into empty archives just to learn their sizes.
TEST_F(MarloDocTest, ResultBlockWrittenEvenWhenNotCalculated)
{
    const QString path = file("n.mld");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    platform::Archive input;
    CInputData copy(doc.m_inputData);
    copy.Serialize(input);
    platform::Archive results;
    doc.m_calcData.Serialize(results);
    const std::string saved = bytesOf(path);
    EXPECT_EQ(6 + input.bytes().size() + results.bytes().size(), saved.size());
    // Starts at -1 so that a 0 must come from the file. The calculated flag is the first four
    // bytes of the result block, and memcpy reads it whatever its alignment.
    int flag = -1;
    std::memcpy(&flag, saved.data() + 6 + input.bytes().size(), 4);
    EXPECT_EQ(0, flag);
}

TEST_F(MarloDocTest, OlderFormatOpensWithoutResults)
{
    pretendCalculated();
    const QString path = file("old.mld");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    std::string bytes = bytesOf(path);
    // Only the head changes. The result block with its flag still follows the input, so the open
    // has to go by the version and not by the data left in the file.
    std::memcpy(bytes.data(), "2.11\0\0", 6);
    TestPaths::writeBytes(path.toStdString(), bytes);

    CMarloDoc other;
    other.m_inputData.m_calcCondition.m_sectionScope = 0;
    // Stale results in the receiving document: the open must clear them, not merely skip the
    // reading.
    other.m_calcData.m_calculated = 1;
    other.m_calcData.m_bodyWeight.m_weight = 7;
    ASSERT_TRUE(other.OnOpenDocument(path));
    EXPECT_FALSE(other.IsCalculated());
    EXPECT_FALSE(other.IsModified());
    EXPECT_EQ(0.0, other.m_calcData.m_bodyWeight.m_weight); // results not read: cleared
    // Saving again writes the results with the flag 0 at the current format.
    const QString again = file("again.mld");
    ASSERT_TRUE(other.OnSaveDocument(again));
    CMarloDoc third;
    ASSERT_TRUE(third.OnOpenDocument(again));
    EXPECT_FALSE(third.IsCalculated());
}

TEST_F(MarloDocTest, NewerFormatIsRefusedAndDocumentKept)
{
    const QString path = file("new.mld");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const QString keep = file("keep.mld");
    doc.m_inputData.m_shape.m_H1 = 4.5;
    pretendCalculated();
    ASSERT_TRUE(doc.OnSaveDocument(keep));
    // Passing true clears the calculated flag, so the next line has to raise it again afterwards.
    // With both flags up, a refused open that touched either one would show.
    doc.SetModifiedFlag(true);
    doc.m_calcData.m_calculated = 1;
    // The first head is just above the current 2.12, the second has a higher leading number. Both
    // literals are padded with zeros because six bytes are copied from them.
    for (const char *head : {"2.13\0\0", "3\0\0\0\0\0"}) {
        SCOPED_TRACE(head);
        std::string bytes = bytesOf(path);
        std::memcpy(bytes.data(), head, 6);
        TestPaths::writeBytes(path.toStdString(), bytes);
        sink.entries.clear();
        EXPECT_FALSE(doc.OnOpenDocument(path));
        ASSERT_EQ(1u, sink.entries.size());
        EXPECT_EQ(modeltexts::newerFormat(), sink.entries[0].text);
        EXPECT_EQ(platform::MsgIcon::Error, sink.entries[0].icon);
        EXPECT_EQ(platform::MsgButtons::Ok, sink.entries[0].buttons);
        EXPECT_EQ(4.5, doc.m_inputData.m_shape.m_H1);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(doc.IsCalculated());
        // The path still names the last file saved, not the one refused, so a later save by path
        // goes to the right file.
        EXPECT_EQ(keep, doc.GetPathName());
    }
}

// A failed open must be all or nothing: one error message that names the file, and a document with
// its old input, units and flags.
TEST_F(MarloDocTest, DamagedFileGivesClearErrorAndLeavesDocument)
{
    doc.m_inputData.m_shape.m_H1 = 2.5;
    pretendCalculated();
    const QString path = file("d.mld");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::string good = bytesOf(path);

    CMarloDoc other;
    other.m_inputData.m_shape.m_H1 = 9;
    other.m_inputData.m_unitSystem = 1;
    // The unit strings are separate from m_unitSystem, so a test that sets the number by hand must
    // switch them as well.
    other.m_unitString.SetGravitational();
    // Truncated in the head, in the input block and in the result block.
    for (size_t cut : {size_t(3), size_t(200), good.size() - 300, good.size() - 1}) {
        SCOPED_TRACE(cut);
        TestPaths::writeBytes(path.toStdString(), good.substr(0, cut));
        sink.entries.clear();
        EXPECT_FALSE(other.OnOpenDocument(path));
        ASSERT_EQ(1u, sink.entries.size());
        EXPECT_EQ(platform::MsgIcon::Error, sink.entries[0].icon);
        EXPECT_NE(std::string::npos, sink.entries[0].text.find("d.mld"));
        EXPECT_EQ(9.0, other.m_inputData.m_shape.m_H1);
        EXPECT_EQ(1, other.m_inputData.m_unitSystem);
        EXPECT_FALSE(other.m_unitString.m_isSI);
        EXPECT_FALSE(other.IsCalculated());
    }
    sink.entries.clear();
    EXPECT_FALSE(other.OnOpenDocument(file("missing.mld")));
    EXPECT_EQ(1u, sink.entries.size());
}

// The file holds only the head, input and results, so the unit strings are not stored. Opening has
// to set them from the unit system it reads.
TEST_F(MarloDocTest, ConventionalUnitsSurviveSaveAndOpen)
{
    dialogs.unit = [](int &u) {
        u = 1;
        return true;
    };
    doc.OnUnitSystem();
    const QString path = file("c.mld");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    CMarloDoc other;
    ASSERT_TRUE(other.OnOpenDocument(path));
    EXPECT_EQ(1, other.m_inputData.m_unitSystem);
    EXPECT_FALSE(other.m_unitString.m_isSI);
    EXPECT_EQ(doc.m_unitString.m_unit[5], other.m_unitString.m_unit[5]);
}

// Changing the unit system does more than relabel: it puts unit-dependent input back to the
// defaults of the new system, keeps lengths and choices, drops the results and warns the user.
TEST_F(MarloDocTest, UnitCommand)
{
    pretendCalculated();
    doc.SetModifiedFlag(false);
    doc.m_calcData.m_calculated = 1;
    // Values chosen to differ from what a reset gives. The height 3, the method 2 and the box
    // length 2.5 must stay, while the load count goes from 3 to 1 and the gate load from 40 to 0.
    doc.m_inputData.m_shape.m_H1 = 3;
    doc.m_inputData.m_loadCount[0] = 3;
    doc.m_inputData.m_subgradeReaction.m_method = 2;
    doc.m_inputData.m_boxShape.m_f = 2.5;
    doc.m_inputData.m_boxShape.m_gateLoadNormal = 40;

    // The same system, or Cancel: nothing.
    dialogs.unit = [](int &) { return true; };
    doc.OnCommand(marlocmd::UnitSystem);
    dialogs.unit = [](int &u) {
        u = 1;
        return false;
    };
    doc.OnCommand(marlocmd::UnitSystem);
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.IsCalculated());
    EXPECT_EQ(0, doc.m_inputData.m_unitSystem);

    dialogs.unit = [](int &u) {
        // Still 0 after the cancelled run above set its argument to 1, so the dialog works on a
        // copy.
        EXPECT_EQ(0, u);
        u = 1;
        return true;
    };
    doc.OnCommand(marlocmd::UnitSystem);
    EXPECT_EQ(1, doc.m_inputData.m_unitSystem);
    EXPECT_FALSE(doc.m_unitString.m_isSI);
    // The unit weights are those of the new system: this one is 24.5 in a new SI document, as the
    // end of the test shows, and 2.5 here.
    EXPECT_EQ(2.5, doc.m_inputData.m_weight.m_gammaC);
    EXPECT_EQ(2.0, doc.m_inputData.m_weight.m_gammaT);
    EXPECT_EQ(1.9, doc.m_inputData.m_weight.m_gammaS);
    EXPECT_EQ(1.0, doc.m_inputData.m_weight.m_gammaW);
    EXPECT_EQ("tf", doc.m_unitString.m_unit[9]);
    EXPECT_EQ(3.0, doc.m_inputData.m_shape.m_H1);
    EXPECT_EQ(1, doc.m_inputData.m_loadCount[0]);
    EXPECT_EQ(2, doc.m_inputData.m_subgradeReaction.m_method);
    EXPECT_EQ(2.5, doc.m_inputData.m_boxShape.m_f);
    EXPECT_EQ(0.0, doc.m_inputData.m_boxShape.m_gateLoadNormal);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.IsCalculated());
    ASSERT_EQ(1u, sink.entries.size());
    EXPECT_EQ(modeltexts::unitSystemChanged(), sink.entries[0].text);
    EXPECT_EQ(platform::MsgIcon::Warning, sink.entries[0].icon);
    EXPECT_EQ(platform::MsgButtons::Ok, sink.entries[0].buttons);

    // A new document afterwards is SI again.
    doc.OnNewDocument();
    EXPECT_TRUE(doc.m_unitString.m_isSI);
    EXPECT_EQ(24.5, doc.m_inputData.m_weight.m_gammaC);
}

// OK alone is no change. The document compares what comes back with what it holds, and touches its
// flags only when they differ.
TEST_F(MarloDocTest, InputCommandsWithoutChangesKeepState)
{
    pretendCalculated();
    doc.SetModifiedFlag(false);
    doc.m_calcData.m_calculated = 1;
    const CInputData before(doc.m_inputData);
    dialogs.shape = ok;
    dialogs.status = ok;
    dialogs.overload = ok;
    dialogs.water = ok;
    dialogs.subgrade = ok;
    dialogs.allow = ok;
    dialogs.calcCondition = ok;
    dialogs.cases = ok;
    for (int command : marlocmd::InputChain)
        EXPECT_TRUE(doc.OnCommand(command));
    // One entry for each of the eight functions set above. The unit dialog is not part of the
    // chain and would make it nine.
    EXPECT_EQ(8u, dialogs.runs.size());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.IsCalculated());
    EXPECT_TRUE(doc.m_inputData == before);

    // Cancel throws away whatever the dialog changed.
    dialogs.water = [](CWater &w) {
        w.m_level[0][0] = 9;
        return false;
    };
    doc.OnInputWater();
    EXPECT_EQ(0.0, doc.m_inputData.m_water.m_level[0][0]);
    EXPECT_TRUE(doc.IsCalculated());
    // The document does not take the report command and answers false, unlike the input commands
    // above.
    EXPECT_FALSE(doc.OnCommand(marlocmd::ReportOutput));
}

TEST_F(MarloDocTest, CalculateCommandRunsTheCalculation)
{
    // A new document lacks its shape: the run stops at the input check with
    // its message, which shows the command reached the calculation.
    EXPECT_TRUE(doc.OnCommand(marlocmd::Calculate));
    EXPECT_FALSE(doc.IsCalculated());
    EXPECT_FALSE(sink.entries.empty());
}

// Runs one edit per command against a new document. A change must mark the document modified, drop
// the calculated state and leave neighbouring records as they were.
TEST_F(MarloDocTest, EachInputCommandTakesBackOnlyWhatChanged)
{
    // One row of the table: arrange installs the dialog function, command opens that dialog, and
    // check compares the input from before and after.
    struct Step {
        const char *name;
        std::function<void()> arrange;
        int command;
        std::function<void(const CInputData &before, const CInputData &after)> check;
    };
    const Step steps[] = {
        {"shape: both records when one differs",
         [&] {
             dialogs.shape = [](CShape &s, CSoilShape &f) {
                 s.m_b3 = 0.5;
                 EXPECT_EQ(0, f.m_type);
                 return true;
             };
         },
         marlocmd::InputShape,
         [](const CInputData &, const CInputData &a) { EXPECT_EQ(0.5, a.m_shape.m_b3); }},
        {"materials: one bar spacing",
         [&] {
             // This function is called after arrange has returned. That works because doc is a
             // member of the fixture, reached through this, and not a local variable of arrange.
             dialogs.status = [&](const CUnitString *us, CWeight &, CSoilData &, CIntensity &, CRodData (&r)[6]) {
                 // The materials dialog gets the document's own unit strings, read-only. The
                 // surcharge dialog gets a copy, because it may write to them.
                 EXPECT_EQ(&doc.m_unitString, us);
                 r[4].m_spacing = 125;
                 return true;
             };
         },
         marlocmd::InputStatus,
         [](const CInputData &b, const CInputData &a) {
             EXPECT_EQ(125, a.m_rodData[4].m_spacing);
             EXPECT_TRUE(a.m_rodData[3] == b.m_rodData[3]);
             EXPECT_TRUE(a.m_weight == b.m_weight);
         }},
        {"water levels",
         [&] {
             dialogs.water = [](CWater &w) {
                 w.m_level[7][1] = 1.5;
                 return true;
             };
         },
         marlocmd::InputWater, [](const CInputData &, const CInputData &a) { EXPECT_EQ(1.5, a.m_water.m_level[7][1]); }},
        {"subgrade reaction and box separately",
         [&] {
             // Edits only the box. The subgrade reaction goes through the same dialog and must
             // come back equal.
             dialogs.subgrade = [](const CUnitString *, CSubgradeReaction &, CBoxShape &b) {
                 b.m_g = 3;
                 return true;
             };
         },
         marlocmd::InputSubgradeReaction,
         [](const CInputData &b, const CInputData &a) {
             EXPECT_EQ(3.0, a.m_boxShape.m_g);
             EXPECT_TRUE(a.m_subgradeReaction == b.m_subgradeReaction);
         }},
        {"allowable values",
         [&] {
             dialogs.allow = [](const CUnitString *, CAllow &al) {
                 al.m_qaNormal = 250;
                 return true;
             };
         },
         marlocmd::InputAllow, [](const CInputData &, const CInputData &a) { EXPECT_EQ(250.0, a.m_allow.m_qaNormal); }},
        {"calculation options",
         [&] {
             dialogs.calcCondition = [](CCalcCondition &c) {
                 c.m_stressMethod = 0;
                 return true;
             };
         },
         marlocmd::InputCalcCondition,
         [](const CInputData &, const CInputData &a) { EXPECT_EQ(0, a.m_calcCondition.m_stressMethod); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // Clears the modified flag and the edits of the step before, so the steps do not depend on
        // their order.
        doc.OnNewDocument();
        pretendCalculated();
        step.arrange();
        const CInputData before(doc.m_inputData);
        doc.OnCommand(step.command);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_FALSE(doc.IsCalculated());
        // For the same reason the document cannot rely on comparing whole inputs to notice a box
        // edit, yet the modified flag above must be set.
        if (step.command != marlocmd::InputSubgradeReaction) { // the box takes no part in the input's equality
            EXPECT_FALSE(doc.m_inputData == before);
        }
        step.check(before, doc.m_inputData);
    }
}

// The count limits what is taken back from the dialog, not what is handed to it or kept. Loads
// beyond a smaller count stay in the document and return when the count grows.
TEST_F(MarloDocTest, SurchargeCountShrinksButLoadsStay)
{
    doc.m_inputData.m_loadCount[0] = 3;
    // Gives the first three loads 10, 20 and 30, so a mixed-up or lost slot shows by its value.
    for (int i = 0; i < 3; ++i)
        doc.m_inputData.m_overLoad[i].m_q = 10.0 * (i + 1);
    doc.SetModifiedFlag(false);
    dialogs.overload = [&](CUnitString &us, int (&c)[2], COverLoad (&l)[6]) {
        EXPECT_NE(&doc.m_unitString, &us);
        EXPECT_EQ(30.0, l[2].m_q); // all three loads are handed over
        // With the count going from 3 to 1, only slot 0 is taken back and becomes 11. Slot 1 keeps
        // 20 despite the 99, and slot 2 keeps 30.
        c[0] = 1;
        l[0].m_q = 11;
        l[1].m_q = 99; // beyond the new count: not taken back
        return true;
    };
    doc.OnInputOverload();
    EXPECT_EQ(1, doc.m_inputData.m_loadCount[0]);
    EXPECT_EQ(11.0, doc.m_inputData.m_overLoad[0].m_q);
    EXPECT_EQ(20.0, doc.m_inputData.m_overLoad[1].m_q);
    EXPECT_EQ(30.0, doc.m_inputData.m_overLoad[2].m_q);
    EXPECT_TRUE(doc.IsModified());

    dialogs.overload = [](CUnitString &, int (&c)[2], COverLoad (&l)[6]) {
        // The count is 1 at this point, but the second load is still handed over with its old
        // value, so raising the count to 3 restores it.
        EXPECT_EQ(20.0, l[1].m_q);
        c[0] = 3;
        return true;
    };
    doc.OnInputOverload();
    EXPECT_EQ(3, doc.m_inputData.m_loadCount[0]);
    EXPECT_EQ(20.0, doc.m_inputData.m_overLoad[1].m_q);

    // A count out of range from a dialog is stored, but the take-back stays
    // within the kind's three loads.
    dialogs.overload = [](CUnitString &, int (&c)[2], COverLoad (&l)[6]) {
        // The 7 is treated as three loads, so slot 2 becomes 33. The -2 is treated as none, so
        // slot 3, the first of the second kind, keeps 0 and not 5.
        c[0] = 7;
        c[1] = -2;
        l[2].m_q = 33;
        l[3].m_q = 5;
        return true;
    };
    doc.OnInputOverload();
    EXPECT_EQ(7, doc.m_inputData.m_loadCount[0]);
    EXPECT_EQ(33.0, doc.m_inputData.m_overLoad[2].m_q);
    EXPECT_EQ(0.0, doc.m_inputData.m_overLoad[3].m_q);
}

// Study cases differ from loads: slots beyond the count reach the dialog as default cases, not
// with what the document still holds there.
TEST_F(MarloDocTest, StudyCasesHandedUpToCountsAndTakenBackUpToNewCounts)
{
    doc.m_inputData.m_caseCount[0] = 1;
    doc.m_inputData.m_condition[0].m_name = "N1";
    doc.m_inputData.m_condition[1].m_name = "N2 beyond the count";
    doc.m_inputData.m_loadCount[1] = 2;
    doc.SetModifiedFlag(false);
    dialogs.cases = [](const int (&lc)[2], int (&)[2], CCondition (&c)[6]) {
        EXPECT_EQ(2, lc[1]);
        EXPECT_EQ("N1", c[0].m_name);
        EXPECT_EQ("", c[1].m_name); // a default case
        EXPECT_EQ(0, c[0].m_inertia);
        return true;
    };
    doc.OnInputCase();
    // The dialog saw slot 1 empty while the document holds a name there. The comparison must stop
    // at the count of 1, or this plain OK would pass for an edit.
    EXPECT_FALSE(doc.IsModified());

    // Raising the count from 1 to 2 brings slot 1 into the take-back, so the new name replaces the
    // old one left beyond the count.
    dialogs.cases = [](const int (&)[2], int (&cc)[2], CCondition (&c)[6]) {
        cc[0] = 2;
        c[1].m_name = "new";
        cc[1] = 0;
        return true;
    };
    doc.OnInputCase();
    EXPECT_EQ(2, doc.m_inputData.m_caseCount[0]);
    EXPECT_EQ(0, doc.m_inputData.m_caseCount[1]);
    EXPECT_EQ("new", doc.m_inputData.m_condition[1].m_name);
    EXPECT_TRUE(doc.IsModified());
}

// A null runner is allowed and has the effect of Cancel in every dialog: no data changes and both
// flags stay.
TEST_F(MarloDocTest, WithoutDialogRunnerCommandsDoNothing)
{
    doc.SetDialogRunner(nullptr);
    pretendCalculated();
    doc.SetModifiedFlag(false);
    doc.m_calcData.m_calculated = 1;
    for (int command : marlocmd::InputChain)
        doc.OnCommand(command);
    doc.OnCommand(marlocmd::UnitSystem);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.IsCalculated());
}

// Calls Serialize directly, without a file. The same method writes into an empty archive and reads
// from one built on bytes.
TEST_F(MarloDocTest, SerializeReadsIntoTheDocumentAndRefusesNewerHeads)
{
    doc.m_inputData.m_shape.m_b5 = 1.75;
    pretendCalculated();
    platform::Archive out;
    doc.Serialize(out);
    std::string bytes = out.byteString();

    CMarloDoc other;
    platform::Archive in(bytes);
    other.Serialize(in);
    EXPECT_EQ(1.75, other.m_inputData.m_shape.m_b5);
    EXPECT_TRUE(other.IsCalculated());

    std::memcpy(bytes.data(), "9.9\0\0\0", 6);
    CMarloDoc third;
    platform::Archive newer(bytes);
    // A newer head produces both the message and the exception. The message is already out when
    // the exception arrives, so a caller that catches it need not show another.
    EXPECT_THROW(third.Serialize(newer), CMarloDoc::UserException);
    EXPECT_EQ(6u, newer.position()); // nothing past the head was read
    EXPECT_EQ(0.0, third.m_inputData.m_shape.m_b5);
    ASSERT_EQ(1u, sink.entries.size());
    EXPECT_EQ(modeltexts::newerFormat(), sink.entries[0].text);

    // A head that is no number is version 0: accepted.
    std::memcpy(bytes.data(), "      ", 6);
    sink.entries.clear();
    CMarloDoc fourth;
    platform::Archive blank(bytes);
    // Running out of data is accepted here. What counts is that the head is not refused, which the
    // empty sink shows.
    try {
        fourth.Serialize(blank);
    } catch (const platform::ArchiveException &) {
        // The current layout read as the oldest one may run out of data.
    }
    EXPECT_TRUE(sink.entries.empty());
    // The bytes carry a raised flag, as the second document showed, but version 0 is older than
    // the format with results, so the flag must not be taken over.
    EXPECT_FALSE(fourth.IsCalculated());
}
