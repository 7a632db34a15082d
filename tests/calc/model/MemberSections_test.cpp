// Member section steps against values computed from the formulas by
// tests/fixtures/members/expected.py (members.txt), plus the cases the
// table cannot show: row names and flags, bars by sign, no toe, the driver seam.
#include "calc/model/CCalcData.h"
#include "calc/model/CInputData.h"
#include "calc/model/HeelSection.h"
#include "calc/model/MemberRows.h"
#include "calc/model/ToeSection.h"
#include "calc/model/WallSection.h"

#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One block of the fixture: the input, the results the steps write to, the section blocks and the
// expected numbers. Input and results are held by pointer and owned here, so a scenario can be
// moved without copying them.
struct Scenario {
    std::string name;
    std::unique_ptr<CInputData> input = std::make_unique<CInputData>();
    std::unique_ptr<CCalcData> calc = std::make_unique<CCalcData>();
    int kind = 0;
    std::vector<CBlock> body;
    std::vector<CBlock> soil;
    std::vector<std::pair<std::string, double>> expected;

    // Each kind has three entries, normal cases at 0-2 and seismic ones at 3-5, and a scenario
    // uses the first of its kind. The result depends on the present value of kind, so a fixture
    // has to set kind before values that go into the case itself.
    CCaseData &caseData() { return calc->m_caseData[3 * kind]; }
};

// Sets one field of a strength record by its fixture name. An unknown name is reported as a
// failure but does not stop the run, so one pass shows all such names.
void setStrength(CSoilStrength &s, const std::string &field, double v)
{
    if (field == "pBottom")
        s.m_pBottom = v;
    else if (field == "pWater")
        s.m_pWater = v;
    else if (field == "upperForce")
        s.m_upperForce = v;
    else if (field == "lowerForce")
        s.m_lowerForce = v;
    else if (field == "upperY")
        s.m_upperPoint.m_y = v;
    else if (field == "lowerY")
        s.m_lowerPoint.m_y = v;
    else
        ADD_FAILURE() << "strength field " << field;
}

// Takes the two angles itself and hands other names on to setStrength, which also reports the
// unknown ones.
void setCoulomb(CCoulombSoil &r, const std::string &field, double v)
{
    if (field == "delta")
        r.m_delta = v;
    else if (field == "alpha")
        r.m_alpha = v;
    else
        setStrength(r.m_strength, field, v);
}

// Lets a fixture use the same field names for at-rest and Coulomb records: the angles are dropped
// without a failure, while an unknown name still fails in setStrength.
void setRest(CRestSoil &r, const std::string &field, double v)
{
    if (field != "delta" && field != "alpha") // an at-rest record has no angles
        setStrength(r.m_strength, field, v);
}

// Creates the record at the first key that names it and returns the same one afterwards, so
// several keys can fill one record. A record no key names stays null, which is how a scenario
// leaves it out.
template <class T> T &record(std::unique_ptr<T> &p)
{
    if (!p)
        p = std::make_unique<T>();
    return *p;
}

// Numbers of the fixture, read in the C locale whatever the process locale.
double number(const std::string &text)
{
    // Stays 0 when the text is not a number, so the caller goes on with 0 after the failure is
    // recorded.
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Both conditions are needed: from_chars stops at the first character it cannot use and
    // reports success, so "1.5x" would pass as 1.5 on the error code alone.
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
    return v;
}

