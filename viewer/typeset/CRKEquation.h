// Formula elements of equation blocks: the element base with its scripts,
// groups (one formula line, a bracketed subgroup or an operand), text,
// Symbol-font signs, fractions, integrals, sums, roots and matrices.
// Texts are CP932 bytes. Sizes are logical units of the context that
// measures and draws the element; y grows upward.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::dc {
class MeasureDc;
class DrawDc;
}

enum {
    EQ_TEXT = 1,
    EQ_GROUP = 2,
    EQ_FRAC = 3,
    EQ_SUM = 4,
    EQ_SQRT = 5,
    EQ_INTEGRAL = 6,
    EQ_MATRIX = 7,
};

// Left and right delimiter codes of a group.
enum {
    EQ_DELIM_NONE = 0,
    EQ_DELIM_BRACKET = 1,
    EQ_DELIM_BRACE = 2,
    EQ_DELIM_PAREN = 3,
    EQ_DELIM_BAR = 4,
};

// The face of equation text unless one is given ("ＭＳ 明朝", CP932).
const std::string &DefaultEquationFace();

// A rectangle in y-up form: top is the greater y.
class CRKRect {
public:
    CRKRect() = default;
    CRKRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    virtual ~CRKRect() = default;
    CRKRect(const CRKRect &) = default;
    CRKRect &operator=(const CRKRect &) = default;

