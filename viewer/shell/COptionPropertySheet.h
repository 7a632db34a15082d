// The options sheet "オプション": DXF drawing, the source view and the page
// layout, in that tab order. The options command fills the DXF and source
// pages and takes them back on OK; the layout page keeps its own values.
#pragma once

#include "viewer/shell/CDlgSrcView.h"
#include "viewer/shell/CDxfDialoguePage.h"
#include "viewer/shell/CPageLayout.h"

class COptionPropertySheet : public settingskit::PropertySheet {
public:
    COptionPropertySheet(const std::string &captionCp932, QWidget *parent, int startPage, ReportSettings &settings,
                         IProfile *userStore, const IProfile *factory);

    CDxfDialoguePage *m_dxf;
    CDlgSrcView *m_source;
    CPageLayout *m_layout;
};
