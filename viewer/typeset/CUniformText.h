// A text run: bytes in one character format that measure and draw
// themselves. Paragraphs own lists of them.
#pragma once

#include <algorithm>
#include <string>

#include "viewer/report/Helpers.h"
#include "viewer/report/CFormatedFont.h"

class CUniformText : public IFontFormat {
public:
    explicit CUniformText(const CFormatedFont &format);
    virtual ~CUniformText();

    //----- format, forwarded (setters that change geometry mark the run)

    int GetSize() const override { return m_format.GetSize(); }
    void SetSize(int size) override;
    std::string GetFaceName() const override { return m_format.GetFaceName(); }
    void SetFaceName(const std::string &face) override;
    int GetRotation() const override { return m_format.GetRotation(); }
    void SetRotation(int tenths) override;
    int GetLineRotation() const override { return m_format.GetLineRotation(); }
    void SetLineRotation(int tenths) override;
    unsigned char GetStrikeOut() const override { return m_format.GetStrikeOut(); }
    void SetStrikeOut(unsigned char flag) override { m_format.SetStrikeOut(flag); }
    unsigned char GetUnderline() const override { return m_format.GetUnderline(); }
    void SetUnderline(unsigned char flag) override { m_format.SetUnderline(flag); }
    bool IsBold() const override { return m_format.IsBold(); }
    void SetBold(int flag) override;
    bool IsItalic() const override { return m_format.IsItalic(); }
    void SetItalic(unsigned char flag) override;
    bool IsFixedPitch() const override { return m_format.IsFixedPitch(); }
    void SetFixedPitch(bool flag) override;
    int GetScript() const override { return m_format.GetScript(); }
    void SetScript(int script) override;
    int GetCharSpacing() const override { return m_format.GetCharSpacing(); }
    void SetCharSpacing(int spacing) override;
    platform::dc::ColorRef GetTextColor() const override { return m_format.GetTextColor(); }
    void SetTextColor(platform::dc::ColorRef color) override { m_format.SetTextColor(color); }
    int GetBackColor() const override { return m_format.GetBackColor(); }
    void SetBackColor(int color) override { m_format.SetBackColor(color); }
    bool IsSuperscript() const override { return m_format.IsSuperscript(); }
    bool IsSubscript() const override { return m_format.IsSubscript(); }
    bool IsCellSuperscript() const override { return m_format.IsCellSuperscript(); }
    bool IsCellSubscript() const override { return m_format.IsCellSubscript(); }

    const CFormatedFont &GetFormat() const { return m_format; }

    //----- text and layout state

    // Neither marks the run: runs are filled before they are first measured.
    void SetText(const std::string &text) { m_text = text; }
    void AppendChar(char byte) { m_text.push_back(byte); }
    const std::string &GetText() const { return m_text; }

    bool IsLastRun() const { return m_lastRun; }
    void SetLastRun(bool last) { m_lastRun = last; }
    int GetExtraWidth() const { return m_extraWidth; }
    // Held within the range of a format's lengths.
    void SetExtraWidth(int extra) { m_extraWidth = std::clamp(extra, -CFormatedFont::kMaxLength, CFormatedFont::kMaxLength); }
    bool NeedsMeasure() const { return m_needsMeasure; }
    void SetNeedsMeasure(bool needs) { m_needsMeasure = needs; }
    // Valid after Measure: the output point offset and the y-up box, both
    // relative to the point the run is drawn at.
    const LogPoint &GetOrigin() const { return m_origin; }
    const LogRect &GetExtent() const { return m_extent; }

    //----- measuring and drawing

    void Measure(platform::dc::MeasureDc *dc);
    // Draws with the output point at (x, y); measures first when marked.
    virtual void Draw(platform::dc::DrawDc &dc, int x, int y);

private:
    CFormatedFont m_format;
    std::string m_text;
    bool m_lastRun = false;
    int m_extraWidth = 0;
    bool m_needsMeasure = true;
    LogPoint m_origin;
    LogRect m_extent;
};