    int Width() const { return right - left; }
    int Height() const { return top - bottom; }
    int CenterX() const { return (left + right) / 2; }
    int CenterY() const { return (top + bottom) / 2; }
    bool operator==(const CRKRect &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class CRKEquationCore;
class CRKEquation;
using CRKElementList = std::vector<std::unique_ptr<CRKEquationCore>>;

// Size × 0.6 truncated toward zero: the size of scripts, limits and indexes.
int EquationSmallSize(int size);

// The superscript and subscript elements of one element.
class CRKEquationAlign {
public:
    CRKEquationAlign(int size, std::string faceName);
    virtual ~CRKEquationAlign();
    CRKEquationAlign(const CRKEquationAlign &other);
    CRKEquationAlign &operator=(const CRKEquationAlign &other);

    int GetSize() const { return m_size; }
    const std::string &GetFaceName() const { return m_faceName; }
    const CRKElementList &GetSuperscripts() const { return m_superscripts; }
    const CRKElementList &GetSubscripts() const { return m_subscripts; }
    void SetSuperscripts(CRKElementList list) { m_superscripts = std::move(list); }
    void SetSubscripts(CRKElementList list) { m_subscripts = std::move(list); }
    bool IsEmpty() const { return m_superscripts.empty() && m_subscripts.empty(); }

    // The wider of the two lists, each laid out as one group; 0 without scripts.
    int GetWidth(platform::dc::MeasureDc &dc) const;
    void Draw(platform::dc::DrawDc &dc, const CRKRect &rect) const;

private:
    std::string m_faceName;
    int m_size;
    CRKElementList m_superscripts;
    CRKElementList m_subscripts;
};

// What a group needs of one of its elements to place it on the axis.
struct CRKEquationMetrics {
    CRKRect rect;  // (0, H, W, 0)
    int axis = 0;  // the element's share of the group's axis height
    int above = 0; // its part above the axis
};

class CRKEquationCore {
public:
    CRKEquationCore(int type, int size, std::string faceName);
    virtual ~CRKEquationCore();

    virtual void SetSize(int size);
    virtual CRKEquationCore *Clone() const = 0;
    virtual CRKRect Measure(platform::dc::MeasureDc &dc) const = 0;
    virtual void Draw(platform::dc::DrawDc &dc, const CRKRect &rect, int axis) const = 0;
    // Consumes markup from the front of text and leaves the rest in it.
    virtual void Parse(std::string &text);
    virtual std::string GetText() const = 0;

    // Measure plus the element's axis and above-axis parts, in one pass.
    virtual CRKEquationMetrics Metrics(platform::dc::MeasureDc &dc) const;

    int GetType() const { return m_type; }
    int GetSize() const { return m_size; }
    const std::string &GetFaceName() const { return m_faceName; }
    CRKEquationAlign &GetScripts() { return m_scripts; }
    const CRKEquationAlign &GetScripts() const { return m_scripts; }

protected:
    CRKEquationCore(const CRKEquationCore &) = default;
    CRKEquationCore &operator=(const CRKEquationCore &) = delete;

    int m_type;
    std::string m_faceName;
    int m_size;
    CRKEquationAlign m_scripts;
};

// A group of elements, optionally between two delimiters.
class CRKEquation : public CRKEquationCore {
public:
    explicit CRKEquation(int size = 0, std::string faceName = DefaultEquationFace());
    ~CRKEquation() override;
    CRKEquation(const CRKEquation &other);
    CRKEquation &operator=(const CRKEquation &other);

    void SetSize(int size) override;
    CRKEquationCore *Clone() const override { return new CRKEquation(*this); }
    CRKRect Measure(platform::dc::MeasureDc &dc) const override;
    void Draw(platform::dc::DrawDc &dc, const CRKRect &rect, int axis) const override;
    void Parse(std::string &text) override;
    std::string GetText() const override;
    CRKEquationMetrics Metrics(platform::dc::MeasureDc &dc) const override;

    int GetAxisHeight(platform::dc::MeasureDc &dc) const;
    void DrawLeftDelimiter(platform::dc::DrawDc &dc, const CRKRect &cell) const;
    void DrawRightDelimiter(platform::dc::DrawDc &dc, const CRKRect &cell) const;

    int GetCount() const { return static_cast<int>(m_elements.size()); }
    CRKEquationCore *GetAt(int i) const { return m_elements.at(static_cast<size_t>(i)).get(); }
    const CRKElementList &Elements() const { return m_elements; }
    // Adds a clone of the element.
    void Add(const CRKEquationCore &element);
    void Add(std::unique_ptr<CRKEquationCore> element);
    // Hands the elements over, leaving the group empty.
    CRKElementList TakeElements();
    void RemoveAll();

    int GetLeftDelimiter() const { return m_leftDelimiter; }
    int GetRightDelimiter() const { return m_rightDelimiter; }
    void SetLeftDelimiter(int code) { m_leftDelimiter = code; }
    void SetRightDelimiter(int code) { m_rightDelimiter = code; }

private:
    void AddText(std::string text);
    bool ParseAt(std::string &text);
    void DrawDelimiter(platform::dc::DrawDc &dc, const CRKRect &cell, int code, bool left) const;

    CRKElementList m_elements;
    int m_leftDelimiter = EQ_DELIM_NONE;
    int m_rightDelimiter = EQ_DELIM_NONE;
};

class CRKEquationString : public CRKEquationCore {
public:
    CRKEquationString(int size, std::string faceName, std::string text = {});

    CRKEquationCore *Clone() const override { return new CRKEquationString(*this); }
    CRKRect Measure(platform::dc::MeasureDc &dc) const override;
    void Draw(platform::dc::DrawDc &dc, const CRKRect &rect, int axis) const override;
    // Takes the whole text.
    void Parse(std::string &text) override;
    std::string GetText() const override { return m_text; }

    void SetText(std::string text) { m_text = std::move(text); }

private:
    std::string m_text;
};

// One glyph of the "Symbol" font.
class CRKEquationSign : public CRKEquationCore {
public:
    CRKEquationSign(int size, std::string faceName, unsigned char symbol = 0);

    CRKEquationCore *Clone() const override { return new CRKEquationSign(*this); }
    CRKRect Measure(platform::dc::MeasureDc &dc) const override;
    void Draw(platform::dc::DrawDc &dc, const CRKRect &rect, int axis) const override;
    // Matches a symbol name at the front; when found consumes it and sets it.
    void Parse(std::string &text) override;
    std::string GetText() const override { return std::string(1, static_cast<char>(m_symbol)); }

    // Stores the code and measures its glyph width on the screen context.
    void SetSymbol(unsigned char code);
    unsigned char GetSymbol() const { return m_symbol; }
    int GetGlyphWidth() const { return m_glyphWidth; }

private:
    unsigned char m_symbol = 0;
    int m_glyphWidth = 0;
};

class CRKEquationFrac : public CRKEquationCore {
public:
    CRKEquationFrac(int size, std::string faceName);

    CRKEquationCore *Clone() const override { return new CRKEquationFrac(*this); }
    CRKRect Measure(platform::dc::MeasureDc &dc) const override;
    void Draw(platform::dc::DrawDc &dc, const CRKRect &rect, int axis) const override;
    void Parse(std::string &text) override;
    std::string GetText() const override;
    CRKEquationMetrics Metrics(platform::dc::MeasureDc &dc) const override;

    CRKEquation &Numerator() { return m_numerator; }
    CRKEquation &Denominator() { return m_denominator; }
    const CRKEquation &Numerator() const { return m_numerator; }
    const CRKEquation &Denominator() const { return m_denominator; }

private:
    CRKEquation m_numerator;
    CRKEquation m_denominator;
};

// Integral and sum: limit 0 is drawn below, limit 1 above.
class CRKEquationLimits : public CRKEquationCore {
public:
    CRKEquation &Limit(int i) { return i == 0 ? m_limit0 : m_limit1; }
    const CRKEquation &Limit(int i) const { return i == 0 ? m_limit0 : m_limit1; }
    CRKEquation &Body() { return m_body; }
    const CRKEquation &Body() const { return m_body; }

protected:
    CRKEquationLimits(int type, int size, std::string faceName);

    CRKEquation m_limit0;
    CRKEquation m_limit1;
    CRKEquation m_body;
};

class CRKEquationIntegral : public CRKEquationLimits {
public:
    CRKEquationIntegral(int size, std::string faceName);

    CRKEquationCore *Clone() const override { return new CRKEquationIntegral(*this); }
    CRKRect Measure(platform::dc::MeasureDc &dc) const override;
    void Draw(platform::dc::DrawDc &dc, const CRKRect &rect, int axis) const override;
    // "{upper;lower}{body}"
    void Parse(std::string &text) override;
    std::string GetText() const override;
};

class CRKEquationSum : public CRKEquationLimits {
public:
    CRKEquationSum(int size, std::string faceName);

    CRKEquationCore *Clone() const override { return new CRKEquationSum(*this); }
    CRKRect Measure(platform::dc::MeasureDc &dc) const override;
    void Draw(platform::dc::DrawDc &dc, const CRKRect &rect, int axis) const override;
    // "{lower;upper}{body}"
    void Parse(std::string &text) override;
    std::string GetText() const override;
};

class CRKEquationSqrt : public CRKEquationCore {
public:
    CRKEquationSqrt(int size, std::string faceName);

    CRKEquationCore *Clone() const override { return new CRKEquationSqrt(*this); }
    CRKRect Measure(platform::dc::MeasureDc &dc) const override;
    void Draw(platform::dc::DrawDc &dc, const CRKRect &rect, int axis) const override;
    void Parse(std::string &text) override;
    std::string GetText() const override;
    CRKEquationMetrics Metrics(platform::dc::MeasureDc &dc) const override;

    void SetHasIndex(bool flag) { m_hasIndex = flag; }
    bool HasIndex() const { return m_hasIndex; }
    CRKEquation &Index() { return m_index; }
    CRKEquation &Radicand() { return m_radicand; }
    const CRKEquation &Index() const { return m_index; }
    const CRKEquation &Radicand() const { return m_radicand; }

private:
    bool m_hasIndex = false;
    CRKEquation m_index;
    CRKEquation m_radicand;
};

class CRKEquationMatrix : public CRKEquationCore {
public:
    CRKEquationMatrix(int size, std::string faceName);

    CRKEquationCore *Clone() const override { return new CRKEquationMatrix(*this); }
    CRKRect Measure(platform::dc::MeasureDc &dc) const override;
    void Draw(platform::dc::DrawDc &dc, const CRKRect &rect, int axis) const override;
    void Parse(std::string &text) override;
    std::string GetText() const override;

    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    // Set the count and refill the cells with empty groups.
    void SetRows(int rows);
    void SetColumns(int columns);
    // Replaces cell (r, c) with a clone of the element.
    void SetCell(int r, int c, const CRKEquationCore &element);
    // Nullptr outside the matrix.
    CRKEquationCore *GetCell(int r, int c) const;

private:
    struct Layout;
    void RefillCells();
    Layout MeasureCells(platform::dc::MeasureDc &dc) const;

    int m_rows = 0;
    int m_columns = 0;
    CRKEquation m_cells;
};

// Pieces n and piece height g of a delimiter of a cell h high beside a group
// of size S: n = h / S rounded (a brace's made odd, at least 1), g = h / n
// rounded.
int EquationDelimiterPieces(int height, int size, int code, int *pieceHeight = nullptr);

// Symbol-font code of the longest symbol name starting text at pos (text[pos]
// is the "@"), with the name's length; 0 when no name matches.
unsigned char MatchEquationSymbol(const std::string &text, size_t pos, size_t &length);
