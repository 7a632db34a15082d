// Equation blocks: parsing a block text into lines, measuring, drawing and
// counting the report lines a block takes.
#include "viewer/typeset/CRKEquations.h"

#include "platform/dc/DrawDc.h"
#include "platform/dc/MeasureDc.h"
#include "viewer/report/Helpers.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Sizes and spacings come from report sources: keep them where widths and
// heights of a full line cannot overflow (655 inches is far beyond a page).
constexpr int kMaxLength = 65535;

int ClampLength(int v, int low)
{
    return std::clamp(v, low, kMaxLength);
}

} // namespace

CRKEquations::CRKEquations(int size, std::string faceName)
    : m_faceName(std::move(faceName)), m_size(ClampLength(size, 0))
{
}

void CRKEquations::SetLineSpacing(int spacing)
{
    m_lineSpacing = ClampLength(spacing, -kMaxLength);
}

CRKEquations::~CRKEquations() = default;

void CRKEquations::SetText(const std::string &text)
{
    m_lines.clear();
    size_t start = 0;
    // Split at line feeds only; a final line feed ends the last line.
    while (start < text.size() || (start == 0 && text.empty())) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(start, end - start);
        CRKEquation line(m_size, m_faceName);
        line.Parse(piece);
        m_lines.push_back(std::move(line));
        start = end + 1;
        if (text.empty())
            break;
    }
}

CRKRect CRKEquations::Measure(platform::dc::MeasureDc &dc) const
{
    int width = 0;
    long long height = 0;
    for (const CRKEquation &line : m_lines) {
        const CRKRect r = line.Measure(dc);
        width = std::max(width, r.Width());
        height += static_cast<long long>(r.Height()) + m_lineSpacing;
    }
    return CRKRect(0, SaturateToInt(height), width, 0);
}

void CRKEquations::Draw(platform::dc::DrawDc &dc, int x, int y) const
{
    dc.setTextAlign(platform::dc::TA_TOP | platform::dc::TA_LEFT);
    dc.setTextColor(platform::dc::rgb(0, 0, 0));
    // Positions come from report sources. A line that would stand beyond
    // half the int range is off every page and is not drawn, so neither the
    // running position nor the coordinates inside a line can wrap.
    constexpr long long kReach = INT_MAX / 2;
    long long b = y;
    for (const CRKEquation &line : m_lines) {
        const CRKEquationMetrics m = line.Metrics(dc);
        const long long h = m.rect.Height();
        const long long right = static_cast<long long>(x) + m.rect.Width();
        if (x >= -kReach && right <= kReach && b <= kReach && b - h >= -kReach)
            line.Draw(dc, CRKRect(x, static_cast<int>(b), static_cast<int>(right), static_cast<int>(b - h)), m.axis);
        b -= h + m_lineSpacing;
        if (b < INT_MIN)
            break;
    }
}

CRKEquations *BuildEquations(const std::string &text, int size, const std::string &faceName, int lineSpacing)
{
    auto *block = new CRKEquations(size, faceName);
    block->SetText(text);
    block->SetLineSpacing(lineSpacing);
    return block;
}

int CountEquationLines(platform::dc::MeasureDc &dc, const std::string &text, int size, const std::string &faceName,
                       int lineSpacing)
{
    std::unique_ptr<CRKEquations> block(BuildEquations(text, size, faceName, lineSpacing));
    const long long height = block->Measure(dc).Height();
    const long long line = static_cast<long long>(block->GetSize()) + block->GetLineSpacing();
    // A line pitch of zero or less (a scale that rounds the size away)
    // would divide by zero: such a block counts as one line.
    if (line <= 0)
        return 1;
    if (height <= 0)
        return 0;
    return SaturateToInt((height + line - 1) / line);
}
