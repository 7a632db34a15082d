// The water-level dialog: the levels of the three water-level cases, either
// the design levels in front of the wall (the residual level behind it is
// calculated) or the depths in front and behind entered directly.
#pragma once

#include "calc/model/CWater.h"
#include "calc/ui/CInputDialog.h"

class CColorGrid;
class CEnterComboList;

class CDlgWater : public CInputDialog
{
    Q_OBJECT
public:
    explicit CDlgWater(QWidget *parent = nullptr);
    ~CDlgWater() override;

    CWater m_water;
    // The combo's choices: "残留水位を計算" (levels entered, mode 1) and
    // "直接入力" (depths entered, mode 0).
    enum class InputMethod { Levels = 0, Depths = 1 };
    InputMethod m_inputMethod = InputMethod::Levels;

    CColorGrid *Grid() const { return m_grid; }
    CEnterComboList *MethodCombo() const { return m_methodCombo; }
    // The record rows shown in grid rows 1 to 4 for a method.
    static const int (&RowsFor(InputMethod method))[4];

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DrawPreview(platform::dc::DrawDc &dc, const platform::dc::Rect &rect) override;

private:
    void OnMethodChanged();
    void ShowRows();

    CColorGrid *m_grid = nullptr;
    CEnterComboList *m_methodCombo = nullptr;
};
