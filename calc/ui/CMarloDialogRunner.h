// The document's dialog runner in the program: each call runs the input
// dialog of its command modally over the main window, on the copies the
// document hands over, and gives them back after IDOK.
//
// Where an input dialog plugs in: HasDialog's table lists the commands
// whose dialogs are built; the frame enables an input command only when
// its dialog is there, so a command without one stays greyed and nothing
// pretends to run it. A new dialog adds its command to that table and
// fills in its Run... function.
#pragma once

#include "calc/model/CDialogRunner.h"

class QWidget;

class CMarloDialogRunner : public CDialogRunner
{
public:
    // The dialogs' owner window (the main frame).
    explicit CMarloDialogRunner(QWidget *owner = nullptr);
    ~CMarloDialogRunner() override;

    void SetOwner(QWidget *owner) { m_owner = owner; }
    QWidget *Owner() const { return m_owner; }

    // True when the command (marlocmd) has its dialog in the program.
    static bool HasDialog(int commandId);

    bool RunUnitDialog(int &unitSystem) override;
    bool RunShapeDialog(CShape &shape, CSoilShape &soilShape) override;
    bool RunStatusDialog(const CUnitString *unitString, CWeight &weight, CSoilData &soilData, CIntensity &intensity,
                         CRodData (&rodData)[6]) override;
    bool RunOverloadDialog(CUnitString &unitString, int (&loadCount)[2], COverLoad (&overLoad)[6]) override;
    bool RunWaterDialog(CWater &water) override;
    bool RunSubgradeReactionDialog(const CUnitString *unitString, CSubgradeReaction &subgradeReaction,
                                   CBoxShape &boxShape) override;
    bool RunAllowDialog(const CUnitString *unitString, CAllow &allow) override;
    bool RunCalcConditionDialog(CCalcCondition &calcCondition) override;
    bool RunCaseDialog(const int (&loadCount)[2], int (&caseCount)[2], CCondition (&condition)[6]) override;

private:
    QWidget *m_owner;
};
