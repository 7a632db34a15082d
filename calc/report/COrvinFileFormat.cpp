// The number and text formatters of the report writer.
#include "calc/report/COrvinFile.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <locale.h>

namespace {

enum class ArgKind { Double, Int, String };

// Switches the calling thread to the C locale while it lives.
class CLocaleScope
{
public:
    // The C locale fixes the decimal point; under a locale with a decimal comma 1.5 would print as
    // "1,5". uselocale affects the calling thread only. The locale object is created once and
    // kept; if that fails, m_previous stays null and the destructor restores nothing.
    CLocaleScope()
    {
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        m_previous = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    }
    ~CLocaleScope()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    locale_t m_previous;
};

bool fitsKind(char conversion, ArgKind kind)
{
    switch (kind) {
    case ArgKind::Double:
        return std::string_view("fFeEgGaA").find(conversion) != std::string_view::npos;
    case ArgKind::Int:
        return std::string_view("diuxXoc").find(conversion) != std::string_view::npos;
    case ArgKind::String:
        return conversion == 's';
    }
    return false;
}

template <typename T> std::string printOne(const std::string &directive, T value)
{
    char small[128];
    // snprintf returns the length the full text needs, so a longer result is printed again into a
    // buffer of that size: "%f" of 1e200 needs 208 characters. The extra byte takes the
    // terminating zero and is cut off afterwards.
    const int n = std::snprintf(small, sizeof small, directive.c_str(), value);
    if (n < 0)
        return std::string();
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), directive.c_str(), value);
    big.resize(static_cast<size_t>(n));
    return big;
}

// printf over typed arguments, one conversion at a time: each conversion is
// rebuilt from its flags, width, precision and letter (length modifiers such
// as the "l" of "%lf" dropped), so a format can never read an argument of
// another type.
std::string print(std::string_view format, ArgKind kind, const double *doubles, const int *ints,
                  const std::string *text, int count)
{
    CLocaleScope cLocale;
    std::string out;
    int next = 0;
    size_t i = 0;
    while (COrvinFile::CopyToConversion(format, i, out)) {
        const size_t start = i++;
        // For "%8.3lf" the directive grows from "%" to "%8" and "%8.3", the "l" is skipped, and
        // the letter completes "%8.3f".
        std::string directive = "%";
        while (i < format.size() && std::string_view("-+ #0'").find(format[i]) != std::string_view::npos)
            directive += format[i++];
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            directive += format[i++];
        if (i < format.size() && format[i] == '.') {
            directive += format[i++];
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                directive += format[i++];
        }
        while (i < format.size() && std::string_view("hlLqjzt").find(format[i]) != std::string_view::npos)
            ++i;
        // The size test comes first because it guards format[i]. With the single value 3, "%d %d"
        // gives "3 %d"; "%*d" stays "%*d", since "*" is not an accepted conversion.
        if (i >= format.size() || !fitsKind(format[i], kind) || next >= count) {
            // Not a conversion these arguments can fill: shown as written.
            const size_t end = i < format.size() ? i + 1 : i;
            out.append(format.substr(start, end - start));
            i = end;
            continue;
        }
        const char conversion = format[i++];
        directive += conversion;
        switch (kind) {
        case ArgKind::Double:
            out += printOne(directive, doubles[next]);
            break;
        case ArgKind::Int:
            // The conversions u, x, X and o expect an unsigned argument, the signed ones and "%c"
            // an int.
            if (conversion == 'd' || conversion == 'i' || conversion == 'c')
                out += printOne(directive, ints[next]);
            else
                out += printOne(directive, static_cast<unsigned>(ints[next]));
            break;
        case ArgKind::String:
            out += printOne(directive, text->c_str());
            break;
        }
        ++next;
    }
    return out;
}

// A ring of ten results per formatter: a result stays valid for ten further
// calls of the same formatter.
class Ring
{
public:
    std::string &next()
    {
        // The wrap comes with the eleventh call, which overwrites the text returned by the first;
        // a reference held that long shows the newer text.
        if (m_position >= 10)
            m_position = 0;
        return m_texts[m_position++];
    }

private:
    std::array<std::string, 10> m_texts;
    int m_position = 0;
};

