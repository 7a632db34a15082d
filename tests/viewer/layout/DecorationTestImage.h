// A 96-dpi sheet image for decoration tests: the printable area is the
// whole image, MM_LOENGLISH with the origin at its top-left corner.
#pragma once

#include "platform/dc/DrawDc.h"
#include "viewer/layout/CFrame.h"

#include <QImage>
#include <QRect>

#include <cmath>
#include <memory>
#include <vector>

namespace decoration_test {

// 400 x 500 pixels: 416 x 520 hundredths of an inch.
inline SheetGeometry testSheet()
{
    SheetGeometry sheet;
    sheet.printableWidth = 416;
    sheet.printableHeight = 520;
    sheet.paperWidth = 416;
    sheet.paperHeight = 520;
    return sheet;
}

inline int px(double units)
{
    return static_cast<int>(std::floor(units * 0.96));
}

struct Sheet {
    QImage image;
    std::unique_ptr<platform::dc::DrawDc> dc;

    explicit Sheet(int w = 400, int h = 500) : image(w, h, QImage::Format_RGB32)
    {
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        dc = std::make_unique<platform::dc::DrawDc>(image);
        dc->setMapMode(platform::dc::MapMode::LoEnglish);
    }
    // Ends drawing (the painter goes) and gives the image.
    const QImage &done()
    {
        dc.reset();
        return image;
    }
};

inline bool dark(QRgb p)
{
    return qGray(p) < 160;
}

inline int ink(const QImage &image, const QRect &rect)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (dark(image.pixel(x, y)))
                ++n;
    return n;
}

// The bounding box of every dark pixel (null when there is none).
inline QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(image.pixel(x, y)))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// Lengths of the dark runs along one row, between two columns.
inline std::vector<int> runsInRow(const QImage &image, int y, int x0, int x1)
{
    std::vector<int> runs;
    int run = 0;
    for (int x = x0; x <= x1; ++x) {
        if (dark(image.pixel(x, y))) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run)
        runs.push_back(run);
    return runs;
}

inline std::vector<int> runsInColumn(const QImage &image, int x, int y0, int y1)
{
    std::vector<int> runs;
    int run = 0;
    for (int y = y0; y <= y1; ++y) {
        if (dark(image.pixel(x, y))) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run)
        runs.push_back(run);
    return runs;
}

}
