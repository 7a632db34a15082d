// Every equation the report prints holds with the numbers it prints: the
// reports of calculated designs are read back, each printed equation is
// recomputed from its printed operands and compared with its printed result.
//
// What is recomputed: equation lines and text lines of the form
// "symbols = operands = result", where the operands are numbers joined by
// ×, ÷, ･, /, +, -, −, powers ^{n}, parentheses of every kind, @frac, @sqrt,
// π and the trigonometric functions of printed angles in degrees (sin, cos,
// tan, sec, cot, tan^{-1}). An expression may run on over continuation lines
// ("  = ..." or a line that starts with an operator) before its result.
// Table rows: a cell "operands = result", and a formula cell whose result
// stands in the row's last cell (the result column of the formula tables).
// What is not: parts with symbols that carry no number (the symbolic side,
// the explanation lines), comparisons such as "|e| = 0.250 m < e_{a}", and
// the load tables, whose columns are related by no printed formula.
// The fixed factors of the writer's texts (0.5, 2, 3, 6, and 3.14 where it
// would stand for π) are exact; every other printed number may be off by
// half a unit of its last digit, and the result may differ from the
// recomputed value by half a unit of its own last digit plus what those
// roundings carry into it. Where the operands give no finite value (ΣH = 0
// in the sliding check) only the writer's 999.99 is accepted.
#include "ReportGolden.h"
#include "ReportTestWrite.h"

#include "platform/sjis/Sjis.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

//----- expression reader

struct Operand {
    double value;
    double rounding; // half a unit of the last printed digit; 0 for exact factors
};

// Reads one printed expression. The operands are collected in order so that
// the expression can be evaluated again with any of them moved.
class Expression {
public:
    explicit Expression(const std::u32string &text) : m_text(text) {}

    // Parses the whole text; false when anything but a numeric expression stands in it.
    bool Parse()
    {
        m_pos = 0;
        m_next = 0;
        m_operators = 0;
        m_operands.clear();
        m_collect = true;
        m_ok = true;
        m_value = Sum();
        SkipSpaces();
        m_collect = false;
        return m_ok && m_pos == m_text.size() && !m_operands.empty() && m_operators > 0;
    }

    double Value() const { return m_value; }
    const std::vector<Operand> &Operands() const { return m_operands; }

