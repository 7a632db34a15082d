// The DXF page "DXF" of the options sheet: the pen width of each of the
// seven DXF colours, how lines are drawn and how arcs are drawn.
#pragma once

#include "viewer/shell/SettingsPageKit.h"

class IProfile;
class QButtonGroup;
class QComboBox;
class QLabel;

class CDxfDialoguePage : public settingskit::SheetPage {
public:
    explicit CDxfDialoguePage(const IProfile *factory, QWidget *parent = nullptr);

    // Width index 0-6 of DXF colours 1-7, draw mode 0-2, arc mode 0-2; -1
    // until the command fills them.
    int m_colors[7] = {-1, -1, -1, -1, -1, -1, -1};
    int m_drawMode = -1;
    int m_arcMode = -1;

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnDefaults();

private:
    void EnableWidthLists();

    const IProfile *m_factory;
    QComboBox *m_widths[7] = {};
    QLabel *m_labels[7] = {};
    QButtonGroup *m_draw = nullptr;
    QButtonGroup *m_arc = nullptr;
};
