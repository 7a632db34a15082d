#include "viewer/layout/CChartBorderSelecter.h"

#include "platform/dc/DrawDc.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage whiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    return image;
}

// Dark pixels of one image row between two columns.
int inkInRow(const QImage &image, int y, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        if (qGray(image.pixel(x, y)) < 128)
            ++n;
    return n;
}

struct WidthCase {
    bool column;
    int k;
    int width;
};

TEST(ChartBorderSelecterTest, WidthsByBoundary)
{
    // Outer 1, inner 0; 3 columns, 4 rows. VBorder names boundary 1 twice
    // (the later wins), skips "x" and ":7", and gives the right edge 0.5 pt.
    const std::vector<std::string> rowWidths = {"", "2.0", "", "", "3.6"};
    CChartBorderSelecter selecter(1, 0, 3, 4, "1:2.0,1:3.6,x,:7,3:0.5", rowWidths);
    const WidthCase cases[] = {
        {true, 0, 1},  // left edge, not listed: outer
        {true, 1, 5},  // 3.6 pt
        {true, 2, 0},  // inside, not listed: inner
        {true, 3, 1},  // 0.5 pt replaces the outer width
        {true, 4, 0},  // beyond the right edge: inner
        {false, 0, 1}, // empty "@T=": outer
        {false, 1, 3}, // 2.0 pt
        {false, 2, 0},
        {false, 3, 0},
        {false, 4, 5}, // "@B=" of the last row replaces the outer width
    };
    for (const WidthCase &c : cases) {
        SCOPED_TRACE((c.column ? "column " : "row ") + std::to_string(c.k));
        EXPECT_EQ(c.column ? selecter.ColumnWidth(c.k) : selecter.RowWidth(c.k), c.width);
    }
}

TEST(ChartBorderSelecterTest, ParseWidthList)
{
    std::map<int, std::string> map;
    CChartBorderSelecter::ParseWidthList("0:0.5,3:1.0,x,:2,3:2.0,12:0.25,,7:", map);
    const std::map<int, std::string> expected = {{0, "0.5"}, {3, "2.0"}, {7, ""}, {12, "0.25"}};
    EXPECT_EQ(map, expected);
    map.clear();
    CChartBorderSelecter::ParseWidthList("", map);
    EXPECT_TRUE(map.empty());
}

TEST(ChartBorderSelecterTest, SelectsOnlyNewWidthsAndRestores)
{
    QImage image = whiteImage(200, 100);
    platform::dc::DrawDc dc(image);
    dc.setMapMode(platform::dc::MapMode::LoEnglish);
    const platform::dc::Pen original = platform::dc::Pen::create(platform::dc::PenStyle::Dot, 0, platform::dc::rgb(255, 0, 0));
    dc.selectPen(original);

    CChartBorderSelecter selecter(10, 0, 2, 2, "1:3.6", {});
    EXPECT_EQ(selecter.SelectedWidth(), CChartBorderSelecter::kNoPen);
    EXPECT_TRUE(selecter.SelectColumnPen(dc, 0));   // outer 10
    EXPECT_EQ(dc.currentPen().width, 10);
    EXPECT_EQ(dc.currentPen().style, platform::dc::PenStyle::Solid);
    EXPECT_EQ(dc.currentPen().color, platform::dc::rgb(0, 0, 0));
    EXPECT_FALSE(selecter.SelectColumnPen(dc, 2));  // outer again: kept
    EXPECT_FALSE(selecter.SelectRowPen(dc, 0));
    EXPECT_TRUE(selecter.SelectColumnPen(dc, 1));   // 3.6 pt = 5
    EXPECT_EQ(selecter.SelectedWidth(), 5);
    EXPECT_TRUE(selecter.SelectRowPen(dc, 1));      // inner 0: a cosmetic pen
    EXPECT_EQ(dc.currentPen().width, 0);
    EXPECT_FALSE(selecter.SelectPen(dc, 0));
    selecter.RestorePen(dc);
    EXPECT_EQ(dc.currentPen(), original);
}

TEST(ChartBorderSelecterTest, RulesDrawAtTheirWidth)
{
    QImage image = whiteImage(200, 100);
    {
        platform::dc::DrawDc dc(image);
        dc.setMapMode(platform::dc::MapMode::LoEnglish);
        CChartBorderSelecter selecter(1, 0, 1, 1, "0:7.2", {"", "0.25"});
        selecter.SelectColumnPen(dc, 0);     // 7.2 pt = 10 units = 9.6 px
        dc.moveTo(50, -10);
        dc.lineTo(50, -90);
        selecter.SelectRowPen(dc, 1);        // 0.25 pt rounds to 0: one pixel
        dc.moveTo(100, -50);
        dc.lineTo(180, -50);
        selecter.SelectColumnPen(dc, 1);     // the outer width 1
        dc.moveTo(150, -60);
        dc.lineTo(150, -90);
    }
    // The wide rule around x = 48 px, rows 40 px down.
    const int wide = inkInRow(image, 40, 30, 70);
    EXPECT_GE(wide, 9);
    EXPECT_LE(wide, 11);
    // The hairline: one row of ink at y = 48 px.
    int rows = 0;
    for (int y = 40; y < 58; ++y)
        if (qGray(image.pixel(140, y)) < 128)
            ++rows;
    EXPECT_EQ(rows, 1);
    const int thin = inkInRow(image, 80, 135, 155);
    EXPECT_GE(thin, 1);
    EXPECT_LE(thin, 2);
}

}
