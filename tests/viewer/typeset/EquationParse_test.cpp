// The equation markup parser and the formula tree it builds.
#include "viewer/typeset/CRKEquations.h"

#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

const int kSize = 40;

// One parsed formula line.
CRKEquation ParseLine(const std::string &markup, int size = kSize)
{
    CRKEquations block(size);
    block.SetText(markup);
    EXPECT_EQ(block.GetCount(), 1) << markup;
    return block.GetCount() > 0 ? block.GetAt(0) : CRKEquation(size);
}

template <class T> const T &As(const CRKEquationCore *e)
{
    const T *t = dynamic_cast<const T *>(e);
    EXPECT_NE(t, nullptr);
    if (t == nullptr)
        throw std::runtime_error("wrong element type");
    return *t;
}

std::string TextOf(const CRKEquationCore *e)
{
    return As<CRKEquationString>(e).GetText();
}

// A compact picture of a tree: T"x" text, S61 sign, (...) group with
// delimiters, F[num|den], I[l0|l1|body], U[l0|l1|body], R[idx|rad],
// M2x2[cells], scripts as ^{...} and _{...}.
std::string Dump(const CRKEquationCore *e);
std::string DumpCell(const CRKEquationCore *cell);

std::string DumpList(const CRKElementList &list)
{
    std::string s;
    for (const auto &x : list)
        s += Dump(x.get());
    return s;
}

std::string DumpGroup(const CRKEquation &g)
{
    std::string s;
    for (const auto &x : g.Elements())
        s += Dump(x.get());
    return s;
}

std::string Dump(const CRKEquationCore *e)
{
    std::string s;
    if (auto t = dynamic_cast<const CRKEquationString *>(e)) {
        s = "T\"" + t->GetText() + "\"";
    } else if (auto g = dynamic_cast<const CRKEquationSign *>(e)) {
        char buf[8];
        snprintf(buf, sizeof buf, "S%02X", g->GetSymbol());
        s = buf;
    } else if (auto f = dynamic_cast<const CRKEquationFrac *>(e)) {
        s = "F[" + DumpGroup(f->Numerator()) + "|" + DumpGroup(f->Denominator()) + "]";
    } else if (auto i = dynamic_cast<const CRKEquationIntegral *>(e)) {
        s = "I[" + DumpGroup(i->Limit(0)) + "|" + DumpGroup(i->Limit(1)) + "|" + DumpGroup(i->Body()) + "]";
    } else if (auto u = dynamic_cast<const CRKEquationSum *>(e)) {
        s = "U[" + DumpGroup(u->Limit(0)) + "|" + DumpGroup(u->Limit(1)) + "|" + DumpGroup(u->Body()) + "]";
    } else if (auto r = dynamic_cast<const CRKEquationSqrt *>(e)) {
        s = r->HasIndex() ? "R[" + DumpGroup(r->Index()) + "|" + DumpGroup(r->Radicand()) + "]"
                          : "R[" + DumpGroup(r->Radicand()) + "]";
    } else if (auto m = dynamic_cast<const CRKEquationMatrix *>(e)) {
        s = "M" + std::to_string(m->GetRows()) + "x" + std::to_string(m->GetColumns()) + "[";
        for (int row = 0; row < m->GetRows(); ++row)
            for (int c = 0; c < m->GetColumns(); ++c)
                s += (row + c > 0 ? "," : "") + DumpCell(m->GetCell(row, c));
        s += "]";
    } else if (auto grp = dynamic_cast<const CRKEquation *>(e)) {
        s = "(" + std::to_string(grp->GetLeftDelimiter()) + DumpGroup(*grp) + std::to_string(grp->GetRightDelimiter()) +
            ")";
    }
    if (!e->GetScripts().GetSuperscripts().empty())
        s += "^{" + DumpList(e->GetScripts().GetSuperscripts()) + "}";
    if (!e->GetScripts().GetSubscripts().empty())
        s += "_{" + DumpList(e->GetScripts().GetSubscripts()) + "}";
    return s;
}

std::string DumpCell(const CRKEquationCore *cell)
{
    if (auto g = dynamic_cast<const CRKEquation *>(cell))
        return DumpGroup(*g);
    return Dump(cell);
}

std::string DumpLine(const std::string &markup)
{
    CRKEquation line = ParseLine(markup);
    return Dump(&line);
}

} // namespace

