/*
 * Tells a record that is being read which format version and unit system its data has. The context
 * attached to the archive supplies both, and an archive without one counts as the program's own
 * version in SI units. The program's version number is parsed from its text, so the two cannot
 * drift apart.
 */
#include "calc/model/CLoadContext.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

CLoadContext::CLoadContext(double fileVersion, bool siUnits) : m_fileVersion(fileVersion), m_siUnits(siUnits) {}

const char *CLoadContext::ProgramVersionText()
{
    return "2.12";
}

double CLoadContext::ProgramVersion()
{
    return ParseVersion(ProgramVersionText());
}

double CLoadContext::ParseVersion(std::string_view text)
{
    // Only decimal text counts (no hexadecimal, "inf" or "nan" as strtod would take).
    std::size_t i = 0;
    auto isDigit = [&](std::size_t k) { return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); };
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t start = i;
    std::size_t digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when a digit follows it: "2.1e" reads as 2.1, while "2.1e1" reads as
    // 21.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        if (isDigit(k)) {
            while (isDigit(k))
                ++k;
            i = k;
        }
    }
    // Made once and kept for the life of the process. Under a process locale with a decimal comma,
    // plain strtod could stop at the point and read "2.12" as 2.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    std::string number(text.substr(start, i - start));
    double value = strtod_l(number.c_str(), nullptr, cLocale);
    return negative ? -value : value;
}

CLoadContext *CLoadContext::Of(const platform::Archive &ar)
{
    // A context of another class comes out as null, just like a missing one, and the callers turn
    // null into their defaults.
    return dynamic_cast<CLoadContext *>(ar.context());
}

double CLoadContext::FileVersion(const platform::Archive &ar)
{
    const CLoadContext *context = Of(ar);
    return context ? context->m_fileVersion : ProgramVersion();
}

bool CLoadContext::IsSIUnits(const platform::Archive &ar)
{
    const CLoadContext *context = Of(ar);
    return context ? context->m_siUnits : true;
}