// Splits at each separator, so "face1.restE.active.delta" gives four parts. An empty string gives
// no parts, and a separator at the very end adds no empty part.
std::vector<std::string> split(const std::string &s, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

// Sets one value of an earth pressure face. The first part of the key carries the face number, the
// second names a method or a record, the third a field; under restE a third part can name an inner
// record, whose field is then the fourth. A key therefore needs as many parts as its record has
// levels.
void setFace(Scenario &sc, const std::string &key, double v)
{
    const std::vector<std::string> p = split(key, '.');
    // The digit follows "face", so "face1" selects m_soilPressure[1] of the scenario's own case.
    CSoilPressure &face = sc.caseData().m_soilPressure[p[0][4] - '0'];
    const std::string &rec = p[1];
    if (rec == "normalMethod")
        face.m_normalMethod = static_cast<int>(v);
    else if (rec == "seismicMethod")
        face.m_seismicMethod = static_cast<int>(v);
    else if (rec == "rest")
        setRest(record(face.m_rest), p[2], v);
    else if (rec == "coulomb")
        setCoulomb(record(face.m_coulomb), p[2], v);
    else if (rec == "activeE")
        setCoulomb(record(face.m_activeE), p[2], v);
    else if (rec == "restE") {
        // The three inner records are members, not pointers, so they exist as soon as the outer
        // record does and need no call of record.
        CRestSoilE &r = record(face.m_restE);
        if (p[2] == "rest")
            setRest(r.m_rest, p[3], v);
        else if (p[2] == "active")
            setCoulomb(r.m_active, p[3], v);
        else if (p[2] == "coulomb")
            setCoulomb(r.m_coulomb, p[3], v);
        else if (p[2] == "force")
            r.m_force = v;
        else if (p[2] == "resultantHeight")
            r.m_resultantHeight = v;
        else if (p[2] == "upperForce")
            r.m_upperForce = v;
        else if (p[2] == "lowerForce")
            r.m_lowerForce = v;
        else
            ADD_FAILURE() << key;
    } else if (rec == "wedge") {
        CTryWedge &w = record(face.m_tryWedge);
        const std::string &f = p[2];
        if (f == "p")
            w.m_p = v;
        else if (f == "ph")
            w.m_ph = v;
        else if (f == "pv")
            w.m_pv = v;
        else if (f == "ax")
            w.m_actionPoint.m_x = v;
        else if (f == "ay")
            w.m_actionPoint.m_y = v;
        else
            ADD_FAILURE() << key;
    } else {
        ADD_FAILURE() << key;
    }
}

// Applies one "set" line. Plain fields are found in the two maps; the other keys carry an index or
// touch several entries and are taken apart in the chain below. A key that matches nothing is a
// failure.
void set(Scenario &sc, const std::string &key, double v)
{
    CInputData &in = *sc.input;
    // Whole-number fields take the value cut toward zero; the fixture gives switches and counts as
    // plain numbers.
    const int iv = static_cast<int>(v);
    CShape &sh = in.m_shape;
    CCalcCondition &cc = in.m_calcCondition;
    CAllow &al = in.m_allow;
    // The maps hold addresses inside this scenario's input, so they are built anew for each call
    // and must not be made static.
    const std::map<std::string, double *> doubles = {
        {"shape.L1", &sh.m_L1}, {"shape.L2", &sh.m_L2}, {"shape.b1", &sh.m_b1}, {"shape.b2", &sh.m_b2},
        {"shape.b3", &sh.m_b3}, {"shape.b4", &sh.m_b4}, {"shape.b5", &sh.m_b5}, {"shape.H2", &sh.m_H2},
        {"shape.C", &sh.m_C}, {"shape.B", &sh.m_B}, {"gammaW", &in.m_weight.m_gammaW},
        {"gammaC", &in.m_weight.m_gammaC}, {"kh", &in.m_intensity.m_kh}, {"cc.sectionHeight", &cc.m_sectionHeight},
        {"allow.sigmaCaNormal", &al.m_sigmaCaNormal}, {"allow.sigmaSaNormal", &al.m_sigmaSaNormal},
        {"allow.tauNormal", &al.m_tauNormal}, {"allow.sigmaCaSeismic", &al.m_sigmaCaSeismic},
        {"allow.sigmaSaSeismic", &al.m_sigmaSaSeismic}, {"allow.tauSeismic", &al.m_tauSeismic},
        {"sub.toeNormal", &in.m_subgradeReaction.m_toeNormal}, {"sub.heelNormal", &in.m_subgradeReaction.m_heelNormal},
        {"sub.toeSeismic", &in.m_subgradeReaction.m_toeSeismic},
        {"sub.heelSeismic", &in.m_subgradeReaction.m_heelSeismic},
    };
    const std::map<std::string, int *> ints = {
        {"unit", &in.m_unitSystem}, {"cc.rootPressure", &cc.m_rootPressure}, {"cc.frontWater", &cc.m_frontWater},
        {"cc.stressMethod", &cc.m_stressMethod}, {"cc.shearPosition", &cc.m_shearPosition},
        {"cc.toeMethod", &cc.m_toeMethod}, {"cc.heelMethod", &cc.m_heelMethod},
        {"soil.normalMethod", &in.m_soilData.m_normalMethod}, {"soil.seismicMethod", &in.m_soilData.m_seismicMethod},
        {"sub.method", &in.m_subgradeReaction.m_method},
    };
    if (auto it = doubles.find(key); it != doubles.end()) {
        *it->second = v;
    } else if (auto found = ints.find(key); found != ints.end()) {
        *found->second = iv;
    } else if (key == "kind") {
        // Leaves exactly one case to calculate: kind 0 gives the counts 1 and 0, kind 1 gives 0
        // and 1. This matches the entry caseData returns.
        sc.kind = iv;
        in.m_caseCount[0] = iv == 0 ? 1 : 0;
        in.m_caseCount[1] = iv == 1 ? 1 : 0;
    } else if (key.rfind("rod", 0) == 0) {
        // A key such as "rod2.spacing": the digit at position 3 is the rod index, and the field
        // name starts at position 5, after the dot.
        CRodData &rod = in.m_rodData[key[3] - '0'];
        const std::string f = key.substr(5);
        if (f == "diameter")
            rod.m_diameter = iv;
        else if (f == "spacing")
            rod.m_spacing = iv;
        else
            rod.m_cover = v;
    } else if (key.rfind("cond.", 0) == 0) {
        const std::string f = key.substr(5);
        // The switch goes to all six conditions, so it holds whichever case the kind selects and
        // may stand before or after the kind line.
        for (CCondition &c : in.m_condition) {
            if (f == "bodyWeight")
                c.m_bodyWeight = iv;
            else if (f == "earthPressure")
                c.m_earthPressure = iv;
            else if (f == "waterPressure")
                c.m_waterPressure = iv;
            else if (f == "uplift")
                c.m_uplift = iv;
            else if (f == "soilWeight")
                c.m_soilWeight = iv;
            else if (f.rfind("surcharge", 0) == 0)
                c.m_surcharge[f[9] - '0'] = iv;
            else
                ADD_FAILURE() << key;
        }
    } else if (key == "loadCount") {
        // This exact key is tested before the "load" prefix below; otherwise its "C" would be
        // taken for the load number.
        in.m_loadCount[0] = in.m_loadCount[1] = iv;
    } else if (key.rfind("load", 0) == 0) {
        const int k = key[4] - '0';
        const std::string f = key.substr(6);
        // Writes the load into both kinds: "load1.q" sets entries 1 and 4. Like the conditions,
        // loads therefore do not depend on the kind.
        for (int kind = 0; kind < 2; ++kind) {
            COverLoad &l = in.m_overLoad[kind * 3 + k];
            if (f == "position")
                l.m_position = v;
            else if (f == "width")
                l.m_width = v;
            else
                l.m_q = v;
        }
    } else if (key == "hw1") {
        // Water depths, stability results and face pressures are results of earlier steps, stored
        // in the case itself, not in the input. The scenario supplies them so that the member
        // steps can run alone.
        sc.caseData().m_waterPressure.m_backDepth = v;
    } else if (key == "hw2") {
        sc.caseData().m_waterPressure.m_frontDepth = v;
    } else if (key.rfind("stable.", 0) == 0) {
        CStable &st = sc.caseData().m_stable;
        const std::string f = key.substr(7);
        if (f == "qMax")
            st.m_qMax = v;
        else if (f == "qMin")
            st.m_qMin = v;
        else if (f == "loadWidth")
            st.m_loadWidth = v;
        else if (f == "e")
            st.m_e = v;
        else
            st.m_d = v;
    } else if (key == "boxq") {
        sc.caseData().m_reaction.m_reaction = v;
    } else if (key.rfind("face", 0) == 0) {
        setFace(sc, key, v);
    } else {
        ADD_FAILURE() << "unknown input " << key;
    }
}

// Copies the blocks into the form the steps read: a count, an owned array and the sums over it. An
// empty list gives count 0.
void storeBlocks(CBodyWeight &target, const std::vector<CBlock> &blocks)
{
    target.m_count = static_cast<int>(blocks.size());
    target.m_blocks = std::make_unique<CBlock[]>(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        target.m_blocks[i] = blocks[i];
    // The last four arguments receive the weight, the centroid and the two moments. They have to
    // be filled here because no other code in this helper sets them.
    CBodyWeight::SumBlocks(target.m_blocks.get(), target.m_count, target.m_weight, target.m_centroid, target.m_mx,
                           target.m_my);
}

// Reads the fixture line by line. The first word of a line says what it is: "scenario" starts a
// new one, "set", "block" and "expect" add to it, and "end" stores the collected blocks. Empty
// lines and lines starting with # are skipped.
std::vector<std::unique_ptr<Scenario>> loadScenarios()
{
    std::vector<std::unique_ptr<Scenario>> all;
    std::istringstream in(TestPaths::readBytes(TestPaths::fixture("members/members.txt")));
    std::string line;
    // Points to the scenario being filled, null until the first "scenario" line, which must come
    // before the others. It stays valid while the vector grows, because the vector moves the
    // owning pointers and not the scenarios.
    Scenario *sc = nullptr;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "scenario") {
            all.push_back(std::make_unique<Scenario>());
            sc = all.back().get();
            words >> sc->name;
            // Has to come before the "set" lines, which then change single values; run later it
            // would overwrite them.
            sc->input->Init(true);
        } else if (word == "set") {
            std::string key, value;
            words >> key >> value;
            set(*sc, key, number(value));
        } else if (word == "block") {
            std::string which, shape;
            words >> which >> shape;
            std::vector<double> a;
            std::string value;
            while (words >> value)
                a.push_back(number(value));
            CBlock b;
            // The unit weight is the last number of either shape. A rectangle has four coordinates
            // before it, a triangle four coordinates and the orientation, so a[4] is the
            // orientation only for a triangle.
            b.m_unitWeight = a.back();
            if (shape == "rect")
                b.SetRect(a[0], a[1], a[2], a[3]);
            else
                b.SetTriangle(a[0], a[1], a[2], a[3], static_cast<int>(a[4]));
            (which == "body" ? sc->body : sc->soil).push_back(b);
        } else if (word == "expect") {
            std::string key, value;
            words >> key >> value;
            sc->expected.emplace_back(key, number(value));
        } else if (word == "end") {
            // Done at "end" and not at each block, because the sums need the whole list and the
            // soil blocks go into the case of the final kind.
            storeBlocks(sc->calc->m_bodyWeight, sc->body);
            storeBlocks(sc->caseData().m_soilWeight, sc->soil);
        }
    }
    return all;
}

