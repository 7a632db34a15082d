#include "calc/ui/CMarloDialogRunner.h"

#include "calc/model/MarloCommands.h"
#include "calc/ui/CDlgUnit.h"

#include <algorithm>
#include <iterator>

namespace {

// The commands whose dialogs the program has.
constexpr int kDialogCommands[] = {
    marlocmd::UnitSystem,
};

}

CMarloDialogRunner::CMarloDialogRunner(QWidget *owner) : m_owner(owner) {}

CMarloDialogRunner::~CMarloDialogRunner() = default;

bool CMarloDialogRunner::HasDialog(int commandId)
{
    return std::find(std::begin(kDialogCommands), std::end(kDialogCommands), commandId) != std::end(kDialogCommands);
}

bool CMarloDialogRunner::RunUnitDialog(int &unitSystem)
{
    CDlgUnit dialog(m_owner);
    dialog.m_unitSystem = unitSystem;
    if (dialog.DoModal() != CInputDialog::IDOK)
        return false;
    unitSystem = dialog.m_unitSystem;
    return true;
}

// The input dialogs below come with their own files; until then their
// commands are not offered (HasDialog) and a call changes nothing.

bool CMarloDialogRunner::RunShapeDialog(CShape &, CSoilShape &)
{
    return false;
}

bool CMarloDialogRunner::RunStatusDialog(const CUnitString *, CWeight &, CSoilData &, CIntensity &, CRodData (&)[6])
{
    return false;
}

bool CMarloDialogRunner::RunOverloadDialog(CUnitString &, int (&)[2], COverLoad (&)[6])
{
    return false;
}

bool CMarloDialogRunner::RunWaterDialog(CWater &)
{
    return false;
}

bool CMarloDialogRunner::RunSubgradeReactionDialog(const CUnitString *, CSubgradeReaction &, CBoxShape &)
{
    return false;
}

bool CMarloDialogRunner::RunAllowDialog(const CUnitString *, CAllow &)
{
    return false;
}

bool CMarloDialogRunner::RunCalcConditionDialog(CCalcCondition &)
{
    return false;
}

bool CMarloDialogRunner::RunCaseDialog(const int (&)[2], int (&)[2], CCondition (&)[6])
{
    return false;
}
