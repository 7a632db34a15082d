#include "viewer/shell/CTitleListBox.h"

#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {

// Every line as high as the list's font plus 2 pixels: one answer for all
// lines instead of a size stored in each.
class LineHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int height = 0;
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(0, height); }
};

}

CTitleListBox::CTitleListBox(CTitleManager &titles, QWidget *parent)
    : QListWidget(parent), m_titles(titles), m_model(titles)
{
    setObjectName(QStringLiteral("CTitleListBox"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    m_lineHeight = new LineHeight(this);
    setItemDelegate(m_lineHeight);
}

void CTitleListBox::ClearItems()
{
    ++m_fillRound;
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
    ++m_fillRound;
    // Lines as high as the font plus 2 pixels.
    static_cast<LineHeight *>(m_lineHeight)->height = QFontMetrics(font()).height() + 2;
    // More lines than a list window shows join at once; the rest as soon
    // as the event loop runs again, after the page is on screen.
    AddLines(std::min(m_model.Count(), kFirstLines));
    SelectionFromModel();
    if (count() < m_model.Count()) {
        const unsigned round = m_fillRound;
        QTimer::singleShot(0, this, [this, round] {
            if (round == m_fillRound)
                AddRest();
        });
    }
}

void CTitleListBox::AddLines(int to)
{
    const int from = count();
    QStringList texts;
    texts.reserve(to - from);
    for (int n = from; n < to; ++n)
        texts.append(platform::sjis::toQString(m_model.ItemText(n)));
    addItems(texts);
    // The colour is set before the list lays the lines out and draws them.
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    const QSignalBlocker quiet(model());
    for (int n = from; n < count(); ++n)
        if (m_model.IsItemHidden(n))
            item(n)->setForeground(grey);
}

void CTitleListBox::AddRest()
{
    const int from = count();
    AddLines(m_model.Count());
    QItemSelection chosen;
    for (int n = from; n < count(); ++n) {
        if (m_model.IsSelected(n)) {
            const QModelIndex index = model()->index(n, 0);
            chosen.select(index, index);
        }
    }
    if (!chosen.isEmpty())
        selectionModel()->select(chosen, QItemSelectionModel::Select);
}

void CTitleListBox::SelectionToModel()
{
    m_model.ClearSelection();
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        m_model.SetSelected(index.row(), true);
}

void CTitleListBox::SelectionFromModel()
{
    QItemSelection chosen;
    for (int n = 0; n < count() && n < m_model.Count(); ++n) {
        if (m_model.IsSelected(n)) {
            const QModelIndex index = model()->index(n, 0);
            chosen.select(index, index);
        }
    }
    selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
}

void CTitleListBox::SyncToPage(const COrvinDoc &doc)
{
    const PageTables &pages = doc.GetPageTables();
    const int line = m_model.LineOfPage(pages.PageCount(), pages.currentPage);
    // A line still to come joins now, with the rest.
    if (line >= count() && line < m_model.Count())
        AddRest();
    QItemSelectionModel *selection = selectionModel();
    int first = line;
    if (line >= 0 && line < count()) {
        // Only a selection that changes reaches the widget.
        const QModelIndex index = model()->index(line, 0);
        if (!selection->isSelected(index) || selection->selectedIndexes().size() != 1)
            selection->select(index, QItemSelectionModel::ClearAndSelect);
    } else {
        // The selection stays; the first selected line is scrolled to.
        first = -1;
        for (const QModelIndex &index : selection->selectedIndexes())
            if (first < 0 || index.row() < first)
                first = index.row();
    }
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
