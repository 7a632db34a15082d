/*
 * Builds the dialog for the allowable values from m_allow and writes the fields back to it.
 * OnInitDialog creates the controls, fills them in the units of m_unitString and only then
 * connects the signals. From there the check box drives ApplyStabilityRule, which switches the
 * safety-factor controls, and the strength list drives OnStrengthChanged, which carries standard
 * stresses over to the new strength. OnOK collects the fields by control id. m_allow must be set
 * before the dialog is initialised.
 */
#include "calc/ui/CDlgAllow.h"

#include "calc/model/MarloCommands.h"
#include "calc/model/CUnitString.h"
#include "calc/ui/CEnterComboList.h"
#include "calc/ui/CEnterNum.h"
#include "calc/ui/CTStatic.h"
#include "calc/ui/DialogControls.h"
#include "platform/sjis/Sjis.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include <cmath>

using namespace dialogcontrols;
using platform::sjis::literal;

namespace {

constexpr int IdCheck = 1127;
constexpr int IdNNormal = 1037, IdNSeismic = 1038;
constexpr int IdFsNormal = 1039, IdFsSeismic = 1040;
constexpr int IdSliding = 1091;
constexpr int IdQaNormal = 1041, IdQaSeismic = 1042;
constexpr int IdStrength = 1133;
constexpr int IdSigmaCaNormal = 1045, IdSigmaCaSeismic = 1046;
constexpr int IdTauNormal = 1047, IdTauSeismic = 1048;
constexpr int IdSigmaSaNormal = 1043, IdSigmaSaSeismic = 1044;

// Standard allowable stresses by strength index, SI then conventional:
// sigma_ca normal, seismic, tau_ca normal, seismic.
constexpr double kStandardSI[4][4] = {{7, 10.5, 0.36, 0.54}, {8, 12, 0.39, 0.58}, {9, 13.5, 0.42, 0.63},
                                      {10, 15, 0.45, 0.67}};
// The rows must keep the order of the strength list, since OnStrengthChanged uses the list index
// as row: row 1 belongs to 240, where 80 is the standard normal sigma_ca.
constexpr double kStandardConventional[4][4] = {{70, 105, 3.6, 5.4}, {80, 120, 3.9, 5.8}, {90, 135, 4.2, 6.3},
                                                {100, 150, 4.5, 6.7}};

}

// A null unitString selects default units. The pointer is kept and read again later, so its object
// must outlive the dialog's use of it. The ranges in these texts repeat the bounds given to SetInt
// and SetDouble in OnInitDialog and must change with them.
CDlgAllow::CDlgAllow(const CUnitString *unitString, QWidget *parent)
    : CInputDialog(marlocmd::InputAllow, parent), m_unitString(unitString)
{
    AddHelpStrings({{IdCheck, u8"滑動・転倒・支持の照査を行います。"},
                    {IdNNormal, u8"1～9の範囲で入力してください。"},
                    {IdNSeismic, u8"1～9の範囲で入力してください。"},
                    {IdFsNormal, u8"0.0～9.9の範囲で入力してください。"},
                    {IdFsSeismic, u8"0.0～9.9の範囲で入力してください。"}});
}

CDlgAllow::~CDlgAllow() = default;

// Looks the field up by its object name, the id in decimal, and gives null when there is no such
// child, as before OnInitDialog has run.
CEnterNum *CDlgAllow::Field(int id) const
{
    return findChild<CEnterNum *>(QString::number(id));
}

bool CDlgAllow::IsSI() const
{
    return !m_unitString || m_unitString->m_isSI;
}

