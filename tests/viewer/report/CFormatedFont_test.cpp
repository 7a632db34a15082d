/*
 * Checks the font description, the formatted font and the paragraph format: their defaults,
 * copying, how a font is selected into a device context, and the boxes it measures for a run of
 * text. Measuring is tested both without a context, where widths follow from the size alone, and
 * with a LayoutDc, where pixels are converted back to logical units. The y axis points up, so a
 * box's top is greater than its bottom. Several tests reuse one font object, so the order of its
 * setters matters.
 */
#include <gtest/gtest.h>
#include <string>

#include "platform/dc/LayoutDc.h"
#include "platform/sjis/Sjis.h"
#include "viewer/report/CFormatedFont.h"
#include "viewer/report/CParaFormat.h"

using platform::sjis::fromUtf8;

TEST(CLogfontTest, DefaultsAndEquality)
{
    CLogfont lf;
    EXPECT_EQ(lf.height, 10);
    EXPECT_EQ(lf.weight, 400);
    EXPECT_EQ(lf.charSet, 1);
    EXPECT_EQ(lf.clipPrecision, 16);
    EXPECT_EQ(lf.quality, 2);
    EXPECT_EQ(lf.face(), fromUtf8("ＭＳ 明朝"));
    CLogfont other;
    EXPECT_TRUE(lf == other);
    EXPECT_TRUE(lf == lf);
    other.setFaceName(fromUtf8("ＭＳ ゴシック"));
    EXPECT_FALSE(lf == other);
    // Assigning first restores the face name, so the orientation is the one difference left to
    // detect.
    other = lf;
    other.orientation = 1;
    EXPECT_FALSE(lf == other);
}

TEST(CFormatedFontTest, DefaultsAndAccessors)
{
    CFormatedFont f;
    EXPECT_EQ(f.GetSize(), 210);
    // The small size is two thirds of the size: 210 * 2 / 3 = 140. Size 100 gives 67 after
    // rounding, which the script tests below build on.
    EXPECT_EQ(f.GetSmallSize(), 140);
    EXPECT_EQ(f.GetFaceName(), fromUtf8("ＭＳ 明朝"));
    EXPECT_EQ(f.GetBackColor(), -1);
    EXPECT_EQ(f.GetTextColor(), platform::dc::sysColorWindowText());
    EXPECT_EQ(f.GetScript(), 0);
    EXPECT_FALSE(f.IsFixedPitch());

    // Bold is not a threshold on the weight: neither 600 nor 800 counts, while the 700 that
    // SetBold() stores does.
    for (int w : {600, 800, 400}) {
        f.GetLogfont().weight = w;
        EXPECT_FALSE(f.IsBold()) << w;
    }
    f.SetBold(5);
    EXPECT_TRUE(f.IsBold());
    EXPECT_EQ(f.GetLogfont().weight, 700);
    f.SetBold(0);
    EXPECT_EQ(f.GetLogfont().weight, 400);
    // Unlike SetBold(), which takes any of these non-zero values as on, SetItalic() does not
    // accept 2.
    f.SetItalic(2);
    EXPECT_FALSE(f.IsItalic());
    f.SetItalic(1);
    EXPECT_TRUE(f.IsItalic());

    // The constant is a marker for a system colour; the getter returns the actual colour in its
    // place.
    f.SetTextColor(kSysWindowTextColor);
    EXPECT_EQ(f.GetTextColor(), platform::dc::sysColorWindowText());
    EXPECT_NE(f.GetTextColor(), kSysWindowTextColor);
    f.SetBackColor(kSysWindowColor);
    EXPECT_EQ(f.GetBackColor(), int(platform::dc::sysColorWindow()));

    f.SetFaceName(std::string(40, 'F'));
    // A face name is cut to 31 characters, so a longer one does not come back as it was set.
    EXPECT_EQ(f.GetFaceName(), std::string(31, 'F'));

    struct Case {
        int script;
        bool sup, sub, cellSup, cellSub;
    };
    for (Case c : {Case{1, true, false, false, false}, Case{2, false, true, false, false},
                   Case{3, false, false, true, false}, Case{4, false, false, false, true},
                   Case{0, false, false, false, false}}) {
        // Each script code switches on exactly one of the four flags, and 0 clears them all.
        f.SetScript(c.script);
        EXPECT_EQ(f.IsSuperscript(), c.sup);
        EXPECT_EQ(f.IsSubscript(), c.sub);
        EXPECT_EQ(f.IsCellSuperscript(), c.cellSup);
        EXPECT_EQ(f.IsCellSubscript(), c.cellSub);
    }

    CFormatedFont copy(f);
    copy.SetSize(99);
    CFormatedFont assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetSize(), 99);
    EXPECT_EQ(assigned.GetFaceName(), std::string(31, 'F'));
    const CFormatedFont &self = assigned;
    // Assigning an object to itself through a reference has to leave its values intact.
    assigned = self;
    EXPECT_EQ(assigned.GetSize(), 99);
}

