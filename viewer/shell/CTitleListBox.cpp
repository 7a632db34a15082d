#include "viewer/shell/CTitleListBox.h"

#include "platform/sjis/Sjis.h"
#include "viewer/layout/COrvinDoc.h"

#include <QFontMetrics>

CTitleListBox::CTitleListBox(CTitleManager &titles, QWidget *parent)
    : QListWidget(parent), m_titles(titles), m_model(titles)
{
    setObjectName(QStringLiteral("CTitleListBox"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
}

void CTitleListBox::ClearItems()
{
    m_model.ClearItems();
    clear();
}

void CTitleListBox::RefillList()
{
    m_model.RefillList();
    Redraw();
}

void CTitleListBox::Redraw()
{
    clear();
    // Lines as high as the font plus 2 pixels.
    const int height = QFontMetrics(font()).height() + 2;
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int n = 0; n < m_model.Count(); ++n) {
        auto *item = new QListWidgetItem(platform::sjis::toQString(m_model.ItemText(n)), this);
        item->setSizeHint(QSize(0, height));
        if (m_model.IsItemHidden(n))
            item->setForeground(grey);
    }
    SelectionFromModel();
}

void CTitleListBox::SelectionToModel()
{
    for (int n = 0; n < count() && n < m_model.Count(); ++n)
        m_model.SetSelected(n, item(n)->isSelected());
}

void CTitleListBox::SelectionFromModel()
{
    for (int n = 0; n < count() && n < m_model.Count(); ++n)
        item(n)->setSelected(m_model.IsSelected(n));
}

void CTitleListBox::SyncToPage(const COrvinDoc &doc)
{
    SelectionToModel();
    const PageTables &pages = doc.GetPageTables();
    m_model.SyncToPage(pages.PageCount(), pages.currentPage);
    SelectionFromModel();
    const int first = m_model.GetFirstSelection();
    if (first >= 0 && first < count())
        scrollToItem(item(first));
}

bool CTitleListBox::ShowSelected()
{
    SelectionToModel();
    return m_model.ShowSelected();
}

bool CTitleListBox::HideSelected(const std::string &layoutInput)
{
    SelectionToModel();
    return m_model.HideSelected(layoutInput);
}

void CTitleListBox::RebuildContentsList(ContentsList &contents, int contentsDepth)
{
    bool contentsShown = true;
    m_model.RebuildContentsList(contents, contentsDepth, contentsShown);
}

int CTitleListBox::GetFirstSelection()
{
    SelectionToModel();
    return m_model.GetFirstSelection();
}

int CTitleListBox::GetFirstShownSelection()
{
    SelectionToModel();
    return m_model.GetFirstShownSelection();
}
