/*
 * Formats numbers and texts in printf style and draws the load table from them. Print walks the
 * format, pairs a directive with the next waiting argument and passes it on with that single value
 * to COrvinFile, after checking that the two are of one kind. WriteLoadRowsTable lays out the grid
 * first, then the two heading rows, then one row per load, with Print turning the values into cell
 * text. Nothing is kept between calls; the table goes into the COrvinFile passed in.
 */
#include "calc/report/ReportPrint.h"

#include "calc/report/COrvinFile.h"
#include "platform/sjis/Sjis.h"
#include "platform/util/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace reportprint {

namespace {

bool isDoubleConversion(char c)
{
    // The '\0' Print passes for a format that ends inside a directive matches nothing, as a
    // string_view leaves out the terminator.
    return std::string_view("fFeEgGaA").find(c) != std::string_view::npos;
}

bool isIntConversion(char c)
{
    return std::string_view("diuxXoc").find(c) != std::string_view::npos;
}

// The field width of a directive such as "%-7.2f" (0 when none).
int FieldWidth(std::string_view directive)
{
    // Starts behind the '%'. Flags are skipped first, so the 0 of "%08.3f" is not read as part of
    // the width: the result is 8. Reading stops at the '.', so the precision never counts.
    size_t i = 1;
    while (i < directive.size() && std::string_view("-+ #0'").find(directive[i]) != std::string_view::npos)
        ++i;
    int width = 0;
    while (i < directive.size() && directive[i] >= '0' && directive[i] <= '9')
        width = width * 10 + (directive[i++] - '0');
    return width;
}

std::string Unprintable(std::string_view directive)
{
    // The sign flag '-' is not looked at: "%8.2f" and "%-8.2f" both give four blanks and "----". A
    // width of 4 or less leaves the dashes unpadded, so "%3.0f" comes out one character wider than
    // its field.
    std::string text = "----";
    const int width = FieldWidth(directive);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

}

std::string Print(std::string_view format, std::initializer_list<Arg> args)
{
    // The pointers lead into the initializer list, whose elements live until the caller's full
    // expression ends, so they hold for the call below.
    std::vector<const Arg *> list;
    for (const Arg &a : args)
        list.push_back(&a);
    return Print(format, list);
}

std::string Print(std::string_view format, const std::vector<const Arg *> &list)
{
    size_t next = 0;
    std::string out;
    size_t i = 0;
    while (COrvinFile::CopyToConversion(format, i, out)) {
        const size_t start = i++;
        // Passes over flags, width, precision and length modifiers to reach the conversion letter.
        // '*' is not among them, so it ends the directive as an unknown conversion and is copied
        // through; no width is ever taken from the arguments.
        while (i < format.size() && std::string_view("-+ #0'.0123456789hlLqjzt").find(format[i]) != std::string_view::npos)
            ++i;
        const size_t end = i < format.size() ? i + 1 : i;
        const std::string_view directive = format.substr(start, end - start);
        const char conversion = i < format.size() ? format[i] : '\0';
        i = end;
        const Arg *arg = next < list.size() ? list[next] : nullptr;
        bool fits = false;
        if (arg) {
            switch (arg->kind()) {
            case Arg::Kind::Double:
                fits = isDoubleConversion(conversion);
                break;
            case Arg::Kind::Int:
                fits = isIntConversion(conversion);
                break;
            case Arg::Kind::String:
                fits = conversion == 's';
                break;
            }
        }
        // The argument is not used up here and waits for a later directive. With 1.5 as the only
        // argument, "%s: %.1f" keeps its "%s" and fills the number, so a second pass can still put
        // in the text.
        if (!fits) {
            out.append(directive);
            continue;
        }
        ++next;
        switch (arg->kind()) {
        case Arg::Kind::Double: {
            // Must come before the bias and the printing, which would otherwise pass "inf" or
            // "nan" on to the text.
            if (!std::isfinite(arg->number())) {
                out += Unprintable(directive);
                break;
            }
            const double biased = COrvinFile::Bias(arg->number());
            out += COrvinFile::PrintDoubles(directive, &biased, 1);
            break;
        }
        case Arg::Kind::Int: {
            const int value = arg->integer();
            out += COrvinFile::PrintInts(directive, &value, 1);
            break;
        }
        case Arg::Kind::String:
            out += COrvinFile::PrintString(directive, arg->text());
            break;
        }
    }
    return out;
}

std::string J(const char8_t *utf8)
{
    return platform::sjis::sj(utf8);
}

std::string TrimLeft(const std::string &text)
{
    return std::string(platform::util::trimLeft(text, " "));
}

}

