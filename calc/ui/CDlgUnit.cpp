/*
 * Lets the user pick one of two unit systems. m_unitSystem is set by the caller, shown as a
 * checked radio button by OnInitDialog and written back by OnOK, so a cancelled dialog leaves it
 * unchanged.
 */
#include "calc/ui/CDlgUnit.h"

#include "platform/sjis/Sjis.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

namespace {

constexpr int IdSi = 1000;
constexpr int IdConventional = 1001;

using platform::sjis::qs;

}

CDlgUnit::CDlgUnit(QWidget *parent) : CInputDialog(0, parent)
{
    AddHelpStrings({{IdSi, u8"SI単位に設定します。"}, {IdConventional, u8"従来単位に設定します。"}});
}

CDlgUnit::~CDlgUnit() = default;

bool CDlgUnit::OnInitDialog()
{
    setWindowTitle(qs(u8"単位系設定"));
    SetDialogFont(u8"ＭＳ ゴシック", 9);
    SetDialogSize(197, 95);

    auto *group = new QGroupBox(qs(u8"単位系"), this);
    group->setGeometry(DialogRect(12, 10, 110, 62));
    m_si = AddControl<QRadioButton>(IdSi, DialogRect(26, 28, 80, 12));
    m_si->setText(qs(u8"SI単位"));
    m_conventional = AddControl<QRadioButton>(IdConventional, DialogRect(26, 48, 80, 12));
    m_conventional->setText(qs(u8"従来単位"));
    // The radios are children of the dialog, not of the group box, which is just a frame around
    // them.
    auto *radios = new QButtonGroup(this);
    radios->addButton(m_si, 0);
    radios->addButton(m_conventional, 1);

    CreateButton(IdOk, u8"OK", DialogRect(136, 14, 50, 14));
    CreateButton(IdCancel, u8"ｷｬﾝｾﾙ", DialogRect(136, 34, 50, 14));

    // UpdateData(FALSE): the radio index.
    (m_unitSystem == 1 ? m_conventional : m_si)->setChecked(true);
    setTabOrder(m_si, m_conventional);
    (m_unitSystem == 1 ? m_conventional : m_si)->setFocus();
    return true;
}

// Without a conventional button, as before OnInitDialog has run, the result is 0.
void CDlgUnit::OnOK()
{
    // UpdateData(TRUE).
    m_unitSystem = m_conventional && m_conventional->isChecked() ? 1 : 0;
    CInputDialog::OnOK();
}
