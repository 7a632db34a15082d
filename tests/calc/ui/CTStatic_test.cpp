/*
 * Measures and draws labels with raised and lowered characters, then checks a link label that
 * takes the place of a plain one. Expected widths come from extentOf, which measures plain and
 * script parts separately; positions are judged by the box of dark pixels that inkIn finds on
 * either side of the column where the plain text ends. RecordingLink overrides the opening step,
 * so the link tests see which targets get that far without starting a browser. Labels on the stack
 * with a parent widget are declared after it, so that they are destroyed first.
 */
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

#include "calc/ui/CTStatic.h"
#include "calc/ui/CURLStatic.h"
#include "platform/dc/DrawDc.h"
#include "platform/dc/MeasureDc.h"

namespace {

using platform::dc::LogFont;

LogFont gothic(int height)
{
    LogFont font;
    font.height = height;
    font.charSet = platform::dc::SHIFTJIS_CHARSET;
    font.setFaceName("IPAGothic");
    return font;
}

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    // right leaves -1 only once a dark pixel has been found, so it also tells an empty result.
    bool any() const { return right >= 0; }
};

// Bounding box of the dark pixels between columns x0 and x1.
Ink inkIn(const QImage &image, int x0, int x1)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

QImage drawLabel(CTStatic &label, const std::string &text, int y = 40)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::dc::DrawDc dc(image);
    // Draws straight at x = 10, without the label's own geometry, so the callers look for the
    // first character from column 10 on.
    label.DrawText(dc, 10, y, text);
    return image;
}

int extentOf(const LogFont &font, const std::string &text)
{
    platform::dc::MeasureDc dc(platform::dc::DeviceFacts::screen());
    dc.selectFont(font);
    return dc.textExtent(text).cx;
}

}

TEST(CTStatic, ScriptFontHeight)
{
    CTStatic label;
    label.SetControlFont(gothic(-12));
    // Half the height, cut to whole pixels and never below 10: 12 and 19 give 10, 24 and 25 give
    // 12.
    EXPECT_EQ(label.ScriptFont().height, -10);
    label.SetControlFont(gothic(-24));
    EXPECT_EQ(label.ScriptFont().height, -12);
    label.SetControlFont(gothic(-19));
    EXPECT_EQ(label.ScriptFont().height, -10);
    label.SetControlFont(gothic(-25));
    EXPECT_EQ(label.ScriptFont().height, -12);
    EXPECT_EQ(label.ScriptFont().face(), "IPAGothic");
}

TEST(CTStatic, MeasureAddsThePlainAndTheScriptParts)
{
    QWidget parent;
    CTStatic label(&parent);
    label.SetControlFont(gothic(-24));
    const LogFont small = gothic(-12);
    const int m = extentOf(gothic(-24), "m");
    const int three = extentOf(small, "3");
    EXPECT_EQ(label.MeasureText("m").cx, m);
    EXPECT_EQ(label.MeasureText("m^3").cx, m + three);
    // A marker raises just one character; the m after the 3 is plain again.
    EXPECT_EQ(label.MeasureText("m^3m").cx, 2 * m + three);
    EXPECT_EQ(label.MeasureText("m^").cx, m);        // a marker at the end adds nothing
    // The character right after a marker is taken as text even if it is a marker itself: the _ is
    // script and the a plain.
    EXPECT_EQ(label.MeasureText("^_a").cx, extentOf(small, "_") + extentOf(gothic(-24), "a"));
    EXPECT_EQ(label.MeasureText("").cx, 0);

    label.setGeometry(5, 40, 10, 30);
    // SetText replaces the width of 10 by the measured one. For the 24-high font the script needs
    // 24 / 3 = 8 pixels above, so y goes from 40 to 32 and the height from 30 to 38. A later text
    // without script gives both back.
    label.SetText("kN/m^3");
    EXPECT_EQ(label.width(), extentOf(gothic(-24), "kN/m") + three);
    // Room above for the raised script (a third of the font height); the
    // plain text stays at the top it had.
    EXPECT_EQ(label.y(), 40 - 8);
    EXPECT_EQ(label.height(), 30 + 8);
    EXPECT_EQ(label.GetText(), "kN/m^3");
    label.SetText("kN/m");
    EXPECT_EQ(label.y(), 40);
    EXPECT_EQ(label.height(), 30);
}

