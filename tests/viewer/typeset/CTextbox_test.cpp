/*
 * Checks the layout of text runs in paragraphs and of paragraphs in a textbox, as well as the
 * rectangle handling of the common base object. Recording subclasses note the position of every
 * Draw call and then draw as usual, so tests can compare exact coordinates or look at the ink in
 * the image. Coordinates are hundredths of an inch with y growing upwards, so positions further
 * down are more negative. Expected widths come from measuring the same font on the same device,
 * which keeps the tests independent of the installed fonts. Tests that read pixels release the
 * drawing device first.
 */
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"
#include "viewer/typeset/CRkTextParser.h"
#include "viewer/typeset/CTextbox.h"

using platform::dc::rgb;
using platform::sjis::fromUtf8;

namespace {

// A new QImage has undefined pixels, so it is filled before use. 96 / 0.0254 + 0.5 is cut to 3780
// dots per metre, which is 96 dpi.
QImage whiteImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDotsPerMeterX(int(96 / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(96 / 0.0254 + 0.5));
    return img;
}

// Returns the smallest rectangle around the dark pixels, or a null one when there is no ink. A
// null area means the whole image; any other is clipped to the image, so pixel() is never asked
// for a point outside. The grey limit of 160 also takes in fairly dark edge pixels of smoothed
// glyphs.
QRect inkBox(const QImage &img, const QRect &area = QRect())
{
    const QRect r = area.isNull() ? img.rect() : area & img.rect();
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Writes a picture only when DC_TEST_PNG_DIR is set, so ordinary runs leave no files behind.
void saveForLooking(const QImage &img, const char *name)
{
    if (const char *dir = std::getenv("DC_TEST_PNG_DIR"))
        img.save(QString::fromUtf8(dir) + "/" + name);
}

CFormatedFont format(int size, const char *face = "ＭＳ 明朝")
{
    CFormatedFont f;
    f.SetSize(size);
    f.SetFaceName(fromUtf8(face));
    return f;
}

// A run that records where it is drawn.
struct RecordingRun : CUniformText {
    using CUniformText::CUniformText;
    // Not owned. While it is null the run draws without recording.
    std::vector<LogPoint> *drawn = nullptr;
    void Draw(platform::dc::DrawDc &dc, int x, int y) override
    {
        if (drawn)
            drawn->push_back({x, y});
        CUniformText::Draw(dc, x, y);
    }
};

// A paragraph that records its top-left corners.
struct RecordingParagraph : CParagraph {
    using CParagraph::CParagraph;
    std::vector<LogPoint> *drawn = nullptr;
    void Draw(platform::dc::DrawDc &dc, int x, int y) override
    {
        // There is no null check here, so drawn has to be set before the paragraph is drawn.
        drawn->push_back({x, y});
        CParagraph::Draw(dc, x, y);
    }
};

// A drawing device on a 96 dpi image in hundredths of an inch, y up.
struct Canvas {
    // Declared before dc, so it is built first and destroyed last; the device works on this image
    // for its whole life.
    QImage image = whiteImage(800, 600);
    std::unique_ptr<platform::dc::DrawDc> dc;
    Canvas() { start(); }
    // Sets up a device on the same image without clearing it. Tests call dc.reset() before reading
    // pixels and start() afterwards, when they need the device again for measuring or converting
    // coordinates.
    void start()
    {
        dc = std::make_unique<platform::dc::DrawDc>(image);
        dc->setMapMode(platform::dc::MapMode::LoEnglish);
    }
    // Measures a separate run that has had no extra width spread into it, so the result is the
    // plain width of the text in that font.
    int naturalWidth(const std::string &text, const CFormatedFont &f)
    {
        CUniformText run(f);
        run.SetText(text);
        run.Measure(dc.get());
        return run.GetExtent().right - run.GetExtent().left;
    }
    // Converts logical to pixel coordinates, for example 200 to 192 at 96 dpi. A QRect built from
    // two points includes the second one, hence the - 1 on both of its coordinates.
    QRect pixels(const LogRect &r) const
    {
        const platform::dc::Point a = dc->lpToDp(platform::dc::Point{r.left, r.top});
        const platform::dc::Point b = dc->lpToDp(platform::dc::Point{r.right, r.bottom});
        return QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1));
    }
};

