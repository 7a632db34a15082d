/*
 * Collects how the subgrade reaction under the toe and heel slabs is obtained, with four reaction
 * values and the box culvert shape. The caller fills m_subgradeReaction and m_boxShape before the
 * dialog runs; OnInitDialog builds the controls from them and OnOK writes the controls back. The
 * combo's choice drives ApplyMethodRule, which opens either the value fields or the box button, or
 * neither. Controls are found again by their number, which serves as the object name.
 */
#include "calc/ui/CDlgSubgradeReaction.h"

#include "calc/model/MarloCommands.h"
#include "calc/model/CUnitString.h"
#include "calc/ui/CDlgBox.h"
#include "calc/ui/CEnterComboList.h"
#include "calc/ui/CEnterNum.h"
#include "calc/ui/CTStatic.h"
#include "calc/ui/DialogControls.h"
#include "platform/sjis/Sjis.h"

#include <QLabel>
#include <QPushButton>

using namespace dialogcontrols;

namespace {

constexpr int IdMethod = 1117;
constexpr int IdToeNormal = 1111, IdToeSeismic = 1114, IdToeUnit = 1112, IdToeLabel = 2111;
constexpr int IdHeelNormal = 1113, IdHeelSeismic = 1115, IdHeelUnit = 1116, IdHeelLabel = 2113;
constexpr int IdBox = 1118;

}

CDlgSubgradeReaction::CDlgSubgradeReaction(const CUnitString *unitString, QWidget *parent)
    : CInputDialog(marlocmd::InputSubgradeReaction, parent), m_unitString(unitString)
{
    AddHelpStrings({{IdBox, u8"函体の形状等を入力します。"}});
}

CDlgSubgradeReaction::~CDlgSubgradeReaction() = default;

// Gives null until OnInitDialog has created the fields, and for a number that belongs to another
// kind of control.
CEnterNum *CDlgSubgradeReaction::ReactionField(int id) const
{
    return findChild<CEnterNum *>(QString::number(id));
}

bool CDlgSubgradeReaction::OnInitDialog()
{
    setWindowTitle(Text(u8"地盤反力"));
    SetDialogFont(u8"ＭＳ ゴシック", 10);
    SetDialogSize(246, 146);
    // Stands in when no unit table was passed, so that formats, limits and unit texts below can be
    // read without a further check.
    CUnitString fallback;
    const CUnitString &u = m_unitString ? *m_unitString : fallback;

    Label(this, u8"使用する地盤反力", DialogRect(10, 10, 80, 10));
    m_methodCombo = ComboList(this, IdMethod, {u8"計算値", u8"入力値", u8"函体と共に算出"}, DialogRect(96, 8, 90, 50),
                              u8"地盤反力の算出方法を選択します。");
    Label(this, u8"常時", DialogRect(136, 28, 30, 10));
    Label(this, u8"地震時", DialogRect(174, 28, 30, 10));
    // Ties the control numbers of one slab to the two record values they show, so one loop can
    // build both rows. The pointers aim into m_subgradeReaction and are used here just for the
    // starting values.
    struct Row {
        const char8_t *label;
        int labelId, normal, seismic, unit;
        double *normalValue, *seismicValue;
    };
    const Row rows[2] = {{u8"つま先版先端での地盤反力度", IdToeLabel, IdToeNormal, IdToeSeismic, IdToeUnit,
                          &m_subgradeReaction.m_toeNormal, &m_subgradeReaction.m_toeSeismic},
                         {u8"かかと版先端での地盤反力度", IdHeelLabel, IdHeelNormal, IdHeelSeismic, IdHeelUnit,
                          &m_subgradeReaction.m_heelNormal, &m_subgradeReaction.m_heelSeismic}};
    for (int i = 0; i < 2; ++i) {
        const Row &r = rows[i];
        const int y = 42 + 18 * i;
        Label(this, r.label, DialogRect(10, y, 122, 10), r.labelId);
        for (int k = 0; k < 2; ++k) {
            CEnterNum *field = NumberField(this, k == 0 ? r.normal : r.seismic, DialogRect(134 + 38 * k, y - 1, 34, 12));
            // Both columns accept 0 up to the same limit, and the help text is made from the same
            // format and limit, so the two must be changed together.
            field->SetDouble(k == 0 ? *r.normalValue : *r.seismicValue, u.m_format[9], 0, u.m_limit[4]);
            SetRangeHelp(*field, u.m_format[9], u.m_limit[4]);
        }
        ScriptLabel(this, r.unit, u.m_unit[7], DialogRect(209, y, 36, 10));
    }
    m_boxButton = CreateButton(IdBox, u8"函体形状の入力(&S)", DialogRect(10, 82, 100, 14));
    connect(m_boxButton, &QPushButton::clicked, this, &CDlgSubgradeReaction::OnBox);

    // A stored method outside 0 to 2 is moved to the nearest choice, for example 7 to 2, because
    // it becomes a combo index next.
    m_method = CSubgradeReaction::Method(std::clamp(m_subgradeReaction.m_method, 0, 2));
    m_methodCombo->setCurrentIndex(int(m_method));
    connect(m_methodCombo, &QComboBox::currentIndexChanged, this, [this] { ApplyMethodRule(); });
    // The index was set before the signal was connected, so the rule has to be applied once by
    // hand. It needs the fields and m_boxButton to exist already.
    ApplyMethodRule();

    CreateButton(IdPrev, u8"前(&P)", DialogRect(10, 120, 50, 14));
    CreateButton(IdNext, u8"次(&N)", DialogRect(64, 120, 50, 14));
    CreateButton(IdOk, u8"OK", DialogRect(118, 120, 50, 14));
    CreateButton(IdCancel, u8"ｷｬﾝｾﾙ", DialogRect(172, 120, 50, 14));
    return true;
}

