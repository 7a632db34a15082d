/*
 * Edits unit weights, reinforcement and soil settings as one form. OnInitDialog creates the
 * fields, loads them from the data members and only then connects the combos to the rules that
 * open and close dependent fields. Those rules reach fields and labels by numeric id through
 * Enable and Control, so an id must match the control's object name. OnOK copies every field back,
 * including closed ones, before it hands over to the base class.
 */
#include "calc/ui/CDlgStatus.h"

#include "calc/model/MarloCommands.h"
#include "calc/model/CUnitString.h"
#include "calc/ui/CEnterCombo.h"
#include "calc/ui/CEnterComboList.h"
#include "calc/ui/CEnterNum.h"
#include "calc/ui/CTStatic.h"
#include "calc/ui/DialogControls.h"
#include "platform/sjis/Sjis.h"

#include <QLabel>

#include <cmath>

using namespace dialogcontrols;
using platform::sjis::literal;

namespace {

// Unit weights: symbol label, edit, unit label.
constexpr int kGammaIds[4][3] = {{1003, 1004, 1005}, {1006, 1008, 1010}, {1012, 1014, 1016}, {1018, 1020, 1022}};
const char8_t *const kGammaNames[4] = {u8"鉄筋コンクリート", u8"土  (湿潤)", u8"土  (飽和)", u8"水"};
const char8_t *const kGammaSymbols[4] = {u8"γ_c", u8"γ_s", u8"γ_t", u8"γ_w"};

// Reinforcement rows: label, diameter, spacing and cover ids, record.
struct RodRow {
    // The label and ids follow the order on screen, while record is the index into m_rodData.
    const char8_t *label;
    int diameter, spacing, cover, record;
};
// Screen order and record order differ: the third row, for the base's upper face, edits
// m_rodData[4], and the fifth edits m_rodData[2]. OnInitDialog and OnOK both go through this
// table, so loading and storing stay matched.
constexpr RodRow kRods[6] = {{u8"たて壁 底版付根", 1064, 1070, 1076, 0}, {u8"たて壁 函体付根", 1065, 1071, 1077, 1},
                             {u8"底版上面 たて壁付根", 1066, 1072, 1078, 4}, {u8"底版上面 函体付根", 1067, 1073, 1079, 5},
                             {u8"底版下面 たて壁付根", 1068, 1074, 1080, 2}, {u8"底版下面 函体付根", 1069, 1075, 1081, 3}};

// Labels that open and close with their fields.
constexpr int IdK0 = 1023, IdK0Label = 2023;
constexpr int IdKh = 1029;
constexpr int IdKhUnder = 1031, IdKhUnderLabel = 2031;
constexpr int IdAngleSource = 1105, IdAngleSourceLabel = 2105;
constexpr int IdOmega = 1026, IdOmegaLabel = 2026, IdOmegaUnit = 3026;
constexpr int IdPhi = 1015;
constexpr int IdC = 1106, IdCLabel = 1107, IdCUnit = 1033;
constexpr int IdTanPhiB = 1017, IdTanPhiBLabel = 1019;
constexpr int IdCB = 1028, IdCBLabel = 1024, IdCBUnit = 1030;
constexpr int IdNormal = 1060, IdSeismic = 1061, IdUnder = 1063;

}

// Keeps the pointer without copying the object, so the units must outlive OnInitDialog, which
// reads them. Null is allowed and selects default units there.
CDlgStatus::CDlgStatus(const CUnitString *unitString, QWidget *parent)
    : CInputDialog(marlocmd::InputStatus, parent), m_unitString(unitString)
{
    AddHelpStrings({{IdPhi, u8"0～99の範囲で入力してください。"},
                    {IdTanPhiB, u8"0.00～9.99の範囲で入力してください。"},
                    {IdK0, u8"0.00～99.99の範囲で入力してください。"},
                    {IdOmega, u8"0～99の範囲で入力してください。"},
                    {IdKh, u8"0.00～99.999の範囲で入力してください。"},
                    {IdKhUnder, u8"0.00～99.999の範囲で入力してください。"}});
}

CDlgStatus::~CDlgStatus() = default;

// Looks the control up by its object name, the id in decimal. The result is null when no child has
// that name, which Enable tolerates.
QWidget *CDlgStatus::Control(int id) const
{
    return findChild<QWidget *>(QString::number(id));
}