    // Evaluates again with operand i replaced by value.
    double ValueWith(size_t i, double value)
    {
        m_override = i;
        m_overrideValue = value;
        m_pos = 0;
        m_next = 0;
        const double v = Sum();
        m_override = size_t(-1);
        return v;
    }

private:
    bool At(const char32_t *s) const
    {
        size_t i = 0;
        for (; s[i]; ++i)
            if (m_pos + i >= m_text.size() || m_text[m_pos + i] != s[i])
                return false;
        return true;
    }
    bool Take(const char32_t *s)
    {
        SkipSpaces();
        if (!At(s))
            return false;
        m_pos += std::char_traits<char32_t>::length(s);
        return true;
    }
    void Expect(const char32_t *s)
    {
        if (!Take(s))
            m_ok = false;
    }
    void SkipSpaces()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == U' ')
            ++m_pos;
    }

    double Sum()
    {
        double v = Product();
        for (;;) {
            if (Take(U"+")) {
                ++m_operators;
                v += Product();
            } else if (Take(U"-") || Take(U"−")) {
                ++m_operators;
                v -= Product();
            } else {
                return v;
            }
        }
    }

    bool StartsFactor()
    {
        SkipSpaces();
        if (m_pos >= m_text.size())
            return false;
        const char32_t c = m_text[m_pos];
        return (c >= U'0' && c <= U'9') || c == U'(' || c == U'{' || c == U'π' || At(U"@(") || At(U"@[") || At(U"@{") ||
               At(U"@frac") || At(U"@sqrt") || At(U"sin") || At(U"cos") || At(U"tan") || At(U"sec") || At(U"cot");
    }

    double Product()
    {
        double v = Signed();
        for (;;) {
            if (Take(U"×") || Take(U"･")) {
                ++m_operators;
                v *= Signed();
            } else if (Take(U"÷") || Take(U"/")) {
                ++m_operators;
                v /= Signed();
            } else if (m_ok && StartsFactor()) {
                // Written side by side, as in "cos30.0sin30.0".
                ++m_operators;
                v *= Power();
            } else {
                return v;
            }
        }
    }

    double Signed()
    {
        if (Take(U"-") || Take(U"−"))
            return -Signed();
        if (Take(U"+"))
            return Signed();
        return Power();
    }

    double Exponent()
    {
        if (Take(U"^{") || Take(U"@^{")) {
            const double e = Sum();
            Expect(U"}");
            return e;
        }
        return 1;
    }

    double Power()
    {
        const double base = Primary();
        SkipSpaces();
        if (At(U"^{") || At(U"@^{")) {
            ++m_operators;
            return std::pow(base, Exponent());
        }
        return base;
    }

    double Group(const char32_t *close)
    {
        const double v = Sum();
        Expect(close);
        return v;
    }

    double Primary()
    {
        SkipSpaces();
        if (!m_ok || m_pos >= m_text.size()) {
            m_ok = false;
            return 0;
        }
        const char32_t c = m_text[m_pos];
        if ((c >= U'0' && c <= U'9') || c == U'.')
            return Number();
        if (Take(U"π"))
            return M_PI;
        if (Take(U"("))
            return Group(U")");
        if (Take(U"@("))
            return Group(U"@)");
        if (Take(U"@["))
            return Group(U"@]");
        if (Take(U"@{"))
            return Group(U"@}");
        if (Take(U"{"))
            return Group(U"}");
        if (Take(U"@frac{")) {
            ++m_operators;
            const double top = Group(U"}");
            Expect(U"{");
            return top / Group(U"}");
        }
        if (Take(U"@sqrt{")) {
            ++m_operators;
            return std::sqrt(Group(U"}"));
        }
        static const struct {
            const char32_t *name;
            double (*f)(double);
        } functions[] = {
            {U"sin", [](double d) { return std::sin(d * M_PI / 180); }},
            {U"cos", [](double d) { return std::cos(d * M_PI / 180); }},
            {U"tan", [](double d) { return std::tan(d * M_PI / 180); }},
            {U"sec", [](double d) { return 1 / std::cos(d * M_PI / 180); }},
            {U"cot", [](double d) { return 1 / std::tan(d * M_PI / 180); }},
        };
        for (const auto &f : functions) {
            if (!Take(f.name))
                continue;
            ++m_operators;
            const double power = Exponent();
            // The argument is one factor: "cos(α+δ)", "cos30.0", "tan@(45+...@)".
            const double argument = Power();
            if (f.name == std::u32string_view(U"tan") && power == -1)
                return std::atan(argument) * 180 / M_PI;
            return std::pow(f.f(argument), power);
        }
        m_ok = false;
        return 0;
    }

    double Number()
    {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && ((m_text[m_pos] >= U'0' && m_text[m_pos] <= U'9') || m_text[m_pos] == U'.'))
            ++m_pos;
        const std::u32string digits = m_text.substr(start, m_pos - start);
        if (m_pos < m_text.size() && m_text[m_pos] == U'°')
            ++m_pos;
        std::string ascii(digits.begin(), digits.end());
        const double value = std::stod(ascii);
        if (m_collect) {
            const size_t dot = ascii.find('.');
            const int decimals = dot == std::string::npos ? 0 : static_cast<int>(ascii.size() - dot - 1);
            const bool fixed = ascii == "0.5" || ascii == "2" || ascii == "3" || ascii == "6" || ascii == "3.14";
            m_operands.push_back({value, fixed ? 0 : 0.5 * std::pow(10.0, -decimals)});
        }
        const size_t i = m_next++;
        return i == m_override ? m_overrideValue : value;
    }

    std::u32string m_text;
    size_t m_pos = 0;
    bool m_ok = true;
    bool m_collect = false;
    int m_operators = 0;
    double m_value = 0;
    std::vector<Operand> m_operands;
    size_t m_next = 0;
    size_t m_override = size_t(-1);
    double m_overrideValue = 0;
};

