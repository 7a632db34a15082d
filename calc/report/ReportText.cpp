#include "calc/report/ReportText.h"

#include "platform/dxfwriter/DxfWriter.h"
#include "platform/sjis/Sjis.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace reporttext {

std::string J(const char8_t *utf8)
{
    return platform::sjis::fromUtf8(reinterpret_cast<const char *>(utf8));
}

namespace {

// "-" in the field width of a directive such as "%-8.3f" or "%6.2f".
std::string NotANumber(const std::string &directive)
{
    const bool left = directive.find('-') != std::string::npos;
    const size_t pos = directive.find_first_of("123456789");
    const size_t dot = directive.find('.');
    const int width = pos != std::string::npos && (dot == std::string::npos || pos < dot) ? std::atoi(directive.c_str() + pos) : 0;
    std::string out = "-";
    if (static_cast<int>(out.size()) < width)
        out = left ? out + std::string(width - 1, ' ') : std::string(width - 1, ' ') + out;
    return out;
}

}

std::string Fill(const std::string &format, std::initializer_list<Arg> args)
{
    const Arg *next = args.begin();
    const Arg *end = args.end();
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        const size_t start = i++;
        while (i < format.size() && std::string_view("-+ #0'.123456789hlLqjzt").find(format[i]) != std::string_view::npos)
            ++i;
        if (i >= format.size()) {
            out.append(format, start, std::string::npos);
            break;
        }
        const char conversion = format[i++];
        const std::string directive = format.substr(start, i - start);
        const bool isReal = std::string_view("fFeEgGaA").find(conversion) != std::string_view::npos;
        const bool isText = conversion == 's';
        if (next != end && isReal && std::holds_alternative<double>(*next)) {
            const double value = std::get<double>(*next++);
            if (!std::isfinite(value)) {
                out += NotANumber(directive);
            } else {
                const double biased = COrvinFile::Bias(value);
                out += COrvinFile::PrintDoubles(directive, &biased, 1);
            }
        } else if (next != end && isText && std::holds_alternative<std::string>(*next)) {
            out += COrvinFile::PrintString(directive, std::get<std::string>(*next++));
        } else {
            out += directive;
        }
    }
    return out;
}

std::string RunFigure(const std::string &folder, const std::string &fileName,
                      const std::function<void(CDxfOut &)> &draw)
{
    const std::string path = COrvinFile::AddBackslash(folder) + fileName;
    CDxfOut dxf;
    if (!dxf.Create())
        return std::string();
    try {
        draw(dxf);
        dxf.SaveAs(path);
    } catch (const platform::dxfwriter::DxfError &) {
        return std::string();
    }
    return path;
}

}
