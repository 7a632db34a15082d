// The surcharge dialog: up to three distributed loads for the normal study
// cases and three for the seismic ones, with their counts, in one grid,
// and a figure of the load's position, width and intensity.
#pragma once

#include "calc/model/COverLoad.h"
#include "calc/model/CUnitString.h"
#include "calc/ui/CInputDialog.h"

class CColorGrid;
class CEnterNum;

class CDlgOverload : public CInputDialog
{
    Q_OBJECT
public:
    explicit CDlgOverload(QWidget *parent = nullptr);
    ~CDlgOverload() override;

    CUnitString m_unitString;
    int m_loadCount[2] = {1, 1};
    COverLoad m_overLoad[6];

    CColorGrid *Grid() const { return m_grid; }
    CEnterNum *CountField(int kind) const { return m_countEdit[kind]; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DrawPreview(platform::dc::DrawDc &dc, const platform::dc::Rect &rect) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void OnCellChanged(CColorGrid *grid, int column, int row);
    void OnCountLeft(int kind);
    void FillRows();
    void ReadGrid();

    int m_liveList = 0;
    CColorGrid *m_grid = nullptr;
    CEnterNum *m_countEdit[2] = {};
};
