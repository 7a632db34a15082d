// Unit texts, number formats and input limits of one unit system.
#pragma once

#include <string>

class CUnitString
{
public:
    CUnitString();
    CUnitString(const CUnitString &) = default;
    CUnitString &operator=(const CUnitString &) = default;
    virtual ~CUnitString();

    void SetSI();
    void SetGravitational();
    // Conventional texts for a non-zero unit system, SI texts for 0.
    void SetUnitSystem(int unitSystem);
    // Replaces the plain texts by their report-source form.
    void ToReportForm();

    double m_limit[7];         // upper limits of unit-dependent input fields
    std::string m_format[13];  // printf formats of unit-dependent numbers
    std::string m_unitEq[10];  // unit texts in equation markup, CP932
    std::string m_unit[10];    // unit texts, plain or report form, CP932
    bool m_isSI;
};
