/*
 * Prepares what the member sections have in common: load-table rows for vertical and horizontal
 * loads, and the stress check of a strip. A row helper fills the value fields together with their
 * m_has flags, and storeRows turns the collected rows into the section's table. calcStress then
 * takes the final moment and shear, converts them to the units of the check and runs it on the
 * caller's CCalcStress.
 */
#include "calc/model/MemberRows.h"

#include "calc/model/LoadRows.h"
#include "platform/sjis/Sjis.h"

#include <cmath>

namespace members {

// The text sits in a function-local static, so it is converted at the first call and the returned
// reference stays valid until the program ends.
#define MEMBER_TEXT(name, literal)                                                                                     \
    const std::string &name()                                                                                          \
    {                                                                                                                  \
        static const std::string s = platform::sjis::fromUtf8(std::u8string_view(literal));                             \
        return s;                                                                                                      \
    }

MEMBER_TEXT(bodyWeightRow, u8"躯体自重")
MEMBER_TEXT(earthRow, u8"土圧")
MEMBER_TEXT(waterRow, u8"水圧")
MEMBER_TEXT(backWaterRow, u8"背面水圧")
MEMBER_TEXT(frontWaterRow, u8"前面水圧")
MEMBER_TEXT(reactionRow, u8"地盤反力")
MEMBER_TEXT(upliftRow, u8"揚圧力")
MEMBER_TEXT(soilWeightRow, u8"土砂自重")
MEMBER_TEXT(surchargeRow, u8"載荷重")

#undef MEMBER_TEXT

double pi()
{
    return 4 * std::atan(1.0);
}

void storeRows(std::unique_ptr<CTotal[]> &table, int &count, const std::vector<CTotal> &rows)
{
    loadrows::build(table, count, rows, 0);
}

void calcStress(CCalcStress &stress, double moment, double shear, double depth, const CRodData &rods,
                const CInputData &input, int kind)
{
    const bool si = input.m_unitSystem == 0;
    const CAllow &allow = input.m_allow;
    // A moment of 12.5 becomes 12,500,000 N·mm in SI (1000 N × 1000 mm), or 1,250,000 kgf·cm
    // otherwise (1000 kgf × 100 cm).
    stress.m_moment = moment * (si ? 1000000.0 : 100000.0);
    stress.m_shear = shear * 1000.0;
    stress.m_width = si ? 1000.0 : 100.0;
    stress.m_depth = depth * (si ? 1000.0 : 100.0);
    // The cover is entered in mm, unlike the depth in m: 70 stays 70 in SI and becomes 7 cm
    // otherwise.
    stress.m_cover = rods.m_cover / (si ? 1.0 : 10.0);
    stress.m_as = rods.GetArea(input.m_unitSystem);
    stress.m_method = input.m_calcCondition.m_stressMethod;
    // Any kind other than Seismic takes the normal allowable stresses.
    if (kind == Seismic) {
        stress.m_sigmaCA = allow.m_sigmaCaSeismic;
        stress.m_sigmaSA = allow.m_sigmaSaSeismic;
        stress.m_tauA = allow.m_tauSeismic;
    } else {
        stress.m_sigmaCA = allow.m_sigmaCaNormal;
        stress.m_sigmaSA = allow.m_sigmaSaNormal;
        stress.m_tauA = allow.m_tauNormal;
    }
    // Calc has no arguments and works from the members, so it must follow all the assignments
    // above.
    stress.Calc();
}

}

namespace members {

double armOrZero(double num, double den)
{
    return den != 0 ? num / den : 0;
}

CTotal verticalRow(const std::string &name, double v, double mx)
{
    // m_x and m_hasX are not touched here; the overload with x sets both.
    CTotal row;
    row.m_name = name;
    row.m_v = v;
    row.m_mx = mx;
    row.m_hasV = 1;
    row.m_hasMx = 1;
    return row;
}

CTotal verticalRow(const std::string &name, double v, double x, double mx)
{
    CTotal row = verticalRow(name, v, mx);
    row.m_x = x;
    row.m_hasX = 1;
    return row;
}

CTotal horizontalRow(const std::string &name, double h, double y, double my)
{
    CTotal row;
    row.m_name = name;
    row.m_h = h;
    row.m_y = y;
    row.m_my = my;
    row.m_hasH = 1;
    row.m_hasY = 1;
    row.m_hasMy = 1;
    return row;
}

}