bool CDlgAllow::OnInitDialog()
{
    setWindowTitle(Text(u8"安全率・許容応力度"));
    SetDialogFont(u8"ＭＳ ゴシック", 10);
    SetDialogSize(295, 276);
    CUnitString fallback;
    const CUnitString &u = m_unitString ? *m_unitString : fallback;
    const CAllow &a = m_allow;

    m_checkBox = new QCheckBox(Text(u8"安定照査を行う"), this);
    m_checkBox->setGeometry(DialogRect(10, 6, 120, 12));
    m_checkBox->setObjectName(QString::number(IdCheck));
    CTimerStatus::SetControlId(m_checkBox, IdCheck);
    m_check = a.m_checkStability != 0 ? 1 : 0;
    m_checkBox->setChecked(m_check != 0);

    Label(this, u8"常時", DialogRect(180, 20, 30, 10));
    Label(this, u8"地震時", DialogRect(218, 20, 36, 10));
    // Both fields start one unit above y to line up with a label placed at y; the normal value is
    // on the left, the seismic one on the right.
    auto pair = [&](int y, int normalId, int seismicId) {
        CEnterNum *n = NumberField(this, normalId, DialogRect(172, y - 1, 36, 12));
        CEnterNum *s = NumberField(this, seismicId, DialogRect(214, y - 1, 36, 12));
        return std::pair{n, s};
    };

    // The safety-factor group: everything from here up to the unit label 1051.
    std::vector<QWidget *> group;
    // Collects what ApplyStabilityRule has to switch. The check box stays out, as it must remain
    // usable to switch the group on again.
    group.push_back(Group(this, u8"安定計算の安全率", DialogRect(6, 30, 283, 92)));
    group.push_back(Label(this, u8"偏心量の範囲", DialogRect(12, 44, 80, 10)));
    group.push_back(Label(this, u8"|e|≦", DialogRect(120, 44, 26, 10)));
    // B over a fraction bar over each divisor.
    for (int x : {172, 214}) {
        group.push_back(Label(this, u8"B", DialogRect(x + 16, 38, 10, 10)));
        auto *bar = new QFrame(this);
        bar->setFrameShape(QFrame::HLine);
        bar->setGeometry(DialogRect(x, 48, 36, 1));
        group.push_back(bar);
    }
    auto [nN, nS] = pair(51, IdNNormal, IdNSeismic);
    group.push_back(nN);
    group.push_back(nS);
    group.push_back(Label(this, u8"滑動に対する安全率", DialogRect(12, 66, 100, 10)));
    group.push_back(ScriptLabel(this, 1049, u8"F_S", DialogRect(140, 66, 30, 10)));
    auto [fsN, fsS] = pair(66, IdFsNormal, IdFsSeismic);
    group.push_back(fsN);
    group.push_back(fsS);
    group.push_back(Label(this, u8"滑動の照査時の底版面積", DialogRect(12, 82, 120, 10)));
    m_slidingCombo = ComboList(this, IdSliding, {u8"全面積", u8"有効戴荷面積"}, DialogRect(172, 80, 78, 40),
                               u8"滑動の照査方法を選択します。");
    group.push_back(m_slidingCombo);
    group.push_back(Label(this, u8"許容支持力度", DialogRect(12, 100, 100, 10)));
    group.push_back(ScriptLabel(this, 1050, u8"q_a", DialogRect(140, 100, 30, 10)));
    auto [qaN, qaS] = pair(100, IdQaNormal, IdQaSeismic);
    group.push_back(qaN);
    group.push_back(qaS);
    group.push_back(ScriptLabel(this, 1051, u.m_unit[7], DialogRect(253, 100, 36, 10)));
    m_stabilityGroup = group;

    Group(this, u8"許容応力度", DialogRect(6, 126, 283, 110));
    Label(this, u8"コンクリートの設計基準強度", DialogRect(12, 140, 130, 10));
    ScriptLabel(this, 1086, u8"σ_c_k", DialogRect(140, 140, 30, 10));
    m_strength = ComboList(this, IdStrength, {u8" 21.0", u8" 24.0", u8" 27.0", u8" 30.0"}, DialogRect(172, 138, 36, 60),
                           u8"コンクリートの設計基準強度を選択します。");
    ScriptLabel(this, 1056, u.m_unit[5], DialogRect(212, 140, 50, 10));
    auto row = [&](int y, const char8_t *label, const char8_t *symbol, int symbolId, int unitId, int normalId,
                   int seismicId) {
        Label(this, label, DialogRect(12, y, 128, 10));
        ScriptLabel(this, symbolId, symbol, DialogRect(140, y, 30, 10));
        ScriptLabel(this, unitId, u.m_unit[5], DialogRect(253, y, 36, 10));
        return pair(y, normalId, seismicId);
    };
    auto [caN, caS] = row(160, u8"コンクリート許容曲げ圧縮応力度", u8"σ_c_a", 1084, 1053, IdSigmaCaNormal,
                          IdSigmaCaSeismic);
    auto [tauN, tauS] = row(178, u8"コンクリート許容せん断応力度", u8"τ_c_a", 1085, 1054, IdTauNormal, IdTauSeismic);
    auto [saN, saS] = row(196, u8"鉄筋許容引張応力度", u8"σ_s_a", 1083, 1052, IdSigmaSaNormal, IdSigmaSaSeismic);

    // 1. The conventional strengths.
    if (!IsSI()) {
        // Has to run before the signal is connected: clear() and the first addItem() both change
        // the index, and OnStrengthChanged would then store 210 as the strength.
        m_strength->clear();
        for (const char *item : {" 210", " 240", " 270", " 300"})
            m_strength->addItem(QString::fromLatin1(item));
    }

    // 2. The values.
    nN->SetInt(a.m_nNormal, "%1d", 1, 9);
    nS->SetInt(a.m_nSeismic, "%1d", 1, 9);
    fsN->SetDouble(a.m_fsNormal, "%3.1f", 0.0, 9.9);
    fsS->SetDouble(a.m_fsSeismic, "%3.1f", 0.0, 9.9);
    m_slidingBase = std::clamp(a.m_slidingBase, 0, 1);
    m_slidingCombo->setCurrentIndex(m_slidingBase);
    struct Unit {
        CEnterNum *field;
        double value;
        int format, bound;
    };
    // The last two numbers index the format and limit tables of the unit system, so one loop
    // serves both systems.
    const Unit units[8] = {{qaN, a.m_qaNormal, 8, 3},          {qaS, a.m_qaSeismic, 8, 3},
                           {saN, a.m_sigmaSaNormal, 7, 2},     {saS, a.m_sigmaSaSeismic, 7, 2},
                           {caN, a.m_sigmaCaNormal, 7, 2},     {caS, a.m_sigmaCaSeismic, 7, 2},
                           {tauN, a.m_tauNormal, 6, 1},        {tauS, a.m_tauSeismic, 6, 1}};
    for (const Unit &f : units) {
        f.field->SetDouble(f.value, u.m_format[f.format], 0, u.m_limit[f.bound]);
        SetRangeHelp(*f.field, u.m_format[f.format], u.m_limit[f.bound]);
    }
    // Picks the item whose text begins with the formatted strength. Blanks count, so the items
    // need the same leading blanks that m_format[7] produces. Without a match the index stays as
    // it was.
    const std::string strength = CEnterNum::FormatDouble(u.m_format[7], a.m_sigmaCk);
    for (int i = 0; i < m_strength->count(); ++i)
        if (m_strength->itemText(i).toStdString().rfind(strength, 0) == 0)
            m_strength->setCurrentIndex(i);
    connect(m_strength, &QComboBox::currentIndexChanged, this, &CDlgAllow::OnStrengthChanged);
    connect(m_checkBox, &QCheckBox::toggled, this, [this] { ApplyStabilityRule(); });
    // Called once by hand, because setChecked ran before toggled was connected.
    ApplyStabilityRule();

    CreateCommonButtons(20, 250);
    return true;
}

