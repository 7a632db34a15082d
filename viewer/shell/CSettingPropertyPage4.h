// The page page "ページ" of the page setup sheet: the Page section's lines,
// tab width, spacings, first page number and page index printing.
#pragma once

#include "viewer/shell/SettingsPageKit.h"

class IProfile;
class QCheckBox;

struct PagePageValues {
    int line = 60;
    int tab = 4;
    int dy = 0;
    int dx = 0;
    int startPage = 1;
    bool dmyPagePrint = false;
};

class CSettingPropertyPage4 : public settingskit::SheetPage {
public:
    explicit CSettingPropertyPage4(const IProfile *factory, QWidget *parent = nullptr);

    PagePageValues m_values;

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnDefaults();

private:
    void ShowValues(const PagePageValues &values);

    const IProfile *m_factory;
    settingskit::IntEdit *m_line = nullptr;
    settingskit::IntEdit *m_tab = nullptr;
    settingskit::IntEdit *m_dy = nullptr;
    settingskit::IntEdit *m_dx = nullptr;
    settingskit::IntEdit *m_startPage = nullptr;
    QCheckBox *m_dmy = nullptr;
};
