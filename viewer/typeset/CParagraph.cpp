/*
 * Owns a paragraph's text runs and sets them out side by side on one line under the paragraph
 * format. AddRun keeps exactly one run marked as last, and Draw relies on that mark when it
 * spreads free width between characters. GetExtent and Draw both measure the runs that are marked
 * for it, but only Draw resets and reassigns extra widths, so GetExtent works with whatever the
 * latest Draw left in the runs.
 */
#include "viewer/typeset/CParagraph.h"

#include <algorithm>

#include "platform/dc/DrawDc.h"
#include "platform/dc/MeasureDc.h"

CParagraph::CParagraph(const CParaFormat &format) : m_format(format) {}

CParagraph::~CParagraph()
{
    for (CUniformText *run : m_runs)
        delete run;
}

void CParagraph::AddRun(CUniformText *run)
{
    if (!run)
        return;
    if (!m_runs.empty())
        m_runs.back()->SetLastRun(false);
    run->SetLastRun(true);
    m_runs.push_back(run);
}

std::string CParagraph::GetText() const
{
    std::string text;
    for (const CUniformText *run : m_runs)
        text += run->GetText();
    return text;
}

LogRect CParagraph::GetExtent(platform::dc::MeasureDc *dc)
{
    LogRect united{};
    int width = 0;
    for (CUniformText *run : m_runs) {
        if (run->NeedsMeasure())
            run->Measure(dc);
        const LogRect &e = run->GetExtent();
        width += e.right - e.left;
        // The first non-empty extent replaces the zero start value, which would otherwise pull top
        // and bottom to include 0.
        if (united.left == united.right && united.top == united.bottom)
            united = e;
        else {
            united.top = std::max(united.top, e.top);
            united.bottom = std::min(united.bottom, e.bottom);
        }
    }
    const int height = united.top - united.bottom;
    return LogRect{0, 0, width, -(height + GetLineSpacing())};
}

void CParagraph::Draw(platform::dc::DrawDc &dc, int x, int y)
{
    // 1. Natural widths: extra widths reset, runs laid side by side.
    LogRect r{};
    int characters = 0;
    for (CUniformText *run : m_runs) {
        // Extra width from an earlier Draw would otherwise count as natural width and distort the
        // free width below.
        if (run->GetExtraWidth() != 0) {
            run->SetExtraWidth(0);
            run->SetNeedsMeasure(true);
        }
        if (run->NeedsMeasure())
            run->Measure(&dc);
        MergeRect(r, run->GetExtent());
        // Moves the right edge back to 0 so the next extent joins on the right; the total width
        // builds up as -left.
        r.left -= r.right;
        r.right = 0;
        characters += CountChars(run->GetText());
    }
    const int w = r.right - r.left;

    // 2. Free width by alignment; divisions truncate toward zero.
    const int free = GetWidth() - w - GetIndent();
    int step = 0;
    int rest = 0;
    switch (GetAlign()) {
    case kParaCenter:
        x += free / 2;
        break;
    case kParaRight:
        x += free;
        break;
    case kParaEqually:
        // Fewer than two characters leave no gap to widen, and the divisor would be 0 or -1, so
        // the text is centred.
        if (characters < 2) {
            x += free / 2;
        } else {
            step = free / (characters - 1);
            rest = free % (characters - 1);
        }
        break;
    default:
        break;
    }

    // 3. Indent and baseline.
    x += GetIndent();
    const int baseline = y - r.top;
    const int lowest = r.top - r.bottom;

    // 4. Runs in order, each taking its share of the distribution.
    for (CUniformText *run : m_runs) {
        const int bytes = int(run->GetText().size());
        int share = 0;
        // Hands out the remainder one unit at a time, earliest runs first. It is negative when the
        // text is wider than the space.
        for (int i = 0; i < bytes && rest != 0; ++i) {
            if (rest > 0) {
                ++share;
                --rest;
            } else {
                --share;
                ++rest;
            }
        }
        const int chars = CountChars(run->GetText());
        // The last run has one gap fewer, so the extras add up to free: 10 units over single-byte
        // runs of 3 and 1 characters give step 3, rest 1 and extras 1 + 3 * 3 = 10 and 0.
        const int extra = share + (run->IsLastRun() ? chars - 1 : chars) * step;
        if (extra != run->GetExtraWidth()) {
            run->SetExtraWidth(extra);
            run->SetNeedsMeasure(true);
        }
        if (run->NeedsMeasure())
            run->Measure(&dc);
        const int runWidth = run->GetExtent().right - run->GetExtent().left;
        if (run->GetBackColor() != kNoBackColor)
            dc.fillSolidRect(LogRect{x, y, x + runWidth, y - lowest}, platform::dc::ColorRef(run->GetBackColor()));
        run->Draw(dc, x, baseline);
        x += runWidth;
    }
}