//----- equation checker

std::u32string Trim(const std::u32string &s)
{
    size_t a = 0, b = s.size();
    while (a < b && s[a] == U' ')
        ++a;
    while (b > a && s[b - 1] == U' ')
        --b;
    return s.substr(a, b - a);
}

std::string Utf8(const std::u32string &s)
{
    return QString::fromStdU32String(s).toStdString();
}

// A printed result: the number a part starts with, when nothing but a unit,
// a comparison or a judgement follows it.
std::optional<std::pair<double, int>> Result(const std::u32string &part)
{
    const std::u32string t = Trim(part);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == U'-' || t[i] == U'−')) {
        negative = true;
        ++i;
    }
    const size_t start = i;
    while (i < t.size() && ((t[i] >= U'0' && t[i] <= U'9') || t[i] == U'.'))
        ++i;
    if (i == start)
        return std::nullopt;
    const std::string digits(t.begin() + start, t.begin() + i);
    if (i < t.size()) {
        const char32_t c = t[i];
        if (c != U' ' && c != U'°')
            return std::nullopt;
        const std::u32string rest = Trim(t.substr(i + 1));
        // A unit may stand in parentheses: "1.708 (m)".
        const bool unit = !rest.empty() && rest[0] == U'(' &&
                          rest.substr(0, rest.find(U')')).find_first_of(U"0123456789") == std::u32string::npos;
        if (!rest.empty() && !unit && std::u32string(U"×･/÷+-−^(@").find(rest[0]) != std::u32string::npos)
            return std::nullopt;
    }
    const size_t dot = digits.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(digits.size() - dot - 1);
    const double v = std::stod(digits);
    return std::make_pair(negative ? -v : v, decimals);
}

struct Finding {
    std::string equation;
    std::string why;
};

class EquationChecker {
public:
    // One line of equation or text content; blank is a blank text line.
    void Line(const std::u32string &content)
    {
        const std::u32string trimmed = Trim(content);
        if (trimmed.empty())
            return; // a blank line keeps an expression waiting for its result
        std::vector<std::u32string> parts;
        size_t start = 0;
        for (size_t i = 0; i <= content.size(); ++i) {
            if (i == content.size() || content[i] == U'=') {
                parts.push_back(content.substr(start, i - start));
                start = i + 1;
            }
        }
        if (parts.size() == 1) {
            // An expression that runs on: "+sec(...)@sqrt{...}".
            if (!m_pending.empty() && std::u32string(U"+-−×").find(trimmed[0]) != std::u32string::npos)
                m_pending.back() += trimmed;
            else
                m_pending.clear();
            return;
        }
        // "  = ..." and " _{ } = ..." go on with the line before; any other
        // line starts a new equation, named by its symbolic side.
        const std::u32string first = Trim(parts[0]);
        const bool goesOn = first.empty() || first == U"_{ }" || first == U"_{   }";
        bool symbolic = !goesOn;
        if (!goesOn) {
            m_pending.clear();
            m_form = first;
            // "4.000×0.600 = 2.400": operands without a symbolic side.
            if (Expression(first).Parse()) {
                m_pending.push_back(first);
                m_form = U"operands";
                symbolic = false;
            }
        }
        for (size_t i = 1; i < parts.size(); ++i) {
            const std::u32string part = Trim(parts[i]);
            if (const auto result = Result(part)) {
                for (const std::u32string &e : m_pending)
                    Check(e, result->first, result->second);
                m_pending.clear();
                symbolic = false;
                continue;
            }
            Expression e(part);
            if (e.Parse()) {
                m_pending.push_back(part);
                symbolic = false;
            } else {
                m_pending.clear();
                if (symbolic)
                    m_form += U" = " + part;
            }
        }
    }

