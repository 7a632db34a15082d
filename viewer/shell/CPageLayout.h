// The layout page "ページレイアウト" of the options sheet: whether tables and
// figures that do not fit a page may be reduced, and to what scale. It
// reads the application's `pagelayout` pairs itself and, on OK, writes them
// back and into the user settings store.
#pragma once

#include "viewer/shell/SettingsPageKit.h"

class IProfile;
class QCheckBox;
class QComboBox;
class ReportSettings;

class CPageLayout : public settingskit::SheetPage {
public:
    CPageLayout(ReportSettings &settings, IProfile *userStore, const IProfile *factory, QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnOK() override;
    void OnDefaults();

    // The C library's decimal conversion of the text's start.
    static int LeadingNumber(const QString &text);
    // While typing: empty, or 1 to 3 digits of which the last may be "%".
    static bool IsAcceptableTyping(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Scale {
        QCheckBox *box = nullptr;
        QComboBox *list = nullptr;
        bool reduce = false;
        QString accepted;
    };
    void ShowScale(Scale &scale, bool reduce, int percent);
    void OnTyped(Scale &scale);
    void OnLostFocus(Scale &scale);

    ReportSettings &m_settings;
    IProfile *m_userStore;
    const IProfile *m_factory;
    Scale m_scales[2]; // 0 tables, 1 figures
    bool m_settingText = false;
};