struct MarkupCase {
    const char *markup;
    const char *tree; // the line as a group "(<left>...<right>)"
};

class MarkupTree : public testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTree, BuildsTheTree)
{
    EXPECT_EQ(DumpLine(GetParam().markup), GetParam().tree) << GetParam().markup;
}

INSTANTIATE_TEST_SUITE_P(
    Equations, MarkupTree,
    testing::Values(
        // text, scripts and plain carets
        MarkupCase{"x", "(0T\"x\"0)"}, MarkupCase{"", "(0T\"\"0)"}, MarkupCase{"x^{2}", "(0T\"x\"^{T\"2\"}0)"},
        MarkupCase{"^{2}", "(0T\"\"^{T\"2\"}0)"}, MarkupCase{"x_{i}^{2}", "(0T\"x\"^{T\"2\"}_{T\"i\"}0)"},
        MarkupCase{"x^{a}^{b}", "(0T\"x\"^{T\"b\"}0)"}, MarkupCase{"x^2", "(0T\"x^2\"0)"},
        MarkupCase{"a^2 + @frac{1}{2}", "(0T\"a^2 + @frac{1}{2}\"0)"},
        MarkupCase{"a+b_c", "(0T\"a+b_c\"0)"}, MarkupCase{"x^{}", "(0T\"x\"0)"},
        MarkupCase{"x^{", "(0T\"x\"^{T\"\"}0)"}, MarkupCase{"{a}", "(0T\"{a\"0)"},
        MarkupCase{"@alpha^{2}", "(0S61^{T\"2\"}0)"}, MarkupCase{"x@dind{s;t}", "(0T\"x\"^{T\"s\"}_{T\"t\"}0)"},
        MarkupCase{"@dind{s;t}y", "(0T\"\"^{T\"s\"}_{T\"t\"}T\"y\"0)"},
        // fractions, integrals, sums, roots
        MarkupCase{"@frac{a}{b}", "(0F[T\"a\"|T\"b\"]0)"},
        MarkupCase{"@frac{a+@frac{1}{2}}{b}", "(0F[T\"a+\"F[T\"1\"|T\"2\"]|T\"b\"]0)"},
        MarkupCase{"@frac{}{b}", "(0F[|T\"b\"]0)"}, MarkupCase{"@frac{a}", "(0F[T\"a\"|T\"\"]0)"},
        MarkupCase{"@frac{a}{b", "(0F[T\"a\"|T\"b\"]0)"}, MarkupCase{"@int{u;l}{x}", "(0I[T\"l\"|T\"u\"|T\"x\"]0)"},
        MarkupCase{"@int{a;b}{x}dx", "(0I[T\"b\"|T\"a\"|T\"x\"]T\"dx\"0)"},
        MarkupCase{"@sum{a;b}{x}", "(0U[T\"a\"|T\"b\"|T\"x\"]0)"}, MarkupCase{"@sqrt{x}", "(0R[T\"x\"]0)"},
        MarkupCase{"@exp{n}{x}", "(0R[T\"n\"|T\"x\"]0)"},
        MarkupCase{"@sqrt{x^{2}+1}", "(0R[T\"x\"^{T\"2\"}T\"+1\"]0)"},
        // bracket pairs
        MarkupCase{"@(a+b@]", "(0(3T\"a+b\"1)0)"}, MarkupCase{"@[x@)y", "(0(1T\"x\"3)T\"y\"0)"},
        MarkupCase{"@{a@}", "(0(2T\"a\"2)0)"}, MarkupCase{"@l|a@r|", "(0(4T\"a\"4)0)"},
        MarkupCase{"@(a@(b@)@)", "(0(3T\"a\"(3T\"b\"3)3)0)"}, MarkupCase{"@(a", "(0(3T\"a\"0)0)"},
        MarkupCase{"@]x", "(01)"},
        // unbalanced closings end the line
        MarkupCase{"a}b", "(0T\"a\"0)"}, MarkupCase{"a;b", "(0T\"a\"0)"},
        // matrices
        MarkupCase{"@matrix{1;2;@cr;3;4;}", "(0M2x2[T\"1\",T\"2\",T\"3\",T\"4\"]0)"},
        MarkupCase{"@matrix{1;2;3;@cr;4;5;}", "(0M2x3[T\"1\",T\"2\",T\"3\",T\"4\",T\"5\",]0)"},
        MarkupCase{"@matrix{1;@cr;2;3;}", "(0M2x2[T\"1\",T\"2\",T\"3\",]0)"},
        MarkupCase{"@matrix{1;;@cr;2;3;}", "(0M2x2[T\"1\",,T\"2\",T\"3\"]0)"},
        MarkupCase{"@matrix{1;2}", "(0M0x0[]0)"}, MarkupCase{"@matrix{a;b;}x", "(0M1x2[T\"a\",T\"b\"]T\"x\"0)"},
        // symbol names
        MarkupCase{"@alphabet", "(0S61T\"bet\"0)"}, MarkupCase{"@foo", "(0T\"@foo\"0)"},
        MarkupCase{"@foo+@alpha", "(0T\"@foo+\"S610)"}, MarkupCase{"@in", "(0SCE0)"},
        MarkupCase{"@infty", "(0SA50)"}, MarkupCase{"@Leftrightarrow@leftarrow", "(0SDBSAC0)"},
        MarkupCase{"a@cr", "(0T\"a\"T\"@cr\"0)"}, MarkupCase{"@", "(0T\"@\"0)"}));

