/*
 * Shows export progress in a window that its caller drives through setters. OnPercentDone holds
 * the state: a value above 0 opens a job, and a later 0 closes it and restores the waiting text.
 * Page numbers are taken only while a job is open, whereas SetStatus and SetPageText write at any
 * time.
 */
#include "viewer/shell/CDistillerDlg.h"

#include "platform/sjis/Sjis.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

CDistillerDlg::CDistillerDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("PDFファイル作成"));
    setWindowIcon(QApplication::windowIcon());
    setModal(false);
    auto *grid = new QGridLayout(this);
    m_status = new QLabel(QString::fromUtf8("処理待ち"), this);
    m_page = new QLabel(this);
    m_percent = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    // The bar's own text is off because the percentage has its own label.
    m_bar->setTextVisible(false);
    m_page->setMinimumWidth(90);
    m_percent->setMinimumWidth(50);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_status, 0, 0);
    grid->addWidget(m_page, 0, 1);
    grid->addWidget(m_percent, 0, 2);
    grid->addWidget(m_bar, 1, 0, 1, 3);
    setMinimumWidth(360);
}

void CDistillerDlg::SetStatus(const std::string &text)
{
    m_status->setText(platform::sjis::toQString(text));
}

void CDistillerDlg::SetPageText(const std::string &text)
{
    m_page->setText(platform::sjis::toQString(text));
}

void CDistillerDlg::OnPercentDone(int percent)
{
    // For the calls 0, 40, 0: the first returns early and leaves the texts alone, 40 sets the bar
    // and shows "40%", and the last sets the bar to 0 and clears the job's texts.
    if (percent > 0)
        m_inProgress = true;
    if (!m_inProgress)
        return;
    m_bar->setValue(percent);
    if (percent != 0) {
        m_percent->setText(QStringLiteral("%1%").arg(percent));
    } else {
        m_page->clear();
        m_percent->clear();
        m_status->setText(QString::fromUtf8("処理待ち"));
        m_inProgress = false;
    }
}

void CDistillerDlg::OnPageNumber(int page)
{
    // Dropping numbers outside a job keeps a late call from putting a page beside the waiting
    // text.
    if (m_inProgress)
        m_page->setText(QString::fromUtf8("%1 頁").arg(page));
}

QString CDistillerDlg::Status() const
{
    return m_status->text();
}

QString CDistillerDlg::PageText() const
{
    return m_page->text();
}

QString CDistillerDlg::PercentText() const
{
    return m_percent->text();
}

int CDistillerDlg::Progress() const
{
    return m_bar->value();
}
