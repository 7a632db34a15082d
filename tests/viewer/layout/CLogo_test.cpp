/*
 * Checks where the logo goes, which file it comes from and on which pages it appears. The file
 * name comes from the settings or from an "@Logo" report line; GetLogoPath makes a path of it,
 * ReadImage loads it, PlaceLogo works out the rectangle and Draw paints it. The path depends on a
 * global helper host, which the fixture installs before each test and removes after it. Landscape
 * pages use an image that PrepareTurnedLogo turns beforehand and the caller hands on through the
 * page input.
 */
#include "viewer/layout/CLogo.h"

#include "DecorationTestImage.h"
#include "support/TestPaths.h"
#include "viewer/layout/COrvinPageDoc.h"
#include "viewer/layout/CPageDecoration.h"
#include "viewer/report/ReportSettings.h"

#include <gtest/gtest.h>

using namespace decoration_test;

namespace {

// Stands in for the application so that report files are looked up in a folder the test chooses.
// The settings folder does not exist, so a logo can only be found through source.
class FolderHost : public IHelperHost {
public:
    std::string source;
    std::string sourceFolder() const override { return source; }
    std::string settingsFolder() const override { return "/nonexistent-settings/"; }
    int defaultCharHeight() const override { return 15; }
    bool hasMainWindow() const override { return false; }
    void setStatusPaneText(int, const std::string &) override {}
    std::string loadResourceString(unsigned) const override { return {}; }
};

// SetHelperHost keeps a plain pointer to a member of this fixture, so TearDown must clear it
// before the fixture is destroyed. GoogleTest builds a new fixture for each test, so changes to
// app do not carry over.
class LogoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string folder = TestPaths::fixture("decoration/logo.bmp");
        // Cuts off the file name and the slash before it; the path built later brings its own
        // separator.
        host.source = folder.substr(0, folder.rfind('/'));
        SetHelperHost(&host);
        app.logo.Width = 40;  // 157.48 -> 158 units
        app.logo.Height = 10; // 39
    }
    void TearDown() override { SetHelperHost(nullptr); }

    FolderHost host;
    ReportSettings app;
    COrvinPageDoc doc;
};

// Counts clearly blue pixels, the colour expected of logo.bmp. The rectangle is first clipped to
// the image, since pixel() may not be asked for positions outside it; a rectangle wholly outside
// gives 0.
int blueish(const QImage &image, const QRect &rect)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60)
                ++n;
        }
    return n;
}

// The same count for the green of logo.png, with a lower limit of 120 for the main channel. The
// two colours show which file was drawn.
int greenish(const QImage &image, const QRect &rect)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qGreen(p) > 120 && qRed(p) < 60 && qBlue(p) < 60)
                ++n;
        }
    return n;
}

// Everything not white.
QRect paintBox(const QImage &image)
{
    // Starts as a null rectangle and stays null on a blank sheet, which the tests use to tell that
    // nothing was drawn. The mask drops the alpha byte, so only the colour is compared.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

struct PlaceCase {
    bool turned;
    int align;
    int valign;
    LogoPlacement expected;
};

// Align and Valign take 0, 1 or 2; other values start from 0 and keep only the shift. Valign 0
// puts the logo above the top margin and 2 below the bottom one. Turned, the sides swap, Valign
// decides x and Align decides y, Dx moves the logo down and Dy counts against x, so -12 becomes
// +12. For example, turned with Valign 2 gives x = 100 - 39 - 4 + 12 = 69.
TEST_F(LogoTest, PlacementTable)
{
    // Margins as distances: left 100, top 50, right 700, bottom 1000.
    // Width 100 mm = 394, Height 10 mm = 39, m = 4; Dx 5 mm = 20, Dy -3 mm = -12.
    const LogRect margins{100, 50, 700, 1000};
    LogoSettings logo;
    logo.Width = 100;
    logo.Height = 10;
    logo.Dx = 5;
    logo.Dy = -3;
    const PlaceCase cases[] = {
        {false, 0, 0, {104 + 20, 50 - 39 - 12, 394, 39}},
        {false, 1, 1, {(100 + 700 - 394) / 2 + 20, (50 + 1000 - 39) / 2 - 12, 394, 39}},
        {false, 2, 2, {700 - 394 + 20, 1000 + 4 - 12, 394, 39}},
        {false, 7, -1, {0 + 20, 0 - 12, 394, 39}},
        {true, 0, 0, {700 + 12, 50 + 4 + 20, 39, 394}},
        {true, 1, 1, {(100 + 700 - 39) / 2 + 12, (50 + 1000 - 394) / 2 + 20, 39, 394}},
        {true, 2, 2, {100 - 39 - 4 + 12, 1000 - 394 + 20, 39, 394}},
        {true, 3, 3, {0 + 12, 0 + 20, 39, 394}},
    };
    for (const PlaceCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.turned) + " " + std::to_string(c.align) + "/" + std::to_string(c.valign));
        logo.Align = c.align;
        logo.Valign = c.valign;
        EXPECT_EQ(CLogo::PlaceLogo(logo, margins, c.turned), c.expected);
    }
    // A placement is x, y, width and height measured downwards; the drawing rectangle holds edges
    // with y negated, so the bottom is -(20 + 40) = -60.
    EXPECT_EQ((LogoPlacement{10, 20, 30, 40}.DrawRect()), (LogRect{10, -20, 40, -60}));
}

