/*
 * Builds a fixed-layout dialog of check boxes, radio groups, two combo lists and one number field,
 * and moves their states to and from the public m_calcCondition. OnInitDialog creates the controls
 * and loads them from that struct, so the caller has to fill it first; OnOK writes them back and
 * then hands over to the base class. Controls are found again by their decimal id, kept as the Qt
 * object name. A radio choice is stored as its zero-based place in its group, so the order in
 * which the choices are listed is part of the data.
 */
#include "calc/ui/CDlgCalcCondition.h"

#include "calc/model/MarloCommands.h"
#include "calc/ui/CEnterComboList.h"
#include "calc/ui/CEnterNum.h"
#include "calc/ui/DialogControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

using namespace dialogcontrols;

namespace {

// Named ids are the ones used in more than one function. Each serves both as the control's object
// name and as the key of its help text, so the two uses have to change together.
constexpr int IdFrontWeight = 1092, IdFrontInertia = 1104, IdVertical = 1093, IdFrontWater = 1094;
constexpr int IdToe = 1122, IdHeel = 1123, IdSectionHeight = 1101;

// An index with no button leaves the group as it was, so a stored value outside the choices
// selects nothing instead of going through a null pointer.
void setRadio(QButtonGroup *group, int index)
{
    if (QAbstractButton *b = group->button(index))
        b->setChecked(true);
}

// Returns the index given in Radios, or -1 from Qt when no button of the group is checked.
int radio(const QButtonGroup *group)
{
    return group->checkedId();
}

}

CDlgCalcCondition::CDlgCalcCondition(QWidget *parent) : CInputDialog(marlocmd::InputCalcCondition, parent)
{
    // The radio ids are plain numbers here and again in OnInitDialog; a help text reaches its
    // control only while both places agree.
    AddHelpStrings({{IdFrontWeight, u8"前面土砂自重を考慮して安定計算を行います。"},
                    {IdFrontInertia, u8"前面土砂の地震慣性力を考慮して安定計算を行います。"},
                    {IdVertical, u8"土圧の鉛直力を考慮して安定計算を行います。"},
                    {IdFrontWater, u8"前面水圧を考慮してたて壁の断面計算を行います。"},
                    {1095, u8"柔構造樋門設計の手引きの式を使用します。"},
                    {1096, u8"一般的なみかけの震度式を使用します。"},
                    {1097, u8"一般式で断面計算を行います。"},
                    {1098, u8"ノモグラムで断面計算を行います。"},
                    {1135, u8"たて壁・底版と函体の接合部のみ照査します。"},
                    {1136, u8"たて壁と底版の接合部についても照査します。"},
                    {IdToe, u8"つま先版の応力度照査方法を選択します。"},
                    {IdHeel, u8"かかと版の応力度照査方法を選択します。"},
                    {1099, u8"底版付け根での土水圧を用いて函体付け根を照査します。"},
                    {1100, u8"たて壁に作用する土水圧の平均値を用いて函体付け根を照査します。"},
                    {IdSectionHeight, u8"0.000～たて壁高さの範囲で入力してください。"},
                    {1102, u8"底版付け根に作用するせん断力で照査します。"},
                    {1103, u8"底版付け根から部材高の半分離れた位置に作用するせん断力で照査します。"},
                    {1130, u8"0.1度単位で計算します。"},
                    {1131, u8"0.01度単位で計算します。"},
                    {1132, u8"0.001度単位で計算します。"}});
}

CDlgCalcCondition::~CDlgCalcCondition() = default;

// The search is recursive, so it also finds the radio buttons, which are children of their group
// frame and not of the dialog. It gives null before OnInitDialog has created the control, and the
// callers here use the result untested.
QAbstractButton *CDlgCalcCondition::Button(int id) const
{
    return findChild<QAbstractButton *>(QString::number(id));
}

// Depends on ComboList naming the list by its decimal id, as Check and Radios do for their own
// controls.
CEnterComboList *CDlgCalcCondition::Combo(int id) const
{
    return findChild<CEnterComboList *>(QString::number(id));
}

