// The source view page "ソースビュー" of the options sheet: whether the
// source editor follows the standard view, and whether switching tabs
// brings the standard view up to date.
#pragma once

#include "viewer/shell/SettingsPageKit.h"

class QCheckBox;

class CDlgSrcView : public settingskit::SheetPage {
public:
    explicit CDlgSrcView(QWidget *parent = nullptr);

    bool m_link = false;   // Source Link
    bool m_redraw = false; // Source Redraw

    void OnInitDialog() override;
    bool OnKillActive() override;

private:
    QCheckBox *m_linkBox = nullptr;
    QCheckBox *m_redrawBox = nullptr;
};