// The run is handed to the paragraph and no test deletes it. The returned pointer serves for
// checks while that paragraph is still in scope.
RecordingRun *addRun(CParagraph &p, const std::string &text, const CFormatedFont &f, std::vector<LogPoint> *drawn)
{
    auto *run = new RecordingRun(f);
    run->SetText(text);
    run->drawn = drawn;
    p.AddRun(run);
    return run;
}

}

TEST(CParagraphTest, LastRunMarkAndText)
{
    CParaFormat pf;
    CParagraph p(pf);
    auto *a = new CUniformText(format(40));
    auto *b = new CUniformText(format(40));
    a->SetText("ab");
    b->SetText(fromUtf8(u8"日本"));
    p.AddRun(a);
    EXPECT_TRUE(a->IsLastRun());
    p.AddRun(b);
    // The mark has to move as runs are added, or two runs would claim to be the last.
    EXPECT_FALSE(a->IsLastRun());
    EXPECT_TRUE(b->IsLastRun());
    EXPECT_EQ(p.GetText(), "ab" + fromUtf8(u8"日本"));

    // Extent: summed widths, the union's height plus the line spacing below.
    p.SetLineSpacing(7);
    const LogRect e = p.GetExtent(nullptr); // without a context: size x bytes / 2 wide, size high
    EXPECT_EQ(e.left, 0);
    EXPECT_EQ(e.top, 0);
    EXPECT_EQ(e.right, a->GetExtent().width() + b->GetExtent().width());
    // Run extents are measured from the baseline with y upwards, so the height is the highest top
    // less the lowest bottom. Taking the larger of the two single heights would be wrong for runs
    // that reach differently far above and below the baseline.
    const int height = std::max(a->GetExtent().top, b->GetExtent().top) -
                       std::min(a->GetExtent().bottom, b->GetExtent().bottom);
    EXPECT_GT(height, 0);
    EXPECT_EQ(e.bottom, -(height + 7));
}

TEST(CParagraphTest, DistributedAlignmentSpreadsTheFreeWidth)
{
    Canvas canvas;
    const CFormatedFont f = format(60, "ＭＳ ゴシック");
    std::vector<LogPoint> drawn;

    // "ABCD" with a free width of 10: step 3, rest 1 -> extra 10 in all.
    {
        CParaFormat pf;
        pf.SetAlign(3);
        // Four characters have three gaps, and 10 / 3 gives a step of 3 with 1 left over. The
        // paragraph is made exactly 10 wider than the text, so the sums hold for any font.
        pf.SetWidth(canvas.naturalWidth("ABCD", f) + 10);
        CParagraph p(pf);
        RecordingRun *run = addRun(p, "ABCD", f, &drawn);
        p.Draw(*canvas.dc, 100, -100);
        EXPECT_EQ(run->GetExtraWidth(), 10);
        EXPECT_EQ(run->GetExtent().width(), canvas.naturalWidth("ABCD", f) + 10);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].x, 100);
    }
    // Over two runs: the first takes the rest unit and two steps, the last
    // run one step less than its characters.
    drawn.clear();
    {
        CParaFormat pf;
        pf.SetAlign(3);
        const int wab = canvas.naturalWidth("AB", f);
        pf.SetWidth(wab + canvas.naturalWidth("CD", f) + 10);
        CParagraph p(pf);
        RecordingRun *ab = addRun(p, "AB", f, &drawn);
        RecordingRun *cd = addRun(p, "CD", f, &drawn);
        p.Draw(*canvas.dc, 100, -100);
        // AB gets two steps and the rest, 2 * 3 + 1 = 7. CD gets one step, 3, because nothing
        // follows its last character. Together they use up the free 10.
        EXPECT_EQ(ab->GetExtraWidth(), 7);
        EXPECT_EQ(cd->GetExtraWidth(), 3);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[1].x - drawn[0].x, wab + 7);
        // A second draw starts again from the natural widths.
        drawn.clear();
        p.Draw(*canvas.dc, 100, -100);
        EXPECT_EQ(ab->GetExtraWidth(), 7);
        EXPECT_EQ(drawn[1].x - drawn[0].x, wab + 7);
    }
    // A negative free width narrows the extents: -5 over 6 characters.
    drawn.clear();
    {
        CParaFormat pf;
        pf.SetAlign(3);
        const int natural = canvas.naturalWidth("ABCDEF", f);
        // Six characters have five gaps, so each gap shrinks by one unit and the last character
        // still ends at the paragraph's edge.
        pf.SetWidth(natural - 5);
        CParagraph p(pf);
        RecordingRun *run = addRun(p, "ABCDEF", f, &drawn);
        p.Draw(*canvas.dc, 100, -100);
        EXPECT_EQ(run->GetExtraWidth(), -5);
        EXPECT_EQ(run->GetExtent().width(), natural - 5);
    }
    // Fewer than two characters: centred.
    drawn.clear();
    {
        CParaFormat pf;
        pf.SetAlign(3);
        const int natural = canvas.naturalWidth("A", f);
        pf.SetWidth(natural + 40);
        CParagraph p(pf);
        RecordingRun *run = addRun(p, "A", f, &drawn);
        p.Draw(*canvas.dc, 100, -100);
        EXPECT_EQ(run->GetExtraWidth(), 0);
        // A single character has no gap to widen, so half of the free 40 goes in front of it: 100
        // + 20.
        EXPECT_EQ(drawn[0].x, 120);
    }
}

