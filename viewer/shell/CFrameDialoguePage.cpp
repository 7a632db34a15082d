/*
 * Edits the page frame settings held in one FramePageValues. OnInitDialog shows m_values, and
 * OnKillActive reads the widgets into a copy that replaces m_values only when each number is
 * accepted. OnDefaults shows factory or built-in values without storing them. Two link objects tie
 * the widgets to the show switch and the last-page check, and RefreshEnabling must follow whenever
 * those checks are set from code.
 */
#include "viewer/shell/CFrameDialoguePage.h"

#include "viewer/report/IProfile.h"
#include "viewer/report/ReportSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace settingskit;

CFrameDialoguePage::CFrameDialoguePage(const IProfile *factory, QWidget *parent)
    : SheetPage(sj(u8"フレーム"), parent), m_factory(factory)
{
    auto *layout = new QVBoxLayout(this);
    m_show = new QCheckBox(qs(u8"フレームの表示"), this);
    m_show->setObjectName(QStringLiteral("Switch"));
    layout->addWidget(m_show);

    const PageRangeRow pages = addPageRangeRow(this, layout);
    m_startPage = pages.startPage;
    m_endPage = pages.endPage;
    m_toLast = pages.toLast;

    auto *space = new QGroupBox(qs(u8"余白(mm)"), this);
    auto *grid = new QGridLayout(space);
    m_top = new IntEdit(5, 280, space, "Top");
    m_bottom = new IntEdit(5, 280, space, "Bottom");
    m_left = new IntEdit(5, 200, space, "Left");
    m_right = new IntEdit(5, 200, space, "Right");
    const char8_t *labels[] = {u8"上端（&T）", u8"下端（&D）", u8"左端（&L）", u8"右端（&R）"};
    IntEdit *edits[] = {m_top, m_bottom, m_left, m_right};
    // Two label and edit pairs go on each row: i = 1 lands in row 0, columns 2 and 3, and i = 2 in
    // row 1, columns 0 and 1.
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(qs(labels[i]), space);
        label->setBuddy(edits[i]);
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(edits[i], i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(space);

    auto *lines = new QGridLayout;
    auto *styleLabel = new QLabel(qs(u8"線種"), this);
    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("BorderStyle"));
    m_style->addItems({qs(u8"実線"), qs(u8"点線（丸）"), qs(u8"点線（角）"), qs(u8"破線"), qs(u8"一点鎖線")});
    auto *widthLabel = new QLabel(qs(u8"線の太さ（pt）"), this);
    m_width = new QComboBox(this);
    m_width->setObjectName(QStringLiteral("BorderWidth"));
    m_width->addItems({QStringLiteral("0.25"), QStringLiteral("0.50"), QStringLiteral("0.75"), QStringLiteral("1.50"),
                       QStringLiteral("2.25"), QStringLiteral("3.00"), QStringLiteral("3.75")});
    lines->addWidget(styleLabel, 0, 0);
    lines->addWidget(m_style, 0, 1);
    lines->addWidget(widthLabel, 1, 0);
    lines->addWidget(m_width, 1, 1);
    lines->setColumnStretch(2, 1);
    layout->addLayout(lines);

    m_rotate = addRotateCheck(this, layout);
    QPushButton *defaults = addDefaultsButton(this, layout);

    // A widget added to the page must also join this list if it is to follow the show switch. The
    // switch itself and the defaults button are not added here.
    std::vector<QWidget *> controlled = pages.Controls();
    controlled.insert(controlled.end(), {space, styleLabel, m_style, widthLabel, m_width, m_rotate});
    m_showLink.Set(m_show, controlled);
    m_lastLink.Set(m_toLast, m_endPage);
    // clicked is not emitted by setChecked, so ShowValues triggers neither of these handlers.
    connect(m_show, &QCheckBox::clicked, this, [this] { RefreshEnabling(); });
    connect(m_toLast, &QCheckBox::clicked, this, [this] { m_lastLink.Refresh(m_values.pageCount); });
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
}

void CFrameDialoguePage::ShowValues(const FramePageValues &v)
{
    m_show->setChecked(v.show);
    m_startPage->setValue(v.startPage);
    m_endPage->setValue(v.endPage);
    m_toLast->setChecked(v.toLastPage);
    m_top->setValue(v.top);
    m_bottom->setValue(v.bottom);
    m_left->setValue(v.left);
    m_right->setValue(v.right);
    // A style outside 0 to 4 has no entry and leaves the list blank.
    m_style->setCurrentIndex(v.borderStyle >= 0 && v.borderStyle <= 4 ? v.borderStyle : -1);
    // The width is matched as text, not as a number: "0.75" is found, while "0.750" gives -1 and a
    // blank list.
    m_width->setCurrentIndex(m_width->findText(toQ(v.borderWidth)));
    m_rotate->setChecked(v.rotate);
}

void CFrameDialoguePage::RefreshEnabling()
{
    // The page count comes from m_values even after OnDefaults, since the count is no setting of
    // its own.
    m_showLink.Refresh();
    m_lastLink.Refresh(m_values.pageCount);
}

void CFrameDialoguePage::OnInitDialog()
{
    ShowValues(m_values);
    RefreshEnabling();
}

bool CFrameDialoguePage::OnKillActive()
{
    // Working on a copy keeps m_values whole: if the bottom margin is refused, the start page
    // already read is discarded with the rest. The checks stop at the first field that fails.
    FramePageValues v = m_values;
    if (!m_startPage->readChecked(v.startPage) || !m_endPage->readChecked(v.endPage) ||
        !m_top->readChecked(v.top) || !m_bottom->readChecked(v.bottom) || !m_left->readChecked(v.left) ||
        !m_right->readChecked(v.right))
        return false;
    v.show = m_show->isChecked();
    v.toLastPage = m_toLast->isChecked();
    v.borderStyle = m_style->currentIndex();
    // A width the list does not hold stays as it was.
    if (m_width->currentIndex() >= 0)
        v.borderWidth = fromQ(m_width->currentText());
    v.rotate = m_rotate->isChecked();
    m_values = v;
    return true;
}

void CFrameDialoguePage::OnDefaults()
{
    const std::string &section = ReportSections::Frame();
    const IProfile *f = m_factory;
    // Without a factory profile the built-in value is used directly; with one, the same value is
    // its fallback.
    auto getInt = [&](const char *key, int def) { return f ? f->GetInt(section, key, def) : def; };
    FramePageValues v = m_values;
    v.show = f ? f->GetBool(section, "Switch", false) : false;
    v.startPage = getInt("StartPage", 1);
    v.endPage = getInt("EndPage", -1);
    // A negative end page stands for "to the last page": the default -1 ticks the check, while an
    // end page of 5 clears it.
    v.toLastPage = v.endPage < 0;
    v.top = getInt("Top", 15);
    v.bottom = getInt("Bottom", 15);
    v.right = getInt("Right", 15);
    v.left = getInt("Left", 20);
    v.borderStyle = getInt("BorderStyle", 0);
    v.borderWidth = f ? f->GetString(section, "BorderWidth", "0.75") : std::string("0.75");
    v.rotate = getInt("Rotate", 0) != 0;
    // Only the widgets receive these values, so m_values stays unchanged until OnKillActive
    // accepts them.
    ShowValues(v);
    RefreshEnabling();
}