    // One table row, its cells without their alignment marks: a cell of the
    // form "operands = result" holds by itself; a cell of operands alone
    // gives the row's last cell, the table's result column.
    void Row(const std::vector<std::u32string> &cells)
    {
        for (size_t i = 0; i < cells.size(); ++i) {
            m_pending.clear();
            if (cells[i].find(U'=') != std::u32string::npos) {
                Line(cells[i]);
                continue;
            }
            Expression e(Trim(cells[i]));
            if (i + 1 < cells.size() && e.Parse()) {
                if (const auto result = Result(cells.back())) {
                    m_form = i > 0 ? U"table row " + Trim(cells[0]) : U"table row";
                    Check(Trim(cells[i]), result->first, result->second);
                }
            }
        }
        m_pending.clear();
    }

    int checked = 0;
    std::vector<Finding> failures;
    std::vector<std::string> accepted;
    // The symbolic sides of the equations checked.
    std::set<std::string> forms;

private:
    void Check(const std::u32string &text, double result, int decimals)
    {
        Expression e(text);
        e.Parse();
        forms.insert(Utf8(m_form));
        const std::string shown = Utf8(text) + " = " + Print(result, decimals);
        const double value = e.Value();
        ++checked;
        if (!std::isfinite(value)) {
            // ΣH = 0 gives the sliding safety factor 999.99 by definition.
            if (result == 999.99)
                accepted.push_back(shown);
            else
                failures.push_back({shown, "the operands give no finite value"});
            return;
        }
        double carried = 0;
        for (size_t i = 0; i < e.Operands().size(); ++i) {
            const Operand &o = e.Operands()[i];
            if (o.rounding == 0)
                continue;
            const double up = e.ValueWith(i, o.value + o.rounding);
            const double down = e.ValueWith(i, o.value - o.rounding);
            carried += std::max(std::fabs(up - value), std::fabs(down - value));
        }
        const double allowed = 0.5 * std::pow(10.0, -decimals) + carried + 1e-9 * std::max(1.0, std::fabs(result));
        if (!(std::fabs(value - result) <= allowed)) {
            std::ostringstream why;
            why.precision(10);
            why << "the operands give " << value << " (allowed difference " << allowed << ")";
            failures.push_back({shown, why.str()});
        }
    }

    static std::string Print(double v, int decimals)
    {
        std::ostringstream s;
        s.setf(std::ios::fixed);
        s.precision(decimals);
        s << v;
        return s.str();
    }

    std::vector<std::u32string> m_pending;
    std::u32string m_form;
};

// Runs the checker over a report source: the lines inside equation blocks
// and the text of the text lines.
EquationChecker CheckReport(const std::string &bytes)
{
    EquationChecker checker;
    bool inEquation = false, inTable = false;
    for (const std::string &line : reportgolden::splitLines(bytes)) {
        const std::u32string u = QString::fromStdString(platform::sjis::toUtf8(line)).toStdU32String();
        if (u.rfind(U"@Chart_Begin", 0) == 0) {
            inTable = true;
        } else if (u.rfind(U"@Chart_End", 0) == 0) {
            inTable = false;
        } else if (inTable) {
            if (u.rfind(U"Column=", 0) == 0)
                continue;
            // "rules;cell@c;cell@l/2;cell@2c;": the rules field first.
            std::vector<std::u32string> cells;
            size_t start = u.find(U';');
            while (start != std::u32string::npos && start + 1 < u.size()) {
                const size_t end = u.find(U';', start + 1);
                std::u32string cell = u.substr(start + 1, (end == std::u32string::npos ? u.size() : end) - start - 1);
                const size_t mark = cell.rfind(U'@');
                if (mark != std::u32string::npos && cell.find_first_not_of(U"0123456789lcr/", mark + 1) == std::u32string::npos)
                    cell.erase(mark);
                cells.push_back(cell);
                start = end;
            }
            checker.Row(cells);
        } else if (u.rfind(U"@equation_Begin", 0) == 0) {
            inEquation = true;
        } else if (u.rfind(U"@equation_End", 0) == 0) {
            inEquation = false;
        } else if (inEquation) {
            checker.Line(u);
        } else if (u.rfind(U"@Font;", 0) == 0) {
            const size_t text = u.find(U";Text=");
            if (text != std::u32string::npos)
                checker.Line(u.substr(text + 6));
        }
    }
    return checker;
}