TEST(CParagraphTest, LeftCentreRightAndIndent)
{
    Canvas canvas;
    const CFormatedFont f = format(60);
    const std::string text = fromUtf8(u8"日本語");
    const int w = canvas.naturalWidth(text, f);
    struct Case {
        int align;
        int indent;
        int expectedX; // relative to x
    };
    const int width = 500;
    // When centred, the indent is first taken off the free width and then added to the start, so
    // an indent of 30 moves the text by about 15. With w = 180 the start goes from 160 to 145 + 30
    // = 175. Right alignment ignores the indent.
    for (Case c : {Case{0, 0, 0}, Case{0, 30, 30}, Case{1, 0, (width - w) / 2}, Case{1, 30, (width - w - 30) / 2 + 30},
                   Case{2, 0, width - w}, Case{2, 30, width - w}}) {
        std::vector<LogPoint> drawn;
        CParaFormat pf;
        pf.SetAlign(c.align);
        pf.SetIndent(c.indent);
        pf.SetWidth(width);
        CParagraph p(pf);
        RecordingRun *run = addRun(p, text, f, &drawn);
        p.Draw(*canvas.dc, 50, -80);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].x, 50 + c.expectedX) << c.align << " " << c.indent;
        // Baseline lies the run's top below the paragraph top.
        EXPECT_EQ(drawn[0].y, -80 - run->GetExtent().top);
    }
}

TEST(CParagraphTest, BackColourFillsTheRunDownToTheParagraphBottom)
{
    Canvas canvas;
    CFormatedFont f = format(60);
    CParaFormat pf;
    pf.SetWidth(600);
    CParagraph p(pf);
    CFormatedFont small = format(30);
    // The smaller run without a back colour comes first, so the left edge of the yellow box shows
    // that filling starts at the run and not at the paragraph.
    addRun(p, "ab", small, nullptr);
    f.SetBackColor(int(rgb(255, 255, 0)));
    RecordingRun *big = addRun(p, "XY", f, nullptr);
    p.Draw(*canvas.dc, 100, -100);
    // Ends the drawing before the image is scanned. The device is started again below to work out
    // the expected rectangle.
    canvas.dc.reset();
    // The yellow box starts where the first run ends and spans the big run.
    QRect yellow;
    for (int y = 0; y < canvas.image.height(); ++y)
        for (int x = 0; x < canvas.image.width(); ++x)
            if (canvas.image.pixel(x, y) == qRgb(255, 255, 0))
                yellow |= QRect(x, y, 1, 1);
    ASSERT_FALSE(yellow.isEmpty());
    canvas.start();
    const int smallWidth = canvas.naturalWidth("ab", small);
    // The expected bottom lies below the top because height() is negative for a rectangle with y
    // upwards; subtracting its negation therefore moves down.
    const QRect expected = canvas.pixels(LogRect{100 + smallWidth, -100, 100 + smallWidth + big->GetExtent().width(),
                                                 -100 - big->GetExtent().height() * -1});
    // Two pixels of tolerance allow for rounding between logical units and pixels.
    EXPECT_NEAR(yellow.left(), expected.left(), 2);
    EXPECT_NEAR(yellow.right(), expected.right(), 2);
    EXPECT_NEAR(yellow.top(), expected.top(), 2);
    EXPECT_NEAR(yellow.bottom(), expected.bottom(), 2);
}