QCheckBox *CDlgCalcCondition::Check(int id, const char8_t *text, const QRect &rect)
{
    auto *box = new QCheckBox(Text(text), this);
    box->setGeometry(rect);
    box->setObjectName(QString::number(id));
    CTimerStatus::SetControlId(box, id);
    return box;
}

// The frame owns the buttons and their positions are relative to it; the returned QButtonGroup
// belongs to the dialog and only handles the exclusive choice.
QButtonGroup *CDlgCalcCondition::Radios(const char8_t *title, const QRect &box,
                                        std::initializer_list<std::pair<int, const char8_t *>> items)
{
    QGroupBox *frame = Group(this, title, box);
    auto *group = new QButtonGroup(this);
    int index = 0;
    // One line more than there are choices leaves room for the frame title. A box 100 high with
    // two choices gives 3 lines and a pitch of 33, so the buttons start at 16 + 4 = 20 and at 53.
    const int lines = 1 + static_cast<int>(items.size());
    const int pitch = box.height() / lines;
    for (const auto &[id, text] : items) {
        auto *button = new QRadioButton(Text(text), frame);
        button->setGeometry(6, pitch / 2 + pitch * index + 4, box.width() - 10, pitch);
        button->setObjectName(QString::number(id));
        CTimerStatus::SetControlId(button, id);
        // The explicit id makes the first choice 0, the next 1 and so on. Left to itself, Qt would
        // hand out negative ids and the stored values would no longer match.
        group->addButton(button, index++);
    }
    return group;
}

bool CDlgCalcCondition::OnInitDialog()
{
    setWindowTitle(Text(u8"計算条件"));
    SetDialogFont(u8"ＭＳ ゴシック", 10);
    SetDialogSize(331, 262);
    // Read-only here: the struct keeps the caller's values until OnOK, so leaving the dialog
    // without OK changes nothing in it.
    const CCalcCondition &c = m_calcCondition;

    Check(IdFrontWeight, u8"安定計算時に前面土砂自重を考慮する", DialogRect(8, 6, 180, 11))->setChecked(c.m_frontWeight != 0);
    Check(IdFrontInertia, u8"前面土砂の地震慣性力を考慮する", DialogRect(18, 18, 170, 11))->setChecked(c.m_frontInertia != 0);
    Check(IdVertical, u8"安定計算時に土圧の鉛直力を考慮する", DialogRect(8, 30, 180, 11))
        ->setChecked(c.m_verticalPressure != 0);
    Check(IdFrontWater, u8"たて壁計算時に前面水位を考慮する", DialogRect(8, 42, 180, 11))->setChecked(c.m_frontWater != 0);

    m_khGroup = Radios(u8"水中の見かけの震度", DialogRect(6, 56, 156, 50),
                       {{1095, u8"柔構造樋門設計の手引き式"}, {1096, u8"一般の見かけ震度の式\nkh'=kh･γt/(γt-γw)"}});
    m_stressGroup = Radios(u8"断面計算", DialogRect(168, 56, 156, 40), {{1097, u8"RC断面計算"}, {1098, u8"ノモグラム"}});
    m_scopeGroup = Radios(u8"断面照査の種類", DialogRect(6, 110, 156, 50),
                          {{1135, u8"函体との接合部のみ照査"}, {1136, u8"函体との接合部および\n逆T型構造物としても照査"}});
    Group(this, u8"底版の照査", DialogRect(168, 100, 156, 44));
    Label(this, u8"つま先版", DialogRect(174, 112, 50, 10));
    CEnterComboList *toe = ComboList(this, IdToe, {u8"片持ち梁", u8"2辺固定版"}, DialogRect(230, 110, 88, 40), nullptr);
    Label(this, u8"かかと版", DialogRect(174, 128, 50, 10));
    CEnterComboList *heel = ComboList(this, IdHeel, {u8"片持ち梁", u8"2辺固定版"}, DialogRect(230, 126, 88, 40), nullptr);
    m_rootGroup = Radios(u8"たて壁函体付け根の土水圧", DialogRect(6, 164, 156, 40),
                         {{1099, u8"底版付け根の値を使用"}, {1100, u8"作用幅の平均値を使用"}});
    Label(this, u8"検討断面位置", DialogRect(168, 150, 64, 10));
    m_sectionHeight = NumberField(this, IdSectionHeight, DialogRect(234, 148, 36, 12));
    Label(this, u8"m", DialogRect(272, 150, 10, 10));
    m_shearGroup = Radios(u8"底版函体付け根のせん断力照査位置", DialogRect(168, 164, 156, 40),
                          {{1102, u8"付け根位置"}, {1103, u8"底版の厚さの半分離れた位置"}});
    m_wedgeGroup = Radios(u8"試行くさびの計算ピッチ", DialogRect(6, 208, 156, 30),
                          {{1130, u8"0.1度"}, {1131, u8"0.01度"}, {1132, u8"0.001度"}});
    // The pitch radios stand in one row.
    for (int i = 0; i < 3; ++i) {
        // Replaces the stacked positions set by Radios. For a frame 162 wide, 150 is shared out,
        // so the three buttons start at 6, 56 and 106 and are 50 wide each.
        QAbstractButton *b = m_wedgeGroup->button(i);
        b->setGeometry(6 + i * (b->parentWidget()->width() - 12) / 3, b->parentWidget()->height() / 2 - 6,
                       (b->parentWidget()->width() - 12) / 3, 16);
    }

    // Values are loaded only after all groups have been filled, since setRadio silently does
    // nothing for a button that is not there yet.
    setRadio(m_khGroup, c.m_khMethod);
    setRadio(m_stressGroup, c.m_stressMethod);
    setRadio(m_scopeGroup, c.m_sectionScope);
    toe->setCurrentIndex(c.m_toeMethod);
    heel->setCurrentIndex(c.m_heelMethod);
    setRadio(m_rootGroup, c.m_rootPressure);
    // The upper bound 9.999 fills the five places of the format exactly.
    m_sectionHeight->SetDouble(c.m_sectionHeight, "%5.3f", 0, 9.999);
    setRadio(m_shearGroup, c.m_shearPosition);
    setRadio(m_wedgeGroup, c.m_wedgeStep);
    // Connected after the first setChecked, which therefore sends nothing to this handler; the
    // direct call below sets the starting state.
    connect(Button(IdFrontWeight), &QAbstractButton::toggled, this, [this] { ApplyFrontRule(); });
    ApplyFrontRule();

    CreateCommonButtons(100, 242);
    return true;
}

