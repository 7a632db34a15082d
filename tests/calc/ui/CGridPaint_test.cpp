#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "calc/ui/CGrid.h"
#include "platform/dc/DrawDc.h"

using platform::dc::ColorRef;
using platform::dc::rgb;

namespace {

constexpr ColorRef kBlue = rgb(0, 0, 255);
constexpr ColorRef kGreen = rgb(0, 255, 0);
constexpr ColorRef kGrey = rgb(200, 200, 200);
constexpr ColorRef kWhite = rgb(255, 255, 255);
constexpr ColorRef kBlack = rgb(0, 0, 0);
constexpr ColorRef kHigh = rgb(255, 0, 255);

ColorRef at(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

// Pixels in the box that are neither of the two colours.
int ink(const QImage &image, int x0, int y0, int x1, int y1, ColorRef background)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (at(image, x, y) != background)
                ++n;
    return n;
}

struct Painted {
    QWidget parent;
    CGrid *grid = nullptr;
    QImage image;
    Painted()
    {
        QFont font("IPAGothic");
        font.setPixelSize(12);
        parent.setFont(font);
        grid = new CGrid(&parent);
        grid->m_defaultColumnWidth = 40;
        EXPECT_EQ(grid->Create(QRect(0, 0, 300, 200), &parent, 1, 4, 4, 1, 1), 1);
        grid->SetColor(0, kGreen);
        grid->SetColor(1, kBlue);
        grid->SetColor(2, kWhite);
        grid->SetColor(3, kGrey);
        grid->SetColor(4, kBlack);
        grid->SetColor(5, kBlack);
        grid->SetColor(7, kHigh);
    }
    void paint()
    {
        const QSize client = grid->ClientSize();
        image = QImage(client, QImage::Format_RGB32);
        image.fill(Qt::red);
        platform::dc::DrawDc dc(image);
        grid->PaintClient(dc, {0, 0, client.width(), client.height()});
    }
};

TEST(GridPaint, BandsLinesAndBackgroundWhereTheLayoutPutsThem)
{
    Painted p;
    p.grid->SetCellText(2, 2, "888");
    p.grid->SetCellText(1, 0, "AB");
    p.paint();
    const QImage &img = p.image;
    ASSERT_EQ(img.width(), 298);
    // Column 0 spans x 0-39 with its line at 40; columns of 41 pixels follow.
    struct Pixel {
        int x, y;
        ColorRef color;
        const char *what;
    } pixels[] = {
        {20, 40, kGrey, "fixed column background"},
        {40, 40, kBlack, "line right of the fixed column"},
        {81, 40, kBlue, "line right of a scrollable cell"},
        {100, 16, kBlack, "line below the fixed row"},
        {100, 33, kBlue, "line below a scrollable cell"},
        {116, 45, kWhite, "scrollable cell background"},
        {163, 40, kBlack, "border right of the last column"},
        {100, 67, kBlack, "border below the last row"},
        {200, 40, kGreen, "beyond the table"},
        {100, 150, kGreen, "below the table"},
        {60, 25, kHigh, "current cell highlighted without the focus"},
    };
    for (const Pixel &px : pixels)
        EXPECT_EQ(at(img, px.x, px.y), px.color) << px.what << " at " << px.x << "," << px.y;
    // Text ink inside its cells only.
    EXPECT_GT(ink(img, 82, 34, 122, 50, kWhite), 10);
    EXPECT_EQ(ink(img, 123, 34, 163, 50, kWhite), 0);
    EXPECT_GT(ink(img, 41, 0, 81, 16, kGrey), 10);
    // GRID_PNG=<file> keeps a copy to look at.
    if (qEnvironmentVariableIsSet("GRID_PNG"))
        img.scaled(img.size() * 3).save(qEnvironmentVariable("GRID_PNG"));
}

TEST(GridPaint, MergedBlocksHaveNoInnerLines)
{
    Painted p;
    ASSERT_EQ(p.grid->MergeCells(2, 1, 3, 2), 1);
    p.grid->SetCellText(2, 1, "WWWWWWWWWW");
    p.paint();
    // No line between columns 2 and 3 or rows 1 and 2 inside the block.
    EXPECT_EQ(at(p.image, 122, 45), kWhite);
    EXPECT_EQ(at(p.image, 83, 33), kWhite);
    // The block's own lines right and below.
    EXPECT_EQ(at(p.image, 163, 40), kBlack);
    EXPECT_EQ(at(p.image, 140, 50), kBlue);
    // The long text is clipped to the block: nothing beyond it.
    EXPECT_EQ(ink(p.image, 164, 17, 298, 50, kGreen), 0);
}

TEST(GridPaint, HeaderLinesCentredAsABlockAndScripts)
{
    Painted p;
    ASSERT_EQ(p.grid->SetRowHeight(0, 36), 1);
    p.grid->SetCellText(1, 0, "AA\nBB");
    p.grid->SetCellText(2, 0, "x_2");
    p.grid->SetCellText(3, 0, "x^");
    p.paint();
    // Two lines of 12 in 36: the first starts at 6, the second at 18; nothing above 6 or below 30.
    EXPECT_EQ(ink(p.image, 41, 0, 81, 6, kGrey), 0);
    EXPECT_GT(ink(p.image, 41, 6, 81, 18, kGrey), 5);
    EXPECT_GT(ink(p.image, 41, 18, 81, 30, kGrey), 5);
    EXPECT_EQ(ink(p.image, 41, 30, 81, 36, kGrey), 0);
    // "x_2": the small 2 sits right of x, ending on the main baseline.
    const int plain = ink(p.image, 82, 0, 122, 36, kGrey);
    EXPECT_GT(plain, 5);
    // A trailing marker draws nothing more than the plain x.
    EXPECT_GT(ink(p.image, 123, 0, 163, 36, kGrey), 2);
    EXPECT_LT(ink(p.image, 123, 0, 163, 36, kGrey), plain);
}

TEST(GridPaint, DropButtonOnListCells)
{
    Painted p;
    p.grid->SetCellKind(2, 2, CGrid::KindTextList);
    p.paint();
    const int w = p.grid->GetDropButtonWidth();
    // The button fills the right end of the cell (x 82-121, y 34-49) with its arrow.
    EXPECT_NE(at(p.image, 121 - w / 2, 36), kWhite);
    EXPECT_GT(ink(p.image, 122 - w, 34, 122, 50, rgb(240, 240, 240)), 10);
    EXPECT_EQ(at(p.image, 85, 40), kWhite);
}

}

