// A paragraph format: alignment, spacing below, width and indent in the
// logical units of the measuring context.
#pragma once

#include "viewer/report/IParaFormat.h"

// Holds values without checking them: the setters store what they get, so ranges and units are the
// caller's concern.
class CParaFormat : public IParaFormat {
public:
    CParaFormat() = default;
    CParaFormat(const CParaFormat &other) = default;
    CParaFormat &operator=(const CParaFormat &other);
    virtual ~CParaFormat();

    // 0 left, 1 centre, 2 right, 3 distribute.
    int GetAlign() const override { return m_align; }
    void SetAlign(int align) override { m_align = align; }
    int GetLineSpacing() const override { return m_lineSpacing; }
    void SetLineSpacing(int spacing) override { m_lineSpacing = spacing; }
    int GetWidth() const override { return m_width; }
    void SetWidth(int width) override { m_width = width; }
    // Stored and copied like the rest; nothing in this class derives anything from it.
    int GetSpare() const override { return m_spare; }
    void SetSpare(int value) override { m_spare = value; }
    unsigned char GetSpareFlag() const override { return m_spareFlag; }
    void SetSpareFlag(unsigned char flag) override { m_spareFlag = flag; }
    int GetIndent() const override { return m_indent; }
    void SetIndent(int indent) override { m_indent = indent; }

private:
    // Together these defaults give a left-aligned paragraph without spacing or indent.
    int m_align = 0;
    int m_lineSpacing = 0;
    // Not 0 by default: a format whose width was not set still reports 100 units.
    int m_width = 100;
    int m_spare = 0;
    unsigned char m_spareFlag = 0;
    int m_indent = 0;
};