// The inertia of the front soil can be chosen only while its weight is considered. Just the
// enabled state changes, so the tick returns as it was when the weight is ticked again.
void CDlgCalcCondition::ApplyFrontRule()
{
    Button(IdFrontInertia)->setEnabled(Button(IdFrontWeight)->isChecked());
}

// The struct is complete before the base class is called, so whatever that call sets off already
// sees the new values.
void CDlgCalcCondition::OnOK()
{
    CCalcCondition &c = m_calcCondition;
    c.m_frontWeight = Button(IdFrontWeight)->isChecked() ? 1 : 0;
    // A ticked box under an unticked one keeps its state.
    c.m_frontInertia = Button(IdFrontInertia)->isChecked() ? 1 : 0;
    c.m_verticalPressure = Button(IdVertical)->isChecked() ? 1 : 0;
    c.m_frontWater = Button(IdFrontWater)->isChecked() ? 1 : 0;
    c.m_khMethod = radio(m_khGroup);
    c.m_stressMethod = radio(m_stressGroup);
    c.m_sectionScope = radio(m_scopeGroup);
    // The list index is the stored value: 0 for the cantilever, 1 for the slab fixed on two sides.
    // The heel list has the same order.
    c.m_toeMethod = Combo(IdToe)->currentIndex();
    c.m_heelMethod = Combo(IdHeel)->currentIndex();
    c.m_rootPressure = radio(m_rootGroup);
    c.m_sectionHeight = m_sectionHeight->GetDouble();
    c.m_shearPosition = radio(m_shearGroup);
    c.m_wedgeStep = radio(m_wedgeGroup);
    CInputDialog::OnOK();
}
