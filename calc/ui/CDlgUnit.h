// The unit-system dialog of the Options menu: SI or conventional units.
#pragma once

#include "calc/ui/CInputDialog.h"

class QRadioButton;

class CDlgUnit : public CInputDialog
{
    Q_OBJECT
public:
    explicit CDlgUnit(QWidget *parent = nullptr);
    ~CDlgUnit() override;

    // 0 SI, 1 conventional; exchanged with the radio group.
    int m_unitSystem = 0;

    QRadioButton *SiButton() const { return m_si; }
    QRadioButton *ConventionalButton() const { return m_conventional; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QRadioButton *m_si = nullptr;
    QRadioButton *m_conventional = nullptr;
};