TEST(CObjectBaseTest, GeometryAndHitTests)
{
    CObjectBase o;
    EXPECT_EQ(o.GetRect(), (LogRect{}));
    EXPECT_TRUE(o.IsValid());
    o.SetRect({10, -10, 110, -60});
    // Moving sets the top-left corner and keeps the size: 100 wide and -50 high before and after.
    o.MoveTo({20, -30});
    EXPECT_EQ(o.GetRect(), (LogRect{20, -30, 120, -80}));

    // Hit tests sort the edges first, so y runs from -80 to -30. The smaller edge belongs to the
    // object and the larger does not, which is why the drawn bottom counts as inside and the drawn
    // top as outside.
    EXPECT_TRUE(o.PtInObject({20, -80}));  // left and (normalised) top inclusive
    EXPECT_FALSE(o.PtInObject({120, -50})); // right exclusive
    EXPECT_FALSE(o.PtInObject({50, -30}));  // normalised bottom exclusive
    // With true the object must lie wholly within the given rectangle; with false an overlap is
    // enough.
    EXPECT_TRUE(o.HitTest({0, 0, 200, -200}, true));
    EXPECT_FALSE(o.HitTest({0, 0, 100, -200}, true));
    EXPECT_TRUE(o.HitTest({0, 0, 100, -200}, false));
    EXPECT_FALSE(o.HitTest({120, 0, 300, -200}, false)); // touching only
    EXPECT_TRUE(o.HitTest({300, -200, 110, -75}, false)); // unnormalised argument

    // SetSize: zero components keep or, with keep aspect, follow the ratio.
    o.SetSize(50, 0);
    EXPECT_EQ(o.GetRect(), (LogRect{20, -30, 70, -80}));
    o.SetKeepAspect(true);
    o.SetSize(0, 0);
    EXPECT_EQ(o.GetRect(), (LogRect{20, -30, 70, -80}));
    o.SetSize(100, 0); // width 50 height -50 -> cy -100
    EXPECT_EQ(o.GetRect(), (LogRect{20, -30, 120, -130}));
    o.SetSize(LogSize{0, -25}); // cx = 100 * -25 / -100
    EXPECT_EQ(o.GetRect(), (LogRect{20, -30, 45, -55}));
    // A width of 0 leaves no ratio to follow, and working one out would divide by zero.
    o.SetRect({0, 0, 0, -40});
    o.SetSize(30, 0); // no ratio on a flat rect: only the width changes
    EXPECT_EQ(o.GetRect(), (LogRect{0, 0, 30, -40}));

    o.SetMargins(1, 2, 3, 4);
    // A negative margin keeps the old value, while 0 is a real value and replaces the 4.
    o.SetMargins(-1, 5, -7, 0);
    EXPECT_EQ(std::vector<int>(o.GetMargins(), o.GetMargins() + 4), (std::vector<int>{1, 5, 3, 0}));
}

TEST(CTextboxTest, WidthsFollowRectAndMargins)
{
    CRkTextParser parser;
    parser.defaultPara.SetWidth(321);
    std::unique_ptr<CTextbox> box(parser.Parse(nullptr, "a@nb"));
    ASSERT_EQ(box->GetParagraphs().size(), 2u);
    EXPECT_EQ(box->GetText(), "ab");
    EXPECT_EQ(box->GetParagraphs()[1]->GetWidth(), 321);
    box->SetRect({0, 0, 200, -100});
    // Setting the rect overwrites the 321 from the parser's defaults in the paragraphs already
    // present.
    EXPECT_EQ(box->GetParagraphs()[0]->GetWidth(), 200);
    box->SetMargins(3, -1, 3, -1);
    // 200 less the left and right margins of 3 each. The -1 values leave top and bottom at their
    // initial 0.
    EXPECT_EQ(box->GetParagraphs()[0]->GetWidth(), 194);
    EXPECT_EQ(box->GetParagraphs()[1]->GetWidth(), 194);
    EXPECT_EQ(std::vector<int>(box->GetMargins(), box->GetMargins() + 4), (std::vector<int>{3, 0, 3, 0}));
    // Paragraphs added later keep their own width.
    auto *p = new CParagraph(CParaFormat());
    box->AddParagraph(p);
    // 100 is the width a default paragraph format brings along; adding the paragraph to the box
    // does not change it to 194.
    EXPECT_EQ(p->GetWidth(), 100);
}