// The sums of a table are in its last row. A table without rows has no such row and gives 0. The
// field name must be one of the four sums; sumMy is the one left after the three tests.
double sumRow(const std::unique_ptr<CTotal[]> &rows, int count, const std::string &f)
{
    if (count < 1)
        return 0;
    const CTotal &s = rows[count - 1];
    return f == "sumV" ? s.m_v : f == "sumH" ? s.m_h : f == "sumMx" ? s.m_mx : s.m_my;
}

// Looks a stress value up by its fixture name. For an unknown name it returns false and leaves v
// as it was, so the caller can tell this from a value of 0.
bool stressField(const CCalcStress &s, const std::string &f, double &v)
{
    const std::map<std::string, double> m = {
        {"moment", s.m_moment}, {"shear", s.m_shear}, {"width", s.m_width}, {"depth", s.m_depth},
        {"cover", s.m_cover}, {"as", s.m_as}, {"d", s.m_d}, {"sigmaS", s.m_sigmaS}, {"sigmaC", s.m_sigmaC},
        {"tau", s.m_tau}, {"sigmaCA", s.m_sigmaCA}, {"sigmaSA", s.m_sigmaSA}, {"tauA", s.m_tauA},
    };
    auto it = m.find(f);
    if (it == m.end())
        return false;
    v = it->second;
    return true;
}

