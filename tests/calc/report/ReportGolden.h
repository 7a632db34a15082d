// Helpers of the chapter tests: a report writer with the report's fonts and
// hand-set results, and a byte-for-byte comparison with a golden source.
#pragma once

#include "calc/report/COutOrvin.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace reportgolden {

inline std::string J(const char *utf8)
{
    return platform::sjis::fromUtf8(utf8);
}

// The fonts the report driver sets.
inline void setReportFonts(COrvinFile &file)
{
    _orvinfont title;
    title.Name = J("ＭＳ ゴシック");
    title.FontSize = 10.0;
    title.ExternalLeading = 5;
    _orvinfont text = title;
    text.Name = J("ＭＳ 明朝");
    file.SetFonts(title, text, text, text);
}

// One load-table row: the values that are not NaN are carried.
inline CTotal row(const char *name, double v, double h, double x, double y, double mx, double my)
{
    CTotal t;
    t.m_name = J(name);
    const double values[6] = {v, h, x, y, mx, my};
    double *targets[6] = {&t.m_v, &t.m_h, &t.m_x, &t.m_y, &t.m_mx, &t.m_my};
    int *flags[6] = {&t.m_hasV, &t.m_hasH, &t.m_hasX, &t.m_hasY, &t.m_hasMx, &t.m_hasMy};
    for (int i = 0; i < 6; ++i) {
        *flags[i] = values[i] == values[i] ? 1 : 0;
        *targets[i] = *flags[i] ? values[i] : 0;
    }
    return t;
}

template <class Owner> void setRows(Owner &owner, const std::vector<CTotal> &rows)
{
    owner.m_totalCount = static_cast<int>(rows.size());
    owner.m_total.reset(new CTotal[rows.size()]);
    for (size_t i = 0; i < rows.size(); ++i)
        owner.m_total[i] = rows[i];
}

// Runs write on a report writer whose file is open in a fresh folder, then
// returns the bytes written; the folder is returned through folder.
inline std::string writeWith(COutOrvin &report, const std::function<void(COutOrvin &)> &write,
                             std::string *folder = nullptr)
{
    const std::string dir = TestPaths::freshFolder("chapter");
    setReportFonts(report.m_file);
    report.m_file.SetFolder(dir);
    EXPECT_FALSE(report.m_file.OpenInFolder("r.out").empty());
    write(report);
    report.m_file.Close();
    if (folder)
        *folder = dir;
    return TestPaths::readBytes(dir + "/r.out");
}

// The lines of a report source (CR LF removed).
inline std::vector<std::string> splitLines(const std::string &bytes)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos)
            end = bytes.size();
        out.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

// Compares with the golden file line by line (shown as UTF-8), then byte for byte.
inline void expectGolden(const std::string &fixture, const std::string &bytes)
{
    TestPaths::regenerateGolden(fixture, bytes);
    const std::string golden = TestPaths::readBytes(TestPaths::fixture(fixture));
    ASSERT_FALSE(golden.empty()) << fixture;
    const std::vector<std::string> want = splitLines(golden), got = splitLines(bytes);
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? platform::sjis::toUtf8(want[i]) : "<none>";
        const std::string g = i < got.size() ? platform::sjis::toUtf8(got[i]) : "<none>";
        EXPECT_EQ(w, g) << fixture << " line " << i + 1;
        if (w != g)
            break;
    }
    EXPECT_TRUE(golden == bytes) << fixture << ": the bytes differ";
}

inline bool anyLine(const std::string &bytes, const char *utf8)
{
    return platform::sjis::toUtf8(bytes).find(utf8) != std::string::npos;
}

}
