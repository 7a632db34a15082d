// The margins page "マージン" of the page setup sheet: the standard view's
// four margins and the margins' "Rotate" key.
#pragma once

#include "viewer/shell/SettingsPageKit.h"

class IProfile;
class QCheckBox;

struct MarginPageValues {
    int up = 15;
    int down = 15;
    int left = 20;
    int right = 20;
    bool rotate = false;
};

class CSettingPropertyPage3 : public settingskit::SheetPage {
public:
    explicit CSettingPropertyPage3(const IProfile *factory, QWidget *parent = nullptr);

    MarginPageValues m_values;

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnDefaults();

private:
    void ShowValues(const MarginPageValues &values);

    const IProfile *m_factory;
    settingskit::IntEdit *m_up = nullptr;
    settingskit::IntEdit *m_down = nullptr;
    settingskit::IntEdit *m_left = nullptr;
    settingskit::IntEdit *m_right = nullptr;
    QCheckBox *m_rotate = nullptr;
};
