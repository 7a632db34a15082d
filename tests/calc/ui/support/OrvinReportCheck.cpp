// Opens a report the way the viewer does when Marlo starts it (the same
// command line: the viewer's path and the report's path; the viewer's
// program folder is the folder of that path), lays it out, then loads every
// page and draws its figures as the page view does. It writes what it found
// to standard output, one fact a line (texts UTF-8):
//   pages <count>
//   contents <level> <page> <text>
//   figure <page> drawn|placeholder <file>
// Exit code 0 when the report opened.
#include "platform/dc/DrawDc.h"
#include "platform/dc/FontFaces.h"
#include "platform/dc/LayoutDc.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/CTableFigurePainter.h"
#include "viewer/layout/PageObject.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/typeset/CDxfCash.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>

#include <clocale>
#include <cstdio>

namespace {

std::string utf8(const std::string &cp932)
{
    return platform::sjis::toQString(cp932).toStdString();
}

bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                return true;
    return false;
}

}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    platform::dc::installFaceSubstitutions();
    if (argc < 3)
        return 2;

    COrvinApp app;
    CMainFrame frame;
    app.SetFrame(&frame);
    const std::string viewer = platform::path::fromOsName(argv[1]);
    app.SetProgramFolder(platform::path::fromOsName(QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath().toStdString()) + "/");
    const bool opened = app.InitInstance({viewer, platform::path::fromOsName(argv[2])});
    if (!opened || !app.Document()) {
        app.SetFrame(nullptr);
        return 1;
    }
    COrvinDoc &doc = *app.Document();
    const int pages = doc.GetPageTables().PageCount();
    std::printf("pages %d\n", pages);
    for (int i = 0; i < app.Contents().used; ++i) {
        const contentsStru &entry = app.Contents().items[size_t(i)];
        std::printf("contents %d %d %s\n", entry.level, entry.page, utf8(entry.text).c_str());
    }

    CDxfCash cache;
    CTableFigurePainter painter(doc, doc.Settings(), cache);
    for (int page = 1; page <= pages; ++page) {
        platform::dc::LayoutDc measure;
        int top = 0, bottom = 0, left = 0, paper = 0, orientation = 0;
        bool endMarker = false;
        if (!doc.LoadPage(measure, page, 1000, top, bottom, left, paper, orientation, endMarker))
            continue;
        for (const PageObject *object = doc.GetPageObjects().First(); object; object = object->next.get()) {
            if (object->kind != kObjectDxfFigure && object->kind != kObjectImageFigure)
                continue;
            std::string path = object->fileName;
            app.Preprocessor().ResolveIncludePath(path);
            // The figure's own box on an image of 400 by 300 pixels, as the page view draws it.
            QImage image(400, 300, QImage::Format_RGB32);
            image.fill(Qt::white);
            bool drawn = false;
            {
                // Page units (0.01 in, y up), the figure's box from the top left corner.
                platform::dc::DrawDc dc(image);
                dc.setMapMode(platform::dc::MapMode::LoEnglish);
                if (platform::path::exists(path))
                    drawn = painter.DrawImageFile(dc, path, 0, 0, 400, -300) ||
                            painter.DrawDxfFigure(dc, path, object->penWidths, object->drawMode, object->faceName, 0,
                                                  0, 400, -300, object->align, object->verticalAlign);
            }
            const bool ink = hasInk(image);
            std::printf("figure %d %s %s (%s%s)\n", page, drawn && ink ? "drawn" : "placeholder",
                        utf8(object->fileName).c_str(), platform::path::exists(path) ? "found" : "missing",
                        drawn ? (ink ? "" : ", no ink") : ", not read");
        }
    }
    std::fflush(stdout);
    app.SetFrame(nullptr);
    return 0;
}