const std::string &store(Ring &ring, std::string text)
{
    // The new text is complete before a slot is taken, so a format or value that refers to an
    // older result of the same ring has been read before that result is replaced.
    std::string &slot = ring.next();
    slot = std::move(text);
    return slot;
}

std::string printBiased(std::string_view format, std::initializer_list<double> values)
{
    // Four places match FormatReal4, the longest list passed here; a longer one would run past the
    // array.
    double biased[4] = {0, 0, 0, 0};
    int n = 0;
    for (double v : values)
        biased[n++] = COrvinFile::Bias(v);
    return COrvinFile::PrintDoubles(format, biased, n);
}

}

bool COrvinFile::CopyToConversion(std::string_view format, size_t &pos, std::string &out)
{
    while (pos < format.size()) {
        // Looking at single bytes works for CP932 text, whose trail bytes start at 0x40 and so
        // never equal "%" (0x25).
        if (format[pos] != '%') {
            out += format[pos++];
        } else if (pos + 1 < format.size() && format[pos + 1] == '%') {
            out += '%';
            pos += 2;
        } else {
            // A lone "%" at the very end also stops here; print then copies it as written.
            return true;
        }
    }
    return false;
}

double COrvinFile::Bias(double value)
{
    // 2.675 is stored as slightly less, so "%.2f" alone gives 2.67; with 1e-10 added it gives
    // 2.68. -0.0 >= 0 holds, so a negative zero prints as "0.00". For magnitudes from 2^20 the
    // addend is lost, being less than half the spacing of doubles there.
    return value >= 0 ? value + 1e-10 : value - 1e-10;
}

std::string COrvinFile::PrintDoubles(std::string_view format, const double *values, int count)
{
    return print(format, ArgKind::Double, values, nullptr, nullptr, count);
}

std::string COrvinFile::PrintInts(std::string_view format, const int *values, int count)
{
    return print(format, ArgKind::Int, nullptr, values, nullptr, count);
}

std::string COrvinFile::PrintString(std::string_view format, const std::string &value)
{
    return print(format, ArgKind::String, nullptr, nullptr, &value, 1);
}

const std::string &COrvinFile::FormatStr(std::string_view format, const std::string &value)
{
    static Ring ring;
    return store(ring, PrintString(format, value));
}

const std::string &COrvinFile::FormatReal(std::string_view format, double a)
{
    static Ring ring;
    return store(ring, printBiased(format, {a}));
}

const std::string &COrvinFile::FormatReal2(std::string_view format, double a, double b)
{
    static Ring ring;
    return store(ring, printBiased(format, {a, b}));
}

const std::string &COrvinFile::FormatReal3(std::string_view format, double a, double b, double c)
{
    static Ring ring;
    return store(ring, printBiased(format, {a, b, c}));
}

const std::string &COrvinFile::FormatReal4(std::string_view format, double a, double b, double c, double d)
{
    static Ring ring;
    return store(ring, printBiased(format, {a, b, c, d}));
}

const std::string &COrvinFile::Fixed2(double value)
{
    static Ring ring;
    return store(ring, printBiased("%.2lf", {value}));
}

const std::string &COrvinFile::Fixed3(double value)
{
    static Ring ring;
    return store(ring, printBiased("%.3lf", {value}));
}

const std::string &COrvinFile::IntText(int value)
{
    static Ring ring;
    return store(ring, PrintInts("%d", &value, 1));
}

const std::string &COrvinFile::FormatInt(std::string_view format, int a)
{
    static Ring ring;
    return store(ring, PrintInts(format, &a, 1));
}

const std::string &COrvinFile::FormatInt2(std::string_view format, int a, int b)
{
    static Ring ring;
    const int values[2] = {a, b};
    return store(ring, PrintInts(format, values, 2));
}