TEST(CTextboxTest, VerticalAlignment)
{
    Canvas canvas;
    const CFormatedFont f = format(50);
    struct Result {
        std::vector<LogPoint> tops;
        std::vector<int> heights;
    };
    // Builds a fresh box for each case and returns where the paragraphs were drawn and how tall
    // they are. Line spacings of 0, 5 and 10 give them different heights, so a mix-up between
    // paragraphs would show. The paragraphs point into r.tops, which works because box is declared
    // after r and so is destroyed before it.
    auto run = [&](int align, int paragraphs, const LogRect &rect, int mt, int mb) {
        Result r;
        CTextbox box;
        for (int i = 0; i < paragraphs; ++i) {
            CParaFormat pf;
            pf.SetLineSpacing(5 * i);
            auto *p = new RecordingParagraph(pf);
            p->drawn = &r.tops;
            addRun(*p, "Text", f, nullptr);
            box.AddParagraph(p);
        }
        box.SetMargins(4, mt, 4, mb);
        box.m_verticalAlign = align;
        box.Draw(*canvas.dc, rect);
        // The extent's bottom is negative, so it is negated to give a positive height.
        for (CParagraph *p : box.GetParagraphs())
            r.heights.push_back(-p->GetExtent(canvas.dc.get()).bottom);
        return r;
    };
    const LogRect rect{100, -100, 500, -400};

    Result top = run(0, 2, rect, 3, 2);
    ASSERT_EQ(top.tops.size(), 2u);
    // The left margin of 4 and the top margin of 3 move the corner from (100, -100) to (104,
    // -103).
    EXPECT_EQ(top.tops[0], (LogPoint{104, -103}));
    EXPECT_EQ(top.tops[1].y, -103 - top.heights[0]);

    // Bottom: the last paragraph's bottom (with its spacing) 2 above the rect bottom.
    Result bottom = run(2, 2, rect, 3, 2);
    EXPECT_EQ(bottom.tops[1].y - bottom.heights[1], -400 + 2);

    Result centre = run(1, 2, rect, 3, 2);
    const int total = centre.heights[0] + centre.heights[1];
    // 300 is the height of the rect, from -100 to -400. Half of what the margins and paragraphs
    // leave goes above the first one.
    const int free = 300 - 3 - 2 - total;
    EXPECT_EQ(centre.tops[0].y, -100 - 3 - free / 2);

    // Spread: gaps share the free height, the rest one unit at a time.
    Result spread = run(3, 3, rect, 3, 2);
    const int h3 = spread.heights[0] + spread.heights[1] + spread.heights[2];
    const int g = 300 - 5 - h3;
    EXPECT_EQ(spread.tops[0].y, -103);
    // Three paragraphs have two gaps, and an odd unit goes to the first. A free height of 101
    // gives gaps of 51 and 50, so the last paragraph still ends exactly on the bottom margin.
    EXPECT_EQ(spread.tops[1].y, -103 - spread.heights[0] - g / 2 - (g % 2 ? 1 : 0));
    EXPECT_EQ(spread.tops[2].y - spread.heights[2], -400 + 2);

    // One paragraph cannot spread: centred.
    Result single = run(3, 1, rect, 3, 2);
    // 295 is the rect height of 300 less the margins 3 and 2.
    EXPECT_EQ(single.tops[0].y, -103 - (295 - single.heights[0]) / 2);

    // Drawn at a point: the rect moves, the parse's widths stay.
    CRkTextParser parser;
    parser.defaultPara.SetWidth(150);
    std::unique_ptr<CTextbox> box(parser.Parse(canvas.dc.get(), "@Align=right;x"));
    box->Draw(*canvas.dc, 30, -40);
    // The rect was still empty, so moving it gives equal corners. Its zero width must not reach
    // the paragraphs, which keep 150.
    EXPECT_EQ(box->GetRect(), (LogRect{30, -40, 30, -40}));
    EXPECT_EQ(box->GetParagraphs()[0]->GetWidth(), 150);
}