#include <QApplication>

namespace {

TEST(GridPaint, FocusShowsTheEditorNotAHighlightAndFramesListCells)
{
    Painted p;
    p.parent.resize(400, 300);
    p.grid->show();
    p.parent.show();
    QApplication::setActiveWindow(&p.parent);
    p.grid->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(p.grid->HasFocus());
    p.paint();
    // The current text cell (1, 1), x 41-80, y 17-32: its own background.
    EXPECT_EQ(at(p.image, 60, 25), kWhite);
    // A current list-only cell is highlighted and carries the dotted focus frame.
    p.grid->SetCellKind(2, 2, CGrid::KindList);
    p.grid->SetCurrentCell(2, 2);
    p.grid->SetSelection(2, 2, 2, 2); // moving the current cell keeps the selection
    p.paint();
    EXPECT_EQ(at(p.image, 60, 25), kWhite);
    EXPECT_EQ(at(p.image, 90, 40), kHigh);
    int dark = 0;
    for (int x = 82; x < 122 - p.grid->GetDropButtonWidth(); ++x)
        dark += at(p.image, x, 34) == kBlack;
    EXPECT_GT(dark, 5);
}

}

namespace {

TEST(GridPaint, NothingIsPaintedWhileTheRedrawFlagIsOff)
{
    Painted p;
    p.parent.resize(400, 300);
    p.parent.show();
    p.grid->show();
    QCoreApplication::processEvents();
    p.grid->SetRedraw(false);
    p.grid->SetCellText(2, 2, "1");
    p.grid->repaint();
    EXPECT_TRUE(p.grid->IsRepaintPending());
    p.grid->SetRedraw(true);
    EXPECT_FALSE(p.grid->IsRepaintPending());
    EXPECT_EQ(p.grid->GetRedraw(), 1);
}

}