// A section holds a rod record, not its number, so the number is found by comparing contents. If
// two entries are equal the lower one is returned; -1 means the section's bars match no entry.
int rodIndex(const CInputData &in, const CRodData &rod)
{
    for (int i = 0; i < 6; ++i)
        if (in.m_rodData[i] == rod)
            return i;
    return -1;
}

// One function for toe and heel, which works because CFront and CHeel use the same names for these
// fields. Integers such as the section number are compared as doubles. The names starting with
// "sum" are not fields and are taken from the last table row.
template <class Slab> bool slabField(const CInputData &in, const Slab &s, const std::string &f, double &v)
{
    const std::map<std::string, double> m = {
        {"section", s.m_section}, {"type", s.m_reactionType}, {"q1", s.m_reactionToe}, {"q2", s.m_reactionHeel},
        {"q3", s.m_reactionRoot}, {"Q", s.m_reactionForce}, {"u3", s.m_upliftRoot}, {"U", s.m_upliftForce},
        {"Mw", s.m_weightMoment}, {"Sw", s.m_weightShear}, {"q4", s.m_reactionLoad}, {"u4", s.m_upliftLoad},
        {"l2s", s.m_shearDistance}, {"Mq", s.m_reactionMoment}, {"Sq", s.m_reactionShear},
        {"Mu", s.m_upliftMoment}, {"Su", s.m_upliftShear}, {"count", s.m_totalCount}, {"l3", s.m_reactionArm},
        {"l4", s.m_upliftArm}, {"cantilever", s.m_cantileverMoment}, {"w", s.m_equivalentLoad},
        {"ratio", s.m_sideRatio}, {"lx", s.m_shortSide}, {"ly", s.m_longSide}, {"coef", s.m_coefficient},
        {"plate", s.m_plateMoment}, {"rod", rodIndex(in, s.m_rodData)},
    };
    if (auto it = m.find(f); it != m.end()) {
        v = it->second;
        return true;
    }
    if (f.rfind("sum", 0) == 0) {
        v = sumRow(s.m_total, s.m_totalCount, f);
        return true;
    }
    return false;
}

// The same lookup for a wall section, whose fields differ from those of the slabs. It shares
// sumRow for the table sums.
bool wallField(const CTatekabe &t, const std::string &f, double &v)
{
    const std::map<std::string, double> m = {
        {"section", t.m_section}, {"p3", t.m_rootIntensity}, {"P1", t.m_upperPressure},
        {"P2", t.m_lowerPressure}, {"P", t.m_earthLoad}, {"Pw", t.m_waterLoad}, {"a2", t.m_backHeight},
        {"count", t.m_totalCount}, {"computed", t.m_computed},
    };
    if (auto it = m.find(f); it != m.end()) {
        v = it->second;
        return true;
    }
    if (f.rfind("sum", 0) == 0) {
        v = sumRow(t.m_total, t.m_totalCount, f);
        return true;
    }
    return false;
}

// Finds the calculated value for an expected key. The character before the first dot is the
// section index: "toe1.stress.moment" gives member "toe", section 1 and field "stress.moment",
// which is looked up as "moment" in the stress record. A member that is neither wall nor toe is
// read as heel. Returns false if the field name is unknown.
bool actual(Scenario &sc, const std::string &key, double &v)
{
    const size_t dot = key.find('.');
    const std::string member = key.substr(0, dot - 1);
    const int sec = key[dot - 1] - '0';
    const std::string field = key.substr(dot + 1);
    CCaseData &cd = sc.caseData();
    if (field.rfind("stress.", 0) == 0) {
        const CCalcStress &s = member == "wall" ? cd.m_tatekabe[sec].m_stress
                               : member == "toe" ? cd.m_front[sec].m_stress
                                                 : cd.m_heel[sec].m_stress;
        return stressField(s, field.substr(7), v);
    }
    if (member == "wall")
        return wallField(cd.m_tatekabe[sec], field, v);
    if (member == "toe")
        return slabField(*sc.input, cd.m_front[sec], field, v);
    return slabField(*sc.input, cd.m_heel[sec], field, v);
}

// Runs the three member steps in the order wall, toe, heel. They take the input as const and write
// into calc, where the earlier results they need must already be present.
void runSteps(const CInputData &input, CCalcData &calc)
{
    members::CalcWallSection(input, calc);
    members::CalcToeSection(input, calc);
    members::CalcHeelSection(input, calc);
}

}

