// The subgrade-reaction dialog: how the reaction under the toe and heel
// slabs is obtained (calculated, entered, or with the box culvert); the
// box culvert itself is edited in CDlgBox, opened from here.
#pragma once

#include "calc/model/CBoxShape.h"
#include "calc/model/CSubgradeReaction.h"
#include "calc/ui/CInputDialog.h"

class CEnterComboList;
class CEnterNum;
class CUnitString;
class QPushButton;

class CDlgSubgradeReaction : public CInputDialog
{
    Q_OBJECT
public:
    explicit CDlgSubgradeReaction(const CUnitString *unitString, QWidget *parent = nullptr);
    ~CDlgSubgradeReaction() override;

    CBoxShape m_boxShape;
    CSubgradeReaction m_subgradeReaction;
    CSubgradeReaction::Method m_method = CSubgradeReaction::Method::Calculated;

    CEnterComboList *MethodCombo() const { return m_methodCombo; }
    CEnterNum *ReactionField(int id) const;
    QPushButton *BoxButton() const { return m_boxButton; }
    // The box dialog's run; tests replace it.
    virtual int RunBoxDialog(CBoxShape &box);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ApplyMethodRule();
    void OnBox();

    const CUnitString *m_unitString;
    CEnterComboList *m_methodCombo = nullptr;
    QPushButton *m_boxButton = nullptr;
};
