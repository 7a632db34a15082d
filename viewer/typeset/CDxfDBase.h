// Drawing settings of one DXF figure with its off-screen bitmap.
#pragma once

#include "platform/dc/DcTypes.h"

#include <memory>
#include <string>

namespace platform::dc {
class DrawDc;
}
struct DxfPenSettings;

class CDxfDBase {
public:
    // Draw flag bits.
    enum DrawFlags : int {
        kUseDxfColors = 0x1,
        kWidthByColor = 0x2,
        kColors0And7Black = 0x4,
    };

    CDxfDBase();
    virtual ~CDxfDBase();
    CDxfDBase(const CDxfDBase &) = delete;
    CDxfDBase &operator=(const CDxfDBase &) = delete;

    //----- pen table (index 1-7; any other index reads entry 0)
    virtual void SetPenWidth(int index, int width);
    virtual int GetPenWidth(int index) const;
    virtual void SetPenColor(int index, platform::dc::ColorRef color);
    virtual platform::dc::ColorRef GetPenColor(int index) const;

    //----- settings (each marks the bitmap dirty only when the value changes)
    // Frame in logical units, top and bottom measured downward from the page top.
    void SetFrameRect(const platform::dc::Rect &frame);
    const platform::dc::Rect &GetFrameRect() const { return m_frame; }
    void SetFontFace(const std::string &face);
    const std::string &GetFontFace() const { return m_fontFace; }
    // The draw flags of a report's "DrawMode": 1 the file's colours, 2 pen
    // widths by colour, any other one colour; colours 0 and 7 draw black.
    static int DrawFlagsOfMode(int drawMode);
    void SetDrawFlags(int flags);
    int GetDrawFlags() const;
    bool UsesDxfColors() const { return m_useDxfColors; }
    bool WidthByColor() const { return m_widthByColor; }
    bool Colors0And7Black() const { return m_colors0And7Black; }
    void SetArcMode(int mode);
    int GetArcMode() const { return m_arcMode; }
    void SetHAlign(int h);
    int GetHAlign() const { return m_hAlign; }
    void SetVAlign(int v);
    int GetVAlign() const { return m_vAlign; }
    // Millimetres per logical unit of the target; never dirties.
    void SetScale(double mmPerUnit) { m_scale = mmPerUnit; }
    double GetScale() const { return m_scale; }

    // The report's DXF settings: pen width indexes of colours 1-7 (turned
    // into 1/100 mm by the pen-width table), DrawMode 0, 1 or 2 (flags 4, 5,
    // 6), the arc mode and the face of TEXT entities.
    void ApplyReportSettings(const int widthIndexes[7], int drawMode, int arcMode, const std::string &face);
    // The same from the application's DXF settings.
    void ApplyReportSettings(const DxfPenSettings &dxf, const std::string &face);

    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

    //----- drawing
    void SetTarget(platform::dc::DrawDc *target) { m_target = target; }
    platform::dc::DrawDc *GetTarget() const { return m_target; }
    // While set, GetDrawDC gives the target even when a bitmap exists.
    void SetDrawDirect(bool direct) { m_direct = direct; }
    // The target when it is a printer, when drawing directly or without an
    // off-screen context; else the off-screen context.
    platform::dc::DrawDc *GetDrawDC() const;
    platform::dc::DrawDc *GetOffscreen() const { return m_offscreen.get(); }
    // Releases the previous entity pen and selects the one of DXF colour n.
    void SelectEntityPen(int colorNumber);
    void ReleaseEntityPen();
    // The pen SelectEntityPen makes for colour n (for tests and callers that draw alike).
    platform::dc::Pen EntityPen(int colorNumber) const;
    // A fresh off-screen context compatible with the target, width x height
    // logical units, filled with the target's background colour. False when
    // no bitmap of that size can be made.
    bool PrepareBitmap(platform::dc::DrawDc &target, int width, int height);
    // How many bitmaps PrepareBitmap has made.
    int BitmapGeneration() const { return m_bitmapGeneration; }

private:
    platform::dc::Rect m_frame;
    std::string m_fontFace;
    bool m_useDxfColors = false;
    bool m_widthByColor = false;
    bool m_colors0And7Black = true;
    int m_arcMode = 0;
    int m_hAlign = 0;
    int m_vAlign = 0;
    platform::dc::ColorRef m_penColor[8];
    int m_penWidth[8];
    bool m_dirty = true;
    double m_scale = 0.01;

    platform::dc::DrawDc *m_target = nullptr;
    bool m_direct = false;
    std::unique_ptr<platform::dc::DrawDc> m_offscreen;
    int m_bitmapGeneration = 0;
    bool m_penSelected = false;
    platform::dc::DrawDc *m_penDc = nullptr;
    std::unique_ptr<platform::dc::Pen> m_replacedPen;
};