TEST(EquationChecker, HoldsOnlyWhatThePrintedOperandsCanGive)
{
    const struct {
        std::vector<const char *> lines;
        bool holds;
    } cases[] = {
        {{"P_{w} = γ_{w}･a_{2}'･l_{1} = 9.80×2.900×1.500", " _{ } = 42.63 kN/m"}, true},
        {{"σ@_{s} = C/L@_{S} = 0.102×389.3 =  39.7 N/mm@^{2}"}, true},
        {{"τ@_{ } = S/(b･d) = 60000/(1000× 700) = 0.09 N/mm@^{2}"}, true},
        {{"x = 3@[@frac{B}{2}-|e|@] = 3×@[@frac{4.000}{2}-0.250@]", "  = 5.250 m"}, true},
        {{"e_{ } = @frac{B}{2}-d = @frac{4.000}{2}-(-0.250) = 2.250 m"}, true},
        {{"  _{ } = @frac{cos^{2}(30.0-0.0)}{cos^{2}0.0cos(0.0+20.0)"
          "@[1+@sqrt{@frac{sin(30.0+20.0)sin30.0}{cos0.0cos(0.0+20.0)}}@]^{2}}",
          "", "  _{ } = 0.297"},
         true},
        {{"           = -tan(30.0+20.0+0.0)", "+sec(30.0+20.0+0.0)@sqrt{@frac{cos(0.0+20.0)sin(30.0+20.0)}"
          "{cos0.0sin30.0}}", "           = 0.67492"},
         true},
        {{"ω = tan^{-1} @[@frac{1}{cot(ω-β)}@]+β = tan^{-1}@frac{1}{0.50000}", "   = 63.435"}, true},
        {{"W = (f･g-π･r^{2})･B･γ_{c}", "  = (15.000×15.000-π×7.000^{2})×10.000×24.50", "  = 17410.18 kN"}, true},
        // Operands rounded on printing still give their result.
        {{"P_{w} = γ_{w}･a_{2}'･l_{1} = 9.80×2.900×1.500", " _{ } = 42.64 kN/m"}, true},
        // The front water below the slab top: these operands give 51.45.
        {{"P_{w} = γ_{w}(a_{2}'-H_{w2}+C)l_{1} = 9.80×(2.900-0.000+0.600)×1.500", " _{ } = 42.63 kN/m"}, false},
        // π printed as 3.14 while the weight uses π.
        {{"  = (15.000×15.000-3.14×7.000^{2})×10.000×24.50", "  = 17410.18 kN"}, false},
        {{"M_{q} = q･l_{2}･@frac{l_{2}}{2} =  50.00×2.000×@frac{2.000}{2} = 100.10 kN･m"}, false},
        {{"V = ΣV_{i}×l_{2}×2 = 12.34×1.000×2 = 24.75 kN"}, false},
    };
    for (const auto &c : cases) {
        EquationChecker checker;
        for (const char *line : c.lines)
            checker.Line(QString::fromUtf8(line).toStdU32String());
        EXPECT_EQ(checker.checked, 1) << c.lines[0];
        EXPECT_EQ(checker.failures.empty(), c.holds) << c.lines[0];
    }
}

