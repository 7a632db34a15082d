// Draws one contents block of a loaded page: the heading, then every
// contents-list entry of the block with its page number and leader line.
#pragma once

#include "viewer/layout/ContentsList.h"
#include "viewer/report/CFormatedFont.h"

#include <string>
#include <vector>

namespace platform::dc {
class DrawDc;
class MeasureDc;
}

class CDrawC {
public:
    struct Level {
        std::string face;
        int height = 0;
        int underline = 0;
        int x = 0;
        int line = 1;    // leader style; 0 none
        int pageNum = 1; // draw the page number when above 0
        int before = 0;  // spacing before
        int after = 0;   // spacing after
    };

    // defaultFormat: the application's default character format, whose
    // underline is each level's default. measureDc (may be null) measures
    // the marked-up texts; dc otherwise.
    CDrawC(platform::dc::DrawDc &dc, const ContentsList &list, const CFormatedFont &defaultFormat,
           platform::dc::MeasureDc *measureDc = nullptr);

    // lines[index] is the "@Contents_Begin;" line. Reads the block, draws
    // its heading, and moves index past the paper line that follows
    // "@Contents_End". False when the block ends early.
    bool Parse(const std::vector<std::string> &lines, size_t &index, int xOffset, int &paperSize,
               int &orientation);
    // The entries from beginLine to endLine, at xOffset on a page of that width.
    void DrawEntries(int xOffset, int pageWidth);

    int GetBeginLine() const { return m_beginLine; }
    int GetEndLine() const { return m_endLine; }
    const Level &GetLevel(int level) const { return m_levels[level < 1 || level > 3 ? 0 : level - 1]; }
    // The drawing position (y up, from the page top).
    int CurrentY() const { return m_y; }

private:
    void SetLevel(int level, const std::string &line);
    void DrawHead(const std::string &line, int xOffset);
    void DrawLeader(int level, int x1, int x2, int y);
    int textWidth(const std::string &text, const CFormatedFont &format);

    platform::dc::DrawDc &m_dc;
    platform::dc::MeasureDc *m_measure;
    const ContentsList &m_list;
    CFormatedFont m_default;
    Level m_levels[3];
    int m_beginLine = 0;
    int m_endLine = 0;
    int m_y = 0;
};
