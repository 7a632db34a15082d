/*
 * Runs each input dialog as an exchange of values: a Run method builds a local dialog, copies the
 * caller's data into its members, shows it and copies the members back only after IDOK. Any other
 * result returns false and leaves the caller's data as it was, so nothing has to be undone. The
 * owner is read at each call, so a SetOwner takes effect from the next dialog on.
 */
#include "calc/ui/CMarloDialogRunner.h"

#include "calc/model/MarloCommands.h"
#include "calc/ui/CDlgAllow.h"
#include "calc/ui/CDlgCalcCondition.h"
#include "calc/ui/CDlgCase.h"
#include "calc/ui/CDlgOverload.h"
#include "calc/ui/CDlgShape.h"
#include "calc/ui/CDlgStatus.h"
#include "calc/ui/CDlgSubgradeReaction.h"
#include "calc/ui/CDlgUnit.h"
#include "calc/ui/CDlgWater.h"

#include <algorithm>
#include <iterator>

namespace {

// The commands whose dialogs the program has.
constexpr int kDialogCommands[] = {
    marlocmd::UnitSystem,   marlocmd::InputShape, marlocmd::InputStatus,           marlocmd::InputOverload,
    marlocmd::InputWater,   marlocmd::InputSubgradeReaction, marlocmd::InputAllow, marlocmd::InputCalcCondition,
    marlocmd::InputCase,
};

}

// The owner is borrowed, not deleted here. It may be null at first, since the application builds
// the runner before the frame.
CMarloDialogRunner::CMarloDialogRunner(QWidget *owner) : m_owner(owner) {}

CMarloDialogRunner::~CMarloDialogRunner() = default;

bool CMarloDialogRunner::HasDialog(int commandId)
{
    // find returns the end of the table for an unknown command, which makes the result false.
    return std::find(std::begin(kDialogCommands), std::end(kDialogCommands), commandId) != std::end(kDialogCommands);
}

bool CMarloDialogRunner::RunUnitDialog(int &unitSystem)
{
    CDlgUnit dialog(m_owner);
    // The current value must be in place before DoModal, as the dialog starts from it.
    dialog.m_unitSystem = unitSystem;
    if (dialog.DoModal() != CInputDialog::IDOK)
        return false;
    unitSystem = dialog.m_unitSystem;
    return true;
}

bool CMarloDialogRunner::RunShapeDialog(CShape &shape, CSoilShape &soilShape)
{
    CDlgShape dialog(m_owner);
    dialog.m_shape = shape;
    dialog.m_soilShape = soilShape;
    if (dialog.DoModal() != CInputDialog::IDOK)
        return false;
    // Both parts come back together, so the caller does not get a new shape with an old soil
    // shape.
    shape = dialog.m_shape;
    soilShape = dialog.m_soilShape;
    return true;
}

// The unit strings go to the dialog's constructor as a pointer and are not written back. The
// reference to an array of six fixes the length at compile time, so a caller with another size
// does not compile.
bool CMarloDialogRunner::RunStatusDialog(const CUnitString *unitString, CWeight &weight, CSoilData &soilData,
                                         CIntensity &intensity, CRodData (&rodData)[6])
{
    CDlgStatus dialog(unitString, m_owner);
    dialog.m_weight = weight;
    dialog.m_soilData = soilData;
    dialog.m_intensity = intensity;
    // Built-in arrays cannot be assigned, so the six rods are copied one by one, here and on the
    // way back.
    std::copy(std::begin(rodData), std::end(rodData), std::begin(dialog.m_rodData));
    if (dialog.DoModal() != CInputDialog::IDOK)
        return false;
    weight = dialog.m_weight;
    soilData = dialog.m_soilData;
    intensity = dialog.m_intensity;
    std::copy(std::begin(dialog.m_rodData), std::end(dialog.m_rodData), std::begin(rodData));
    return true;
}

// Takes the unit strings by non-const reference, yet they only travel into the dialog; the load
// counts and the loads are what come back.
bool CMarloDialogRunner::RunOverloadDialog(CUnitString &unitString, int (&loadCount)[2], COverLoad (&overLoad)[6])
{
    CDlgOverload dialog(m_owner);
    dialog.m_unitString = unitString;
    std::copy(std::begin(loadCount), std::end(loadCount), std::begin(dialog.m_loadCount));
    std::copy(std::begin(overLoad), std::end(overLoad), std::begin(dialog.m_overLoad));
    if (dialog.DoModal() != CInputDialog::IDOK)
        return false;
    // Counts and loads are returned as a pair, because the counts belong to the edited array.
    std::copy(std::begin(dialog.m_loadCount), std::end(dialog.m_loadCount), std::begin(loadCount));
    std::copy(std::begin(dialog.m_overLoad), std::end(dialog.m_overLoad), std::begin(overLoad));
    return true;
}

bool CMarloDialogRunner::RunWaterDialog(CWater &water)
{
    CDlgWater dialog(m_owner);
    dialog.m_water = water;
    if (dialog.DoModal() != CInputDialog::IDOK)
        return false;
    water = dialog.m_water;
    return true;
}

// The box shape is edited along with the subgrade reaction, so a caller must be ready for both to
// change after true.
bool CMarloDialogRunner::RunSubgradeReactionDialog(const CUnitString *unitString, CSubgradeReaction &subgradeReaction,
                                                   CBoxShape &boxShape)
{
    CDlgSubgradeReaction dialog(unitString, m_owner);
    dialog.m_subgradeReaction = subgradeReaction;
    dialog.m_boxShape = boxShape;
    if (dialog.DoModal() != CInputDialog::IDOK)
        return false;
    subgradeReaction = dialog.m_subgradeReaction;
    boxShape = dialog.m_boxShape;
    return true;
}

bool CMarloDialogRunner::RunAllowDialog(const CUnitString *unitString, CAllow &allow)
{
    CDlgAllow dialog(unitString, m_owner);
    dialog.m_allow = allow;
    if (dialog.DoModal() != CInputDialog::IDOK)
        return false;
    // Reached only after IDOK; a caller can take the true result as leave to store the values.
    allow = dialog.m_allow;
    return true;
}

bool CMarloDialogRunner::RunCalcConditionDialog(CCalcCondition &calcCondition)
{
    CDlgCalcCondition dialog(m_owner);
    dialog.m_calcCondition = calcCondition;
    if (dialog.DoModal() != CInputDialog::IDOK)
        return false;
    calcCondition = dialog.m_calcCondition;
    return true;
}

// The load counts are const: the dialog needs them as input, but they are changed in the overload
// dialog. Only the case counts and the conditions return to the caller.
bool CMarloDialogRunner::RunCaseDialog(const int (&loadCount)[2], int (&caseCount)[2], CCondition (&condition)[6])
{
    CDlgCase dialog(m_owner);
    std::copy(std::begin(loadCount), std::end(loadCount), std::begin(dialog.m_loadCount));
    std::copy(std::begin(caseCount), std::end(caseCount), std::begin(dialog.m_caseCount));
    // All six conditions are copied whatever the case counts say, so entries beyond the counts
    // make the trip too.
    std::copy(std::begin(condition), std::end(condition), std::begin(dialog.m_condition));
    if (dialog.DoModal() != CInputDialog::IDOK)
        return false;
    std::copy(std::begin(dialog.m_caseCount), std::end(dialog.m_caseCount), std::begin(caseCount));
    std::copy(std::begin(dialog.m_condition), std::end(dialog.m_condition), std::begin(condition));
    return true;
}
