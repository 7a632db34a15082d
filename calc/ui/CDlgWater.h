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
    // 0 "残留水位を計算" (mode 1), 1 "直接入力" (mode 0).
    int m_inputMethod = 0;

    CColorGrid *Grid() const { return m_grid; }
    CEnterComboList *MethodCombo() const { return m_methodCombo; }
    // The record rows shown in grid rows 1 to 4 for a method.
    static const int (&RowsFor(int method))[4];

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
