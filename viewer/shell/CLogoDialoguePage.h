// The logo page "ロゴ" of the page setup sheet: the logo's switch, pages,
// image file, size, alignments and offsets, with a small page picture that
// places a logo mark by the two alignments.
#pragma once

#include "viewer/shell/SettingsPageKit.h"

#include <functional>
#include <optional>

class IProfile;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;

struct LogoPageValues {
    bool show = false; // "Switch"
    int startPage = 1;
    int endPage = -1;
    bool toLastPage = true;
    std::string bitmapFile; // CP932
    int width = 100;
    int height = 10;
    int valign = 2;
    int dy = 0;
    int align = 1;
    int dx = 0;
    bool rotate = false;
    int pageCount = 0;
};

class CLogoDialoguePage : public settingskit::SheetPage {
public:
    explicit CLogoDialoguePage(const IProfile *factory, QWidget *parent = nullptr);

    LogoPageValues m_values;

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnDefaults();
    // "...": the system's file-open dialog; the chosen full path goes into
    // the file edit.
    void OnBrowse();

    // The mark's place in the page picture.
    QRect MarkGeometry() const;

private:
    void ShowValues(const LogoPageValues &values);
    void RefreshEnabling();
    void PlaceMark();

    const IProfile *m_factory;
    QCheckBox *m_show = nullptr;
    settingskit::IntEdit *m_startPage = nullptr;
    settingskit::IntEdit *m_endPage = nullptr;
    QCheckBox *m_toLast = nullptr;
    QLineEdit *m_file = nullptr;
    settingskit::IntEdit *m_width = nullptr;
    settingskit::IntEdit *m_height = nullptr;
    QComboBox *m_valign = nullptr;
    settingskit::IntEdit *m_dy = nullptr;
    QComboBox *m_align = nullptr;
    settingskit::IntEdit *m_dx = nullptr;
    QCheckBox *m_rotate = nullptr;
    QFrame *m_picture = nullptr;
    QLabel *m_mark = nullptr;
    settingskit::ShowCheckLink m_showLink;
    settingskit::LastPageLink m_lastLink;
};
