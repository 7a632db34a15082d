/*
 * Builds and runs a settings page for the header or the footer, one class serving both through
 * m_footer. The values live in m_values: OnInitDialog shows them in the fields, and OnKillActive
 * reads the fields back once all of them are acceptable. The defaults button fills only the
 * fields, from the factory profile, so its values reach m_values the same way as typed ones.
 */
#include "viewer/shell/CSettingPropertyPage1.h"

#include "viewer/report/IProfile.h"
#include "viewer/report/ReportSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace settingskit;

CSettingPropertyPage1::CSettingPropertyPage1(const IProfile *factory, QWidget *parent)
    : CSettingPropertyPage1(false, factory, parent)
{
}

CSettingPropertyPage1::CSettingPropertyPage1(bool footer, const IProfile *factory, QWidget *parent)
    : SheetPage(footer ? sj(u8"フッタ") : sj(u8"ヘッダ"), parent), m_footer(footer), m_factory(factory)
{
    // These starting offsets equal the fallbacks in OnDefaults, so keep the two in step. Build
    // only creates the widgets; the values appear in them at OnInitDialog.
    m_values.dy = footer ? 2 : -2;
    Build();
}

void CSettingPropertyPage1::Build()
{
    auto *layout = new QVBoxLayout(this);
    m_show = new QCheckBox(m_footer ? qs(u8"フッタの表示") : qs(u8"ヘッダの表示"), this);
    m_show->setObjectName(QStringLiteral("Flag"));
    layout->addWidget(m_show);

    const PageRangeRow pages = addPageRangeRow(this, layout);
    m_startPage = pages.startPage;
    m_endPage = pages.endPage;
    m_toLast = pages.toLast;

    auto *textLabel = new QLabel(m_footer ? qs(u8"フッタ文字列") : qs(u8"ヘッダ文字列"), this);
    layout->addWidget(textLabel);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text"));
    layout->addWidget(m_text);

    auto *macros = new QHBoxLayout;
    struct Macro {
        const char8_t *face;
        const char *macro;
        const char8_t *tip;
        const char *name;
    };
    static const Macro kMacros[] = {
        {u8"○", "&PAGE", u8"ページ番号の挿入", "MacroPage"},
        {u8"△", "&PAGEALL", u8"ページ総数の挿入", "MacroPageAll"},
        {u8"×", "&DATE", u8"日付の挿入", "MacroDate"},
        {u8"□", "&TIME", u8"時刻の挿入", "MacroTime"},
    };
    std::vector<QWidget *> macroButtons;
    for (const Macro &m : kMacros) {
        auto *button = new QToolButton(this);
        button->setText(qs(m.face));
        button->setToolTip(qs(m.tip));
        button->setObjectName(QLatin1String(m.name));
        // The click handler keeps this pointer after Build returns, which works because it points
        // to a string literal.
        const char *macro = m.macro;
        connect(button, &QToolButton::clicked, this, [this, button, macro] { InsertMacro(button, macro); });
        macros->addWidget(button);
        macroButtons.push_back(button);
    }
    macros->addStretch();
    layout->addLayout(macros);

    auto *grid = new QGridLayout;
    auto *modeLabel = new QLabel(qs(u8"位置"), this);
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("Mode"));
    m_mode->addItems({qs(u8"左寄せ"), qs(u8"中央寄せ"), qs(u8"右寄せ")});
    auto *dyLabel = new QLabel(qs(u8"縦補正(mm)"), this);
    m_dy = new IntEdit(-999, 999, this, "Dy");
    auto *dxLabel = new QLabel(qs(u8"横補正(mm)"), this);
    m_dx = new IntEdit(-999, 999, this, "Dx");
    grid->addWidget(modeLabel, 0, 0);
    grid->addWidget(m_mode, 0, 1);
    grid->addWidget(dyLabel, 1, 0);
    grid->addWidget(m_dy, 1, 1);
    grid->addWidget(dxLabel, 2, 0);
    grid->addWidget(m_dx, 2, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    m_rotate = addRotateCheck(this, layout);
    m_defaults = addDefaultsButton(this, layout);

    std::vector<QWidget *> controlled = pages.Controls();
    // The show box itself and the defaults button are not in the list, so the link to the show box
    // leaves both alone.
    controlled.insert(controlled.end(), {textLabel, m_text, modeLabel, m_mode, dyLabel, m_dy, dxLabel, m_dx, m_rotate});
    controlled.insert(controlled.end(), macroButtons.begin(), macroButtons.end());
    m_showLink.Set(m_show, controlled);
    m_lastLink.Set(m_toLast, m_endPage);

    // clicked comes only from the user, not from setChecked, so code that fills the fields has to
    // call RefreshEnabling itself, as OnInitDialog and OnDefaults do.
    connect(m_show, &QCheckBox::clicked, this, [this] { RefreshEnabling(); });
    connect(m_toLast, &QCheckBox::clicked, this, [this] { m_lastLink.Refresh(m_values.pageCount); });
    connect(m_defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
}

void CSettingPropertyPage1::ShowValues(const HeaderFooterPageValues &v)
{
    m_show->setChecked(v.show);
    m_startPage->setValue(v.startPage);
    m_endPage->setValue(v.endPage);
    m_toLast->setChecked(v.toLastPage);
    m_text->setText(toQ(v.text));
    // A mode outside 0 to 2 shows no selection instead of a wrong one; OnKillActive then reads it
    // back as -1.
    m_mode->setCurrentIndex(v.mode >= 0 && v.mode <= 2 ? v.mode : -1);
    m_dy->setValue(v.dy);
    m_dx->setValue(v.dx);
    m_rotate->setChecked(v.rotate);
}

void CSettingPropertyPage1::OnInitDialog()
{
    ShowValues(m_values);
    RefreshEnabling();
}

void CSettingPropertyPage1::RefreshEnabling()
{
    m_showLink.Refresh();
    m_lastLink.Refresh(m_values.pageCount);
}

void CSettingPropertyPage1::InsertMacro(QToolButton *button, const char *macro)
{
    button->setDown(false);
    m_text->setFocus();
    // insert() replaces any selected text and otherwise puts the macro at the cursor. The focus
    // has moved to the field, so typing can go on there.
    m_text->insert(QLatin1String(macro));
}

// Works on a copy, so a refused field leaves m_values as it was, with no mix of old and new
// values. The copy starts from m_values because pageCount has no field to be read from.
bool CSettingPropertyPage1::OnKillActive()
{
    HeaderFooterPageValues v = m_values;
    // The checks stop at the first field that fails, and the later ones are not read.
    if (!m_startPage->readChecked(v.startPage) || !m_endPage->readChecked(v.endPage) ||
        !readCp932(m_text, v.text) || !m_dy->readChecked(v.dy) || !m_dx->readChecked(v.dx))
        return false;
    v.show = m_show->isChecked();
    v.toLastPage = m_toLast->isChecked();
    v.mode = m_mode->currentIndex();
    v.rotate = m_rotate->isChecked();
    m_values = v;
    return true;
}

// Changes only what is shown; m_values follows when OnKillActive accepts the fields. Without a
// factory profile the fallbacks given here are used.
void CSettingPropertyPage1::OnDefaults()
{
    const std::string &section = m_footer ? ReportSections::Footer() : ReportSections::Header();
    HeaderFooterPageValues v = m_values;
    const IProfile *f = m_factory;
    auto getInt = [&](const char *key, int def) { return f ? f->GetInt(section, key, def) : def; };
    v.text = f ? f->GetString(section, "Text", std::string()) : std::string();
    v.mode = getInt("Mode", 0);
    v.dy = getInt("Dy", m_footer ? 2 : -2);
    v.dx = getInt("Dx", 0);
    v.show = getInt("Flag", 0) != 0;
    v.startPage = getInt("StartPage", 1);
    v.endPage = getInt("EndPage", -1);
    // A negative end page means up to the last page, so the fallback of -1 ticks that box, while
    // an end page of 5 leaves it clear.
    v.toLastPage = v.endPage < 0;
    v.rotate = getInt("Rotate", 0) != 0;
    ShowValues(v);
    RefreshEnabling();
}
