// The shape dialog, first of the input chain: the breast-wall section and
// the backfill in one dimension grid, the backfill type, and a figure of
// the dimension symbols. OK is refused until the section and the backfill
// are complete.
#pragma once

#include "calc/model/CShape.h"
#include "calc/model/CSoilShape.h"
#include "calc/ui/CInputDialog.h"

class CColorGrid;
class CEnterComboList;

class CDlgShape : public CInputDialog
{
    Q_OBJECT
public:
    explicit CDlgShape(QWidget *parent = nullptr);
    ~CDlgShape() override;

    // 1 after an OnOK that accepted the input, 0 after one that refused it.
    int m_accepted = 0;
    CSoilShape m_soilShape;
    CShape m_shape;
    // The backfill type shown.
    CSoilShape::Fill m_fillType = CSoilShape::Fill::Horizontal;

    CColorGrid *Grid() const { return m_grid; }
    CEnterComboList *FillTypeCombo() const { return m_fillCombo; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DrawPreview(platform::dc::DrawDc &dc, const platform::dc::Rect &rect) override;

private:
    static void OnCellChanged(CColorGrid *grid, int column, int row);
    void OnFillTypeChanged();
    void LayOutForType();
    void ReadGrid();
    void UpdateSums();
    void SetGridHelp(int row);

    int m_hostHeight = 0;
    CColorGrid *m_grid = nullptr;
    CEnterComboList *m_fillCombo = nullptr;
};