void CDlgSubgradeReaction::ApplyMethodRule()
{
    // The combo index is cast straight to the enum, so the list entries must stay in the enum's
    // order.
    m_method = CSubgradeReaction::Method(m_methodCombo->currentIndex());
    const bool entered = m_method == CSubgradeReaction::Method::Entered;
    for (int id : {IdToeLabel, IdToeNormal, IdToeSeismic, IdToeUnit, IdHeelLabel, IdHeelNormal, IdHeelSeismic,
                   IdHeelUnit}) {
        QWidget *w = findChild<QWidget *>(QString::number(id));
        // Number fields have their own input switch, which also sets colours, cursor and focus;
        // labels take Qt's plain enabled state. Closed fields keep their values.
        if (auto *field = qobject_cast<CEnterNum *>(w))
            field->EnableInput(entered ? 1 : 0);
        else if (w)
            w->setEnabled(entered);
    }
    m_boxButton->setEnabled(m_method == CSubgradeReaction::Method::WithBox);
}

// Works on a copy held by the box dialog, so the caller's shape changes when that dialog ends with
// IDOK and stays as it was otherwise.
int CDlgSubgradeReaction::RunBoxDialog(CBoxShape &box)
{
    CDlgBox dialog(m_unitString, this);
    dialog.m_boxShape = box;
    const int result = dialog.DoModal();
    if (result == IDOK)
        box = dialog.m_boxShape;
    return result;
}

void CDlgSubgradeReaction::OnBox()
{
    RunBoxDialog(m_boxShape);
}

void CDlgSubgradeReaction::OnOK()
{
    // The four values are stored whatever the method is, so entered numbers survive a switch to
    // another method.
    m_subgradeReaction.m_method = m_methodCombo->currentIndex();
    m_subgradeReaction.m_toeNormal = ReactionField(IdToeNormal)->GetDouble();
    m_subgradeReaction.m_toeSeismic = ReactionField(IdToeSeismic)->GetDouble();
    m_subgradeReaction.m_heelNormal = ReactionField(IdHeelNormal)->GetDouble();
    m_subgradeReaction.m_heelSeismic = ReactionField(IdHeelSeismic)->GetDouble();
    CInputDialog::OnOK();
}
