// The header page "ヘッダ" of the page setup sheet; the footer page
// "フッタ" (CSettingPropertyPage2) is the same page on the footer's section.
#pragma once

#include "viewer/shell/SettingsPageKit.h"

class IProfile;
class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;

// The values the page setup command hands to the page and takes back.
struct HeaderFooterPageValues {
    bool show = false;       // "Flag"
    int startPage = 1;
    int endPage = -1;
    bool toLastPage = true;  // "EndPage" is -1
    std::string text;        // CP932
    int mode = 0;            // 0 left, 1 centre, 2 right
    int dy = 0;
    int dx = 0;
    bool rotate = false;
    int pageCount = 0;       // set by the caller, not shown
};

class CSettingPropertyPage1 : public settingskit::SheetPage {
public:
    // factory: the store "規定値に戻す" reads (not owned; may be null).
    explicit CSettingPropertyPage1(const IProfile *factory, QWidget *parent = nullptr);

    HeaderFooterPageValues m_values;

    void OnInitDialog() override;
    bool OnKillActive() override;

    // "規定値に戻す".
    void OnDefaults();

protected:
    CSettingPropertyPage1(bool footer, const IProfile *factory, QWidget *parent);

private:
    void Build();
    void ShowValues(const HeaderFooterPageValues &values);
    void RefreshEnabling();
    void InsertMacro(QToolButton *button, const char *macro);

    bool m_footer;
    const IProfile *m_factory;
    QCheckBox *m_show = nullptr;
    settingskit::IntEdit *m_startPage = nullptr;
    settingskit::IntEdit *m_endPage = nullptr;
    QCheckBox *m_toLast = nullptr;
    QLineEdit *m_text = nullptr;
    QComboBox *m_mode = nullptr;
    settingskit::IntEdit *m_dy = nullptr;
    settingskit::IntEdit *m_dx = nullptr;
    QCheckBox *m_rotate = nullptr;
    QPushButton *m_defaults = nullptr;
    settingskit::ShowCheckLink m_showLink;
    settingskit::LastPageLink m_lastLink;
};
