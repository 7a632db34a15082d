// Runs the input dialogs of the document's commands. The user interface
// implements it with the real dialogs; tests answer it headless. Each call
// runs one modal dialog on the given copies and returns true when it ended
// with IDOK (OK, Prev or Next), false for IDCANCEL; after false the copies
// are ignored.
#pragma once

class CAllow;
class CBoxShape;
class CCalcCondition;
class CCondition;
class CIntensity;
class COverLoad;
class CRodData;
class CShape;
class CSoilData;
class CSoilShape;
class CSubgradeReaction;
class CUnitString;
class CWater;
class CWeight;

class CDialogRunner
{
public:
    virtual ~CDialogRunner();

    // CDlgUnit: 0 SI, 1 conventional.
    virtual bool RunUnitDialog(int &unitSystem) = 0;
    // CDlgShape.
    virtual bool RunShapeDialog(CShape &shape, CSoilShape &soilShape) = 0;
    // CDlgStatus, reading the document's unit texts.
    virtual bool RunStatusDialog(const CUnitString *unitString, CWeight &weight, CSoilData &soilData,
                                 CIntensity &intensity, CRodData (&rodData)[6]) = 0;
    // CDlgOverload with a unit-text copy of its own; all six loads, whatever the counts.
    virtual bool RunOverloadDialog(CUnitString &unitString, int (&loadCount)[2], COverLoad (&overLoad)[6]) = 0;
    // CDlgWater.
    virtual bool RunWaterDialog(CWater &water) = 0;
    // CDlgSubgradeReaction (and the box dialog it opens), reading the unit texts.
    virtual bool RunSubgradeReactionDialog(const CUnitString *unitString, CSubgradeReaction &subgradeReaction,
                                           CBoxShape &boxShape) = 0;
    // CDlgAllow, reading the unit texts.
    virtual bool RunAllowDialog(const CUnitString *unitString, CAllow &allow) = 0;
    // CDlgCalcCondition.
    virtual bool RunCalcConditionDialog(CCalcCondition &calcCondition) = 0;
    // CDlgCase: the load counts give the surcharge columns; the cases beyond
    // the case counts hold their defaults.
    virtual bool RunCaseDialog(const int (&loadCount)[2], int (&caseCount)[2], CCondition (&condition)[6]) = 0;
};