bool CDlgStatus::OnInitDialog()
{
    setWindowTitle(Text(u8"諸元"));
    SetDialogFont(u8"ＭＳ ゴシック", 10);
    SetDialogSize(434, 247);
    // Declared outside the choice because u may refer to it for the rest of the function.
    CUnitString fallback;
    const CUnitString &u = m_unitString ? *m_unitString : fallback;

    // Unit weights.
    Group(this, u8"単位体積重量", DialogRect(6, 4, 200, 70));
    for (int i = 0; i < 4; ++i) {
        const int y = 16 + 13 * i;
        Label(this, kGammaNames[i], DialogRect(12, y, 72, 10));
        ScriptLabel(this, kGammaIds[i][0], kGammaSymbols[i], DialogRect(88, y, 24, 10));
        m_gamma[i] = NumberField(this, kGammaIds[i][1], DialogRect(114, y - 1, 40, 12));
        ScriptLabel(this, kGammaIds[i][2], u.m_unit[6], DialogRect(158, y, 44, 10));
    }
    // The order must match the label rows above and the indices OnOK reads: 0 for concrete, 1 and
    // 2 for wet and saturated soil, 3 for water.
    const double gammas[4] = {m_weight.m_gammaC, m_weight.m_gammaS, m_weight.m_gammaT, m_weight.m_gammaW};
    for (int i = 0; i < 4; ++i) {
        m_gamma[i]->SetDouble(gammas[i], u.m_format[10], 0, u.m_limit[5]);
        SetRangeHelp(*m_gamma[i], u.m_format[10], u.m_limit[5]);
    }

    // Reinforcement.
    Group(this, u8"配筋仕様", DialogRect(6, 78, 200, 100));
    Label(this, u8"径", DialogRect(96, 88, 20, 10));
    Label(this, u8"間隔", DialogRect(140, 88, 24, 10));
    Label(this, u8"かぶり", DialogRect(172, 88, 30, 10));
    CTimerStatus::AddHelpString(kRods[0].cover, literal(u8"0～999の範囲で入力してください。"));
    for (int i = 0; i < 6; ++i) {
        const RodRow &row = kRods[i];
        const int y = 100 + 13 * i;
        Label(this, row.label, DialogRect(10, y, 82, 10));
        m_diameter[i] = ComboList(this, row.diameter, {u8"D13", u8"D16", u8"D19", u8"D22", u8"D25", u8"D29", u8"D32"},
                                  DialogRect(92, y - 1, 30, 80), u8"鉄筋径を設定します。");
        Label(this, u8"ctc", DialogRect(124, y, 14, 10));
        m_spacing[i] = new CEnterCombo(this);
        m_spacing[i]->setGeometry(DialogRect(138, y - 1, 28, 60));
        // The spacing combo is built by hand, so its name and control id are set here too; without
        // the name Control could not find it.
        m_spacing[i]->setObjectName(QString::number(row.spacing));
        CTimerStatus::SetControlId(m_spacing[i], row.spacing);
        m_spacing[i]->addItem(QStringLiteral("125"));
        m_spacing[i]->addItem(QStringLiteral("250"));
        FitComboHeight(*m_spacing[i]);
        Label(this, u8"mm", DialogRect(167, y, 10, 10));
        m_cover[i] = NumberField(this, row.cover, DialogRect(178, y - 1, 16, 12));
        CTimerStatus::AddHelpString(row.cover, literal(u8"0～999の範囲で入力してください。"));
        Label(this, u8"mm", DialogRect(195, y, 10, 10));
        const CRodData &rod = m_rodData[row.record];
        // A negative index, meaning a diameter without a list entry, is shown as the first one,
        // D13. OnOK then stores D13 even if the user touched nothing.
        m_diameter[i]->setCurrentIndex(std::max(0, rod.DiameterIndex()));
        m_spacing[i]->Setup(rod.m_spacing, "%3d", 0, 999);
        // The field takes whole millimetres: a cover of 70.6 is shown as 71, and OnOK stores the
        // 71.
        m_cover[i]->SetInt(static_cast<int>(std::lround(rod.m_cover)), "%3d", 0, 999);
    }

    // Soil.
    Group(this, u8"土の設定", DialogRect(212, 4, 216, 215));
    // The optional labelId is for labels that a rule has to open and close with their field; 0
    // marks a label that stays as it is.
    auto comboRow = [&](int y, const char8_t *label, int id, std::initializer_list<const char8_t *> items,
                        const char8_t *help, int labelId = 0) {
        Label(this, label, DialogRect(218, y, 110, 10), labelId);
        return ComboList(this, id, items, DialogRect(330, y - 1, 92, 60), help);
    };
    // A unitId of 0 leaves out the unit label, as for the dimensionless coefficients.
    auto numberRow = [&](int y, const char8_t *label, int id, int labelId, int unitId, const std::string &unit) {
        Label(this, label, DialogRect(218, y, 136, 10), labelId);
        CEnterNum *field = NumberField(this, id, DialogRect(356, y - 1, 36, 12));
        if (unitId)
            ScriptLabel(this, unitId, unit, DialogRect(394, y, 32, 10));
        return field;
    };
    m_normalMethod = comboRow(16, u8"常時の土圧区分", IdNormal, {u8"静止土圧", u8"クーロン土圧", u8"試行くさび"},
                              u8"常時の土圧計算方法を選択します。");
    m_seismicMethod = comboRow(30, u8"地震時の土圧区分", IdSeismic,
                               {u8"地震時静止土圧", u8"地震時主働土圧", u8"試行くさび"},
                               u8"地震時の土圧計算方法を選択します。");
    m_underMethod = comboRow(44, u8"水中の設計水平震度", IdUnder, {u8"直接入力", u8"みかけの水平震度"},
                             u8"水中の設計水平震度の設定方法を選択します。");
    m_K0 = numberRow(60, u8"静止土圧係数", IdK0, IdK0Label, 0, {});
    m_kh = numberRow(74, u8"設計水平震度(空中)", IdKh, 0, 0, {});
    m_khUnder = numberRow(88, u8"設計水平震度(水中)", IdKhUnder, IdKhUnderLabel, 0, {});
    Label(this, u8"常時の主働土圧計算時の主働崩壊角", DialogRect(218, 102, 200, 10), IdAngleSourceLabel);
    m_angleSource = ComboList(this, IdAngleSource, {u8"入力値を使用", u8"計算値を使用"}, DialogRect(330, 114, 92, 40),
                              u8"常時の主働崩壊角を選択します。");
    m_omega = numberRow(130, u8"主働崩壊角(常時)", IdOmega, IdOmegaLabel, IdOmegaUnit, literal(u8"゜"));
    m_phi = numberRow(144, u8"内部摩擦角", IdPhi, 0, 3015, literal(u8"゜"));
    m_c = numberRow(158, u8"粘着力", IdC, IdCLabel, IdCUnit, u.m_unit[7]);
    m_tanPhiB = numberRow(172, u8"基礎と地盤の摩擦係数", IdTanPhiB, IdTanPhiBLabel, 0, {});
    m_cB = numberRow(186, u8"基礎と地盤の付着力", IdCB, IdCBLabel, IdCBUnit, u.m_unit[7]);

    const CSoilData &s = m_soilData;
    // Stored choices are clamped to the list, so a value of 5 selects entry 2 instead of leaving
    // the combo without a selection.
    m_normalMethod->setCurrentIndex(std::clamp(s.m_normalMethod, 0, 2));
    m_seismicMethod->setCurrentIndex(std::clamp(s.m_seismicMethod, 0, 2));
    m_K0->SetDouble(s.m_K0, "%5.2f", 0, 99.99);
    m_kh->SetDouble(m_intensity.m_kh, "%6.3f", 0, 99.999);
    m_underMethod->setCurrentIndex(std::clamp(m_intensity.m_underMethod, 0, 1));
    m_khUnder->SetDouble(m_intensity.m_khUnder, "%6.3f", 0, 99.999);
    m_angleSource->setCurrentIndex(std::clamp(s.m_angleSource, 0, 1));
    m_omega->SetInt(s.m_omega, "%2d", 0, 99);
    m_c->SetDouble(s.m_c, u.m_format[9], 0, u.m_limit[4]);
    // The cast drops any fraction: 32.5 is shown as 32, and OnOK writes 32 back.
    m_phi->SetInt(static_cast<int>(s.m_phi), "%2d", 0, 99);
    m_tanPhiB->SetDouble(s.m_tanPhiB, "%4.2f", 0, 9.99);
    m_cB->SetDouble(s.m_cB, u.m_format[9], 0, u.m_limit[4]);
    SetRangeHelp(*m_c, u.m_format[9], u.m_limit[4]);
    SetRangeHelp(*m_cB, u.m_format[9], u.m_limit[4]);

    // Connected after the selections and field values are set, so loading triggers no rule. The
    // two direct calls below then set the initial state once all fields exist.
    for (CEnterComboList *combo : {m_normalMethod, m_seismicMethod, m_angleSource})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { ApplySoilRule(); });
    connect(m_underMethod, &QComboBox::currentIndexChanged, this, [this] { ApplyUnderWaterRule(); });
    ApplySoilRule();
    ApplyUnderWaterRule();

    CreateCommonButtons(212, 226);
    return true;
}

