// The page setup sheet "ページ設定": header, footer, margins, page,
// headings, frame and logo, in that tab order. It edits copies; the page
// setup command fills the pages and takes their values back on OK.
#pragma once

#include "viewer/shell/CFrameDialoguePage.h"
#include "viewer/shell/CLogoDialoguePage.h"
#include "viewer/shell/CSettingPropertyPage1.h"
#include "viewer/shell/CSettingPropertyPage2.h"
#include "viewer/shell/CSettingPropertyPage3.h"
#include "viewer/shell/CSettingPropertyPage4.h"
#include "viewer/shell/CSettingPropertyPage5.h"

class CSettingPropertySheet : public settingskit::PropertySheet {
public:
    CSettingPropertySheet(ReportSettings &settings, const IProfile *factory, QWidget *parent);

    CSettingPropertyPage1 *m_header;
    CSettingPropertyPage2 *m_footer;
    CSettingPropertyPage3 *m_margins;
    CSettingPropertyPage4 *m_page;
    CSettingPropertyPage5 *m_headings;
    CFrameDialoguePage *m_frame;
    CLogoDialoguePage *m_logo;
};
