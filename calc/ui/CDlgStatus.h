// The materials and soil dialog: unit weights, the six reinforcement
// arrangements, the soil data and the design seismic coefficients. Which
// soil fields are open follows the chosen earth-pressure methods.
#pragma once

#include "calc/model/CIntensity.h"
#include "calc/model/CRodData.h"
#include "calc/model/CSoilData.h"
#include "calc/model/CWeight.h"
#include "calc/ui/CInputDialog.h"

class CEnterCombo;
class CEnterComboList;
class CEnterNum;
class CUnitString;

class CDlgStatus : public CInputDialog
{
    Q_OBJECT
public:
    explicit CDlgStatus(const CUnitString *unitString, QWidget *parent = nullptr);
    ~CDlgStatus() override;

    CRodData m_rodData[6];
    CIntensity m_intensity;
    CSoilData m_soilData;
    CWeight m_weight;

    // Controls by template identifier (tests drive them).
    QWidget *Control(int id) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ApplySoilRule();
    void ApplyUnderWaterRule();
    void Enable(std::initializer_list<int> ids, bool on);

    const CUnitString *m_unitString;
    CEnterNum *m_gamma[4] = {};
    CEnterComboList *m_diameter[6] = {};
    CEnterCombo *m_spacing[6] = {};
    CEnterNum *m_cover[6] = {};
    CEnterComboList *m_normalMethod = nullptr;
    CEnterComboList *m_seismicMethod = nullptr;
    CEnterComboList *m_underMethod = nullptr;
    CEnterComboList *m_angleSource = nullptr;
    CEnterNum *m_K0 = nullptr;
    CEnterNum *m_kh = nullptr;
    CEnterNum *m_khUnder = nullptr;
    CEnterNum *m_omega = nullptr;
    CEnterNum *m_phi = nullptr;
    CEnterNum *m_c = nullptr;
    CEnterNum *m_tanPhiB = nullptr;
    CEnterNum *m_cB = nullptr;
};
