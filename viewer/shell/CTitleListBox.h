// The jump pane's heading list: one line per heading within the display
// level, numbered as the report numbers them; hidden headings in grey.
// Several lines may be selected.
#pragma once

#include "viewer/shell/TitleListModel.h"

#include <QListWidget>

class COrvinDoc;
class QStyledItemDelegate;

class CTitleListBox : public QListWidget {
    Q_OBJECT

public:
    CTitleListBox(CTitleManager &titles, QWidget *parent = nullptr);

    void RefillList();
    void ClearItems();
    // Selects the line of the shown heading on the document's current page.
    void SyncToPage(const COrvinDoc &doc);
    bool ShowSelected();
    bool HideSelected(const std::string &layoutInput);
    void RebuildContentsList(ContentsList &contents, int contentsDepth);
    int GetFirstSelection();
    int GetFirstShownSelection();
    int GetTitleCount() const { return m_model.GetTitleCount(); }
    CTitleManager &Titles() { return m_titles; }

private:
    // The widget's selection into the model, and back.
    void SelectionToModel();
    void SelectionFromModel();
    void Redraw();
    // The model's lines from the widget's count up to line to.
    void AddLines(int to);
    // The lines Redraw left for later (none when they are there).
    void AddRest();

    // Lines added by Redraw itself: more than a list window shows.
    static constexpr int kFirstLines = 500;

    CTitleManager &m_titles;
    TitleListModel m_model;
    QStyledItemDelegate *m_lineHeight = nullptr;
    unsigned m_fillRound = 0; // a later fill or clear cancels a pending rest
};
