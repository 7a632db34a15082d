// The box-culvert dialog (from the subgrade-reaction dialog): the box
// section with its rectangular or circular void, the gate-column loads and
// a figure of the box. An inconsistent section is refused and the row to
// mend becomes current.
#pragma once

#include "calc/model/CBoxShape.h"
#include "calc/ui/CInputDialog.h"

class CColorGrid;
class CEnterComboList;
class CEnterNum;
class CUnitString;

class CDlgBox : public CInputDialog
{
    Q_OBJECT
public:
    explicit CDlgBox(const CUnitString *unitString, QWidget *parent = nullptr);
    ~CDlgBox() override;

    CBoxShape m_boxShape;
    CBoxShape::Section m_voidType = CBoxShape::Section::Rectangle;

    CColorGrid *Grid() const { return m_grid; }
    CEnterComboList *TypeCombo() const { return m_typeCombo; }
    CEnterNum *LoadField(int kind) const { return m_load[kind]; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DrawPreview(platform::dc::DrawDc &dc, const platform::dc::Rect &rect) override;

private:
    static void OnCellChanged(CColorGrid *grid, int column, int row);
    void OnTypeChanged();
    void ApplyTypeRule();
    void WriteValues();
    void ReadGrid();

    const CUnitString *m_unitString;
    CColorGrid *m_grid = nullptr;
    CEnterComboList *m_typeCombo = nullptr;
    CEnterNum *m_load[2] = {};
};