TEST(MemberSections, MatchTheFormulasInEveryScenario)
{
    std::vector<std::unique_ptr<Scenario>> all = loadScenarios();
    // Without this a fixture that is empty or cut short would pass, since the loop would have
    // nothing to compare.
    ASSERT_GE(all.size(), 20u);
    for (auto &sc : all) {
        SCOPED_TRACE(sc->name);
        runSteps(*sc->input, *sc->calc);
        for (const auto &[key, want] : sc->expected) {
            double got = 0;
            // Stops the test, because got would still be 0 and an expected 0 would then pass under
            // a misspelt name.
            ASSERT_TRUE(actual(*sc, key, got)) << "no such value " << key;
            // The tolerance is relative for large values and absolute for small ones: 2e-6 for an
            // expected 2000, 1e-9 for an expected 0.002 or 0.
            EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want))) << key;
        }
    }
}

namespace {

// Reads the fixture again at each call, so a test may change its scenario without affecting
// another. The pointer is moved out of the temporary list, which then drops the rest. An unknown
// name is a failure, and the caller gets an empty scenario instead of a null pointer.
std::unique_ptr<Scenario> scenarioNamed(const std::string &name)
{
    for (auto &sc : loadScenarios())
        if (sc->name == name)
            return std::move(sc);
    ADD_FAILURE() << "no scenario " << name;
    return std::make_unique<Scenario>();
}

// Row names are held in Shift-JIS, so the UTF-8 literals of the tests have to be converted before
// they are compared.
std::string sjis(const char8_t *utf8)
{
    return platform::sjis::fromUtf8(std::u8string_view(utf8));
}

// The expected name of a table row and the columns it fills: vertical and horizontal force, the
// two arms and the two moments. In the tables below a total row has forces and moments but no arm.
struct RowShape {
    const char8_t *name;
    int hasV, hasH, hasX, hasY, hasMx, hasMy;
};

// Compares a table row by row, so the order of the rows counts as well as their names.
void expectRows(const std::unique_ptr<CTotal[]> &rows, int count, std::initializer_list<RowShape> want)
{
    // Leaves this helper before any row is read, as a shorter table would be indexed past its end.
    // The calling test itself goes on.
    ASSERT_EQ(static_cast<int>(want.size()), count);
    int i = 0;
    for (const RowShape &w : want) {
        SCOPED_TRACE(i);
        const CTotal &r = rows[i++];
        EXPECT_EQ(sjis(w.name), r.m_name);
        EXPECT_EQ(w.hasV, r.m_hasV);
        EXPECT_EQ(w.hasH, r.m_hasH);
        EXPECT_EQ(w.hasX, r.m_hasX);
        EXPECT_EQ(w.hasY, r.m_hasY);
        EXPECT_EQ(w.hasMx, r.m_hasMx);
        EXPECT_EQ(w.hasMy, r.m_hasMy);
    }
}

}

TEST(MemberSections, EnteredReactionsOfTheWorkedExample)
{
    // Entered 100 at the toe end and 50 at the heel end, B = 4, b1 = 1.
    auto sc = scenarioNamed("input-reactions");
    runSteps(*sc->input, *sc->calc);
    const CFront &root = sc->caseData().m_front[0];
    const CFront &wall = sc->caseData().m_front[1];
    EXPECT_EQ(5, root.m_reactionType);
    // The reaction falls in a straight line over B: 100 - (100 - 50) · 1 / 4 = 87.5 at the root.
    // The force on the toe is the trapezoid (100 + 87.5) / 2 · 1 = 93.75.
    EXPECT_DOUBLE_EQ(87.5, root.m_reactionRoot);
    EXPECT_DOUBLE_EQ(93.75, root.m_reactionForce);
    // Distance of the trapezoid's centroid from the root: (2 · 100 + 87.5) / (3 · (100 + 87.5)) ·
    // 1 = 287.5 / 562.5 = 0.5111.
    EXPECT_NEAR(0.5111, wall.m_reactionArm, 0.00005);
    EXPECT_DOUBLE_EQ(100, wall.m_reactionToe);
    EXPECT_DOUBLE_EQ(50, wall.m_reactionHeel);
}

