/*
 * Creates the seven pages and adds them as tabs. All of them receive the factory store for their
 * defaults, but the report settings go to the headings page alone.
 */
#include "viewer/shell/CSettingPropertySheet.h"

CSettingPropertySheet::CSettingPropertySheet(ReportSettings &settings, const IProfile *factory, QWidget *parent)
    : PropertySheet(settingskit::sj(u8"ページ設定"), parent),
      m_header(new CSettingPropertyPage1(factory)),
      m_footer(new CSettingPropertyPage2(factory)),
      m_margins(new CSettingPropertyPage3(factory)),
      m_page(new CSettingPropertyPage4(factory)),
      m_headings(new CSettingPropertyPage5(settings, factory)),
      m_frame(new CFrameDialoguePage(factory)),
      m_logo(new CLogoDialoguePage(factory))
{
    setObjectName(QStringLiteral("page setup"));
    // The order of these calls sets the tab order.
    AddPage(m_header);
    AddPage(m_footer);
    AddPage(m_margins);
    AddPage(m_page);
    AddPage(m_headings);
    AddPage(m_frame);
    AddPage(m_logo);
}
