#include "viewer/shell/COrvinPreviewWindow.h"

#include <QAction>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString qs(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

}

COrvinPreviewWindow::COrvinPreviewWindow(QPrinter *printer, std::function<int(QPrinter &)> job, QWidget *parent)
    : QDialog(parent), m_job(std::move(job))
{
    setWindowTitle(qs("印刷プレビュー"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolBar);

    auto add = [this](const char *name, const char *text, std::function<void()> slot) {
        QAction *action = m_toolBar->addAction(qs(text));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, std::move(slot));
        return action;
    };
    add("print", "印刷(&P)...", [this] {
        m_printRequested = true;
        accept();
    });
    add("next", "次ページ(&N)", [this] { NextPage(); });
    add("previous", "前ページ(&V)", [this] { PreviousPage(); });
    add("pages", "2 ページ(&T)", [this] { SetTwoPages(!m_twoPages); });
    add("zoomIn", "拡大(&I)", [this] { ZoomIn(); });
    add("zoomOut", "縮小(&O)", [this] { ZoomOut(); });
    add("close", "閉じる(&C)", [this] { reject(); });
    m_toolBar->addSeparator();
    m_pageLabel = new QLabel(m_toolBar);
    m_toolBar->addWidget(m_pageLabel);

    m_preview = new QPrintPreviewWidget(printer, this);
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    layout->addWidget(m_preview, 1);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &COrvinPreviewWindow::OnPaintRequested);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &COrvinPreviewWindow::UpdateControls);
    resize(900, 1000);
    // The pages are drawn once, now, so that the start page is known.
    m_preview->updatePreview();
    if (m_startPage > 0)
        m_preview->setCurrentPage(m_startPage);
    UpdateControls();
}

void COrvinPreviewWindow::OnPaintRequested(QPrinter *printer)
{
    if (m_job && printer)
        m_startPage = m_job(*printer);
}

int COrvinPreviewWindow::CurrentPage() const
{
    return m_preview->currentPage();
}

int COrvinPreviewWindow::PageCount() const
{
    return m_preview->pageCount();
}

void COrvinPreviewWindow::NextPage()
{
    m_preview->setCurrentPage(std::min(CurrentPage() + (m_twoPages ? 2 : 1), PageCount()));
    UpdateControls();
}

void COrvinPreviewWindow::PreviousPage()
{
    m_preview->setCurrentPage(std::max(CurrentPage() - (m_twoPages ? 2 : 1), 1));
    UpdateControls();
}

void COrvinPreviewWindow::SetTwoPages(bool two)
{
    m_twoPages = two && PageCount() > 1;
    m_preview->setViewMode(m_twoPages ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
    m_preview->fitInView();
    UpdateControls();
}

void COrvinPreviewWindow::ZoomIn()
{
    m_preview->zoomIn(1.5);
    UpdateControls();
}

void COrvinPreviewWindow::ZoomOut()
{
    m_preview->zoomOut(1.5);
    UpdateControls();
}

QAction *COrvinPreviewWindow::Action(const char *name) const
{
    return m_toolBar->findChild<QAction *>(QString::fromLatin1(name));
}

void COrvinPreviewWindow::UpdateControls()
{
    const int page = CurrentPage();
    const int count = PageCount();
    Action("next")->setEnabled(page < count);
    Action("previous")->setEnabled(page > 1);
    Action("pages")->setText(m_twoPages ? qs("1 ページ(&O)") : qs("2 ページ(&T)"));
    Action("pages")->setEnabled(count > 1);
    m_pageLabel->setText(qs("  %1 / %2 ページ").arg(page).arg(count));
}