TEST_F(LogoTest, SettingsLogoDrawnBelowTheBottomMargin)
{
    app.logo.Switch = true;
    app.logo.BitmapFile = "logo.bmp";
    app.logo.Align = 1;
    app.logo.Valign = 2;
    Sheet sheet;
    // Margins 20 mm: the rectangle 79..337 across, 79..441 down.
    CLogo(app).Draw(*sheet.dc, doc, 1, {20, 20, 20, 20}, testSheet(), nullptr);
    const QImage &image = sheet.done();
    // x = (79 + 337 - 158) / 2 = 129, y = 441 + 4 = 445, 158 x 39.
    const QRect box = paintBox(image);
    EXPECT_NEAR(box.left(), px(129), 1);
    EXPECT_NEAR(box.top(), px(445), 1);
    EXPECT_NEAR(box.right(), px(129 + 158), 1);
    EXPECT_NEAR(box.bottom(), px(445 + 39), 1);
    // Looks at an area well inside the logo, so soft edges from scaling do not count, and still
    // allows a tenth of other pixels.
    EXPECT_GT(blueish(image, QRect(px(140), px(455), px(130), px(20))), px(130) * px(20) * 9 / 10);
}

TEST_F(LogoTest, ReportLogoPathAndOwnKeys)
{
    app.logo.Switch = false;
    app.reportLogoMode = 1;
    app.reportLogoText = "@Logo;File=logo.png;Align=0;Valign=0;Dy=-1;\n";
    // The flag chooses the source: false reads File from the report line, true the settings'
    // BitmapFile, which is empty here and gives an empty path. The separator is a backslash, which
    // ReadImage has to cope with.
    EXPECT_EQ(CLogo(app).GetLogoPath(doc, false), host.source + "\\logo.png");
    EXPECT_EQ(CLogo(app).GetLogoPath(doc, true), "");
    Sheet sheet;
    CLogo(app).Draw(*sheet.dc, doc, 1, {20, 20, 20, 20}, testSheet(), nullptr);
    const QImage &image = sheet.done();
    // Align 0: x = 79 + 4; Valign 0: y = 79 - 39, then Dy -1 mm (-4).
    const QRect box = paintBox(image);
    EXPECT_NEAR(box.left(), px(83), 1);
    EXPECT_NEAR(box.top(), px(36), 1);
    EXPECT_NEAR(box.bottom(), px(75), 1);
    EXPECT_GT(greenish(image, box), box.width() * box.height() * 8 / 10);

    // Without a File key there is no path; the name is not borrowed from another source.
    app.reportLogoText = "@Logo;Align=0;\n";
    EXPECT_EQ(CLogo(app).GetLogoPath(doc, false), "");
}

struct DrawnCase {
    int mode;
    bool logoSwitch;
    int start;
    int end;
    int page;
    bool drawn;
};

// The switch matters only in mode 0. Unlike a report frame, a report logo does keep to the page
// range: with 2 to 3 it is missing on page 1.
TEST_F(LogoTest, WhenTheLogoIsDrawn)
{
    const DrawnCase cases[] = {
        {0, true, 1, -1, 1, true},  {0, false, 1, -1, 1, false}, {-1, true, 1, -1, 1, false},
        {1, false, 1, -1, 3, true}, {1, false, 2, 3, 1, false},  {0, true, 2, 3, 3, true},
        {0, true, 2, 3, 4, false},
    };
    app.logo.BitmapFile = "logo.bmp";
    for (const DrawnCase &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " page " + std::to_string(c.page));
        app.reportLogoMode = c.mode;
        app.reportLogoText = c.mode == 1 ? "@Logo;File=logo.bmp;\n" : "";
        app.logo.Switch = c.logoSwitch;
        app.logo.StartPage = c.start;
        app.logo.EndPage = c.end;
        // IsDrawnOn gives the decision alone; the drawing below confirms that Draw follows the
        // same rule.
        EXPECT_EQ(CLogo(app).IsDrawnOn(c.page), c.drawn);
        Sheet sheet;
        CLogo(app).Draw(*sheet.dc, doc, c.page, {20, 20, 20, 20}, testSheet(), nullptr);
        EXPECT_EQ(!paintBox(sheet.done()).isNull(), c.drawn);
    }
}

