// Label that draws one-character superscripts ("^x") and subscripts ("_x").
#pragma once

#include <QLabel>
#include <optional>
#include <string>

#include "platform/dc/DcTypes.h"
#include "platform/dc/LogFont.h"

namespace platform::dc {
class DrawDc;
class MeasureDc;
}

class CTStatic : public QLabel
{
    Q_OBJECT
public:
    explicit CTStatic(QWidget *parent = nullptr);
    ~CTStatic() override;

    // CP932 text with script markers; the label takes the measured width,
    // and grows upward and downward by what its scripts need, so that the
    // plain text stays where it was.
    void SetText(const std::string &text);
    const std::string &GetText() const { return m_text; }
    // Width and height of the text in the control's font.
    platform::dc::Size MeasureText(const std::string &text);

    // The control's font; by default the widget's own.
    void SetControlFont(const platform::dc::LogFont &font) { m_controlFont = font; m_scriptFont.reset(); }
    platform::dc::LogFont ControlFont() const;
    // The font of the script characters.
    const platform::dc::LogFont &ScriptFont();

    // Pixels a raised script reaches above the text's top and a lowered one
    // below its bottom.
    void ScriptMargins(const std::string &text, int &above, int &below);

    // Draws the text with its top-left corner at (x, y) in the control's font.
    void DrawText(platform::dc::DrawDc &dc, int x, int y, const std::string &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    platform::dc::Size MeasureScriptText(platform::dc::MeasureDc &dc, std::string_view text);
    // Draws from x and returns the x after the text.
    int DrawScriptText(platform::dc::DrawDc &dc, int x, int y, std::string_view text);
    void InvalidateParentArea();

    std::optional<platform::dc::LogFont> m_controlFont;
    std::optional<platform::dc::LogFont> m_scriptFont;
    std::string m_text;
    // The margins the label was grown by for its text.
    int m_above = 0;
    int m_below = 0;
};
