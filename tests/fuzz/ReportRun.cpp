/*
 * Drives the viewer through one report per call: the settings and source are written to a kept
 * folder, the long-lived application opens them, and each page is loaded and then painted.
 * Application and page widget are static and carry over from one input to the next.
 */
#include "ReportRun.h"

#include "FuzzSupport.h"
#include "platform/dc/LayoutDc.h"
#include "platform/path/Path.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/COrvinPageWidget.h"

#include <QApplication>
#include <QPixmap>

#include <algorithm>

namespace fuzz {

void openAndDrawReport(const std::string &settingsIni, const std::string &reportSource, int maxPages)
{
    // One application for the whole run, started on a settings folder of its
    // own; each input is opened as the user opens another report, and the
    // settings file is read again at every open.
    static const std::string folder = keptFolder("viewer");
    static COrvinApp *app = [] {
        // The settings file is there, though empty, before InitInstance is pointed at its folder.
        writeFile(folder + "/Orvin.ini", "");
        auto *started = new COrvinApp;
        started->InitInstance({"orvin", "-ini" + platform::path::fromOsName(folder)});
        return started;
    }();
    writeFile(folder + "/Orvin.ini", settingsIni);
    writeFile(folder + "/report.OUT", reportSource);
    if (!app->OpenDocumentFile(platform::path::fromOsName(folder) + "/report.OUT"))
        return;
    COrvinDoc *doc = app->Document();
    COrvinView *view = app->StandardView();
    if (!doc || !view || !doc->IsLoaded())
        return;

    static COrvinPageWidget *widget = new COrvinPageWidget;
    widget->resize(240, 320);
    widget->SetDocument(doc);
    // With the default bound of 40, a report of 55 pages stops after page 40.
    const int pages = std::min(doc->GetPageTables().PageCount(), maxPages);
    platform::dc::LayoutDc dc;
    const int height = std::abs(view->m_pageRect.bottom - view->m_pageRect.top);
    bool endMarker = false;
    for (int page = 1; page <= pages; ++page) {
        // Loading writes the page's top, bottom and left margins into m_margins 1, 3 and 0 of the
        // view, so it must precede the painting; a page that fails to load is not painted.
        if (!doc->LoadPage(dc, page, height, view->m_margins[1], view->m_margins[3], view->m_margins[0],
                           view->m_paperCode, view->m_orientation, endMarker))
            continue;
        // grab paints the viewport into a pixmap, so the widget need not be shown.
        widget->viewport()->grab();
    }
}

}