// Other formats, absent or damaged files, an empty name and a name without an extension all give
// no image, and Draw then leaves the sheet blank without reporting an error.
TEST_F(LogoTest, FilesThatAreNoLogoAreLeftOut)
{
    app.logo.Switch = true;
    for (const char *name : {"logo.gif", "logo.jpeg", "missing.png", "damaged.png", "", "logo"}) {
        SCOPED_TRACE(name);
        app.logo.BitmapFile = name;
        EXPECT_FALSE(CLogo::ReadImage(CLogo(app).GetLogoPath(doc, true)).has_value());
        Sheet sheet;
        CLogo(app).Draw(*sheet.dc, doc, 1, {20, 20, 20, 20}, testSheet(), nullptr);
        EXPECT_TRUE(paintBox(sheet.done()).isNull());
    }
    app.logo.BitmapFile = "LOGO.BMP"; // another letter case on disk
    EXPECT_TRUE(CLogo::ReadImage(CLogo(app).GetLogoPath(doc, true)).has_value());
}

TEST_F(LogoTest, TurnedLogoOnLandscapePages)
{
    app.logo.Switch = true;
    app.logo.BitmapFile = "logo.bmp";
    EXPECT_FALSE(CLogo(app).PrepareTurnedLogo(doc, false).has_value());
    const auto turned = CLogo(app).PrepareTurnedLogo(doc, true);
    ASSERT_TRUE(turned.has_value());
    // A quarter turn swaps the sides, so the image in the file is 40 by 20 pixels.
    EXPECT_EQ(turned->width(), 20);
    EXPECT_EQ(turned->height(), 40);

    // Through the page: the view's margins (left 20, top 15, right 20, bottom 15 mm)
    // turned: left 15 (59), top 20 (79), right 15 mm (357), bottom 20 mm (441).
    // Valign 2: x = 59 - 39 - 4 = 16; Align 1: y = (79 + 441 - 158) / 2 = 181; 39 x 158.
    PageDecorationInput input;
    input.landscape = true;
    input.sheet = testSheet();
    // The input holds only a pointer, so turned has to outlive both drawing calls below.
    input.turnedLogo = &*turned;
    Sheet sheet;
    CPageDecoration(app, doc).DrawLogo(*sheet.dc, input, false);
    const QRect box = paintBox(sheet.done());
    EXPECT_NEAR(box.left(), px(16), 1);
    EXPECT_NEAR(box.top(), px(181), 1);
    EXPECT_NEAR(box.width(), px(39), 2);
    EXPECT_NEAR(box.height(), px(158), 2);

    // A portrait page of the same job draws the unturned image.
    input.landscape = false;
    // The turned image is still set in the input; the landscape flag alone decides that it is not
    // used here.
    Sheet portrait;
    CPageDecoration(app, doc).DrawLogo(*portrait.dc, input, false);
    const QRect upright = paintBox(portrait.done());
    EXPECT_NEAR(upright.width(), px(158), 2);
    EXPECT_NEAR(upright.height(), px(39), 2);
}

TEST_F(LogoTest, SettingsFrameMarginsPlaceTheLogo)
{
    app.logo.Switch = true;
    app.logo.BitmapFile = "logo.bmp";
    app.logo.Align = 0;
    app.logo.Valign = 0;
    app.frame.Switch = true;
    app.frame.Left = 30;  // 118
    app.frame.Top = 40;   // 158
    PageDecorationInput input;
    input.sheet = testSheet();
    for (bool frameDrawn : {false, true}) {
        Sheet sheet;
        // The frame is switched on in both passes. Its margins are used only when the caller says
        // that the frame was drawn, which is what DrawFrame returns for a settings frame.
        CPageDecoration(app, doc).DrawLogo(*sheet.dc, input, frameDrawn);
        const QRect box = paintBox(sheet.done());
        // Page margins left 20 mm (79), top 15 mm (59); or the frame's.
        EXPECT_NEAR(box.left(), px(frameDrawn ? 118 + 4 : 79 + 4), 1);
        EXPECT_NEAR(box.top(), px(frameDrawn ? 158 - 39 : 59 - 39), 1);
    }
}

}
