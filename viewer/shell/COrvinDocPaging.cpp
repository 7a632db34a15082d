// The document's side of turning pages: one page of the laid-out work file
// is read, whatever the report's length.
#include "viewer/shell/COrvinDoc.h"

#include "platform/dc/LayoutDc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/shell/COrvinApp.h"

// Reads one laid-out page into the document and refreshes the view's page rectangle. LoadViewPage
// tests the app, the view, the loaded flag and the page range first, because LoadPageIntoView
// dereferences both pointers without a test of its own. The rectangle is computed again only after
// a successful read.
bool COrvinDoc::LoadPageIntoView(int page)
{
    COrvinApp &app = *m_pApp;
    PageLinks pageLinks;
    pageLinks.settings = &app.Settings();
    pageLinks.preprocessor = &app.Preprocessor();
    pageLinks.parser = app.Parser();
    pageLinks.workFilePath = app.WorkFiles().m_workFile;
    SetPageLinks(pageLinks);

    platform::dc::LayoutDc dc;
    // The rectangle may run in either direction, so only its magnitude is passed on: top 0 and
    // bottom -1100 give 1100.
    const int height = m_pView->m_pageRect.bottom - m_pView->m_pageRect.top;
    return LoadPage(dc, page, height < 0 ? -height : height, m_pView->m_margins[1], m_pView->m_margins[3],
                    m_pView->m_margins[0], m_pView->m_paperCode, m_pView->m_orientation, m_bEndMarker);
}

bool COrvinDoc::LoadViewPage(int page)
{
    if (!m_pApp || !m_pView || !m_bLoaded || page < 1 || page > GetPageTables().PageCount())
        return false;
    if (!LoadPageIntoView(page))
        return false;
    m_pView->CalcPageRect(m_pView->m_printableWidth, m_pView->m_printableHeight, m_pView->m_pageRect,
                          m_pView->m_paperCode, m_pView->m_orientation);
    return true;
}