//----- designs

using reporttest::referenceDesign;

void withBox(CInputData &in, int type)
{
    in.m_subgradeReaction.m_method = 2;
    CBoxShape &box = in.m_boxShape;
    box.m_type = type;
    box.m_f = 3.0;
    box.m_g = 2.5;
    box.m_f1 = 2.0;
    box.m_g1 = 1.5;
    box.m_hT = 0.3;
    box.m_hL = 0.2;
    box.m_r = 0.8;
    box.m_gateLoadNormal = 40;
    box.m_gateLoadSeismic = 30;
}

// SI, the reference design with every section, the neutral-axis method and
// both slabs as plates at the wall root.
void allSectionsDesign(CInputData &in)
{
    referenceDesign(in);
    in.m_calcCondition.m_sectionScope = 1;
    in.m_calcCondition.m_stressMethod = 0;
    in.m_calcCondition.m_toeMethod = 1;
    in.m_calcCondition.m_heelMethod = 1;
}

// SI; a short toe and a high seismic coefficient: the resultant near the toe
// end, its triangle within the toe; sliding on the effective width.
void resultantNearTheToeDesign(CInputData &in)
{
    referenceDesign(in);
    in.m_shape.m_b1 = 0.5;
    in.m_shape.m_B = 3.5;
    in.m_intensity.m_kh = 0.5;
    in.m_allow.m_slidingBase = 1;
}

// SI; no earth pressure and the front water higher than the back water,
// which pushes the resultant toward the heel end; the wall section at the
// box then has no loads in the normal cases.
void resultantNearTheHeelDesign(CInputData &in)
{
    referenceDesign(in);
    in.m_calcCondition.m_sectionScope = 1;
    CShape &s = in.m_shape;
    s.m_b1 = 0.3;
    s.m_b5 = 0.6;
    s.m_B = 1.9;
    for (CCondition &c : in.m_condition) {
        c.m_earthPressure = 0;
        c.m_uplift = 0;
        c.m_soilWeight = 0;
    }
    in.m_condition[1].m_waterCase = 2;
    in.m_condition[1].m_waterPressure = 1;
    in.m_water.m_level[CWater::BackDepthNormal][0] = 0.3;
    in.m_water.m_level[CWater::FrontDepthNormal][0] = 4.0;
    in.m_water.m_level[CWater::BackDepthSeismic][0] = 0.3;
    in.m_water.m_level[CWater::FrontDepthSeismic][0] = 4.0;
    in.m_water.m_level[CWater::BackDepthNormal][1] = 0.3;
    in.m_water.m_level[CWater::FrontDepthNormal][1] = 3.0;
}

// SI; the front water below the slab top, the root pressure at the wall root.
void lowFrontWaterDesign(CInputData &in)
{
    reporttest::atRestSeismicActiveDesign(in);
    in.m_water.m_level[CWater::FrontDepthNormal][0] = 0.3;
    in.m_water.m_level[CWater::FrontDepthSeismic][0] = 0.0;
    in.m_water.m_level[CWater::BackDepthNormal][0] = 3.5;
    in.m_calcCondition.m_frontWater = 1;
    in.m_calcCondition.m_rootPressure = 0;
}

// The same with the root pressure averaged over the wall height.
void lowFrontWaterAveragedDesign(CInputData &in)
{
    lowFrontWaterDesign(in);
    in.m_calcCondition.m_rootPressure = 1;
    in.m_calcCondition.m_sectionScope = 1;
}