TEST(CTextboxTest, MarkedUpJapaneseTextInk)
{
    Canvas canvas;
    CRkTextParser parser;
    parser.defaultFont = format(40);
    const std::string text =
        fromUtf8(u8"設計計算書@n{@Face=ＭＳ ゴシック;@Size=48pt;胸壁}の照査@n@Align=right;"
                 u8"σ@_{ck}=24N/mm@^{2}@n@Align=equally;均等割付");
    std::unique_ptr<CTextbox> box(parser.Parse(canvas.dc.get(), text));
    EXPECT_TRUE(CRkTextParser::GetErrorManager().GetErrors().empty());
    ASSERT_EQ(box->GetParagraphs().size(), 4u);
    const LogRect rect{50, -50, 650, -500};
    box->SetMargins(10, 10, 10, 10);
    // Heights are measured up front and stacked from the top margin below, to predict the band of
    // each paragraph.
    std::vector<int> heights;
    for (CParagraph *p : box->GetParagraphs())
        heights.push_back(-p->GetExtent(canvas.dc.get()).bottom);
    box->Draw(*canvas.dc, rect);
    canvas.dc.reset();
    saveForLooking(canvas.image, "textbox_markup.png");
    canvas.start();

    // Each paragraph's ink stays in its band and inside the box less its margins.
    const QRect inner = canvas.pixels(LogRect{60, -60, 640, -490});
    int top = -60;
    for (size_t i = 0; i < heights.size(); ++i) {
        const QRect band = canvas.pixels(LogRect{0, top, 800, top - heights[i]});
        // The band loses one pixel row at the top and bottom, so rounding cannot count a
        // neighbour's ink as part of this paragraph.
        const QRect ink = inkBox(canvas.image, band.adjusted(0, 1, 0, -1));
        ASSERT_FALSE(ink.isEmpty()) << i;
        EXPECT_TRUE(inner.adjusted(-2, -2, 2, 2).contains(ink)) << i;
        if (i == 2) { // right-aligned
            // Glyphs have blank space at their sides, so the ink ends a few pixels short of the
            // margin.
            EXPECT_NEAR(ink.right(), inner.right(), 6);
        }
        if (i == 3) { // distributed over the whole width
            EXPECT_NEAR(ink.left(), inner.left(), 6);
            EXPECT_NEAR(ink.right(), inner.right(), 8);
        }
        if (i == 0) {
            // The first paragraph has no alignment command and stays at the left, so its short
            // text must end before the middle.
            EXPECT_LT(ink.right(), inner.center().x());
        }
        top -= heights[i];
    }
    EXPECT_GT(heights[1], heights[0]); // the 24 pt run makes its paragraph taller
}

TEST(CTextboxTest, DrawMarkupTextUsesTheApplicationParser)
{
    Canvas canvas;
    CRkTextParser parser;
    SetAppTextParser(&parser);
    CFormatedFont f = format(60, "ＭＳ ゴシック");
    // The device is passed twice, once for drawing and once for measuring.
    DrawMarkupText(*canvas.dc, 200, -100, fromUtf8(u8"目次@Color=red;赤"), f, canvas.dc.get());
    // The given font is stored in the parser's defaults and stays there after the call, so it also
    // affects later parses with the same parser.
    EXPECT_EQ(parser.defaultFont.GetSize(), 60); // kept
    // The registered pointer refers to a local parser and is cleared before that parser goes out
    // of scope.
    SetAppTextParser(nullptr);
    canvas.dc.reset();
    const QRect ink = inkBox(canvas.image);
    ASSERT_FALSE(ink.isEmpty());
    // Top-left corner at (200, -100): 192 and 96 pixels.
    EXPECT_GE(ink.left(), 192); // "目" has a wide side bearing
    EXPECT_LT(ink.left(), 192 + 14);
    EXPECT_GE(ink.top(), 96);
    EXPECT_LT(ink.top(), 96 + 20);
    bool red = false;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QRgb c = canvas.image.pixel(x, y);
            // Wide limits instead of pure red, since smoothed glyph edges blend with the white
            // ground.
            red = red || (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80);
        }
    EXPECT_TRUE(red);
}
