/*
 * Creates the three pages, adds them in tab order and only then sets the start page; the DXF page
 * gets just the factory store, the layout page the settings and both stores.
 */
#include "viewer/shell/COptionPropertySheet.h"

COptionPropertySheet::COptionPropertySheet(const std::string &captionCp932, QWidget *parent, int startPage,
                                           ReportSettings &settings, IProfile *userStore, const IProfile *factory)
    : PropertySheet(captionCp932, parent),
      m_dxf(new CDxfDialoguePage(factory)),
      m_source(new CDlgSrcView),
      m_layout(new CPageLayout(settings, userStore, factory))
{
    setObjectName(QStringLiteral("options"));
    AddPage(m_dxf);
    AddPage(m_source);
    AddPage(m_layout);
    SetStartPage(startPage);
}