// Opens or closes the controls with the given ids and skips those that do not exist. Number fields
// go through their own EnableInput; labels and combos use the plain Qt state.
void CDlgStatus::Enable(std::initializer_list<int> ids, bool on)
{
    for (int id : ids) {
        QWidget *w = Control(id);
        if (!w)
            continue;
        if (auto *field = qobject_cast<CEnterNum *>(w))
            field->EnableInput(on ? 1 : 0);
        else
            w->setEnabled(on);
    }
}

// Opens just the soil fields that the chosen methods use. For the normal case n is 0 at rest, 1
// Coulomb, 2 trial wedge; for the seismic case s is 0 at rest, 1 active, 2 trial wedge; f is 0
// when the entered failure angle is used and 1 when it is calculated.
void CDlgStatus::ApplySoilRule()
{
    const int n = m_normalMethod->currentIndex();
    const int s = m_seismicMethod->currentIndex();
    const int f = m_angleSource->currentIndex();
    Enable({IdK0, IdK0Label}, n == 0 || s == 0);
    Enable({IdAngleSource, IdAngleSourceLabel}, n == 1 || s == 0);
    // Choosing the calculated angle closes this field only for Coulomb with a seismic method other
    // than at rest. So n = 1, f = 1, s = 1 closes it, while s = 0 keeps it open whatever f is.
    Enable({IdOmega, IdOmegaLabel, IdOmegaUnit}, n == 0 || (n == 1 && f == 0) || s == 0);
    // Cohesion enters only with a trial wedge, in either case.
    Enable({IdC, IdCLabel, IdCUnit}, n == 2 || s == 2);
}