// The raised script of a unit is drawn whole inside the label, above the
// top of the plain text.
TEST(CTStatic, TheRaisedScriptIsDrawnInsideTheLabel)
{
    for (int height : {-12, -24}) {
        QWidget parent;
        parent.resize(300, 120);
        // A white ground keeps the background out of the search for dark pixels.
        parent.setAutoFillBackground(true);
        parent.setPalette(QPalette(Qt::white));
        CTStatic label(&parent);
        label.SetControlFont(gothic(height));
        label.setGeometry(20, 40, 10, -height + 4);
        label.SetText("kN/m^2");
        parent.show();
        QImage image(parent.size(), QImage::Format_RGB32);
        parent.render(&image);
        const int plainWidth = extentOf(gothic(height), "kN/m");
        const Ink plain = inkIn(image, 20, 20 + plainWidth);
        const Ink raised = inkIn(image, 20 + plainWidth, 300);
        ASSERT_TRUE(raised.any()) << height;
        EXPECT_GE(plain.top, 40) << height;
        EXPECT_LT(raised.top, plain.top) << height;
        EXPECT_GE(raised.top, label.y() + 1) << height;         // not cut at the label's top
        EXPECT_LT(raised.right, label.x() + label.width()) << height;
        // The label's own picture holds the whole script too.
        const Ink own = inkIn(label.grab().toImage(), plainWidth, label.width());
        ASSERT_TRUE(own.any()) << height;
        EXPECT_EQ(own.bottom - own.top, raised.bottom - raised.top) << height;
    }
}

TEST(CTStatic, ScriptsAreRaisedOrLowered)
{
    CTStatic label;
    label.SetControlFont(gothic(-24));
    const int m = extentOf(gothic(-24), "m");

    const QImage sup = drawLabel(label, "m^3");
    sup.save(QDir::tempPath() + QStringLiteral("/ctstatic_sup.png"));
    const Ink plain = inkIn(sup, 10, 10 + m);
    const Ink raised = inkIn(sup, 10 + m, 200);
    ASSERT_TRUE(plain.any());
    ASSERT_TRUE(raised.any());
    EXPECT_LT(raised.bottom, plain.bottom - 4);                  // well above the baseline
    EXPECT_LT(raised.bottom - raised.top, plain.bottom - plain.top + 6); // small

    const QImage sub = drawLabel(label, "x_2");
    const int x = extentOf(gothic(-24), "x");
    const Ink base = inkIn(sub, 10, 10 + x);
    const Ink lowered = inkIn(sub, 10 + x, 200);
    ASSERT_TRUE(lowered.any());
    EXPECT_GT(lowered.bottom, base.bottom);                       // ends below the line's baseline
    EXPECT_GT(lowered.top, base.top - 12);

    // Nothing is drawn for a trailing marker.
    const QImage trailing = drawLabel(label, "m^");
    EXPECT_FALSE(inkIn(trailing, 10 + m + 1, 200).any());
}

TEST(CTStatic, DisabledLabelIsEngraved)
{
    QWidget parent;
    parent.resize(300, 80);
    CTStatic label(&parent);
    label.SetControlFont(gothic(-40));
    label.setGeometry(0, 0, 200, 60);
    label.SetText("HI");
    parent.show();
    // White pixels (the lower copy) and shadow pixels, counted.
    auto count = [&](int &white, int &dark) {
        QImage image(parent.size(), QImage::Format_RGB32);
        parent.render(&image);
        white = dark = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) {
                const QRgb p = image.pixel(x, y);
                // Pure white and clearly dark pixels are counted; a background between the two
                // counts as neither. The check that an enabled label gives no white at all relies
                // on that.
                if (qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250)
                    ++white;
                else if (qGray(p) < 200)
                    ++dark;
            }
        return image;
    };
    int white = 0;
    int dark = 0;
    count(white, dark);
    EXPECT_EQ(white, 0);
    EXPECT_GT(dark, 20);
    label.setEnabled(false);
    count(white, dark).save(QDir::tempPath() + QStringLiteral("/ctstatic_disabled.png"));
    EXPECT_GT(white, 10);
    EXPECT_GT(dark, 20);
}