#include "calc/model/CTotal.h"

namespace reportprint {

void WriteLoadRowsTable(COrvinFile &file, const std::string &forceUnit, int count, const CTotal *rows,
                        const std::string &valueFormat, const std::string &armFormat)
{
    // A null row pointer or a negative count gives a table of the two heading rows alone.
    const int n = rows ? std::max(count, 0) : 0;
    const int widths[7] = {16, 12, 12, 12, 12, 12, 12};
    file.BeginTable(widths, 7, 2 + n);
    // Columns 3 and 4 share one heading in row 0, as do 5 and 6. The rules that split these pairs
    // therefore start at row 1, and the horizontal rule between the heading rows starts at column
    // 3.
    for (int c : {1, 2, 3, 5})
        file.DrawVerticalRule(c, -1, -1);
    for (int c : {4, 6})
        file.DrawVerticalRule(c, 1, -1);
    file.DrawHorizontalRule(1, 3, -1);
    for (int r = 2; r < 2 + n; ++r)
        file.DrawHorizontalRule(r, -1, -1);

    file.SetCell(0, 0, J(u8"項目"), 1, -1, 1);
    file.SetCell(1, 0, J(u8"鉛直力"), 1, -1, -1);
    file.SetCell(1, 1, "V@_{i}(" + forceUnit + ")", 1, -1, -1);
    file.SetCell(2, 0, J(u8"水平力"), 1, -1, -1);
    file.SetCell(2, 1, "H@_{i}(" + forceUnit + ")", 1, -1, -1);
    file.SetCell(3, 0, J(u8"アーム長"), 1, 4, -1);
    file.SetCell(3, 1, "x@_{i}(m)", 1, -1, -1);
    file.SetCell(4, 1, "y@_{i}(m)", 1, -1, -1);
    file.SetCell(5, 0, J(u8"曲げモーメント"), 1, 6, -1);
    file.SetCell(5, 1, "M@_{xi}(" + forceUnit + J(u8"･m)"), 1, -1, -1);
    file.SetCell(6, 1, "M@_{yi}(" + forceUnit + J(u8"･m)"), 1, -1, -1);

    for (int k = 0; k < n; ++k) {
        const CTotal &t = rows[k];
        const int r = 2 + k;
        file.SetCell(0, r, t.m_name, 1, -1, -1);
        // The order here is the column order: entry c goes to column c + 1. The flag decides, not
        // the value, so a load that is present but zero prints as a number while an absent one
        // gets the dashes.
        const struct {
            int has;
            double value;
            const std::string *format;
        } cells[6] = {{t.m_hasV, t.m_v, &valueFormat}, {t.m_hasH, t.m_h, &valueFormat},
                      {t.m_hasX, t.m_x, &armFormat},   {t.m_hasY, t.m_y, &armFormat},
                      {t.m_hasMx, t.m_mx, &valueFormat}, {t.m_hasMy, t.m_my, &valueFormat}};
        for (int c = 0; c < 6; ++c) {
            if (cells[c].has)
                file.SetCell(1 + c, r, Print(*cells[c].format, {cells[c].value}), 2, -1, -1);
            else
                file.SetCell(1 + c, r, "----", 1, -1, -1);
        }
    }
}

}
