// A character format: font description, spacing, rotations, colours, pitch
// and script; measures and draws single texts on a device context.
#pragma once

#include <algorithm>
#include <string>

#include "viewer/report/Helpers.h"
#include "viewer/report/CLogfont.h"
#include "viewer/report/IFontFormat.h"

namespace platform::dc {
class MeasureDc;
class DrawDc;
}

class CFormatedFont : public IFontFormat {
public:
    CFormatedFont();
    CFormatedFont(const CFormatedFont &other);
    CFormatedFont &operator=(const CFormatedFont &other);
    virtual ~CFormatedFont();

    //----- format values

    // Sizes and spacings come from report sources: they are kept within
    // +-kMaxLength (655 inches), where the widths of a line cannot overflow.
    static constexpr int kMaxLength = 65535;
    int GetSize() const override { return m_size; }
    void SetSize(int size) override { m_size = std::clamp(size, -kMaxLength, kMaxLength); }
    std::string GetFaceName() const override { return m_font.face(); }
    // Cut to 31 bytes.
    void SetFaceName(const std::string &face) override { m_font.setFaceName(face); }
    int GetRotation() const override { return m_rotation; }
    void SetRotation(int tenths) override { m_rotation = tenths; }
    int GetLineRotation() const override { return m_lineRotation; }
    void SetLineRotation(int tenths) override { m_lineRotation = tenths; }
    unsigned char GetStrikeOut() const override { return m_font.strikeOut; }
    void SetStrikeOut(unsigned char flag) override { m_font.strikeOut = flag; }
    unsigned char GetUnderline() const override { return m_font.underline; }
    void SetUnderline(unsigned char flag) override { m_font.underline = flag; }
    bool IsBold() const override { return m_font.weight == 700; }
    void SetBold(int flag) override { m_font.weight = flag ? 700 : 400; }
    bool IsItalic() const override { return m_font.italic == 1; }
    void SetItalic(unsigned char flag) override { m_font.italic = flag; }
    bool IsFixedPitch() const override { return m_fixedPitch; }
    void SetFixedPitch(bool flag) override { m_fixedPitch = flag; }
    // 0 normal, 1 superscript, 2 subscript, 3 and 4 the same keeping the
    // full-size advance.
    int GetScript() const override { return m_script; }
    void SetScript(int script) override { m_script = script; }
    int GetCharSpacing() const override { return m_charSpacing; }
    void SetCharSpacing(int spacing) override { m_charSpacing = std::clamp(spacing, -kMaxLength, kMaxLength); }
    platform::dc::ColorRef GetTextColor() const override { return m_textColor; }
    // kSysWindowTextColor is stored as that colour's current value.
    void SetTextColor(platform::dc::ColorRef color) override;
    int GetBackColor() const override { return m_backColor; }
    // kSysWindowColor is stored as that colour's value; kNoBackColor is none.
    void SetBackColor(int color) override;
    bool IsSuperscript() const override { return m_script == kScriptSuper; }
    bool IsSubscript() const override { return m_script == kScriptSub; }
    bool IsCellSuperscript() const override { return m_script == kScriptCellSuper; }
    bool IsCellSubscript() const override { return m_script == kScriptCellSub; }

    const CLogfont &GetLogfont() const { return m_font; }
    CLogfont &GetLogfont() { return m_font; }

    //----- measuring and drawing

    // Selects the description into the context unless its current font is
    // already equal; false without a context or when nothing changed.
    static bool SelectFont(platform::dc::MeasureDc *dc, const platform::dc::LogFont &font);
    // Font, text alignment by script, text colour and a transparent
    // background for output in this format.
    void SelectInto(platform::dc::MeasureDc &dc);
    // The extent of the bytes in the context's current font; without a
    // context size x bytes / 2 wide and size high.
    LogSize GetTextExtent(platform::dc::MeasureDc *dc, const std::string &text) const;
    // Output point offset and y-up box of a text in this format, relative
    // to the point the text is drawn at.
    void MeasureText(platform::dc::MeasureDc *dc, LogPoint &origin, LogRect &box, const std::string &text);

    // Small size of the scripts: size x 0.67, truncated.
    int GetSmallSize() const { return int(m_size * 0.67); }

private:
    CLogfont m_font;
    int m_charSpacing = 0;
    int m_rotation = 0;
    int m_lineRotation = 0;
    platform::dc::ColorRef m_textColor;
    int m_backColor = kNoBackColor;
    bool m_fixedPitch = false;
    int m_script = kScriptNone;
    int m_size = 210;
};
