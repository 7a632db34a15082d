// The calculation-condition dialog: the options of the calculation.
#pragma once

#include "calc/model/CCalcCondition.h"
#include "calc/ui/CInputDialog.h"

class CEnterComboList;
class CEnterNum;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;

class CDlgCalcCondition : public CInputDialog
{
    Q_OBJECT
public:
    explicit CDlgCalcCondition(QWidget *parent = nullptr);
    ~CDlgCalcCondition() override;

    // Filled by the caller before the dialog is initialised and updated only in OnOK.
    CCalcCondition m_calcCondition;

    // Both lookups go by control id and give null when no such child exists, as before
    // OnInitDialog.
    QAbstractButton *Button(int id) const;
    CEnterComboList *Combo(int id) const;
    // Null until OnInitDialog has created the field.
    CEnterNum *SectionHeightField() const { return m_sectionHeight; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QCheckBox *Check(int id, const char8_t *text, const QRect &rect);
    QButtonGroup *Radios(const char8_t *title, const QRect &box, std::initializer_list<std::pair<int, const char8_t *>> items);
    // Has to run after both front-soil boxes exist.
    void ApplyFrontRule();

    CEnterNum *m_sectionHeight = nullptr;
    // The groups are Qt children of the dialog, so they need no delete; the checked id of each is
    // the value stored in m_calcCondition.
    QButtonGroup *m_khGroup = nullptr;
    QButtonGroup *m_stressGroup = nullptr;
    QButtonGroup *m_scopeGroup = nullptr;
    QButtonGroup *m_rootGroup = nullptr;
    QButtonGroup *m_shearGroup = nullptr;
    QButtonGroup *m_wedgeGroup = nullptr;
};
