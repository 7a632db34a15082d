/*
 * Places, measures against and draws rectangular page objects, with a text box that stacks its
 * paragraphs inside its margins. The Draw overloads first settle the object's rectangle and then
 * pass it to OnDraw, which the text box implements by choosing a starting height and stepping down
 * one paragraph at a time. Vertical coordinates grow upward, so a box's top is normally greater
 * than its bottom and extents have negative bottoms. Setting the rectangle or margins of a text
 * box also passes the new inner width to its paragraphs.
 */
#include "viewer/typeset/CTextbox.h"

#include <algorithm>

#include "platform/dc/DrawDc.h"

//----- CObjectBase

CObjectBase::~CObjectBase() = default;

bool CObjectBase::Draw(platform::dc::DrawDc &dc, const LogRect &rect)
{
    SetRect(rect);
    return OnDraw(dc, rect);
}

bool CObjectBase::Draw(platform::dc::DrawDc &dc, const LogPoint &point)
{
    MoveTo(point);
    return OnDraw(dc, m_rect);
}

bool CObjectBase::Draw(platform::dc::DrawDc &dc, int x, int y)
{
    return Draw(dc, LogPoint{x, y});
}

bool CObjectBase::Draw(platform::dc::DrawDc &dc)
{
    return OnDraw(dc, m_rect);
}

bool CObjectBase::IsValid() const
{
    return true;
}

bool CObjectBase::HitTest(const LogRect &rect, bool whole) const
{
    // Normalised first, because the overlap test needs each low edge before its high edge, while a
    // laid-out box has its top above its bottom.
    const LogRect own = m_rect.normalized();
    const LogRect other = rect.normalized();
    LogRect cut{std::max(own.left, other.left), std::max(own.top, other.top), std::min(own.right, other.right),
                std::min(own.bottom, other.bottom)};
    const bool empty = cut.left >= cut.right || cut.top >= cut.bottom;
    if (empty)
        cut = LogRect{};
    // The overlap equals the object's own rectangle only when the object lies wholly inside the
    // other one.
    if (whole)
        return cut == own;
    return !empty;
}

bool CObjectBase::PtInObject(const LogPoint &point) const
{
    const LogRect r = m_rect.normalized();
    // Half-open: a point on the left or lower edge counts, one on the opposite edge does not, so
    // adjoining objects do not both claim it.
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

bool CObjectBase::OnDraw(platform::dc::DrawDc &, const LogRect &)
{
    return true;
}

void CObjectBase::SetRect(const LogRect &rect)
{
    m_rect = rect;
}

void CObjectBase::MoveTo(const LogPoint &point)
{
    const int dx = point.x - m_rect.left;
    const int dy = point.y - m_rect.top;
    m_rect.left += dx;
    m_rect.right += dx;
    m_rect.top += dy;
    m_rect.bottom += dy;
}

void CObjectBase::SetSize(int cx, int cy)
{
    // A zero component is derived from the other, keeping the sign of the height: a 200 by -100
    // rectangle given cx 50 gets cy -25. The products are formed in 64 bits to avoid overflow.
    if (m_keepAspect) {
        const long long width = m_rect.right - m_rect.left;
        const long long height = m_rect.bottom - m_rect.top;
        // A flat or empty rect gives no ratio: the missing component stays 0.
        if (cx == 0 && cy != 0 && height != 0)
            cx = int(width * cy / height);
        else if (cy == 0 && cx != 0 && width != 0)
            cy = int(height * cx / width);
    }
    if (cx != 0)
        m_rect.right = m_rect.left + cx;
    if (cy != 0)
        m_rect.bottom = m_rect.top + cy;
}

void CObjectBase::SetSize(const LogSize &size)
{
    SetSize(size.cx, size.cy);
}

void CObjectBase::SetMargins(int left, int top, int right, int bottom)
{
    const int values[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i)
        if (values[i] >= 0)
            m_margins[i] = values[i];
}

void CObjectBase::SetKeepAspect(bool keep)
{
    m_keepAspect = keep;
}

//----- CTextbox

CTextbox::~CTextbox()
{
    // The box owns its paragraphs, so each must be added once and not deleted elsewhere.
    for (CParagraph *p : m_paragraphs)
        delete p;
}

void CTextbox::AddParagraph(CParagraph *paragraph)
{
    if (paragraph)
        m_paragraphs.push_back(paragraph);
}

std::string CTextbox::GetText() const
{
    std::string text;
    for (const CParagraph *p : m_paragraphs)
        text += p->GetText();
    return text;
}

void CTextbox::SetRect(const LogRect &rect)
{
    CObjectBase::SetRect(rect);
    // A 300 wide rectangle with side margins 10 and 20 gives 270. Paragraphs added later do not
    // get this width until the rectangle or margins are set again.
    const int width = rect.right - rect.left - m_margins[0] - m_margins[2];
    for (CParagraph *p : m_paragraphs)
        p->SetWidth(width);
}

void CTextbox::SetMargins(int left, int top, int right, int bottom)
{
    CObjectBase::SetMargins(left, top, right, bottom);
    // Margins change the inner width, so the unchanged rectangle is applied again.
    SetRect(m_rect);
}

bool CTextbox::OnDraw(platform::dc::DrawDc &dc, const LogRect &rect)
{
    const int ml = m_margins[0];
    const int mt = m_margins[1];
    const int mb = m_margins[3];
    const int n = int(m_paragraphs.size());

    // 1.-2. Paragraph heights (each with its line spacing) and free height.
    int total = 0;
    // Top alignment needs no total, so that measuring is skipped; the free height is then not
    // used.
    if (m_verticalAlign != AlignTop)
        for (CParagraph *p : m_paragraphs)
            total += -p->GetExtent(&dc).bottom;
    const int free = (rect.top - rect.bottom) - mt - mb - total;

    // 3. First top; only spreading has gaps.
    int y = rect.top - mt;
    int gap = 0;
    int rest = 0;
    switch (m_verticalAlign) {
    case AlignCenter:
        y = rect.top - mt - free / 2;
        break;
    case AlignBottom:
        y = rect.bottom + mb + total;
        break;
    case AlignSpread:
        if (n < 2) {
            y = rect.top - mt - free / 2;
        } else {
            // The remainder goes out one unit per gap from the top: 10 free over 4 paragraphs
            // gives gaps of 4, 3 and 3. Too little room makes both parts negative, and the
            // paragraphs overlap evenly.
            gap = free / (n - 1);
            rest = free % (n - 1);
        }
        break;
    default:
        break;
    }

    // 4. Paragraphs downward.
    for (CParagraph *p : m_paragraphs) {
        p->Draw(dc, rect.left + ml, y);
        y -= -p->GetExtent(&dc).bottom + gap;
        if (rest > 0) {
            --y;
            --rest;
        } else if (rest < 0) {
            ++y;
            ++rest;
        }
    }
    return true;
}