// Conventional units, every section, the neutral-axis method, a circular box.
void conventionalCircularBoxDesign(CInputData &in)
{
    reporttest::coulombSeismicAtRestDesign(in);
    in.m_calcCondition.m_sectionScope = 1;
    in.m_calcCondition.m_stressMethod = 0;
    in.m_calcCondition.m_rootPressure = 1;
    in.m_calcCondition.m_heelMethod = 1;
    in.m_shape.m_b5 = 3.0;
    in.m_shape.m_B = 5.0;
    withBox(in, 1);
    // A hollow large enough that π taken as 3.14 would show in the weight.
    in.m_boxShape.m_f = in.m_boxShape.m_g = 15.0;
    in.m_boxShape.m_r = 7.0;
    in.m_boxShape.m_gateLoadNormal = 4;
    in.m_boxShape.m_gateLoadSeismic = 3;
}

// SI, a rectangular box with haunches, every section.
void rectangularBoxDesign(CInputData &in)
{
    referenceDesign(in);
    in.m_calcCondition.m_sectionScope = 1;
    withBox(in, 0);
}

// SI; the subgrade reactions entered, the stability check off.
void enteredReactionDesign(CInputData &in)
{
    referenceDesign(in);
    in.m_calcCondition.m_sectionScope = 1;
    in.m_allow.m_checkStability = 0;
    CSubgradeReaction &r = in.m_subgradeReaction;
    r.m_method = 1;
    r.m_toeNormal = 80;
    r.m_heelNormal = 40;
    r.m_toeSeismic = 120;
    r.m_heelSeismic = 20;
}

// SI; a wall with vertical faces on a rectangular box, so that the
// retaining wall on the box has one width.
void verticalWallBoxDesign(CInputData &in)
{
    referenceDesign(in);
    in.m_shape.m_b2 = in.m_shape.m_b4 = 0;
    in.m_shape.m_b3 = 1.0;
    withBox(in, 0);
}

// SI; a short base and a high seismic coefficient without earth pressure:
// the seismic resultant falls outside the base at the toe (d < 0).
void resultantOutsideTheBaseDesign(CInputData &in)
{
    referenceDesign(in);
    in.m_shape.m_b1 = 0.5;
    in.m_shape.m_b5 = 1.0;
    in.m_shape.m_B = 2.5;
    in.m_intensity.m_kh = 0.5;
    for (CCondition &c : in.m_condition)
        c.m_earthPressure = 0;
}

const struct {
    const char *name;
    void (*design)(CInputData &);
} kDesigns[] = {
    {"reference", referenceDesign},
    {"allSections", allSectionsDesign},
    {"atRestSeismicActive", reporttest::atRestSeismicActiveDesign},
    {"coulombConventional", reporttest::coulombSeismicAtRestDesign},
    {"trialWedge", reporttest::trialWedgeDesign},
    {"threePartFill", reporttest::threePartFillDesign},
    {"lowFrontWater", lowFrontWaterDesign},
    {"lowFrontWaterAveraged", lowFrontWaterAveragedDesign},
    {"conventionalCircularBox", conventionalCircularBoxDesign},
    {"rectangularBox", rectangularBoxDesign},
    {"enteredReaction", enteredReactionDesign},
    {"resultantNearTheToe", resultantNearTheToeDesign},
    {"resultantNearTheHeel", resultantNearTheHeelDesign},
    {"verticalWallBox", verticalWallBoxDesign},
    {"resultantOutsideTheBase", resultantOutsideTheBaseDesign},
};

TEST(EquationChecker, TableRowsGiveTheirResultColumn)
{
    const struct {
        std::vector<const char *> cells;
        bool holds;
    } cases[] = {
        {{"背面", " 9.80×2.500@^{2}×0.5", "0.833", "30.63"}, true},
        {{"背面", " 9.80×2.500@^{2}×0.5", "0.833", "30.73"}, false},
        {{"1", "4.000×0.600      = 2.400", "24.50", "  58.800"}, true},
        {{"1", "4.000×0.600      = 2.500", "24.50", "  58.800"}, false},
        {{"p@_{3}", " 0.500×{  2.00+18.00×1.000+8.00×(2.500- 1.000)}", " 16.00"}, true},
    };
    for (const auto &c : cases) {
        EquationChecker checker;
        std::vector<std::u32string> cells;
        for (const char *cell : c.cells)
            cells.push_back(QString::fromUtf8(cell).toStdU32String());
        checker.Row(cells);
        EXPECT_EQ(checker.checked, 1) << c.cells[1];
        EXPECT_EQ(checker.failures.empty(), c.holds) << c.cells[1];
    }
}