TEST(CParaFormatTest, DefaultsAndCopy)
{
    CParaFormat p;
    EXPECT_EQ(p.GetAlign(), 0);
    EXPECT_EQ(p.GetLineSpacing(), 0);
    EXPECT_EQ(p.GetWidth(), 100);
    EXPECT_EQ(p.GetSpare(), 0);
    EXPECT_EQ(p.GetSpareFlag(), 0);
    EXPECT_EQ(p.GetIndent(), 0);
    p.SetAlign(3);
    p.SetLineSpacing(5);
    p.SetWidth(700);
    p.SetIndent(20);
    CParaFormat q;
    // All four values differ from the defaults, so a field missed by the assignment would show.
    q = p;
    EXPECT_EQ(q.GetAlign(), 3);
    EXPECT_EQ(q.GetLineSpacing(), 5);
    EXPECT_EQ(q.GetWidth(), 700);
    EXPECT_EQ(q.GetIndent(), 20);
}

TEST(CFormatedFontTest, SelectFontOnlyWhenTheDescriptionChanges)
{
    platform::dc::LayoutDc dc;
    CLogfont lf;
    lf.height = -40;
    EXPECT_FALSE(CFormatedFont::SelectFont(nullptr, lf));
    // The result tells whether a new font was selected: true for a changed description, false for
    // the one already current or for a null context.
    EXPECT_TRUE(CFormatedFont::SelectFont(&dc, lf));
    EXPECT_FALSE(CFormatedFont::SelectFont(&dc, lf));
    EXPECT_TRUE(dc.currentFont().sameAs(lf));
    lf.weight = 700;
    EXPECT_TRUE(CFormatedFont::SelectFont(&dc, lf));
}

TEST(CFormatedFontTest, SelectIntoSetsAlignmentByScript)
{
    using namespace platform::dc;
    LayoutDc dc;
    CFormatedFont f;
    f.SetSize(100);
    f.SetTextColor(rgb(1, 2, 3));
    struct Case {
        int script;
        unsigned align;
        int height;
    };
    for (Case c : {Case{0, TA_BASELINE, -100}, Case{1, TA_TOP, -67}, Case{3, TA_TOP, -67},
                   Case{2, TA_BOTTOM, -67}, Case{4, TA_BOTTOM, -67}}) {
        f.SetScript(c.script);
        // Opaque is set again in each round, so the transparent mode found afterwards must come
        // from SelectInto().
        dc.setBkMode(BkMode::Opaque);
        f.SelectInto(dc);
        EXPECT_EQ(dc.textAlign(), c.align) << c.script;
        EXPECT_EQ(dc.currentFont().height, c.height) << c.script;
        EXPECT_EQ(dc.bkMode(), BkMode::Transparent);
        EXPECT_EQ(dc.textColor(), rgb(1, 2, 3));
    }
    f.SetScript(0);
    // Angles are in tenths of a degree and reach the font with the opposite sign. The character's
    // and the line's rotation are tried one at a time, the other being 0.
    f.SetRotation(300);
    f.SelectInto(dc);
    EXPECT_EQ(dc.currentFont().escapement, -300);
    f.SetRotation(0);
    f.SetLineRotation(450);
    f.SelectInto(dc);
    EXPECT_EQ(dc.currentFont().escapement, -450);
}

TEST(CFormatedFontTest, MeasureWithoutContextUsesTheSize)
{
    CFormatedFont f;
    f.SetSize(21);
    // Each byte is half the size wide, and the division comes last: 3 * 21 / 2 = 31, whereas 3 *
    // (21 / 2) would give 30.
    EXPECT_EQ(f.GetTextExtent(nullptr, "abc"), (LogSize{31, 21}));
    LogPoint origin{5, 5};
    LogRect box;
    f.SetSize(20);
    f.MeasureText(nullptr, origin, box, "AB");
    // The origin started at (5, 5), so this shows that measuring overwrites it.
    EXPECT_EQ(origin, (LogPoint{0, 0}));
    EXPECT_EQ(box, (LogRect{0, 0, 20, -20}));
    // Spacing 10 over two double-byte characters and one single byte.
    f.SetCharSpacing(10);
    f.MeasureText(nullptr, origin, box, fromUtf8("あいa"));
    // The width counts bytes, 5 * 20 / 2 = 50, but the spacing counts characters, 3 * 10 = 30.
    EXPECT_EQ(box.right, 50 + 30);
    // An empty run is one blank; with fixed pitch it has no width.
    f.SetCharSpacing(0);
    f.MeasureText(nullptr, origin, box, "");
    EXPECT_EQ(box, (LogRect{0, 0, 10, -20}));
    f.SetFixedPitch(true);
    f.MeasureText(nullptr, origin, box, "");
    EXPECT_EQ(box, (LogRect{0, 0, 0, -20}));
}