TEST(EquationParse, EveryNamedSymbolHasItsCode)
{
    struct {
        const char *name;
        unsigned code;
    } table[] = {{"@Leftrightarrow", 0xDB}, {"@diamondsuit", 0xA8}, {"@Trademark", 0xE4}, {"@vartheta", 0x4A},
                 {"@forall", 0x22},         {"@exists", 0x24},      {"@return", 0xBF},    {"@varpi", 0x76},
                 {"@sharp", 0x23},          {"@cong", 0x40},        {"@perp", 0x5E},      {"@ast", 0x2A},
                 {"@ni", 0x27},             {"@wp", 0xC3},          {"@Re", 0xC2},        {"@pm", 0xB1}};
    for (const auto &t : table) {
        size_t length = 0;
        EXPECT_EQ(MatchEquationSymbol(t.name, 0, length), t.code) << t.name;
        EXPECT_EQ(length, std::strlen(t.name));
    }
    size_t length = 7;
    EXPECT_EQ(MatchEquationSymbol("@nothing", 0, length), 0);
    EXPECT_EQ(length, 0u);
}

TEST(EquationParse, DoubleByteCharactersAreNeverMarkup)
{
    // Trail bytes "@" (0x40), "^" (0x5E), "_" (0x5F), "}" (0x7D) and "{" (0x7B).
    const std::string text = "\x83\x40\x83\x5E\x83\x5F\x83\x7D\x83\x7B";
    CRKEquation line = ParseLine(text);
    ASSERT_EQ(line.GetCount(), 1);
    EXPECT_EQ(TextOf(line.GetAt(0)), text);

    CRKEquation frac = ParseLine("@frac{\x83\x7D}{\x83\x40}");
    const auto &f = As<CRKEquationFrac>(frac.GetAt(0));
    EXPECT_EQ(TextOf(f.Numerator().GetAt(0)), "\x83\x7D");
    EXPECT_EQ(TextOf(f.Denominator().GetAt(0)), "\x83\x40");
}

TEST(EquationParse, LinesSplitAtLineFeedsOnly)
{
    CRKEquations block(kSize);
    block.SetText("a\n\nb");
    ASSERT_EQ(block.GetCount(), 3);
    EXPECT_EQ(block.GetAt(1).GetText(), "");
    EXPECT_EQ(block.GetAt(1).GetCount(), 1); // one empty text element

    block.SetText("a\n");
    EXPECT_EQ(block.GetCount(), 1);

    block.SetText("a\r\nb");
    ASSERT_EQ(block.GetCount(), 2);
    EXPECT_EQ(block.GetAt(0).GetText(), "a\r");
    EXPECT_EQ(block.GetAt(1).GetText(), "b");

    // A closing mark ends the first line only.
    block.SetText("@]x\ny");
    ASSERT_EQ(block.GetCount(), 2);
    EXPECT_EQ(block.GetAt(0).GetRightDelimiter(), EQ_DELIM_BRACKET);
    EXPECT_EQ(block.GetAt(0).GetCount(), 0);
    EXPECT_EQ(block.GetAt(1).GetLeftDelimiter(), EQ_DELIM_NONE);
    EXPECT_EQ(block.GetAt(1).GetRightDelimiter(), EQ_DELIM_NONE);
    EXPECT_EQ(block.GetAt(1).GetText(), "y");
}

