/*
 * Checks the tables of unit texts, number formats and limits for the SI and gravitational unit
 * systems. A new object holds the SI set, and switching replaces entries in place. The report form
 * then rewrites exponents in the unit texts of the current system.
 */
#include "calc/model/CUnitString.h"


#include <gtest/gtest.h>

#include <cstdio>


TEST(UnitString, FreshIsSI)
{
    CUnitString u;
    EXPECT_TRUE(u.m_isSI);
    EXPECT_EQ(u.m_unit[7], "kN/m^2");
    EXPECT_EQ(u.m_unit[0], std::string("kN\xA5m")); // half-width middle dot
    EXPECT_EQ(u.m_unitEq[6], "kN/m^{3}");
    EXPECT_EQ(u.m_format[9], "%6.2f");
    EXPECT_EQ(u.m_format[2], "%9.0f");
    EXPECT_DOUBLE_EQ(u.m_limit[4], 999.99);
    EXPECT_DOUBLE_EQ(u.m_limit[6], 9999.99);
}

TEST(UnitString, GravitationalKeepsShearLimit)
{
    CUnitString u;
    u.SetGravitational();
    EXPECT_FALSE(u.m_isSI);
    EXPECT_EQ(u.m_unit[5], "kgf/cm^2");
    // The literal is split because c is a hex digit and would be taken into the escape; the m
    // after the same byte in the SI text is not.
    EXPECT_EQ(u.m_unit[1], std::string("kgf\xA5" "cm"));
    EXPECT_EQ(u.m_unitEq[3], "cm^{2}");
    EXPECT_EQ(u.m_format[7], "%4.0f");
    EXPECT_EQ(u.m_format[2], "%8.0f");
    EXPECT_DOUBLE_EQ(u.m_limit[2], 9999);
    EXPECT_DOUBLE_EQ(u.m_limit[1], 9.99);
    EXPECT_DOUBLE_EQ(u.m_limit[0], 99.9);

    // Code 0 selects SI and 1 gravitational, and one object can be switched both ways.
    u.SetUnitSystem(0);
    EXPECT_TRUE(u.m_isSI);
    EXPECT_EQ(u.m_unit[5], "N/mm^2");
    u.SetUnitSystem(1);
    EXPECT_FALSE(u.m_isSI);
    EXPECT_EQ(u.m_unit[9], "tf");
}

TEST(UnitString, ReportForm)
{
    CUnitString si;
    si.ToReportForm();
    // The plain text mm^2 gains an @ and braces, while a text without an exponent and the m_unitEq
    // texts stay as they are.
    EXPECT_EQ(si.m_unit[3], "mm@^{2}");
    EXPECT_EQ(si.m_unit[0], std::string("kN\xA5m"));
    EXPECT_EQ(si.m_unitEq[3], "mm^{2}");
    EXPECT_EQ(si.m_format[3], "%6.1f");

    CUnitString g;
    g.SetGravitational();
    // The copy has its own texts, so converting it leaves the original in plain form.
    CUnitString copy(g);
    copy.ToReportForm();
    EXPECT_EQ(copy.m_unit[6], "tf/m@^{3}");
    EXPECT_EQ(g.m_unit[6], "tf/m^3");
}

TEST(UnitString, StrengthFormats)
{
    CUnitString u;
    char buf[32];
    std::snprintf(buf, sizeof buf, u.m_format[7].c_str(), 24.0);
    EXPECT_STREQ(buf, " 24.0");
    u.SetGravitational();
    std::snprintf(buf, sizeof buf, u.m_format[7].c_str(), 240.0);
    EXPECT_STREQ(buf, " 240");
}