TEST(MemberSections, RowNamesAndFlagsOfEveryTable)
{
    auto sc = scenarioNamed("coulomb-mode1-conventional");
    runSteps(*sc->input, *sc->calc);
    const CCaseData &cd = sc->caseData();
    // normal case: no inertia row even with the body-weight switch on
    expectRows(cd.m_tatekabe[0].m_total, cd.m_tatekabe[0].m_totalCount,
               {{u8"土圧", 0, 1, 0, 1, 0, 1}, {u8"水圧", 0, 1, 0, 1, 0, 1}, {u8"合計", 0, 1, 0, 0, 0, 1}});
    EXPECT_EQ(0, cd.m_tatekabe[0].m_hasInertia);
    EXPECT_EQ(1, cd.m_tatekabe[0].m_hasWater);
    // front-water switch off: only the back water
    expectRows(cd.m_tatekabe[1].m_total, cd.m_tatekabe[1].m_totalCount,
               {{u8"土圧", 0, 1, 0, 1, 0, 1}, {u8"背面水圧", 0, 1, 0, 1, 0, 1}, {u8"合計", 0, 1, 0, 0, 0, 1}});
    // Rows of slab section 0 carry a moment without an arm, while those of section 1 have their x
    // arm as well. The heel tables below follow the same pattern.
    expectRows(cd.m_front[0].m_total, cd.m_front[0].m_totalCount,
               {{u8"躯体自重", 1, 0, 0, 0, 1, 0},
                {u8"地盤反力", 1, 0, 0, 0, 1, 0},
                {u8"揚圧力", 1, 0, 0, 0, 1, 0},
                {u8"合計", 1, 0, 0, 0, 1, 0}});
    expectRows(cd.m_front[1].m_total, cd.m_front[1].m_totalCount,
               {{u8"躯体自重", 1, 0, 1, 0, 1, 0},
                {u8"地盤反力", 1, 0, 1, 0, 1, 0},
                {u8"揚圧力", 1, 0, 1, 0, 1, 0},
                {u8"合計", 1, 0, 0, 0, 1, 0}});
    const std::initializer_list<RowShape> heel0 = {
        {u8"躯体自重", 1, 0, 0, 0, 1, 0}, {u8"土砂自重", 1, 0, 0, 0, 1, 0}, {u8"土圧", 1, 0, 0, 0, 1, 0},
        {u8"地盤反力", 1, 0, 0, 0, 1, 0}, {u8"揚圧力", 1, 0, 0, 0, 1, 0}, {u8"載荷重", 1, 0, 0, 0, 1, 0},
        {u8"合計", 1, 0, 0, 0, 1, 0}};
    expectRows(cd.m_heel[0].m_total, cd.m_heel[0].m_totalCount, heel0);
    expectRows(cd.m_heel[1].m_total, cd.m_heel[1].m_totalCount,
               {{u8"躯体自重", 1, 0, 1, 0, 1, 0},
                {u8"土砂自重", 1, 0, 1, 0, 1, 0},
                {u8"土圧", 1, 0, 1, 0, 1, 0},
                {u8"地盤反力", 1, 0, 1, 0, 1, 0},
                {u8"揚圧力", 1, 0, 1, 0, 1, 0},
                {u8"載荷重", 1, 0, 1, 0, 1, 0},
                {u8"合計", 1, 0, 0, 0, 1, 0}});
    for (const CHeel &h : cd.m_heel) {
        EXPECT_EQ(1, h.m_hasWeight);
        EXPECT_EQ(1, h.m_hasSoil);
        EXPECT_EQ(1, h.m_hasEarth);
        EXPECT_EQ(1, h.m_hasUplift);
        EXPECT_EQ(1, h.m_hasSurcharge);
    }
    // Surcharge: 0.25·10 over the batter adds nothing, 12 over 0.3-1.3 is cut
    // at b4 = 0.4, and 8 over 1.5-3.5 is cut at the heel end b4 + b5 = 2.4.
    const double p2 = 0.9 * 12, p3 = 0.9 * 8;
    EXPECT_NEAR(p2 + p3, cd.m_heel[1].m_total[5].m_v, 1e-12);
    // The arms run from the wall root at 0.4 to the middle of each cut load: (0.4 + 1.3) / 2 - 0.4
    // = 0.45 and (1.5 + 2.4) / 2 - 0.4 = 1.55. Together 10.8 · 0.45 + 7.2 · 1.55 = 16.02.
    EXPECT_NEAR(p2 * 0.45 + p3 * 1.55, cd.m_heel[1].m_total[5].m_mx, 1e-12);
    // the wall step marks its stress records with the unit system and the section height
    EXPECT_EQ(1, cd.m_tatekabe[0].m_stress.m_unitSystem);
    EXPECT_EQ(1.0, cd.m_tatekabe[0].m_stress.m_position);
    EXPECT_EQ(0.0, cd.m_tatekabe[1].m_stress.m_position);
    // The toe step does not set the unit system of its stress record, so it stays 0 although the
    // wall record of the same run has 1.
    EXPECT_EQ(0, cd.m_front[0].m_stress.m_unitSystem);
}

TEST(MemberSections, SeismicWallTakesTheWallInertiaAtBothSections)
{
    auto sc = scenarioNamed("active-seismic");
    runSteps(*sc->input, *sc->calc);
    const CCaseData &cd = sc->caseData();
    // The wall blocks 1-3 of the body weigh 24.5·(0.4·4 + 0.2·4/2 + 0.4·4/2) = 68.6.
    const double wallWeight = 24.5 * (1.6 + 0.4 + 0.8);
    // An inertia row needs at least a total row after it. The check also keeps the index below
    // from reaching into a missing table.
    ASSERT_GE(cd.m_tatekabe[0].m_totalCount, 2);
    EXPECT_EQ(sjis(u8"躯体自重"), cd.m_tatekabe[0].m_total[0].m_name);
    // The upper section takes the share of the wall above it, 1.5 of 4.0 high: 0.2 · 68.6 · 0.375
    // = 5.145. The force acts at half that height, 0.75, whatever the taper of the wall.
    EXPECT_NEAR(0.2 * wallWeight * 1.5 / 4.0, cd.m_tatekabe[0].m_total[0].m_h, 1e-9);
    EXPECT_NEAR(0.75, cd.m_tatekabe[0].m_total[0].m_y, 1e-12);
    EXPECT_EQ(1, cd.m_tatekabe[0].m_hasInertia);
    EXPECT_EQ(sjis(u8"躯体自重"), cd.m_tatekabe[1].m_total[0].m_name);
    EXPECT_NEAR(0.2 * wallWeight, cd.m_tatekabe[1].m_total[0].m_h, 1e-9);
    // centroids 2.6 (rectangle), 0.6 + 4/3 (both triangles) above the bottom, the root at 0.6
    const double my = 0.2 * 24.5 * (1.6 * 2.6 + 1.2 * (0.6 + 4.0 / 3)) - 0.6 * 0.2 * wallWeight;
    // The moments are summed about the bottom and then moved to the root by taking off 0.6 times
    // the force: 31.752 - 8.232 = 23.52.
    EXPECT_NEAR(my, cd.m_tatekabe[1].m_total[0].m_my, 1e-9);
    EXPECT_EQ(0, cd.m_tatekabe[1].m_stress.m_position);
    // back water 0.5 below the slab top: no water load and no back-water row
    EXPECT_EQ(0.0, cd.m_tatekabe[0].m_backHeight);
    EXPECT_EQ(0, cd.m_tatekabe[1].m_hasWater);
}