// Number fields are switched through EnableInput, the other widgets through setEnabled. OnOK reads
// the fields whatever their state, so switching the check off does not skip them.
void CDlgAllow::ApplyStabilityRule()
{
    m_check = m_checkBox->isChecked() ? 1 : 0;
    for (QWidget *w : m_stabilityGroup) {
        if (auto *field = qobject_cast<CEnterNum *>(w))
            field->EnableInput(m_check);
        else
            w->setEnabled(m_check != 0);
    }
}

// Index -1, which an emptied list reports, is ignored. Example in SI: going from 21 to 24 gives j
// = 0 and k = 1, so a normal sigma_ca of 7 becomes 8 and a normal tau of 0.36 becomes 0.39, while
// an entered 7.5 stays.
void CDlgAllow::OnStrengthChanged(int k)
{
    if (k < 0 || k > 3)
        return;
    const bool si = IsSI();
    const double ck = m_allow.m_sigmaCk;
    // Row of the previous strength, cut towards zero: 22.5 gives row 0, while 33 gives 4, outside
    // the table, and then no stress is replaced.
    const int j = static_cast<int>(si ? (ck - 21) / 3 : (ck - 210) / 30);
    const auto &table = si ? kStandardSI : kStandardConventional;
    if (j >= 0 && j <= 3) {
        CEnterNum *fields[4] = {Field(IdSigmaCaNormal), Field(IdSigmaCaSeismic), Field(IdTauNormal),
                                Field(IdTauSeismic)};
        // The comparison is exact: a value that differs at all from the standard one counts as the
        // user's own.
        for (int i = 0; i < 4; ++i)
            if (fields[i]->GetDouble() == table[j][i])
                fields[i]->SetDoubleValue(table[k][i], true);
    }
    // Updated last, since it serves as the previous strength above and does so again on the next
    // change.
    m_allow.m_sigmaCk = si ? 21 + 3 * k : 210 + 30 * k;
}

void CDlgAllow::OnOK()
{
    CAllow &a = m_allow;
    a.m_checkStability = m_checkBox->isChecked() ? 1 : 0;
    a.m_nNormal = Field(IdNNormal)->GetInt();
    a.m_nSeismic = Field(IdNSeismic)->GetInt();
    a.m_fsNormal = Field(IdFsNormal)->GetDouble();
    a.m_fsSeismic = Field(IdFsSeismic)->GetDouble();
    a.m_slidingBase = m_slidingCombo->currentIndex();
    a.m_qaNormal = Field(IdQaNormal)->GetDouble();
    a.m_qaSeismic = Field(IdQaSeismic)->GetDouble();
    a.m_sigmaSaNormal = Field(IdSigmaSaNormal)->GetDouble();
    a.m_sigmaSaSeismic = Field(IdSigmaSaSeismic)->GetDouble();
    a.m_sigmaCaNormal = Field(IdSigmaCaNormal)->GetDouble();
    a.m_sigmaCaSeismic = Field(IdSigmaCaSeismic)->GetDouble();
    a.m_tauNormal = Field(IdTauNormal)->GetDouble();
    a.m_tauSeismic = Field(IdTauSeismic)->GetDouble();
    // Taken from the item's text, so the same line serves " 21.0" and " 210".
    a.m_sigmaCk = CEnterNum::ToDouble(m_strength->currentText().toStdString());
    CInputDialog::OnOK();
}
