#include "calc/report/ReportText.h"

#include "calc/report/ReportPrint.h"

#include "platform/dxfwriter/DxfWriter.h"
#include "platform/sjis/Sjis.h"

#include <vector>

namespace reporttext {

std::string Fill(const std::string &format, std::initializer_list<Arg> args)
{
    // The chapter writers' one printf: reportprint::Print.
    std::vector<reportprint::Arg> converted;
    converted.reserve(args.size());
    for (const Arg &a : args) {
        if (const double *number = std::get_if<double>(&a))
            converted.emplace_back(*number);
        else
            converted.emplace_back(std::get<std::string>(a));
    }
    std::vector<const reportprint::Arg *> list;
    for (const reportprint::Arg &a : converted)
        list.push_back(&a);
    return reportprint::Print(format, list);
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