TEST(MemberSections, WallWithoutRowsHasNoTableAndKeepsItsStresses)
{
    auto sc = scenarioNamed("no-earth-no-water");
    CCaseData &cd = sc->caseData();
    // A mark set before the run. With no load rows the stresses are not calculated, so the mark
    // must still be there afterwards.
    cd.m_tatekabe[0].m_stress.m_sigmaC = 7.5;
    runSteps(*sc->input, *sc->calc);
    for (const CTatekabe &t : cd.m_tatekabe) {
        EXPECT_EQ(nullptr, t.m_total.get());
        EXPECT_EQ(0, t.m_totalCount);
        EXPECT_EQ(0, t.m_computed);
    }
    EXPECT_EQ(7.5, cd.m_tatekabe[0].m_stress.m_sigmaC);
    // The section numbers are set even without a table, so a section number alone does not mean
    // that there are results; m_computed tells that.
    EXPECT_EQ(1, cd.m_tatekabe[0].m_section);
    EXPECT_EQ(2, cd.m_tatekabe[1].m_section);
}

TEST(MemberSections, BoxRootDepthFollowsTheSectionHeight)
{
    auto sc = scenarioNamed("rest-normal");
    sc->input->m_calcCondition.m_sectionHeight = 0;
    runSteps(*sc->input, *sc->calc);
    // The depth is in millimetres while the shape is in metres, so b2 + b3 + b4 = 1.0 gives 1000.
    EXPECT_DOUBLE_EQ(1000, sc->caseData().m_tatekabe[0].m_stress.m_depth); // b2 + b3 + b4
    // Moves the section to the top of the wall, where only b3 is left. The second run uses the
    // same calc and has to replace the depth of the first.
    sc->input->m_calcCondition.m_sectionHeight = sc->input->m_shape.m_H2;
    runSteps(*sc->input, *sc->calc);
    EXPECT_DOUBLE_EQ(400, sc->caseData().m_tatekabe[0].m_stress.m_depth); // b3
}

TEST(MemberSections, WallWithoutToeLeavesTheToeSectionsCleared)
{
    auto sc = scenarioNamed("rest-normal");
    // A toe length of 0 means there is no toe. The wall and the heel still have to be calculated,
    // as the last checks show.
    sc->input->m_shape.m_b1 = 0;
    sc->input->m_shape.m_b2 = 1.2;
    CCaseData &cd = sc->caseData();
    runSteps(*sc->input, *sc->calc);
    for (const CFront &f : cd.m_front) {
        // Section number 0 marks a section that was not calculated; calculated ones have 1 or 2.
        EXPECT_EQ(0, f.m_section);
        EXPECT_EQ(0, f.m_totalCount);
        EXPECT_EQ(nullptr, f.m_total.get());
        EXPECT_EQ(0.0, f.m_reactionLoad);
        EXPECT_EQ(0.0, f.m_equivalentLoad);
    }
    EXPECT_EQ(1, cd.m_tatekabe[1].m_computed);
    EXPECT_EQ(2, cd.m_heel[1].m_section);
    // A division by a zero length would show up here as infinity or NaN.
    EXPECT_TRUE(std::isfinite(cd.m_heel[1].m_stress.m_sigmaS));
}

TEST(MemberSections, HeelOfZeroLengthStaysCleared)
{
    auto sc = scenarioNamed("rest-normal");
    sc->input->m_shape.m_b5 = 0;
    runSteps(*sc->input, *sc->calc);
    for (const CHeel &h : sc->caseData().m_heel) {
        EXPECT_EQ(0, h.m_section);
        EXPECT_EQ(0, h.m_totalCount);
    }
    // The toe does not depend on there being a heel and is still calculated.
    EXPECT_EQ(2, sc->caseData().m_front[1].m_section);
}

TEST(MemberSections, ZeroEnteredReactionsGiveArmsOfZero)
{
    auto sc = scenarioNamed("input-reactions");
    // With both ends at 0 there is no reaction and no centroid; the quotient for the arm would be
    // 0 / 0. The arms must be 0 so that no NaN reaches the moments and the stresses.
    sc->input->m_subgradeReaction.m_toeNormal = 0;
    sc->input->m_subgradeReaction.m_heelNormal = 0;
    runSteps(*sc->input, *sc->calc);
    const CCaseData &cd = sc->caseData();
    EXPECT_EQ(0.0, cd.m_front[1].m_reactionArm);
    EXPECT_EQ(0.0, cd.m_heel[1].m_reactionArm);
    EXPECT_TRUE(std::isfinite(cd.m_front[1].m_stress.m_sigmaS));
    EXPECT_TRUE(std::isfinite(cd.m_heel[1].m_stress.m_sigmaS));
}

