/*
 * Fills an object with the unit texts, number formats and limits of either SI or gravitational
 * units. Each setter hands its constant tables to setTexts, which converts the unit texts from
 * UTF-8, then writes the limits and records the system in m_isSI. ToReportForm relies on that flag
 * to pick the matching table again.
 */
#include "calc/model/CUnitString.h"

#include "platform/sjis/Sjis.h"

namespace {

// One unit in three spellings, which differ only where there is an exponent: mm^2, mm^{2} and
// mm@^{2}.
struct UnitTexts {
    const char8_t *plain;
    const char8_t *equation;
    const char8_t *report;
};

// Index: moment, small moment, small force, area, small length, stress,
// unit weight, pressure, line load, force.
const UnitTexts kSI[10] = {
    {u8"kN･m", u8"kN･m", u8"kN･m"},
    {u8"N･mm", u8"N･mm", u8"N･mm"},
    {u8"N", u8"N", u8"N"},
    {u8"mm^2", u8"mm^{2}", u8"mm@^{2}"},
    {u8"mm", u8"mm", u8"mm"},
    {u8"N/mm^2", u8"N/mm^{2}", u8"N/mm@^{2}"},
    {u8"kN/m^3", u8"kN/m^{3}", u8"kN/m@^{3}"},
    {u8"kN/m^2", u8"kN/m^{2}", u8"kN/m@^{2}"},
    {u8"kN/m", u8"kN/m", u8"kN/m"},
    {u8"kN", u8"kN", u8"kN"},
};

// Rows must stay in the order of kSI, so that an index means the same quantity in both systems: 4
// is mm there and cm here.
const UnitTexts kGravitational[10] = {
    {u8"tf･m", u8"tf･m", u8"tf･m"},
    {u8"kgf･cm", u8"kgf･cm", u8"kgf･cm"},
    {u8"kgf", u8"kgf", u8"kgf"},
    {u8"cm^2", u8"cm^{2}", u8"cm@^{2}"},
    {u8"cm", u8"cm", u8"cm"},
    {u8"kgf/cm^2", u8"kgf/cm^{2}", u8"kgf/cm@^{2}"},
    {u8"tf/m^3", u8"tf/m^{3}", u8"tf/m@^{3}"},
    {u8"tf/m^2", u8"tf/m^{2}", u8"tf/m@^{2}"},
    {u8"tf/m", u8"tf/m", u8"tf/m"},
    {u8"tf", u8"tf", u8"tf"},
};

const char *const kFormatSI[13] = {"%5.2f", "%6.0f", "%9.0f", "%6.1f", "%4.0f", "%5.3f", "%4.2f",
                                   "%5.1f", "%3.0f", "%6.2f", "%5.2f", "%5.2f", "%7.2f"};
const char *const kFormatGravitational[13] = {"%5.3f", "%6.0f", "%8.0f", "%6.3f", "%5.1f", "%5.2f", "%4.1f",
                                              "%4.0f", "%4.1f", "%6.3f", "%5.3f", "%5.3f", "%7.3f"};

const double kLimitSI[7] = {999, 9.99, 999.9, 999, 999.99, 99.99, 9999.99};
const double kLimitGravitational[7] = {99.9, 9.99, 9999, 99.9, 99.999, 9.999, 999.999};

// The unit texts and number formats of one unit system.
void setTexts(CUnitString &u, const UnitTexts (&texts)[10], const char *const (&formats)[13])
{
    // The array references in the signature fix the table sizes at 10 and 13, so a table of
    // another length does not compile. Writing m_unit here also replaces texts left by
    // ToReportForm.
    for (int i = 0; i < 10; ++i) {
        u.m_unit[i] = platform::sjis::fromUtf8(texts[i].plain);
        u.m_unitEq[i] = platform::sjis::fromUtf8(texts[i].equation);
    }
    for (int i = 0; i < 13; ++i)
        u.m_format[i] = formats[i];
}

}

CUnitString::CUnitString()
{
    // Besides choosing the default system, this gives m_limit[1] its value, which SetGravitational
    // skips.
    SetSI();
}

CUnitString::~CUnitString() = default;

void CUnitString::SetSI()
{
    setTexts(*this, kSI, kFormatSI);
    for (int i = 0; i < 7; ++i)
        m_limit[i] = kLimitSI[i];
    m_isSI = true;
}

void CUnitString::SetGravitational()
{
    setTexts(*this, kGravitational, kFormatGravitational);
    // The shear-stress limit (index 1) keeps the value the SI set wrote.
    for (int i = 0; i < 7; ++i) {
        if (i != 1)
            m_limit[i] = kLimitGravitational[i];
    }
    m_isSI = false;
}

void CUnitString::SetUnitSystem(int unitSystem)
{
    // 0 selects SI; every other value, negative ones included, selects gravitational units.
    if (unitSystem != 0)
        SetGravitational();
    else
        SetSI();
}

void CUnitString::ToReportForm()
{
    // Call this after choosing the system, since either setter puts the plain texts back. The
    // equation texts are not changed.
    const UnitTexts *texts = m_isSI ? kSI : kGravitational;
    for (int i = 0; i < 10; ++i)
        m_unit[i] = platform::sjis::fromUtf8(texts[i].report);
}
