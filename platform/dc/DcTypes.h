// Value types and constants of the drawing device: points, sizes and
// rectangles in logical units, colours, mapping modes and GDI's flag values.
#pragma once

#include <cstdint>

namespace platform::dc {

//----- geometry (logical units unless a name says device)

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point &) const = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size &) const = default;
};

// GDI's RECT: on y-up pages top is the greater y.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect &) const = default;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // Left <= right and top <= bottom (y-down order), as NormalizeRect.
    Rect normalized() const;
};

//----- colours (COLORREF: 0x00BBGGRR)

using ColorRef = std::uint32_t;

constexpr ColorRef rgb(int r, int g, int b)
{
    return ColorRef(r & 0xFF) | (ColorRef(g & 0xFF) << 8) | (ColorRef(b & 0xFF) << 16);
}
constexpr int redOf(ColorRef c) { return int(c & 0xFF); }
constexpr int greenOf(ColorRef c) { return int((c >> 8) & 0xFF); }
constexpr int blueOf(ColorRef c) { return int((c >> 16) & 0xFF); }

// GetSysColor(COLOR_WINDOWTEXT) and GetSysColor(COLOR_WINDOW).
ColorRef sysColorWindowText();
ColorRef sysColorWindow();

//----- mapping modes (GDI's numbers)

enum class MapMode {
    Text = 1,        // one unit per device pixel, y down
    LoMetric = 2,    // 0.1 mm, y up
    HiMetric = 3,    // 0.01 mm, y up
    LoEnglish = 4,   // 0.01 in, y up
    HiEnglish = 5,   // 0.001 in, y up
    Twips = 6,       // 1/1440 in, y up
    Isotropic = 7,
    Anisotropic = 8, // window and viewport extents as set
};

//----- text alignment (SetTextAlign)

constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;
constexpr unsigned TA_HMASK = 6;
constexpr unsigned TA_VMASK = 24;

//----- DrawText flags (never clipped: DT_NOCLIP is implied)

constexpr unsigned DT_TOP = 0x00;
constexpr unsigned DT_LEFT = 0x00;
constexpr unsigned DT_CENTER = 0x01;
constexpr unsigned DT_RIGHT = 0x02;
constexpr unsigned DT_VCENTER = 0x04;
constexpr unsigned DT_BOTTOM = 0x08;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_NOCLIP = 0x100;

//----- background mode

enum class BkMode { Transparent = 1, Opaque = 2 };

//----- font constants (LOGFONT values)

constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

constexpr unsigned char ANSI_CHARSET = 0;
constexpr unsigned char DEFAULT_CHARSET = 1;
constexpr unsigned char SYMBOL_CHARSET = 2;
constexpr unsigned char SHIFTJIS_CHARSET = 128;

constexpr unsigned char OUT_DEFAULT_PRECIS = 0;
constexpr unsigned char OUT_RASTER_PRECIS = 6;
constexpr unsigned char CLIP_DEFAULT_PRECIS = 0;
constexpr unsigned char CLIP_LH_ANGLES = 16;
constexpr unsigned char DEFAULT_QUALITY = 0;
constexpr unsigned char DRAFT_QUALITY = 1;
constexpr unsigned char PROOF_QUALITY = 2;
constexpr unsigned char DEFAULT_PITCH = 0;
constexpr unsigned char FIXED_PITCH = 1;
constexpr unsigned char VARIABLE_PITCH = 2;

//----- pens and brushes

enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };
enum class PenCap { Round, Square, Flat };
enum class PenJoin { Round, Bevel, Mitre };

// A pen. Cosmetic pens are one device pixel wide whatever the mapping;
// geometric pens are `width` logical units wide (at least one pixel).
struct Pen {
    PenStyle style = PenStyle::Solid;
    bool geometric = false;
    int width = 0;
    ColorRef color = 0;
    PenCap cap = PenCap::Round;
    PenJoin join = PenJoin::Round;
    // Made by CreatePen: styles other than solid need a pen at most one
    // device pixel wide.
    bool simple = false;
    bool operator==(const Pen &) const = default;

    // CreatePen: width 0 is cosmetic; a wider pen is geometric with round
    // caps and joins and is drawn solid whatever its style, as GDI does.
    static Pen create(PenStyle style, int width, ColorRef color);
    // ExtCreatePen(PS_COSMETIC | style, 1, ...).
    static Pen cosmetic(PenStyle style, ColorRef color);
    // ExtCreatePen(PS_GEOMETRIC | style | cap | join, width, ...).
    static Pen geometricPen(PenStyle style, int width, ColorRef color, PenCap cap, PenJoin join);
};

struct Brush {
    bool null = false;
    ColorRef color = rgb(255, 255, 255);
    bool operator==(const Brush &) const = default;

    static Brush solid(ColorRef color) { return Brush{false, color}; }
    static Brush hollow() { return Brush{true, 0}; }
};

//----- metrics

// GetTextMetrics in logical units (the fields the viewer uses).
struct TextMetrics {
    int height = 0;          // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0; // height - em
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// GetCharABCWidths of one character, logical units.
struct AbcWidths {
    int a = 0;
    int b = 0;
    int c = 0;
    int sum() const { return a + b + c; }
};

}
