// Positioned objects and the text box: a rectangle with margins and a
// vertical alignment holding paragraphs. Coordinates are logical units in
// y-up form (top is the greater y).
#pragma once

#include <string>
#include <vector>

#include "viewer/report/Helpers.h"
#include "viewer/typeset/CParagraph.h"

namespace platform::dc {
class DrawDc;
}

class CObjectBase {
public:
    CObjectBase() = default;
    CObjectBase(const CObjectBase &) = delete;
    CObjectBase &operator=(const CObjectBase &) = delete;
    virtual ~CObjectBase();

    //----- drawing

    // SetRect(rect), then OnDraw on it.
    virtual bool Draw(platform::dc::DrawDc &dc, const LogRect &rect);
    // MoveTo(point), then OnDraw on the own rect.
    virtual bool Draw(platform::dc::DrawDc &dc, const LogPoint &point);
    virtual bool Draw(platform::dc::DrawDc &dc, int x, int y);
    virtual bool Draw(platform::dc::DrawDc &dc);
    // Always true.
    virtual bool IsValid() const;

    //----- hit tests (on normalised rectangles)

    // whole: the object's rect lies inside rect; otherwise they intersect.
    virtual bool HitTest(const LogRect &rect, bool whole) const;
    // Left and top inclusive, right and bottom exclusive.
    virtual bool PtInObject(const LogPoint &point) const;

    //----- geometry

    virtual bool OnDraw(platform::dc::DrawDc &dc, const LogRect &rect);
    virtual void SetRect(const LogRect &rect);
    // Moves the rect so that its left-top corner is at the point.
    virtual void MoveTo(const LogPoint &point);
    // A zero component keeps that edge, or with keep aspect is derived
    // from the other and the current rect; cy is signed (negative downward).
    virtual void SetSize(int cx, int cy);
    virtual void SetSize(const LogSize &size);
    // A negative value leaves that margin as it is.
    virtual void SetMargins(int left, int top, int right, int bottom);
    virtual void SetKeepAspect(bool keep);

    const LogRect &GetRect() const { return m_rect; }
    // Left, top, right, bottom.
    const int *GetMargins() const { return m_margins; }
    bool GetKeepAspect() const { return m_keepAspect; }

protected:
    LogRect m_rect{};
    int m_margins[4] = {0, 0, 0, 0};
    bool m_keepAspect = false;
};

class CTextbox : public CObjectBase {
public:
    enum VerticalAlign { AlignTop = 0, AlignCenter = 1, AlignBottom = 2, AlignSpread = 3 };

    CTextbox() = default;
    // Deletes every paragraph.
    ~CTextbox() override;

    using CObjectBase::Draw;

    // Takes ownership; the paragraph's width is left as it is.
    void AddParagraph(CParagraph *paragraph);
    const std::vector<CParagraph *> &GetParagraphs() const { return m_paragraphs; }
    // The texts of all paragraphs, without separators.
    std::string GetText() const;

    // Places and draws the paragraphs inside rect less the margins.
    bool OnDraw(platform::dc::DrawDc &dc, const LogRect &rect) override;
    // Also sets every paragraph's width to the rect's width less the
    // left and right margins.
    void SetRect(const LogRect &rect) override;
    void SetMargins(int left, int top, int right, int bottom) override;

    // 0 top, 1 centre, 2 bottom, 3 spread over the height; written by the
    // code that places the box.
    int m_verticalAlign = AlignTop;

private:
    std::vector<CParagraph *> m_paragraphs;
};