void CDlgStatus::ApplyUnderWaterRule()
{
    // Entry 1 is the apparent coefficient, for which no direct value is typed.
    Enable({IdKhUnder, IdKhUnderLabel}, m_underMethod->currentIndex() != 1);
}

// Copies the form into the data members without checking combinations of fields. Closed fields are
// read as well, so their values return if the user later switches the method back.
void CDlgStatus::OnOK()
{
    m_weight.m_gammaC = m_gamma[0]->GetDouble();
    m_weight.m_gammaS = m_gamma[1]->GetDouble();
    m_weight.m_gammaT = m_gamma[2]->GetDouble();
    m_weight.m_gammaW = m_gamma[3]->GetDouble();
    for (int i = 0; i < 6; ++i) {
        CRodData &rod = m_rodData[kRods[i].record];
        // The counterpart of DiameterIndex in OnInitDialog: the list position stands for the
        // diameter, so the combo's entries must keep their order.
        rod.SetDiameterByIndex(m_diameter[i]->currentIndex());
        rod.m_spacing = m_spacing[i]->GetInt();
        rod.m_cover = m_cover[i]->GetDouble();
    }
    CSoilData &s = m_soilData;
    s.m_normalMethod = m_normalMethod->currentIndex();
    s.m_seismicMethod = m_seismicMethod->currentIndex();
    s.m_K0 = m_K0->GetDouble();
    m_intensity.m_kh = m_kh->GetDouble();
    m_intensity.m_underMethod = m_underMethod->currentIndex();
    m_intensity.m_khUnder = m_khUnder->GetDouble();
    s.m_angleSource = m_angleSource->currentIndex();
    s.m_omega = m_omega->GetInt();
    s.m_c = m_c->GetDouble();
    s.m_phi = m_phi->GetDouble();
    s.m_tanPhiB = m_tanPhiB->GetDouble();
    s.m_cB = m_cB->GetDouble();
    // Comes last, so the members are complete when the base class ends the input.
    CInputDialog::OnOK();
}
