// printf over mixed arguments for the chapter writers of the report: the
// "put in" step (format and unit texts into a line's "%s", "%%" to "%") and
// the filling of numbers, with the writer's rounding bias and C locale.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace reportprint {

// One argument: a double, an int or a text (CP932).
class Arg
{
public:
    enum class Kind { Double, Int, String };
    Arg(double value) : m_kind(Kind::Double), m_double(value) {}
    Arg(int value) : m_kind(Kind::Int), m_int(value) {}
    Arg(const std::string &text) : m_kind(Kind::String), m_text(&text) {}

    Kind kind() const { return m_kind; }
    double number() const { return m_double; }
    int integer() const { return m_int; }
    const std::string &text() const { return *m_text; }

private:
    Kind m_kind;
    double m_double = 0;
    int m_int = 0;
    const std::string *m_text = nullptr;
};

// Formats the arguments in order. Doubles get the writer's rounding bias; a
// value that is not finite prints as "----", right-aligned to the field, so
// that no "inf" or "nan" reaches a report. A conversion without an argument
// of its kind is copied as written.
std::string Print(std::string_view format, std::initializer_list<Arg> args);
std::string Print(std::string_view format, const std::vector<const Arg *> &args);

// UTF-8 source literal to CP932.
std::string J(const char8_t *utf8);

// The text without its leading blanks.
std::string TrimLeft(const std::string &text);

}

class COrvinFile;
class CTotal;

namespace reportprint {

// A load table of two heading rows and one row per load row: V, H, Mx and My
// in valueFormat, x and y in armFormat, "----" where a row carries no value.
void WriteLoadRowsTable(COrvinFile &file, const std::string &forceUnit, int count, const CTotal *rows,
                        const std::string &valueFormat, const std::string &armFormat);

}
