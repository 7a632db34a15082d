// The allowable-values dialog: whether the stability checks run, their
// safety factors and limits, and the allowable stresses of concrete and
// reinforcement. Another concrete strength replaces the allowable concrete
// stresses that still hold the standard values of the previous one.
#pragma once

#include "calc/model/CAllow.h"
#include "calc/ui/CInputDialog.h"

class CEnterComboList;
class CEnterNum;
class CUnitString;
class QCheckBox;

class CDlgAllow : public CInputDialog
{
    Q_OBJECT
public:
    explicit CDlgAllow(const CUnitString *unitString, QWidget *parent = nullptr);
    ~CDlgAllow() override;

    CAllow m_allow;
    int m_slidingBase = -1;
    int m_check = 0;

    CEnterNum *Field(int id) const;
    CEnterComboList *StrengthCombo() const { return m_strength; }
    QCheckBox *CheckBox() const { return m_checkBox; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ApplyStabilityRule();
    void OnStrengthChanged(int index);
    bool IsSI() const;

    const CUnitString *m_unitString;
    CEnterComboList *m_strength = nullptr;
    CEnterComboList *m_slidingCombo = nullptr;
    QCheckBox *m_checkBox = nullptr;
    std::vector<QWidget *> m_stabilityGroup;
};
