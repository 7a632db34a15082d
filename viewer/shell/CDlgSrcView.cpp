/*
 * Edits two switches of the source view: OnInitDialog copies the members into the check boxes, and
 * OnKillActive copies them back.
 */
#include "viewer/shell/CDlgSrcView.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace settingskit;

CDlgSrcView::CDlgSrcView(QWidget *parent) : SheetPage(sj(u8"ソースビュー"), parent)
{
    auto *layout = new QVBoxLayout(this);
    m_linkBox = new QCheckBox(qs(u8"標準ビューとリンクする"), this);
    m_linkBox->setObjectName(QStringLiteral("Link"));
    m_redrawBox = new QCheckBox(qs(u8"タブの切り替え時に標準ビューを更新する"), this);
    m_redrawBox->setObjectName(QStringLiteral("Redraw"));
    layout->addWidget(m_linkBox);
    layout->addWidget(m_redrawBox);
    layout->addStretch();
}

void CDlgSrcView::OnInitDialog()
{
    m_linkBox->setChecked(m_link);
    m_redrawBox->setChecked(m_redraw);
}

// Check boxes cannot hold an invalid entry, so leaving the page is never refused.
bool CDlgSrcView::OnKillActive()
{
    m_link = m_linkBox->isChecked();
    m_redraw = m_redrawBox->isChecked();
    return true;
}
