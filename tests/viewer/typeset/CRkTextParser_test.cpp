/*
 * Checks how the text parser turns "@" markup into a textbox of paragraphs and formatted runs.
 * Most tests pass a string to the parse helper, then compare run texts, formats and the error list
 * with literal values. The error list hangs on the parser class, not on an instance, so it has to
 * be read before the next parse. Without a device, lengths come out in twentieths of a point; with
 * a LayoutDc they come out in its own units. Symbol tables are loaded from files written to a
 * fresh folder and applied during later parses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dc/LayoutDc.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/report/DeviceHelpers.h"
#include "viewer/typeset/CRkTextParser.h"

using platform::dc::rgb;
using platform::sjis::fromUtf8;

namespace {

// Owns the parsed box and gives short access to its contents. Assigning a new result to the same
// variable destroys the old box, so references to its runs or paragraphs must not be kept across
// parses.
struct Parsed {
    std::unique_ptr<CTextbox> box;
    const std::vector<CParagraph *> &paragraphs() const { return box->GetParagraphs(); }
    // Both lookups use at(), so a wrong index throws and fails the test instead of reading past
    // the vector.
    CUniformText &run(size_t paragraph, size_t index) const { return *paragraphs().at(paragraph)->GetRuns().at(index); }
    std::vector<std::string> texts(size_t paragraph = 0) const
    {
        std::vector<std::string> out;
        for (CUniformText *r : paragraphs().at(paragraph)->GetRuns())
            out.push_back(r->GetText());
        return out;
    }
};

// Wraps the raw pointer from Parse at once, so the box is freed even when an assertion leaves the
// test early. Leaving out dc selects measuring without a device.
Parsed parse(CRkTextParser &parser, const std::string &text, platform::dc::MeasureDc *dc = nullptr)
{
    return Parsed{std::unique_ptr<CTextbox>(parser.Parse(dc, text))};
}

// Copies the codes in list order. The manager is static, so the result belongs to the latest
// parse, whichever parser ran it.
std::vector<int> errorCodes()
{
    std::vector<int> codes;
    for (const CErrInfo &e : CRkTextParser::GetErrorManager().GetErrors())
        codes.push_back(e.code);
    return codes;
}

using Texts = std::vector<std::string>;

}

TEST(CRkTextParserTest, GroupsRestoreFormatsExceptAtTheLastByte)
{
    CRkTextParser parser;
    Parsed p = parse(parser, "A{@Color=red;B}C");
    ASSERT_EQ(p.paragraphs().size(), 1u);
    EXPECT_EQ(p.texts(), (Texts{"A", "B", "C"}));
    EXPECT_EQ(p.run(0, 1).GetTextColor(), rgb(255, 0, 0));
    EXPECT_EQ(p.run(0, 2).GetTextColor(), p.run(0, 0).GetTextColor());
    EXPECT_TRUE(errorCodes().empty());

    // Here the "}" is the last byte. It still closes the group, so no error is listed, though no
    // later text exists to show a restored format.
    p = parse(parser, "x@^{2}");
    EXPECT_EQ(p.texts(), (Texts{"x", "2"}));
    EXPECT_EQ(p.run(0, 1).GetScript(), 1);
    EXPECT_TRUE(errorCodes().empty());

    p = parse(parser, "x@^{2}y");
    EXPECT_EQ(p.texts(), (Texts{"x", "2", "y"}));
    EXPECT_EQ(p.run(0, 2).GetScript(), 0);

    // Script numbers follow the markup: 1 for "@^", 2 for "@_", 3 for "@^^" and 4 for "@__". The
    // trailing z proves that each one drops back to 0 after its group.
    for (auto [markup, script] : {std::pair{"@_{i}z", 2}, std::pair{"@^^{i}z", 3}, std::pair{"@__{i}z", 4}}) {
        p = parse(parser, markup);
        EXPECT_EQ(p.texts(), (Texts{"i", "z"})) << markup;
        EXPECT_EQ(p.run(0, 0).GetScript(), script) << markup;
        EXPECT_EQ(p.run(0, 1).GetScript(), 0) << markup;
    }

    // Paragraph commands change the whole paragraph; a closing "}" at the
    // very end restores nothing, any other gives the saved format back.
    p = parse(parser, "{@Align=center;x}");
    EXPECT_EQ(p.paragraphs()[0]->GetAlign(), 1);
    p = parse(parser, "{@Align=center;x}y");
    EXPECT_EQ(p.paragraphs()[0]->GetAlign(), 0);
    EXPECT_EQ(p.texts(), (Texts{"x", "y"}));

    // Nested groups unwind one level per "}".
    p = parse(parser, "{@Size=100;a{@Size=50;b}c}d");
    // A bare size is in points and is stored times 20, so 100 gives 2000 and 50 gives 1000. The d
    // after the last brace returns to the default 210, which is 10.5 points.
    EXPECT_EQ(p.texts(), (Texts{"a", "b", "c", "d"}));
    EXPECT_EQ(p.run(0, 0).GetSize(), 2000);
    EXPECT_EQ(p.run(0, 1).GetSize(), 1000);
    EXPECT_EQ(p.run(0, 2).GetSize(), 2000);
    EXPECT_EQ(p.run(0, 3).GetSize(), 210);
    EXPECT_TRUE(errorCodes().empty());
}

TEST(CRkTextParserTest, ParagraphBreaksAndEscapes)
{
    CRkTextParser parser;
    // "@n" takes no terminator, so the "x;" after it is plain text. A break at the very start
    // still leaves a first paragraph holding one empty run.
    Parsed p = parse(parser, "@nx;");
    ASSERT_EQ(p.paragraphs().size(), 2u);
    EXPECT_EQ(p.texts(0), (Texts{""}));
    EXPECT_EQ(p.texts(1), (Texts{"x;"}));

    p = parse(parser, "a@nb");
    ASSERT_EQ(p.paragraphs().size(), 2u);
    EXPECT_EQ(p.texts(0), (Texts{"a"}));
    EXPECT_EQ(p.texts(1), (Texts{"b"}));

    p = parse(parser, "@n@n");
    ASSERT_EQ(p.paragraphs().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(p.texts(i), (Texts{""})) << i;

    // Later paragraphs inherit the paragraph format; the last run keeps the mark.
    p = parse(parser, "@Align=right;a@nb@Size=50;c");
    ASSERT_EQ(p.paragraphs().size(), 2u);
    EXPECT_EQ(p.paragraphs()[1]->GetAlign(), 2);
    EXPECT_EQ(p.texts(1), (Texts{"b", "c"}));
    EXPECT_FALSE(p.run(1, 0).IsLastRun());
    EXPECT_TRUE(p.run(1, 1).IsLastRun());
    EXPECT_TRUE(p.run(0, 0).IsLastRun());

    // An escaped character joins the run around it: the whole string stays one run, although four
    // escapes occur in it.
    p = parse(parser, "a@;b@@c@{d@}e");
    EXPECT_EQ(p.box->GetText(), "a;b@c{d}e");
    EXPECT_EQ(p.texts().size(), 1u);

    // "{" not opening a command, "}" with no group, a last "@" or "{", control bytes.
    p = parse(parser, "x{y}z\x01\t@Size=10;w{");
    // Once a text holds markup, control bytes such as \x01 and the tab are dropped, while braces
    // that open or close no group are kept.
    EXPECT_EQ(p.box->GetText(), "x{y}zw{");
    p = parse(parser, "@ no terminator");
    // An "@" with no ";" after it is ordinary text and not an unknown command, so no error is
    // listed.
    EXPECT_EQ(p.box->GetText(), "@ no terminator");
    EXPECT_TRUE(errorCodes().empty());
    p = parse(parser, "ab@");
    EXPECT_EQ(p.box->GetText(), "ab@");

    // Double-byte characters are copied whole, even when a byte looks like markup.
    const std::string wide = fromUtf8(u8"日本") + "\x81\x7d" + "\x81\x40"; // trail bytes "}" and "@"
    // The trail byte 0x7D equals "}" and 0x40 equals "@". Were they read as markup, the group
    // would close too early and the character would be torn apart; the q at size 210 shows that
    // the real brace ended the group.
    p = parse(parser, "{@Size=100;" + wide + "}q");
    EXPECT_EQ(p.texts(), (Texts{wide, "q"}));
    EXPECT_EQ(p.run(0, 1).GetSize(), 210);
}

TEST(CRkTextParserTest, TextWithoutMarkupIsOneRunAsItIs)
{
    CRkTextParser parser;
    // With no "@" character the text skips markup handling, so the tab, \x01 and braces survive,
    // unlike in a text with commands. The full-width space is 0x81 0x40 in Shift JIS: its second
    // byte equals "@" and must not count as markup.
    const std::string text = "a{b}\tc\x01" + fromUtf8(u8"　表") + "}";
    Parsed p = parse(parser, text);
    ASSERT_EQ(p.paragraphs().size(), 1u);
    EXPECT_EQ(p.texts(), (Texts{text}));
    EXPECT_TRUE(errorCodes().empty());

    // An empty text gives no paragraph at all, so callers cannot rely on a first one being there.
    p = parse(parser, "");
    EXPECT_TRUE(p.paragraphs().empty());
    EXPECT_EQ(p.box->GetText(), "");

    // The defaults are copied into the first paragraph and run.
    parser.defaultFont.SetSize(77);
    parser.defaultPara.SetWidth(999);
    p = parse(parser, "plain");
    EXPECT_EQ(p.run(0, 0).GetSize(), 77);
    EXPECT_EQ(p.paragraphs()[0]->GetWidth(), 999);
}

TEST(CRkTextParserTest, EveryCommand)
{
    struct Case {
        const char *markup;
        bool (*check)(const CUniformText &run, const CParagraph &para);
    };
    // Expected values are twentieths of a point, with fractions cut off: 10mm is 10 / 25.4 * 1440
    // = 566.9, stored as 566. The default unit depends on the command: "@Size=12" means points and
    // gives 240, but "@CSpace=5" means hundredths of an inch and gives 72. One ch is half the font
    // size, 105 by default, plus the character spacing, so an indent of 2 with spacing 144 is 2 *
    // 249 = 498. Angles are tenths of a degree, so -12.55 becomes -125.
    const Case cases[] = {
        {"@Face=Arial;x", [](const CUniformText &r, const CParagraph &) { return r.GetFaceName() == "Arial"; }},
        {"@Size=12pt;x", [](const CUniformText &r, const CParagraph &) { return r.GetSize() == 240; }},
        {"@Size=12;x", [](const CUniformText &r, const CParagraph &) { return r.GetSize() == 240; }},
        {"@Size=1inch;x", [](const CUniformText &r, const CParagraph &) { return r.GetSize() == 1440; }},
        {"@Size=10mm;x", [](const CUniformText &r, const CParagraph &) { return r.GetSize() == 566; }},
        {"@Size=50LoInch;x", [](const CUniformText &r, const CParagraph &) { return r.GetSize() == 720; }},
        {"@Size=2ch;x", [](const CUniformText &r, const CParagraph &) { return r.GetSize() == 210; }},
        {"@Size= 3pt ;x", [](const CUniformText &r, const CParagraph &) { return r.GetSize() == 60; }},
        {"@Scale=1.5;x", [](const CUniformText &r, const CParagraph &) { return r.GetSize() == 315; }},
        {"@Color=blue;x", [](const CUniformText &r, const CParagraph &) { return r.GetTextColor() == rgb(0, 0, 255); }},
        {"@Color=gray;x", [](const CUniformText &r, const CParagraph &) { return r.GetTextColor() == rgb(200, 200, 200); }},
        {"@Color=80FF00;x", [](const CUniformText &r, const CParagraph &) { return r.GetTextColor() == rgb(128, 255, 0); }},
        {"@Color=ff;x", [](const CUniformText &r, const CParagraph &) { return r.GetTextColor() == rgb(0, 0, 255); }},
        {"@BColor=yellow;x", [](const CUniformText &r, const CParagraph &) { return r.GetBackColor() == int(rgb(255, 255, 0)); }},
        {"@Style=bold;x", [](const CUniformText &r, const CParagraph &) { return r.IsBold() && !r.IsItalic(); }},
        {"@Style=italic;x", [](const CUniformText &r, const CParagraph &) { return !r.IsBold() && r.IsItalic(); }},
        {"@Style=bolditalic;x", [](const CUniformText &r, const CParagraph &) { return r.IsBold() && r.IsItalic(); }},
        {"@Style=bolditalic;@Style=regular;x", [](const CUniformText &r, const CParagraph &) { return !r.IsBold() && !r.IsItalic(); }},
        {"@Underline=single;x", [](const CUniformText &r, const CParagraph &) { return r.GetUnderline() == 1; }},
        {"@Underline;x", [](const CUniformText &r, const CParagraph &) { return r.GetUnderline() == 1; }},
        {"@Underline;@Underline=nothing;x", [](const CUniformText &r, const CParagraph &) { return r.GetUnderline() == 0; }},
        {"@StrikeOut=;x", [](const CUniformText &r, const CParagraph &) { return r.GetStrikeOut() == 1; }},
        {"@StrikeOut;@StrikeOut=nothing;x", [](const CUniformText &r, const CParagraph &) { return r.GetStrikeOut() == 0; }},
        {"@CSpace=5;x", [](const CUniformText &r, const CParagraph &) { return r.GetCharSpacing() == 72; }},
        {"@CSpace=1pt;x", [](const CUniformText &r, const CParagraph &) { return r.GetCharSpacing() == 20; }},
        {"@Rotate=90;x", [](const CUniformText &r, const CParagraph &) { return r.GetRotation() == 900; }},
        {"@Rotate=-12.55;x", [](const CUniformText &r, const CParagraph &) { return r.GetRotation() == -125; }},
        {"@LRotate=45.5;x", [](const CUniformText &r, const CParagraph &) { return r.GetLineRotation() == 455; }},
        {"@Align=left;x", [](const CUniformText &, const CParagraph &p) { return p.GetAlign() == 0; }},
        {"@Align=center;x", [](const CUniformText &, const CParagraph &p) { return p.GetAlign() == 1; }},
        {"@Align=right;x", [](const CUniformText &, const CParagraph &p) { return p.GetAlign() == 2; }},
        {"x@Align=equally;", [](const CUniformText &, const CParagraph &p) { return p.GetAlign() == 3; }},
        {"@LSpace=10;x", [](const CUniformText &, const CParagraph &p) { return p.GetLineSpacing() == 144; }},
        {"@Indent=2ch;x", [](const CUniformText &, const CParagraph &p) { return p.GetIndent() == 210; }},
        {"@CSpace=10;@Indent=2;x", [](const CUniformText &, const CParagraph &p) { return p.GetIndent() == 2 * (105 + 144); }},
        {"@Pitch=fixed;x", [](const CUniformText &r, const CParagraph &) { return r.IsFixedPitch(); }},
        {"@Pitch=fixed;@Pitch=normal;x", [](const CUniformText &r, const CParagraph &) { return !r.IsFixedPitch(); }},
        {"@Size=10;@Face=A;@Face=B;x", [](const CUniformText &r, const CParagraph &) { return r.GetFaceName() == "B" && r.GetSize() == 200; }},
    };
    CRkTextParser parser;
    for (const Case &c : cases) {
        Parsed p = parse(parser, c.markup);
        ASSERT_EQ(p.paragraphs().size(), 1u) << c.markup;
        // Comparing the whole text shows that the command itself left nothing behind in the
        // output.
        EXPECT_EQ(p.box->GetText(), "x") << c.markup;
        CParagraph &para = *p.paragraphs()[0];
        const CUniformText &run = *para.GetRuns().back();
        EXPECT_TRUE(c.check(run, para)) << c.markup;
        EXPECT_TRUE(errorCodes().empty()) << c.markup << " " << errorCodes().size();
    }
}

TEST(CRkTextParserTest, LengthsOnADeviceContext)
{
    CRkTextParser parser;
    platform::dc::LayoutDc dc; // 96 dpi, hundredths of an inch
    Parsed p = parse(parser, "@Size=1inch;@CSpace=2mm;@LSpace=10;@Indent=36pt;x", &dc);
    // One inch is 100 units on this device, so 36pt, half an inch, gives the indent of 50 below.
    EXPECT_EQ(p.run(0, 0).GetSize(), 100);
    EXPECT_EQ(p.run(0, 0).GetCharSpacing(), MmToDeviceX(2, dc));
    EXPECT_EQ(p.paragraphs()[0]->GetLineSpacing(), InchToDeviceY(0.1, dc));
    // Converting through whole pixels at 96 dpi may shift a length by a unit, hence the tolerance.
    // 12pt is 16.67 hundredths of an inch, so 17 is expected further down.
    EXPECT_NEAR(p.paragraphs()[0]->GetLineSpacing(), 10, 1);
    EXPECT_EQ(p.paragraphs()[0]->GetIndent(), 50);
    p = parse(parser, "@Size=12pt;x", &dc);
    EXPECT_EQ(p.run(0, 0).GetSize(), PtToDeviceY(12, dc));
    EXPECT_NEAR(p.run(0, 0).GetSize(), 17, 1);
}

TEST(CRkTextParserTest, ErrorListAndFailedCommandsLeaveFormats)
{
    struct Case {
        const char *markup;
        int code;
        const char *argument;
    };
    // Code 1 is an unknown command, 3 a missing value and 4 a value that cannot be used. A unit
    // without a number, "@Size=pt", counts as missing, while an unknown unit, "@Size=12px", is
    // code 4. Names are case-sensitive, so "Bold" fails, and a colour of seven hex digits is too
    // large. An "@RFont{" that is never completed is reported as an unknown command.
    const Case cases[] = {
        {"@Foo;x", 1, "Foo"},          {"@RFont{x", 1, "RFont"},    {"@Face=;x", 3, "Face"},
        {"@Size=;x", 3, "Size"},        {"@Size=0pt;x", 4, "Size"},  {"@Size=-3;x", 4, "Size"},
        {"@Size=12 pt;x", 4, "Size"},   {"@Size=12px;x", 4, "Size"}, {"@Size=12mmx;x", 4, "Size"},
        {"@Size=pt;x", 3, "Size"},      {"@Scale=;x", 3, "Scale"},   {"@Scale=0;x", 4, "Scale"},
        {"@Scale=a;x", 4, "Scale"},     {"@Color=;x", 3, "Color"},   {"@Color=pink;x", 4, "Color"},
        {"@Color=1000000;x", 4, "Color"}, {"@BColor=;x", 3, "BColor"}, {"@BColor=xyz;x", 4, "BColor"},
        {"@Style=;x", 3, "Style"},      {"@Style=Bold;x", 4, "Style"}, {"@Underline=double;x", 4, "Underline"},
        {"@StrikeOut=yes;x", 4, "StrikeOut"}, {"@CSpace=;x", 3, "CSpace"}, {"@CSpace=a;x", 4, "CSpace"},
        {"@Rotate=;x", 3, "Rotate"},    {"@Rotate=up;x", 4, "Rotate"}, {"@LRotate=;x", 3, "LRotate"},
        {"@LRotate=9x;x", 4, "LRotate"}, {"@Align=;x", 3, "Align"},  {"@Align=middle;x", 4, "Align"},
        {"@LSpace=;x", 3, "LSpace"},    {"@Indent=q;x", 4, "Indent"}, {"@Pitch=;x", 3, "Pitch"},
        {"@Pitch=wide;x", 4, "Pitch"},
    };
    CRkTextParser parser;
    for (const Case &c : cases) {
        Parsed p = parse(parser, c.markup);
        EXPECT_EQ(p.box->GetText(), "x") << c.markup;
        const auto &errors = CRkTextParser::GetErrorManager().GetErrors();
        ASSERT_EQ(errors.size(), 1u) << c.markup;
        EXPECT_EQ(errors[0].code, c.code) << c.markup;
        EXPECT_EQ(errors[0].line, 1) << c.markup;
        // Indexed by error code. The cases above use 1, 3 and 4, and each of those formats has a
        // "%s"; without one, find would return npos and replace would throw.
        static const char *const formats[] = {"", "\"@%s\"は存在しないか、使用できないコマンドです。", "",
                                              "\"@%s\"に値がありません。", "\"@%s\"の値が範囲外です。"};
        std::string message = formats[c.code];
        message.replace(message.find("%s"), 2, c.argument);
        EXPECT_EQ(errors[0].text, fromUtf8("エラー " + std::to_string(c.code) + " : " + message)) << c.markup;
        // The formats stay as they were.
        const CUniformText &run = p.run(0, 0);
        // A rejected value must not be half applied: size, colour and alignment still have their
        // defaults after the error.
        EXPECT_EQ(run.GetSize(), 210) << c.markup;
        EXPECT_EQ(run.GetTextColor(), parser.defaultFont.GetTextColor()) << c.markup;
        EXPECT_EQ(p.paragraphs()[0]->GetAlign(), 0) << c.markup;
    }

    // The column is the terminator's byte index; the scan goes on.
    Parsed p = parse(parser, fromUtf8(u8"表@Foo;bar@Size=0;z"));
    EXPECT_EQ(p.box->GetText(), fromUtf8(u8"表") + "barz");
    const auto &errors = CRkTextParser::GetErrorManager().GetErrors();
    ASSERT_EQ(errors.size(), 2u);
    // The first character takes bytes 0 and 1, so "@Foo" starts at 2 and its ";" is byte 6. Then
    // "bar" fills 7 to 9 and "@Size=0" 10 to 16, which puts the second ";" at 17.
    EXPECT_EQ(errors[0].column, 6);
    EXPECT_EQ(errors[1].column, 17);

    // Unbalanced groups: column is the text length, the argument empty.
    for (const char *markup : {"{@Size=10;x", "{@Size=10;{@Size=20;x}", "@^{x"}) {
        p = parse(parser, markup);
        // One error stands for the whole text. The second markup closes one of its two groups and
        // still lists a single code 2.
        ASSERT_EQ(errorCodes(), (std::vector<int>{2})) << markup;
        EXPECT_EQ(CRkTextParser::GetErrorManager().GetErrors()[0].column, int(std::string(markup).size()));
        EXPECT_EQ(CRkTextParser::GetErrorManager().GetErrors()[0].text,
                  fromUtf8(u8"エラー 2 : '{'と'}'が対応していません。"));
    }
    for (const char *markup : {"{@Size=10;x}", "a}b", "{@Size=10;x}}"}) {
        // Surplus closing braces are no error; only groups left open at the end are. A brace on
        // the last byte counts as closing its group even though it restores no format.
        parse(parser, markup);
        EXPECT_TRUE(errorCodes().empty()) << markup;
    }
    // Each parse empties the list.
    parse(parser, "@Foo;");
    parse(parser, "ok");
    EXPECT_TRUE(errorCodes().empty());
}

TEST(CRkTextParserTest, RotatedTextShorthand)
{
    // The shorthand becomes a group around a Rotate command, so the angle ends with the group. The
    // comma divides the angle from the text.
    EXPECT_EQ(CRkTextParser::ExpandRFont("@RFont{90,AB}"), "{@Rotate=90;AB}");
    EXPECT_EQ(CRkTextParser::ExpandRFont("a@RFont{90,AB}b@RFont{-45,C}d"), "a{@Rotate=90;AB}b{@Rotate=-45;C}d");
    EXPECT_EQ(CRkTextParser::ExpandRFont("@RFont{90AB}"), "@RFont{90AB}");
    // One unfinished shorthand leaves the whole string as it was, including the well-formed one
    // before it.
    EXPECT_EQ(CRkTextParser::ExpandRFont("@RFont{90,AB}@RFont{9,x"), "@RFont{90,AB}@RFont{9,x");

    CRkTextParser parser;
    // Parse expands the shorthand by itself; 90 degrees is stored as 900 tenths, and y is back at
    // 0.
    Parsed p = parse(parser, "x@RFont{90,AB}y");
    EXPECT_EQ(p.texts(), (Texts{"x", "AB", "y"}));
    EXPECT_EQ(p.run(0, 1).GetRotation(), 900);
    EXPECT_EQ(p.run(0, 2).GetRotation(), 0);
}

TEST(CRkTextParserTest, SymbolFile)
{
    const std::string folder = TestPaths::freshFolder();
    const std::string path = folder + "/Orvin.syb";
    // The keys may stand in any order, and lines may end in "\r\n", "\n" or nothing. Of the nine
    // lines, the blank one, the one without keys and the one with an empty CommLine are skipped,
    // which leaves six symbols.
    TestPaths::writeBytes(path, "CommLine=m2;Comm_Num=1;Count=1;\r\n"
                                "Count=3;Comm_Num=3;CommLine=E+05;\r\n"
                                "CommLine=H2O;Comm_Num=2;Count=2;\n"
                                "\r\n"
                                "no keys here\r\n"
                                "CommLine=;Comm_Num=1;Count=1;\r\n"
                                "CommLine=kN;Comm_Num=x;Count=9;\r\n"
                                "CommLine=ab;Comm_Num=1;Count=99;\r\n"
                                "CommLine=E-003;Comm_Num=3;Count=4;");
    CRkTextParser parser;
    ASSERT_TRUE(parser.LoadSymbols(path));
    const auto &symbols = parser.GetSymbols();
    ASSERT_EQ(symbols.size(), 6u);
    EXPECT_EQ(symbols[0].find, "m2");
    // Count is the number of characters taken from the end of CommLine. Comm_Num 1 raises them, so
    // "m2" with 1 raises the 2; Comm_Num 2 lowers them, so "H2O" with 2 lowers "2O".
    EXPECT_EQ(symbols[0].replacement, "m@^^{2}");
    EXPECT_EQ(symbols[1].find, "E+05");
    // Comm_Num 3 writes a power of ten: the E goes, and "+05" is cut to 5. A negative exponent
    // keeps its sign and zeros, as "-003" shows in the last symbol.
    EXPECT_EQ(symbols[1].replacement, fromUtf8(u8"×10@^^{5}"));
    EXPECT_EQ(symbols[2].replacement, "H@__{2O}");
    // A Comm_Num that is not a number leaves the text as it is, whatever Count says.
    EXPECT_EQ(symbols[3].replacement, "kN");
    EXPECT_EQ(symbols[4].replacement, "@^^{ab}"); // a count beyond the text takes all of it
    EXPECT_EQ(symbols[5].replacement, fromUtf8(u8"×10@^^{-003}"));

    EXPECT_EQ(parser.ReplaceSymbols("m2 m2"), "m@^^{2} m@^^{2}");
    // Parse replaces symbols before it reads markup, so the "@^^" groups from the table become
    // script runs of their own.
    Parsed p = parse(parser, "1.5E+05 kN/m2");
    EXPECT_EQ(p.texts(), (Texts{fromUtf8(u8"1.5×10"), "5", " kN/m", "2"}));
    EXPECT_EQ(p.run(0, 1).GetScript(), 3);
    EXPECT_EQ(p.run(0, 3).GetScript(), 3);
    EXPECT_TRUE(errorCodes().empty());

    // The shipped file and the settings-folder lookup.
    TestPaths::writeBytes(path, TestPaths::readBytes(std::string(TEST_FIXTURES_DIR) + "/../../resources/Orvin.syb"));
    ASSERT_TRUE(parser.LoadSymbolsFromFolder(folder + "/"));
    // Two symbols instead of the earlier six: loading replaces the table and does not add to it.
    ASSERT_EQ(parser.GetSymbols().size(), 2u);
    EXPECT_EQ(parser.ReplaceSymbols("m2"), "m@^^{2}");

    // Missing files and folders leave an empty table.
    EXPECT_FALSE(parser.LoadSymbols(folder + "/missing.syb"));
    EXPECT_TRUE(parser.GetSymbols().empty());
    // Fills the table again, so that the failed load of a folder has something to clear.
    ASSERT_TRUE(parser.LoadSymbols(path));
    EXPECT_FALSE(parser.LoadSymbols(folder));
    EXPECT_TRUE(parser.GetSymbols().empty());
    EXPECT_EQ(parse(parser, "m2").box->GetText(), "m2");
}

TEST(CRkTextParserTest, KeyValues)
{
    // The value starts one character after the key and runs to the next ";". Without a ";" it is
    // empty, and the character after the key is not compared with "=", as "Count:7;" shows.
    EXPECT_EQ(CRkTextParser::GetKeyValue("a;CommLine=xy;", "CommLine"), "xy");
    EXPECT_EQ(CRkTextParser::GetKeyValue("CommLine=xy", "CommLine"), "");
    EXPECT_EQ(CRkTextParser::GetKeyValue("Count", "Count"), "");
    EXPECT_EQ(CRkTextParser::GetKeyValue("", "Count"), "");
    EXPECT_EQ(CRkTextParser::GetKeyValue("Count:7;", "Count"), "7");
}

TEST(CRkTextParserTest, LongTextsAndDeepGroups)
{
    CRkTextParser parser;
    // Texts of any length are held whole: no fixed buffer on the way.
    std::string text;
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        // Each round adds 21 bytes, about 105000 in all. The eight tabs must vanish, because the
        // commands make this a marked-up text.
        text += "@Size=10;ab\t\t\t\t\t\t\t\t" + fromUtf8(u8"表");
        expected += "ab" + fromUtf8(u8"表");
    }
    Parsed p = parse(parser, text);
    EXPECT_EQ(p.box->GetText(), expected);
    EXPECT_TRUE(errorCodes().empty());

    const std::string plain(300000, 'x');
    // With no "@" in it, this text keeps its tab.
    EXPECT_EQ(parse(parser, plain + "\t").box->GetText(), plain + "\t");

    std::string deep;
    // The sizes run from 1 to 50. The + 1 matters, since a size of 0 would be refused and listed
    // as an error.
    for (int i = 0; i < 4000; ++i)
        deep += "{@Size=" + std::to_string(i % 50 + 1) + ";";
    deep += "z";
    for (int i = 0; i < 4000; ++i)
        deep += "}";
    // Text after the last brace keeps that brace off the last byte, so it restores the default 210
    // after 4000 nested groups.
    deep += "w";
    p = parse(parser, deep);
    EXPECT_EQ(p.box->GetText(), "zw");
    EXPECT_EQ(p.paragraphs()[0]->GetRuns().back()->GetSize(), 210);
    EXPECT_TRUE(errorCodes().empty());
}