TEST(PrintedEquations, HoldWithTheirPrintedOperandsInTheReportsOfCalculatedDesigns)
{
    std::set<std::pair<int, int>> toeTypes, heelTypes;
    std::set<std::string> forms;
    bool negativeD = false;
    size_t accepted = 0;
    for (const auto &d : kDesigns) {
        const reporttest::WrittenReport w = reporttest::writeDesignReport(d.design, d.name);
        ASSERT_FALSE(w.bytes.empty()) << d.name;
        const EquationChecker checker = CheckReport(w.bytes);
        EXPECT_GT(checker.checked, 100) << d.name;
        accepted += checker.accepted.size();
        for (const Finding &f : checker.failures)
            ADD_FAILURE() << d.name << ": " << f.equation << ": " << f.why;
        forms.insert(checker.forms.begin(), checker.forms.end());
        for (const CCaseData &c : w.calcData.m_caseData) {
            negativeD = negativeD || c.m_stable.m_d < 0;
            for (int s = 0; s < 2; ++s) {
                if (c.m_front[s].m_section)
                    toeTypes.insert({c.m_front[s].m_section, c.m_front[s].m_reactionType});
                if (c.m_heel[s].m_section)
                    heelTypes.insert({c.m_heel[s].m_section, c.m_heel[s].m_reactionType});
            }
        }
    }
    EXPECT_TRUE(negativeD);
    // The normal case without earth pressure and water has ΣH = 0.
    EXPECT_GT(accepted, 0u);
    // The designs reach every reaction type of both slabs at both sections,
    // the plates among them, and every form of the wall's water load and of
    // the box weight.
    for (int type = 0; type <= 6; ++type) {
        for (int section : {1, 2}) {
            EXPECT_TRUE(toeTypes.count({section, type})) << "toe section " << section << " type " << type;
            EXPECT_TRUE(heelTypes.count({section, type})) << "heel section " << section << " type " << type;
        }
    }
    EXPECT_TRUE(toeTypes.count({3, 0}));
    EXPECT_TRUE(heelTypes.count({3, 0}));
    for (const char *form : {
             "P_{w} = γ_{w}(a_{2}'-H_{w2}+C)l_{1}",
             "P_{w} = γ_{w}･a_{2}'･l_{1}",
             "P_{w} = @frac{γ_{w}@{a_{2}'^{2}-(H_{w2}-C)^{2}@}}{2h}l_{1}",
             "P_{w} = @frac{γ_{w}･a_{2}'^{2}}{2h}l_{1}",
             "W = (f･g-f_{1}･g_{1}+h_{T}^{2}+h_{L}^{2})･B･γ_{c}",
             "W = (f･g-π･r^{2})･B･γ_{c}",
             "W = 0.5×(B_{T}+B_{L})･h_{0}･f･γ_{c}",
             "W = B_{0}･h_{0}･f･γ_{c}",
             "M_{  } = M_{x1}･w･l_{x}^{2}",
             "M_{  } = M_{y1}･w･l_{x}^{2}",
             "C = @frac{M}{b･d^{2}}",
             "B' = B-2|e|",
             "X = @frac{ΣM_{X}}{ΣW}",
             "table row 背面",
             "table row P@_{1}",
             "Ｋ_{A} = @frac{cos^{2}(φ-α)}{cos^{2}αcos(α+δ)@[1+@sqrt{@frac{sin(φ+δ)sin(φ-β)}{cos(α+δ)cos(α-β)}}@]^{2}}",
         })
        EXPECT_TRUE(forms.count(form)) << form;
}

} // namespace
