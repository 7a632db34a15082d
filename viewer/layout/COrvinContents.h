// The report's table of contents in the layout pass: the "@Contents"
// defaults, the heading and level styles of a contents block, and the
// spreading of the contents list over as many pages as it needs, one
// contents block per page in the laid-out work file.
#pragma once

#include "viewer/layout/ContentsList.h"
#include "viewer/layout/LayoutSeams.h"

#include <string>

namespace platform::dc {
class MeasureDc;
}

// The x of a line from its "LeftMargin" and "Align" keys.
class CFontAndXY {
public:
    explicit CFontAndXY(const platform::dc::MeasureDc &dc) : m_dc(dc) {}
    // x = LeftMargin x unit, then "center" or "right" within width by the
    // text's bytes times half the height (integer arithmetic).
    int GetX(const std::string &keys, const std::string &text, int cellWidth, int width, int height) const;

private:
    const platform::dc::MeasureDc &m_dc;
};

class COrvinContents : public ILayoutContents {
public:
    // The list whose entries (below its used count) are spread over pages.
    explicit COrvinContents(const ContentsList &list);

    //----- the layout pass's seam

    // Resets the defaults and reads "FontName", "FontSize", "LeftMargin",
    // "Underline", "Line", "Paging" and "PageNum".
    void SetDefaults(const std::string &line) override;
    // "@Head..." sets the heading, "@Section..." a level style.
    void AddLine(platform::dc::MeasureDc &dc, int topOffset, const std::string &line, int cellWidth,
                 int width) override;
    bool HasHeading() const override { return m_hasHeading; }
    bool HasLevel(int level) const override;
    // The heading's pitch: its spacing, height and leading.
    int StartSpace() const override { return m_pitch[0]; }
    // Writes the block of the entries that fit from y up to limit; 1 when
    // entries remain for a further page, 0 when the list is done.
    int Paginate(WorkFileWriter &writer, int y, int limit) override;

    //----- styles and state

    void SetHeading(platform::dc::MeasureDc &dc, int topOffset, const std::string &line, int cellWidth, int width);
    void SetLevelStyle(platform::dc::MeasureDc &dc, const std::string &line, int cellWidth, int width);
    // 0 the heading, 1 to 3 the levels.
    int GetLevelPitch(int level) const;
    bool IsContinued() const { return m_continued; }
    void SetContinued(bool continued) { m_continued = continued; }
    // Index of the next entry to place (from 0).
    int NextEntry() const { return m_next; }
    // The drawing block of the heading (0) or a level.
    const std::string &GetBlock(int level) const;

    // Entries first..last, numbered from 1.
    void WriteBlock(WorkFileWriter &writer, int first, int last);
    std::string BlockText(int first, int last) const;
    static std::string CursorJumpLine(int n);

private:
    int PaginateGrouped(WorkFileWriter &writer, int y, int limit, int groupLevel);
    int entryCount() const;
    int entryLevel(int index) const;
    // The line's value of key, else the default unless it is unset.
    bool valueOrDefault(const std::string &line, const std::string &key, const std::string &fallback,
                        const std::string &unset, std::string &value) const;
    // Appends the line's face, underline and height (at the line's Scale,
    // else scale) to a style; returns the height.
    int AppendFaceAndHeight(platform::dc::MeasureDc &dc, const std::string &line, const char *scale,
                            std::string &style);

    const ContentsList &m_list;
    std::string m_fontName;
    std::string m_fontSize;
    std::string m_leftMargin;
    std::string m_underline;
    std::string m_lineStyle;
    std::string m_paging;
    std::string m_pageNum;
    int m_pitch[4] = {0, 0, 0, 0};
    bool m_continued = false;
    int m_next = 0;
    // The heading block's first jump: the top offset it was made with, the
    // spacing added to it, and the top of the page being written.
    int m_topOffset = 0;
    int m_headSpace = 0;
    int m_pageTop = 0;
    std::string m_blocks[4];
    bool m_hasHeading = false;
    bool m_hasLevel[4] = {false, false, false, false};
};
