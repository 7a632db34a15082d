// The title page of the layout pass: the defaults of a
// "@TitlePage_Begin;" ... "@TitlePage_End;" block, given to the commands
// inside it, and the writing of its text lines.
#pragma once

#include "viewer/layout/LayoutSeams.h"

#include <string>

class SourceLineReader;

// "x=" x ";y=" (y + yOffset) ";height=" h ";external=" e ";interval=" i,
// without a line end.
std::string PositionRecordXY(int x, int y, int height, int external, int interval, int yOffset);

class COrvinTitlePageCmd : public ILayoutTitlePage {
public:
    // Sentinels of the unset defaults.
    static constexpr int kUnset = -9999;
    static constexpr float kUnsetScale = 1e-6f;

    // The application's default face and line spacing, used where the
    // title page sets none.
    COrvinTitlePageCmd(const std::string &defaultFace, int defaultLeading);

    //----- the layout pass's seam

    // Opens the title page with the line's defaults; the line is kept.
    void Begin(const std::string &line) override;
    bool IsActive() const override { return m_active; }
    void End(int &lineTotal) override;
    // Inserts the set defaults as keys right after the command's first
    // ";" where the line has no such key.
    void ApplyDefaults(std::string &line) override;
    bool WriteLine(platform::dc::MeasureDc &dc, int &y, WorkFileWriter &writer, const std::string &line,
                   int cellWidth, int limit, int width, int yOffset) override;

    //----- the defaults one by one

    // Each set default is copied into the caller's variable.
    void ApplyDefaults(std::string &face, int &size, float &scale, int &leftMargin, int &underline,
                       int &externalLeading, std::string &align) const;
    // "FontName=" and "Underline=" at position where the line lacks them.
    void InsertKeys(std::string &line, size_t position) const override;
    // "FontSize=", "Scale=", "LeftMargin=" and "ExternalLeading=" at
    // position where the title page sets them and the line lacks them.
    void InsertPresets(std::string &line, size_t position) const override;
    // Reads up to "@TitlePage_End;": true when it was read.
    static bool SkipToEnd(SourceLineReader &input);

    const std::string &GetFace() const { return m_face; }
    int GetFontSize() const { return m_fontSize; }
    float GetScale() const { return m_scale; }
    int GetLeftMargin() const { return m_leftMargin; }
    int GetUnderline() const { return m_underline; }
    int GetExternalLeading() const { return m_externalLeading; }
    const std::string &GetAlign() const { return m_align; }
    const std::string &GetBeginLine() const { return m_beginLine; }

private:
    void reset();
    bool faceSet() const;
    bool scaleSet() const { return m_scale > 1.1e-6f; }

    std::string m_appFace;
    int m_appLeading;
    bool m_active = false;
    std::string m_face;
    int m_fontSize = kUnset;
    float m_scale = kUnsetScale;
    int m_leftMargin = kUnset;
    int m_underline = kUnset;
    int m_externalLeading = kUnset;
    std::string m_align;
    std::string m_beginLine;
};
