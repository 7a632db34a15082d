// An equation block: formula lines parsed from equation markup, one line per
// line feed of the text, measured and drawn top to bottom.
#pragma once

#include "viewer/typeset/CRKEquation.h"

#include <string>
#include <vector>

class CRKEquations {
public:
    // Sizes are kept within 0..65535 and spacings within -65535..65535.
    explicit CRKEquations(int size = 0, std::string faceName = DefaultEquationFace());
    virtual ~CRKEquations();

    // Replaces the lines by one parsed line per line feed of the text.
    void SetText(const std::string &text);
    void SetLineSpacing(int spacing);
    int GetLineSpacing() const { return m_lineSpacing; }
    int GetSize() const { return m_size; }
    const std::string &GetFaceName() const { return m_faceName; }

    int GetCount() const { return static_cast<int>(m_lines.size()); }
    const CRKEquation &GetAt(int i) const { return m_lines.at(static_cast<size_t>(i)); }
    CRKEquation &GetAt(int i) { return m_lines.at(static_cast<size_t>(i)); }
    void RemoveAll() { m_lines.clear(); }

    // Width of the widest line; height the sum of line height + spacing.
    CRKRect Measure(platform::dc::MeasureDc &dc) const;
    // Draws the block with its top-left corner at (x, y).
    void Draw(platform::dc::DrawDc &dc, int x, int y) const;

private:
    std::vector<CRKEquation> m_lines;
    std::string m_faceName;
    int m_size;
    int m_lineSpacing = 0;
};

// A new block of the text at that size, face and line spacing; the caller
// deletes it.
CRKEquations *BuildEquations(const std::string &text, int size, const std::string &faceName, int lineSpacing);

// The report lines the block takes: its height over (size + line spacing),
// rounded up.
int CountEquationLines(platform::dc::MeasureDc &dc, const std::string &text, int size, const std::string &faceName,
                       int lineSpacing);
