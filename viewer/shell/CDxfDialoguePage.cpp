/*
 * Edits the pen width of seven colours and two drawing modes through combo boxes and radio groups.
 * OnInitDialog loads the public members into the widgets, and OnKillActive stores them back.
 * OnDefaults changes the widgets alone, so the members keep their old values until OnKillActive
 * runs. The width lists are usable only while lines are drawn by width.
 */
#include "viewer/shell/CDxfDialoguePage.h"

#include "viewer/report/IProfile.h"
#include "viewer/report/ReportSettings.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace settingskit;

namespace {

// Positions in the width list, not millimetres: colour 1 has index 1, which is 0.2mm, and colour 7
// has index 0, which is 0.1mm.
constexpr int kFactoryColors[7] = {1, 3, 2, 4, 5, 6, 0};

QButtonGroup *radioGroup(QGroupBox *box, const char8_t *const texts[3], const char *name)
{
    auto *group = new QButtonGroup(box);
    auto *layout = new QVBoxLayout(box);
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(qs(texts[i]), box);
        radio->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
        // The button id is the stored mode value, so the order of the texts must not change.
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return group;
}

void checkRadio(QButtonGroup *group, int id)
{
    if (QAbstractButton *button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    // No radio of the group is on.
    group->setExclusive(false);
    // An exclusive group does not let its checked button be switched off, so exclusivity is lifted
    // while all are cleared and restored afterwards.
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

}

CDxfDialoguePage::CDxfDialoguePage(const IProfile *factory, QWidget *parent)
    : SheetPage("DXF", parent), m_factory(factory)
{
    auto *layout = new QHBoxLayout(this);
    auto *widths = new QGridLayout;
    static const char8_t *const colours[7] = {u8"1-赤", u8"2-黄色", u8"3-緑", u8"4-水色", u8"5-青", u8"6-紫", u8"7-黒"};
    for (int i = 0; i < 7; ++i) {
        m_labels[i] = new QLabel(qs(colours[i]), this);
        m_widths[i] = new QComboBox(this);
        m_widths[i]->setObjectName(QStringLiteral("Color%1").arg(i + 1));
        m_widths[i]->addItems({QStringLiteral("0.1mm"), QStringLiteral("0.2mm"), QStringLiteral("0.3mm"),
                               QStringLiteral("0.4mm"), QStringLiteral("0.6mm"), QStringLiteral("0.8mm"),
                               QStringLiteral("1.2mm")});
        widths->addWidget(m_labels[i], i, 0);
        widths->addWidget(m_widths[i], i, 1);
    }
    widths->setRowStretch(7, 1);
    layout->addLayout(widths);

    auto *right = new QVBoxLayout;
    auto *drawBox = new QGroupBox(qs(u8"線の描画方法"), this);
    static const char8_t *const drawTexts[3] = {u8"白黒で描画", u8"色で描画", u8"太さで描画"};
    m_draw = radioGroup(drawBox, drawTexts, "DrawMode");
    right->addWidget(drawBox);
    auto *arcBox = new QGroupBox(qs(u8"円弧の描画方法"), this);
    static const char8_t *const arcTexts[3] = {u8"自動(通常はこちら)", u8"ハードウェアで描画", u8"直線で近似"};
    m_arc = radioGroup(arcBox, arcTexts, "ArcMode");
    right->addWidget(arcBox);
    right->addStretch();
    auto *defaults = new QPushButton(qs(u8"規定値に戻す"), this);
    defaults->setObjectName(QStringLiteral("Defaults"));
    right->addWidget(defaults, 0, Qt::AlignRight);
    layout->addLayout(right);

    // idClicked reports user clicks, not checks set from code, which is why OnInitDialog and
    // OnDefaults call EnableWidthLists themselves.
    connect(m_draw, &QButtonGroup::idClicked, this, [this] { EnableWidthLists(); });
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
}

void CDxfDialoguePage::EnableWidthLists()
{
    const bool byWidth = m_draw->checkedId() == 2;
    for (int i = 0; i < 7; ++i) {
        m_widths[i]->setEnabled(byWidth);
        m_labels[i]->setEnabled(byWidth);
    }
}

void CDxfDialoguePage::OnInitDialog()
{
    // An index outside 0 to 6, such as the initial -1, leaves the list blank; OnKillActive then
    // reads -1 back.
    for (int i = 0; i < 7; ++i)
        m_widths[i]->setCurrentIndex(m_colors[i] >= 0 && m_colors[i] <= 6 ? m_colors[i] : -1);
    checkRadio(m_draw, m_drawMode);
    checkRadio(m_arc, m_arcMode);
    EnableWidthLists();
}

bool CDxfDialoguePage::OnKillActive()
{
    for (int i = 0; i < 7; ++i)
        m_colors[i] = m_widths[i]->currentIndex();
    m_drawMode = m_draw->checkedId();
    m_arcMode = m_arc->checkedId();
    return true;
}

void CDxfDialoguePage::OnDefaults()
{
    const std::string &section = ReportSections::Dxf();
    for (int i = 0; i < 7; ++i) {
        const std::string key = "Color" + std::to_string(i + 1);
        // The factory profile takes precedence, and the built-in index serves when the pointer is
        // null or is passed on as the default for the key.
        const int n = m_factory ? m_factory->GetInt(section, key, kFactoryColors[i]) : kFactoryColors[i];
        m_widths[i]->setCurrentIndex(n >= 0 && n <= 6 ? n : -1);
    }
    checkRadio(m_draw, m_factory ? m_factory->GetInt(section, "DrawMode", 0) : 0);
    // The arc mode goes back to 0, automatic, without consulting the profile.
    checkRadio(m_arc, 0);
    EnableWidthLists();
}
