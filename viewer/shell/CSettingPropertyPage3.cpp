/*
 * Shows four margins and a rotate flag in fields and reads them back. The caller fills m_values
 * before OnInitDialog copies it into the widgets; OnKillActive copies the widgets back once every
 * field reads correctly. OnDefaults changes only the widgets, so its values reach m_values through
 * OnKillActive like typed ones.
 */
#include "viewer/shell/CSettingPropertyPage3.h"

#include "viewer/report/IProfile.h"
#include "viewer/report/ReportSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace settingskit;

CSettingPropertyPage3::CSettingPropertyPage3(const IProfile *factory, QWidget *parent)
    : SheetPage(sj(u8"マージン"), parent), m_factory(factory)
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_up = new IntEdit(0, 400, this, "Up");
    m_down = new IntEdit(0, 400, this, "Down");
    m_left = new IntEdit(0, 400, this, "Left");
    m_right = new IntEdit(0, 400, this, "Right_");
    // The labels and edits run in parallel: entry i of both goes on grid row i, so a new margin
    // needs the same place in each array.
    const char8_t *labels[] = {u8"上端(&T):", u8"下端(&D):", u8"左端(&L):", u8"右端(&R):"};
    IntEdit *edits[] = {m_up, m_down, m_left, m_right};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(qs(labels[i]), this);
        label->setBuddy(edits[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(edits[i], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("mm"), this), i, 2);
    }
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    m_rotate = addRotateCheck(this, layout);
    QPushButton *defaults = addDefaultsButton(this, layout);
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
}

void CSettingPropertyPage3::ShowValues(const MarginPageValues &v)
{
    m_up->setValue(v.up);
    m_down->setValue(v.down);
    m_left->setValue(v.left);
    m_right->setValue(v.right);
    m_rotate->setChecked(v.rotate);
}

void CSettingPropertyPage3::OnInitDialog()
{
    ShowValues(m_values);
}

bool CSettingPropertyPage3::OnKillActive()
{
    // Reads into a copy: if the left margin is refused after the upper and lower ones were read,
    // m_values still holds the old set in full.
    MarginPageValues v = m_values;
    if (!m_up->readChecked(v.up) || !m_down->readChecked(v.down) || !m_left->readChecked(v.left) ||
        !m_right->readChecked(v.right))
        return false;
    v.rotate = m_rotate->isChecked();
    m_values = v;
    return true;
}

void CSettingPropertyPage3::OnDefaults()
{
    const std::string &section = ReportSections::Margin();
    // Without a factory store the built-in number is used; with one, that number is passed along
    // as the fallback.
    auto getInt = [&](const char *key, int def) { return m_factory ? m_factory->GetInt(section, key, def) : def; };
    MarginPageValues v;
    v.up = getInt("Up", 15);
    v.down = getInt("Down", 15);
    v.left = getInt("Left", 20);
    v.right = getInt("Right_", 20);
    // Any nonzero number counts as set.
    v.rotate = getInt("Rotate", 0) != 0;
    ShowValues(v);
}
