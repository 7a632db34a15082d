// The frame page "フレーム" of the page setup sheet: the page frame's switch,
// pages, distances, line style and width.
#pragma once

#include "viewer/shell/SettingsPageKit.h"

class IProfile;
class QCheckBox;
class QComboBox;

// Everything the page exchanges with its caller. The initial values match the built-in ones in
// OnDefaults.
struct FramePageValues {
    bool show = false; // "Switch"
    int startPage = 1;
    // Negative goes together with toLastPage, as OnDefaults derives it.
    int endPage = -1;
    bool toLastPage = true;
    int top = 15;
    int bottom = 15;
    int right = 15;
    int left = 20;
    // Position in the line style list, 0 to 4.
    int borderStyle = 0;
    // In points, spelled exactly as in the width list, or no entry is selected.
    std::string borderWidth = "0.75";
    bool rotate = false;
    // Not editable on the page; it is handed to the last-page link on refresh.
    int pageCount = 0;
};

class CFrameDialoguePage : public settingskit::SheetPage {
public:
    explicit CFrameDialoguePage(const IProfile *factory, QWidget *parent = nullptr);

    // Fill this before OnInitDialog runs; OnKillActive replaces it as a whole or not at all.
    FramePageValues m_values;

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnDefaults();

private:
    void ShowValues(const FramePageValues &values);
    void RefreshEnabling();

    // Not owned and may be null; it must outlive the page, because OnDefaults reads it.
    const IProfile *m_factory;
    QCheckBox *m_show = nullptr;
    settingskit::IntEdit *m_startPage = nullptr;
    settingskit::IntEdit *m_endPage = nullptr;
    QCheckBox *m_toLast = nullptr;
    settingskit::IntEdit *m_top = nullptr;
    settingskit::IntEdit *m_bottom = nullptr;
    settingskit::IntEdit *m_left = nullptr;
    settingskit::IntEdit *m_right = nullptr;
    QComboBox *m_style = nullptr;
    QComboBox *m_width = nullptr;
    QCheckBox *m_rotate = nullptr;
    settingskit::ShowCheckLink m_showLink;
    settingskit::LastPageLink m_lastLink;
};