TEST(EquationParse, BuildEquationsSetsSizeFaceAndSpacing)
{
    const std::string face = platform::sjis::fromUtf8(u8"ＭＳ ゴシック");
    std::unique_ptr<CRKEquations> block(BuildEquations("x\ny", 30, face, 7));
    EXPECT_EQ(block->GetSize(), 30);
    EXPECT_EQ(block->GetFaceName(), face);
    EXPECT_EQ(block->GetLineSpacing(), 7);
    ASSERT_EQ(block->GetCount(), 2);
    EXPECT_EQ(block->GetAt(1).GetSize(), 30);
    EXPECT_EQ(block->GetAt(1).GetAt(0)->GetFaceName(), face);

    CRKEquations plain;
    EXPECT_EQ(plain.GetFaceName(), platform::sjis::fromUtf8(u8"ＭＳ 明朝"));
    EXPECT_EQ(plain.GetLineSpacing(), 0);
}

TEST(EquationParse, SizesFollowTheElement)
{
    CRKEquation line = ParseLine("x^{a}@frac{b}{c}@int{d;e}{f}@exp{g}{h}@matrix{i;}@(j@)", 50);
    ASSERT_EQ(line.GetCount(), 6);
    const CRKEquationCore *x = line.GetAt(0);
    EXPECT_EQ(x->GetSize(), 50);
    EXPECT_EQ(x->GetScripts().GetSize(), 30);
    EXPECT_EQ(x->GetScripts().GetSuperscripts()[0]->GetSize(), 30);
    EXPECT_EQ(x->GetScripts().GetSuperscripts()[0]->GetScripts().GetSize(), 18);

    const auto &f = As<CRKEquationFrac>(line.GetAt(1));
    EXPECT_EQ(f.Numerator().GetAt(0)->GetSize(), 50);
    EXPECT_EQ(f.Denominator().GetAt(0)->GetSize(), 50);

    const auto &i = As<CRKEquationIntegral>(line.GetAt(2));
    EXPECT_EQ(i.Limit(0).GetAt(0)->GetSize(), 30);
    EXPECT_EQ(i.Limit(1).GetAt(0)->GetSize(), 30);
    EXPECT_EQ(i.Body().GetAt(0)->GetSize(), 50);

    const auto &r = As<CRKEquationSqrt>(line.GetAt(3));
    EXPECT_EQ(r.Index().GetAt(0)->GetSize(), 30);
    EXPECT_EQ(r.Radicand().GetAt(0)->GetSize(), 50);

    const auto &m = As<CRKEquationMatrix>(line.GetAt(4));
    EXPECT_EQ(m.GetCell(0, 0)->GetSize(), 50);

    const auto &g = As<CRKEquation>(line.GetAt(5));
    EXPECT_EQ(g.GetAt(0)->GetSize(), 50);

    // Truncation of size × 0.6.
    EXPECT_EQ(EquationSmallSize(13), 7);
    EXPECT_EQ(EquationSmallSize(5), 3);
    EXPECT_EQ(EquationSmallSize(1), 0);
}

TEST(EquationParse, SetSizeReachesSubgroupsButNotParts)
{
    CRKEquation line = ParseLine("a@(b@(c@)@)@frac{d}{e}");
    line.SetSize(20);
    EXPECT_EQ(line.GetAt(0)->GetSize(), 20);
    const auto &outer = As<CRKEquation>(line.GetAt(1));
    EXPECT_EQ(outer.GetAt(0)->GetSize(), 20);
    EXPECT_EQ(As<CRKEquation>(outer.GetAt(1)).GetAt(0)->GetSize(), 20);
    const auto &f = As<CRKEquationFrac>(line.GetAt(2));
    EXPECT_EQ(f.GetSize(), 20);
    EXPECT_EQ(f.Numerator().GetAt(0)->GetSize(), kSize);
}

TEST(EquationParse, CloneIsDeep)
{
    CRKEquation line = ParseLine("x^{2}@frac{a}{@sqrt{b}}@matrix{1;2;@cr;3;4;}");
    std::unique_ptr<CRKEquationCore> copy(line.Clone());
    const std::string before = Dump(&line);
    EXPECT_EQ(Dump(copy.get()), before);
    EXPECT_NE(static_cast<const CRKEquation *>(copy.get())->GetAt(0), line.GetAt(0));
    line.RemoveAll();
    EXPECT_EQ(Dump(copy.get()), before);
}

