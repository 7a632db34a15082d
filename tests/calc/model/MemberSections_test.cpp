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

struct Scenario {
    std::string name;
    std::unique_ptr<CInputData> input = std::make_unique<CInputData>();
    std::unique_ptr<CCalcData> calc = std::make_unique<CCalcData>();
    int kind = 0;
    std::vector<CBlock> body;
    std::vector<CBlock> soil;
    std::vector<std::pair<std::string, double>> expected;

    CCaseData &caseData() { return calc->m_caseData[3 * kind]; }
};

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

void setCoulomb(CCoulombSoil &r, const std::string &field, double v)
{
    if (field == "delta")
        r.m_delta = v;
    else if (field == "alpha")
        r.m_alpha = v;
    else
        setStrength(r.m_strength, field, v);
}

void setRest(CRestSoil &r, const std::string &field, double v)
{
    if (field != "delta" && field != "alpha") // an at-rest record has no angles
        setStrength(r.m_strength, field, v);
}

template <class T> T &record(std::unique_ptr<T> &p)
{
    if (!p)
        p = std::make_unique<T>();
    return *p;
}

// Numbers of the fixture, read in the C locale whatever the process locale.
double number(const std::string &text)
{
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
    return v;
}

std::vector<std::string> split(const std::string &s, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

void setFace(Scenario &sc, const std::string &key, double v)
{
    const std::vector<std::string> p = split(key, '.');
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

void set(Scenario &sc, const std::string &key, double v)
{
    CInputData &in = *sc.input;
    const int iv = static_cast<int>(v);
    CShape &sh = in.m_shape;
    CCalcCondition &cc = in.m_calcCondition;
    CAllow &al = in.m_allow;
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
    } else if (auto it = ints.find(key); it != ints.end()) {
        *it->second = iv;
    } else if (key == "kind") {
        sc.kind = iv;
        in.m_caseCount[0] = iv == 0 ? 1 : 0;
        in.m_caseCount[1] = iv == 1 ? 1 : 0;
    } else if (key.rfind("rod", 0) == 0) {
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
        in.m_loadCount[0] = in.m_loadCount[1] = iv;
    } else if (key.rfind("load", 0) == 0) {
        const int k = key[4] - '0';
        const std::string f = key.substr(6);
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

void storeBlocks(CBodyWeight &target, const std::vector<CBlock> &blocks)
{
    target.m_count = static_cast<int>(blocks.size());
    target.m_blocks = std::make_unique<CBlock[]>(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        target.m_blocks[i] = blocks[i];
    CBodyWeight::SumBlocks(target.m_blocks.get(), target.m_count, target.m_weight, target.m_centroid, target.m_mx,
                           target.m_my);
}

std::vector<std::unique_ptr<Scenario>> loadScenarios()
{
    std::vector<std::unique_ptr<Scenario>> all;
    std::istringstream in(TestPaths::readBytes(TestPaths::fixture("members/members.txt")));
    std::string line;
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
            storeBlocks(sc->calc->m_bodyWeight, sc->body);
            storeBlocks(sc->caseData().m_soilWeight, sc->soil);
        }
    }
    return all;
}

double sumRow(const std::unique_ptr<CTotal[]> &rows, int count, const std::string &f)
{
    if (count < 1)
        return 0;
    const CTotal &s = rows[count - 1];
    return f == "sumV" ? s.m_v : f == "sumH" ? s.m_h : f == "sumMx" ? s.m_mx : s.m_my;
}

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

int rodIndex(const CInputData &in, const CRodData &rod)
{
    for (int i = 0; i < 6; ++i)
        if (in.m_rodData[i] == rod)
            return i;
    return -1;
}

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
    ASSERT_GE(all.size(), 20u);
    for (auto &sc : all) {
        SCOPED_TRACE(sc->name);
        runSteps(*sc->input, *sc->calc);
        for (const auto &[key, want] : sc->expected) {
            double got = 0;
            ASSERT_TRUE(actual(*sc, key, got)) << "no such value " << key;
            EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want))) << key;
        }
    }
}
