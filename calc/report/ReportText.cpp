/*
 * Bundles three recurring jobs of the chapter writers. Fill converts its arguments and leaves the
 * formatting to reportprint::Print, BeginForceTable draws the rules and headings and leaves the
 * rows from 2 on to its caller, and RunFigure gives each drawing a CDxfOut of its own.
 */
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
    // Pointers are taken only once converted is complete, since growth would move its elements.
    // Text arguments still refer to the strings inside args, which outlive this call.
    std::vector<const reportprint::Arg *> list;
    for (const reportprint::Arg &a : converted)
        list.push_back(&a);
    return reportprint::Print(format, list);
}

void BeginForceTable(COrvinFile &file, const int *widths, int columns, int rows, int first,
                     const std::string &position, const std::string &forceName, const std::string &forceHead)
{
    file.BeginTable(widths, columns, rows);
    for (int c = 1; c < columns; ++c)
        file.DrawVerticalRule(c, -1, -1);
    for (int r = 2; r < rows; ++r)
        file.DrawHorizontalRule(r, -1, -1);
    // The three columns from first on are filled, so columns must be at least first + 3. With
    // first 1, the heading of column 0 is left to the caller.
    file.SetCell(first, 0, J(u8"算式"), 1, -1, 1);
    file.SetCell(first + 1, 0, J(u8"作用位置"), 1, -1, -1);
    file.SetCell(first + 1, 1, position, 1, -1, -1);
    file.SetCell(first + 2, 0, forceName, 1, -1, -1);
    file.SetCell(first + 2, 1, forceHead, 1, -1, -1);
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