TEST(EquationParse, PlainTextForms)
{
    EXPECT_EQ(ParseLine("a@frac{1}{2}b").GetText(), "a1/2b");
    EXPECT_EQ(ParseLine("@(a@)").GetText(), "a");
    EXPECT_EQ(ParseLine("@alpha").GetText(), "\x61");
    EXPECT_EQ(ParseLine("@int{0;1}{x}").GetText(), platform::sjis::fromUtf8(u8"∫x"));
    EXPECT_EQ(ParseLine("@sum{0;1}{x}").GetText(), platform::sjis::fromUtf8(u8"Σx"));
    EXPECT_EQ(ParseLine("@exp{3}{x}").GetText(), platform::sjis::fromUtf8(u8"√x"));
    EXPECT_EQ(ParseLine("@matrix{1;2;@cr;3;4;}").GetText(), "| 1 2 | 3 4 |");
    EXPECT_EQ(ParseLine("@matrix{1;2}").GetText(), "|");
}

TEST(EquationParse, MatrixCellOperations)
{
    CRKEquationMatrix m(kSize, DefaultEquationFace());
    m.SetRows(2);
    m.SetColumns(3);
    EXPECT_EQ(m.GetRows(), 2);
    EXPECT_EQ(m.GetColumns(), 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(As<CRKEquation>(m.GetCell(r, c)).GetCount(), 0);
    m.SetCell(1, 2, CRKEquationString(kSize, DefaultEquationFace(), "z"));
    EXPECT_EQ(m.GetCell(1, 2)->GetText(), "z");
    EXPECT_EQ(m.GetText(), "|    |   z |");
    EXPECT_EQ(m.GetCell(2, 0), nullptr);
    EXPECT_EQ(m.GetCell(0, -1), nullptr);
    m.SetCell(5, 5, CRKEquationString(kSize, DefaultEquationFace(), "ignored"));
    m.SetRows(1);
    EXPECT_EQ(m.GetText(), "|    |");
}

TEST(EquationParse, NestingDepthIsBounded)
{
    // 200 groups parse as markup (the line and 199 brackets); the next one
    // keeps the rest of the line as text.
    std::string markup;
    for (int i = 0; i < 2000; ++i)
        markup += "@(";
    markup += "x";
    CRKEquation line = ParseLine(markup);
    int depth = 1;
    const CRKEquation *g = &line;
    while (g->GetCount() == 1 && dynamic_cast<const CRKEquation *>(g->GetAt(0))) {
        g = static_cast<const CRKEquation *>(g->GetAt(0));
        ++depth;
    }
    EXPECT_EQ(depth, 201);
    ASSERT_EQ(g->GetCount(), 1);
    std::string rest;
    for (int i = 0; i < 2000 - 200; ++i)
        rest += "@(";
    EXPECT_TRUE(TextOf(g->GetAt(0)) == rest + "x");

    // Nesting within the bound is kept whole.
    std::string frac = "x";
    for (int i = 0; i < 150; ++i)
        frac = "@frac{a}{" + frac + "}";
    EXPECT_EQ(ParseLine(frac).GetText().size(), 150u * 2 + 1);
}

TEST(EquationParse, ShiftJisBlockFromAFile)
{
    CRKEquations block(kSize);
    block.SetText(TestPaths::readBytes(TestPaths::fixture("equations/block.txt")));
    ASSERT_EQ(block.GetCount(), 3);
    const auto sj = [](const char8_t *utf8) { return platform::sjis::fromUtf8(utf8); };
    EXPECT_EQ(Dump(&block.GetAt(0)), "(0T\"" + sj(u8"σ") + "\"_{T\"ck\"}T\"=\"F[T\"P\"|T\"A\"]T\"+\"F[T\"M\"|T\"Z\"]0)");
    // The ideographic space ends in byte "@": the sign after it is still found.
    EXPECT_EQ(Dump(&block.GetAt(1)),
              "(0T\"" + sj(u8"応力度　") + "\"S73_{T\"s\"}T\"=180 N/mm\"^{T\"2\"}0)");
    EXPECT_EQ(Dump(&block.GetAt(2)),
              "(0U[T\"i=1\"|T\"n\"|T\"W\"_{T\"i\"}]SA3T\" " + sj(u8"許容値ボマタダァ") + "\"0)");
}