TEST(CFormatedFontTest, ScriptsHangFromAscentAndStandOnDescent)
{
    platform::dc::LayoutDc dc;
    CFormatedFont f;
    f.SetSize(100);
    LogPoint origin;
    LogRect box;
    f.MeasureText(&dc, origin, box, "AB");
    // 96 pixels of em: 83 above the baseline, 13 below (86 and 14 units).
    EXPECT_EQ(origin, (LogPoint{0, 0}));
    EXPECT_EQ(box, (LogRect{0, 86, 100, -14}));

    f.SetScript(1); // small size 67: 64 pixels, "AB" 64 pixels wide
    f.MeasureText(&dc, origin, box, "AB");
    EXPECT_EQ(origin.y, 86);
    // The top stays at the ascent of the full-size font, 86, and the box is 67 high, so its bottom
    // is 86 - 67 = 19.
    EXPECT_EQ(box, (LogRect{0, 86, 67, 19}));

    f.SetScript(2);
    f.MeasureText(&dc, origin, box, "AB");
    EXPECT_EQ(origin.y, -14);
    // A subscript rests on the full-size descent instead: -14 + 67 = 53 for the top.
    EXPECT_EQ(box, (LogRect{0, 53, 67, -14}));

    // Cell scripts keep the full-size advance.
    f.SetScript(3);
    f.MeasureText(&dc, origin, box, "AB");
    EXPECT_EQ(box, (LogRect{0, 86, 100, 19}));

    // Fixed pitch: half the size per byte whatever the glyphs.
    f.SetScript(0);
    f.SetFixedPitch(true);
    // The glyphs of this face differ in width, so equal advances for "i" and "W" can only come
    // from the fixed pitch.
    f.SetFaceName(fromUtf8("ＭＳ Ｐゴシック"));
    f.MeasureText(&dc, origin, box, "iW");
    EXPECT_EQ(box.right - box.left, 100);
    f.SetScript(1);
    f.MeasureText(&dc, origin, box, "iW");
    EXPECT_EQ(box.right - box.left, 66); // 2 x (67 / 2)
}

TEST(CFormatedFontTest, ExtentsGrowWithSize)
{
    platform::dc::LayoutDc dc;
    CFormatedFont f;
    // Starting from 0 also requires the smallest size to have a positive width.
    int previous = 0;
    for (int size : {10, 15, 21, 40, 100}) {
        f.SetSize(size);
        LogPoint origin;
        LogRect box;
        f.MeasureText(&dc, origin, box, fromUtf8("日本語のテキスト"));
        EXPECT_GT(box.right - box.left, previous) << size;
        EXPECT_GT(box.top - box.bottom, 0) << size;
        previous = box.right - box.left;
    }
}

TEST(CFormatedFontTest, RotatedBoxes)
{
    platform::dc::LayoutDc dc;
    CFormatedFont f;
    f.SetSize(100);
    LogPoint origin;
    LogRect box;
    // A run turned by 90 degrees stands as high as it was wide.
    f.SetLineRotation(900);
    // Four bytes at size 100 are 200 wide and 100 high, and the quarter turn swaps the two. One
    // unit of tolerance covers rounding.
    f.MeasureText(&dc, origin, box, "ABCD");
    EXPECT_EQ(box.left, 0);
    EXPECT_NEAR(box.right - box.left, 100, 1);
    EXPECT_NEAR(box.top - box.bottom, 200, 1);
    // A turned character keeps its vertical centre and grows by the spacing.
    f.SetLineRotation(0);
    f.SetRotation(900);
    f.SetCharSpacing(10);
    f.MeasureText(&dc, origin, box, fromUtf8("あ"));
    EXPECT_EQ(box.left, 0);
    EXPECT_NEAR(box.right, 100 + 10, 1);
    // The upright box runs from -14 to 86, and its centre (86 - 14) / 2 = 36 must survive the
    // turn.
    EXPECT_NEAR((box.top + box.bottom) / 2, 36, 1);
}