namespace {

class RecordingLink : public CURLStatic
{
public:
    using CURLStatic::CURLStatic;
    // What OpenTarget reports back; false plays a launch that failed. The url is recorded either
    // way.
    bool answer = true;
    QList<QUrl> opened;

protected:
    bool OpenTarget(const QUrl &url) override
    {
        opened.append(url);
        return answer;
    }
};

}

TEST(CURLStatic, ReplacesTheStaticAndOpensItsCaption)
{
    QWidget dialog;
    auto *text = new QLabel(QStringLiteral("https://example.com/"), &dialog);
    text->setGeometry(10, 20, 120, 16);
    dialog.show();
    RecordingLink link;
    // The link takes its parent and position from the label, which is hidden and not deleted.
    ASSERT_TRUE(link.CreateFromStatic(text, 1100, std::nullopt, "tip"));
    EXPECT_TRUE(text->isHidden());
    EXPECT_EQ(link.parentWidget(), &dialog);
    EXPECT_EQ(link.pos(), QPoint(10, 20));
    // The width is scaled from 96 dpi: at 120 dpi, 120 becomes 150.
    EXPECT_EQ(link.width(), link.logicalDpiX() == 96 ? 120 : int(std::lround(120.0 * link.logicalDpiX() / 96)));
    EXPECT_EQ(link.toolTip(), QStringLiteral("tip"));
    EXPECT_EQ(link.UnderlinedFont().underline, 1);
    EXPECT_EQ(link.CurrentColor(), platform::dc::rgb(0, 0, 255));

    // A failed open leaves the link unvisited and blue; the second attempt succeeds and turns it
    // purple. Both are recorded, hence the size of 2.
    link.answer = false;
    link.Open();
    EXPECT_FALSE(link.IsVisited());
    EXPECT_EQ(link.CurrentColor(), platform::dc::rgb(0, 0, 255));
    link.answer = true;
    link.Open();
    ASSERT_EQ(link.opened.size(), 2);
    EXPECT_EQ(link.opened.last(), QUrl(QStringLiteral("https://example.com/")));
    EXPECT_EQ(link.GetTarget(), "https://example.com/");
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ(link.CurrentColor(), platform::dc::rgb(128, 0, 128));
}

TEST(CURLStatic, OnlyWebAndMailAddressesAreOpened)
{
    QWidget dialog;
    auto *text = new QLabel(QStringLiteral("x"), &dialog);
    RecordingLink link;
    ASSERT_TRUE(link.CreateFromStatic(text, 1, std::nullopt, ""));
    EXPECT_TRUE(link.toolTip().isEmpty());
    // answer is true here, so a target that reached OpenTarget would be recorded and the link
    // marked visited; the empty list shows that Open turns these away before that step.
    for (const char *target : {"/bin/sh", "file:///etc/passwd", "javascript:alert(1)", "C:\\Windows\\calc.exe"}) {
        link.SetTarget(target);
        link.Open();
    }
    EXPECT_TRUE(link.opened.isEmpty());
    EXPECT_FALSE(link.IsVisited());
    // Without a scheme, an address starting with www is opened as http.
    link.SetTarget("www.example.com");
    link.Open();
    ASSERT_EQ(link.opened.size(), 1);
    EXPECT_EQ(link.opened[0].scheme(), QStringLiteral("http"));
    link.SetTarget("mailto:someone@example.com");
    link.Open();
    EXPECT_EQ(link.opened.size(), 2);

    CURLStatic orphan;
    // With a null label there is no parent, place or caption to take over, so the call returns
    // false.
    EXPECT_FALSE(orphan.CreateFromStatic(nullptr, 1, std::nullopt, ""));
}