TEST(MemberSections, CasesGoToTheirEntriesAndOthersStayCleared)
{
    auto sc = scenarioNamed("rest-normal");
    CInputData &in = *sc->input;
    // Two normal cases and one seismic one use the entries 0, 1 and 3. Entries 2, 4 and 5 lie
    // outside the counts.
    in.m_caseCount[0] = 2;
    in.m_caseCount[1] = 1;
    in.m_condition[1].m_earthPressure = 0;
    // The steps take pressures and water depths from the case entry itself, so entries 1 and 3
    // need those of entry 0 before the run.
    sc->calc->m_caseData[1] = sc->caseData();
    sc->calc->m_caseData[3] = sc->caseData();
    runSteps(in, *sc->calc);
    const CCalcData &calc = *sc->calc;
    EXPECT_EQ(1, calc.m_caseData[0].m_tatekabe[0].m_hasEarth);
    // Entry 1 has the same pressures as entry 0, so the difference can only come from its own
    // condition, where earth pressure is off.
    EXPECT_EQ(0, calc.m_caseData[1].m_tatekabe[0].m_hasEarth);
    // entry 3 is a seismic case: the wall inertia row comes first
    EXPECT_EQ(sjis(u8"躯体自重"), calc.m_caseData[3].m_tatekabe[1].m_total[0].m_name);
    for (int entry : {2, 4, 5}) {
        EXPECT_EQ(0, calc.m_caseData[entry].m_tatekabe[0].m_section);
        EXPECT_EQ(0, calc.m_caseData[entry].m_front[0].m_section);
        EXPECT_EQ(0, calc.m_caseData[entry].m_heel[0].m_section);
    }
}

TEST(MemberSections, HeelSoilBlocksAreCutAtTheWallRoot)
{
    // The four numbers are left, top, right and bottom. An orientation below 0 stands for a
    // rectangle, 0 and above for a triangle with its right angle in the corner of that number.
    auto make = [](double a, double b, double c, double d, int orientation, double gamma) {
        CBlock blk;
        blk.m_unitWeight = gamma;
        if (orientation < 0)
            blk.SetRect(a, b, c, d);
        else
            blk.SetTriangle(a, b, c, d, orientation);
        return blk;
    };
    const CBlock blocks[] = {
        make(0, 1, 1, 0, -1, 10),   // before the root: left out
        make(2, 3, 3, 0, -1, 10),   // beyond: whole
        make(1, 2, 4, 0, -1, 10),   // crossing: 2·2 from x = 2
        make(1, 4, 4, 3, 3, 10),    // first corner at x = 4: whole
        make(1.5, 2, 2, 0, 2, 10),  // ends at the root: left out
        make(1, 2, 3, 0, 0, 10),    // crossing triangle: 1 wide, 1 high, right angle top left
        make(1, 2, 3, 0, 2, 10),    // crossing triangle, right angle top right: rectangle and triangle
    };
    const std::vector<CBlock> kept = members::HeelSoilBlocks(blocks, 7, 2.0);
    // Of the seven blocks two are left out and the last one becomes two, so 7 - 2 + 1 = 6 remain,
    // in the order of the input.
    ASSERT_EQ(6u, kept.size());
    EXPECT_DOUBLE_EQ(30, kept[0].m_weight);
    // The block runs from 1 to 4 and is cut at 2: 2 wide, 2 high, unit weight 10, so 40 with its
    // centre at x = 3.
    EXPECT_DOUBLE_EQ(40, kept[1].m_weight);
    EXPECT_DOUBLE_EQ(3.0, kept[1].m_centroid.m_x);
    EXPECT_DOUBLE_EQ(15, kept[2].m_weight);
    // orientation 0 from (1, 2), (3, 2), (1, 0): right of x = 2 the triangle (2, 2), (3, 2), (2, 1)
    EXPECT_DOUBLE_EQ(5, kept[3].m_weight);
    EXPECT_NEAR(7.0 / 3, kept[3].m_centroid.m_x, 1e-12);
    EXPECT_NEAR(5.0 / 3, kept[3].m_centroid.m_y, 1e-12);
    // orientation 2 from (1, 2), (3, 2), (3, 0): right of x = 2 a 1 × 1 rectangle on top of a triangle
    EXPECT_DOUBLE_EQ(10, kept[4].m_weight);
    // The slanted side passes (2, 1), so the triangle below the rectangle is 1 wide and 1 high.
    // Together the two weigh 15: the whole triangle of 20 less the 5 left of the root.
    EXPECT_DOUBLE_EQ(5, kept[5].m_weight);
    EXPECT_NEAR(15.0, kept[4].m_weight + kept[5].m_weight, 1e-12);
    const double mx = kept[4].m_mx + kept[5].m_mx;
    // Moments about x = 0: the rectangle has its centre at 2.5, and the triangle, with its upright
    // side at x = 3, at 2 + 2/3. This gives 25 + 13.33 = 38.33.
    EXPECT_NEAR(10 * 2.5 + 5 * (2 + 2 * 1.0 / 3 * 1), mx, 1e-12);
}
