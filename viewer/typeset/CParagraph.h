// A paragraph: text runs under one paragraph format, aligned within the
// format's width and drawn from its top-left corner.
#pragma once

#include <string>
#include <vector>

#include "viewer/report/Helpers.h"
#include "viewer/report/CParaFormat.h"
#include "viewer/typeset/CUniformText.h"

namespace platform::dc {
class MeasureDc;
class DrawDc;
}

class CParagraph : public IParaFormat {
public:
    explicit CParagraph(const CParaFormat &format);
    CParagraph(const CParagraph &) = delete;
    CParagraph &operator=(const CParagraph &) = delete;
    // Deletes every run.
    virtual ~CParagraph();

    //----- format, forwarded

    int GetAlign() const override { return m_format.GetAlign(); }
    void SetAlign(int align) override { m_format.SetAlign(align); }
    int GetLineSpacing() const override { return m_format.GetLineSpacing(); }
    void SetLineSpacing(int spacing) override { m_format.SetLineSpacing(spacing); }
    int GetWidth() const override { return m_format.GetWidth(); }
    void SetWidth(int width) override { m_format.SetWidth(width); }
    int GetSpare() const override { return m_format.GetSpare(); }
    void SetSpare(int value) override { m_format.SetSpare(value); }
    unsigned char GetSpareFlag() const override { return m_format.GetSpareFlag(); }
    void SetSpareFlag(unsigned char flag) override { m_format.SetSpareFlag(flag); }
    int GetIndent() const override { return m_format.GetIndent(); }
    void SetIndent(int indent) override { m_format.SetIndent(indent); }

    const CParaFormat &GetFormat() const { return m_format; }
    void SetFormat(const CParaFormat &format) { m_format = format; }

    //----- runs

    // Takes ownership; only the final run keeps the last-run mark.
    void AddRun(CUniformText *run);
    const std::vector<CUniformText *> &GetRuns() const { return m_runs; }
    bool HasRuns() const { return !m_runs.empty(); }
    // The run texts concatenated.
    std::string GetText() const;

    //----- measuring and drawing

    // Left 0, top 0, the runs' summed width, bottom = -(height + line
    // spacing). Measures the runs that are marked.
    LogRect GetExtent(platform::dc::MeasureDc *dc);
    // Draws with the paragraph's top-left corner at (x, y), y up.
    virtual void Draw(platform::dc::DrawDc &dc, int x, int y);

private:
    CParaFormat m_format;
    std::vector<CUniformText *> m_runs;
};
