/*
 * Polls the keyboard focus from a timer and shows the matching help in the dialog's single pane. A
 * tick finds the focused widget, takes its own CStatusHelp text if it has one, and for controls
 * other than grids falls back to a table keyed by control id. The last control and the last grid
 * cell are remembered, so the pane is rewritten only when the focus or the cell changes. The table
 * is shared by all bars in the program.
 */
#include "calc/ui/CTimerStatus.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QVariant>

#include "calc/ui/CGrid.h"
#include "calc/ui/CStatusHelp.h"
#include "platform/sjis/Sjis.h"

namespace {

constexpr int kTimerId = 1;
constexpr int kIntervalMs = 100;
constexpr const char *kControlIdProperty = "controlId";

std::map<int, std::string> &helpStrings()
{
    static std::map<int, std::string> table = [] {
        std::map<int, std::string> t;
        t[1] = platform::sjis::fromUtf8(u8"データを保存してウィンドウを閉じます。[Enter] [ Space ] key");
        t[2] = platform::sjis::fromUtf8(u8"データを破棄してウィンドウを閉じます。[ Space ] key");
        t[1058] = platform::sjis::fromUtf8(u8"データを保存して次のウィンドウへ移動します。 [ Space ] key");
        t[1059] = platform::sjis::fromUtf8(u8"データを保存して前のウィンドウへ移動します。 [ Space ] key");
        return t;
    }();
    return table;
}

}

CTimerStatus::CTimerStatus() = default;

CTimerStatus::~CTimerStatus() = default;

bool CTimerStatus::Create(QDialog *dialog)
{
    if (!dialog)
        return false;
    m_dialog = dialog;
    // The dialog now owns the bar. Changing the parent also hides a widget, hence the show()
    // below.
    setParent(dialog);
    setSizeGripEnabled(false);
    // One stretching pane; the bar has no top border.
    m_pane = new QLabel(this);
    addWidget(m_pane, 1);
    setStyleSheet(QStringLiteral("QStatusBar { border-top: none; }"));
    if (QLayout *layout = dialog->layout())
        layout->addWidget(this);
    else {
        // Without a layout nothing moves the bar, so the dialog's resize events are watched to
        // keep it at the bottom.
        dialog->installEventFilter(this);
        PlaceAtBottom();
    }
    show();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("statusHelpTimer%1").arg(kTimerId));
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &CTimerStatus::OnTimer);
    m_timer->start();
    return true;
}

void CTimerStatus::PlaceAtBottom()
{
    if (!m_dialog)
        return;
    const int height = sizeHint().height();
    setGeometry(0, m_dialog->height() - height, m_dialog->width(), height);
}

bool CTimerStatus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dialog && event->type() == QEvent::Resize)
        PlaceAtBottom();
    return QStatusBar::eventFilter(watched, event);
}

QWidget *CTimerStatus::FocusWindow() const
{
    return QApplication::focusWidget();
}

bool CTimerStatus::GetGridCell(QWidget *widget, int &row, int &col) const
{
    auto *grid = qobject_cast<CGrid *>(widget);
    if (!grid)
        return false;
    // The grid reports the column first, unlike this method's own parameters.
    grid->GetCurrentCell(col, row);
    return true;
}

void CTimerStatus::OnTimer()
{
    QWidget *focus = FocusWindow();
    if (!focus || !m_dialog || (focus != m_dialog && !m_dialog->isAncestorOf(focus)))
        return;

    QWidget *parent = focus->parentWidget();
    int row = 0;
    int col = 0;
    QWidget *grid = nullptr;
    // The parent is tried first: when a direct child of a grid has the focus, the grid and its
    // current cell supply the help.
    if (parent && GetGridCell(parent, row, col))
        grid = parent;
    else if (GetGridCell(focus, row, col))
        grid = focus;
    if (grid) {
        if (grid == m_hLastGrid && row == m_lastRow && col == m_lastCol)
            return;
        const auto *help = dynamic_cast<const CStatusHelp *>(grid);
        const char *text = help ? help->GetHelpText() : nullptr;
        ShowText(text ? text : "");
        // Without this, going back to the control used before the grid would look like no change
        // and leave the grid's help showing.
        m_hLastCtrl = focus;
        m_hLastGrid = grid;
        m_lastRow = row;
        m_lastCol = col;
        return;
    }

    // The edit part of a combo box stands for its combo box.
    QWidget *control = focus;
    if (parent && qobject_cast<QComboBox *>(parent))
        control = parent;
    // Help set or added for a control while it keeps the focus shows only after the focus has
    // moved away and back.
    if (control == m_hLastCtrl)
        return;
    const auto *help = dynamic_cast<const CStatusHelp *>(control);
    const char *text = help ? help->GetHelpText() : nullptr;
    // An empty text of its own still counts and keeps the table from being asked.
    if (text)
        ShowText(text);
    else {
        const std::string *entry = FindHelpString(GetControlId(control));
        ShowText(entry ? *entry : std::string());
    }
    m_hLastCtrl = control;
    // Forgets the grid so that returning to the same cell shows its help again.
    m_hLastGrid = nullptr;
}

void CTimerStatus::ShowText(const std::string &textCp932)
{
    m_text = textCp932;
    if (m_pane)
        m_pane->setText(platform::sjis::toQString(textCp932));
}

std::string CTimerStatus::GetPaneText() const
{
    return m_text;
}

void CTimerStatus::SetControlId(QWidget *control, int id)
{
    if (control)
        control->setProperty(kControlIdProperty, id);
}

int CTimerStatus::GetControlId(const QWidget *control)
{
    // A widget without the property gives an invalid QVariant, whose toInt() is 0, the id for
    // none.
    return control ? control->property(kControlIdProperty).toInt() : 0;
}

void CTimerStatus::AddHelpString(int id, const std::string &textCp932)
{
    helpStrings()[id] = textCp932;
}

const std::string *CTimerStatus::FindHelpString(int id)
{
    if (id == 0)
        return nullptr;
    const auto &table = helpStrings();
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}
