/*
 * Edits the page section's numbers and one check box by way of m_values. OnInitDialog shows the
 * values the caller put there, and OnKillActive replaces them only when all five numbers can be
 * read. OnDefaults loads the widgets alone, leaving m_values as it was until the page is next
 * accepted.
 */
#include "viewer/shell/CSettingPropertyPage4.h"

#include "viewer/report/IProfile.h"
#include "viewer/report/ReportSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace settingskit;

CSettingPropertyPage4::CSettingPropertyPage4(const IProfile *factory, QWidget *parent)
    : SheetPage(sj(u8"ページ"), parent), m_factory(factory)
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // The line count starts at 1 while the tab width may be 0. The spacings and the first page
    // number are created without limits of their own.
    m_line = new IntEdit(1, 9999, this, "Line");
    m_tab = new IntEdit(0, 99, this, "Tab");
    m_dy = new IntEdit(this, "Dy");
    m_dx = new IntEdit(this, "Dx");
    m_startPage = new IntEdit(this, "StartPage");
    const char8_t *labels[] = {u8"1ページあたりの行数", u8"タブの変換", u8"行間", u8"文字間隔", u8"開始ページ番号"};
    // Has to keep the order of the labels above, as both are indexed by the grid row.
    IntEdit *edits[] = {m_line, m_tab, m_dy, m_dx, m_startPage};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(qs(labels[i]), this), i, 0);
        grid->addWidget(edits[i], i, 1);
    }
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    m_dmy = new QCheckBox(qs(u8"仮番号印刷"), this);
    m_dmy->setObjectName(QStringLiteral("DmyPagePrint"));
    layout->addWidget(m_dmy);
    QPushButton *defaults = addDefaultsButton(this, layout);
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
}

void CSettingPropertyPage4::ShowValues(const PagePageValues &v)
{
    m_line->setValue(v.line);
    m_tab->setValue(v.tab);
    m_dy->setValue(v.dy);
    m_dx->setValue(v.dx);
    m_startPage->setValue(v.startPage);
    m_dmy->setChecked(v.dmyPagePrint);
}

void CSettingPropertyPage4::OnInitDialog()
{
    ShowValues(m_values);
}

bool CSettingPropertyPage4::OnKillActive()
{
    PagePageValues v = m_values;
    // The chain stops at the first field that fails, so later fields are not read. Returning here
    // leaves m_values untouched, because only the copy v has been changed so far.
    if (!m_line->readChecked(v.line) || !m_tab->readChecked(v.tab) || !m_dy->readChecked(v.dy) ||
        !m_dx->readChecked(v.dx) || !m_startPage->readChecked(v.startPage))
        return false;
    v.dmyPagePrint = m_dmy->isChecked();
    m_values = v;
    return true;
}

void CSettingPropertyPage4::OnDefaults()
{
    const std::string &section = ReportSections::Page();
    // A null store yields the built-in default for every key, so the button works without one.
    auto getInt = [&](const char *key, int def) { return m_factory ? m_factory->GetInt(section, key, def) : def; };
    PagePageValues v;
    v.line = getInt("Line", 60);
    v.tab = getInt("Tab", 4);
    v.dy = getInt("Dy", 0);
    v.dx = getInt("Dx", 0);
    v.dmyPagePrint = getInt("DmyPagePrint", 0) != 0;
    v.startPage = getInt("StartPage", 1);
    ShowValues(v);
}
