// A LogFont realised on a device scale: the Qt font, its metrics in device
// pixels and whole-pixel advances, shared by every context that asks for
// the same font at the same size. Internal to the drawing device.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/dc/FontFaces.h"
#include "platform/dc/LogFont.h"

namespace platform::dc {

class RealizedFont {
public:
    // pxPerUnitX/Y: device pixels per logical unit (magnitudes); dpiY sizes
    // the default font of height 0.
    static std::shared_ptr<const RealizedFont> get(const LogFont &font, double pxPerUnitX, double pxPerUnitY,
                                                   int dpiY);

    RealizedFont(const LogFont &font, const FaceChoice &face, int emPx, int widthPx);

    // The characters of a byte text for this font, with the byte offset of
    // each character (symbol codes go to the glyphs the first face has).
    QString decode(std::string_view bytes, std::vector<int> *starts) const;
    // The same into a buffer the caller keeps.
    void decode(std::string_view bytes, std::u16string &out, std::vector<int> *starts) const;
    // Whole-pixel advance of one character.
    int advance(QChar ch) const;
    QRectF bounds(QChar ch) const;
    // The glyph drawText would draw for one character: its font (the face or
    // a fallback), index and offset from the pen position; ok is false when
    // the character takes more or fewer than one glyph. Glyphs of one font
    // have the same run number, so that runs split without comparing fonts.
    struct Glyph {
        QRawFont font;
        quint32 index = 0;
        QPointF offset;
        bool ok = false;
        int run = -1;
    };
    const Glyph &glyph(QChar ch) const;

    const QFont &font() const { return m_font; }
    int emPx() const { return m_em; }
    int ascentPx() const { return m_ascent; }
    int descentPx() const { return m_descent; }
    int heightPx() const { return m_ascent + m_descent; }
    int aveCharWidthPx() const { return m_aveWidth; }
    int maxCharWidthPx() const { return m_maxWidth; }
    // Offsets below (underline) and above (strike-out) the baseline and the
    // line thickness, pixels.
    double underlinePos() const { return m_underlinePos; }
    double strikeOutPos() const { return m_strikeOutPos; }
    double lineWidth() const { return m_lineWidth; }
    // Pixels of synthetic emboldening (0 when the face has a bold style or
    // none is asked for); drawing repeats each glyph over that many pixels.
    int fakeBoldPx() const { return m_fakeBold; }
    // True when italic is asked of a face without an italic style: drawing
    // slants the glyphs.
    bool fakeItalic() const { return m_fakeItalic; }

private:
    QFont m_font;
    FaceChoice m_face;
    std::unique_ptr<QFontMetricsF> m_metrics;
    int m_em = 1;
    int m_ascent = 1;
    int m_descent = 0;
    int m_aveWidth = 1;
    int m_maxWidth = 1;
    double m_underlinePos = 1;
    double m_strikeOutPos = 1;
    double m_lineWidth = 1;
    int m_fakeBold = 0;
    bool m_fakeItalic = false;
    QFont m_smallLatin; // the face's small-size Latin glyphs, when it has them
    bool m_hasSmallLatin = false;
    // Advances and glyphs of the characters asked for so far, by code in
    // pages of 256 made on first use.
    struct CharPage {
        std::array<int, 256> advance;
        std::array<int, 256> glyph; // index in m_glyphs, -1 not made yet
    };
    CharPage &charPage(char16_t code) const;
    mutable std::array<std::unique_ptr<CharPage>, 256> m_chars;
    mutable std::deque<Glyph> m_glyphs; // stays where it is as it grows
    mutable std::vector<QRawFont> m_runFonts; // a run number's font
    mutable QRawFont m_raw; // first face only, for symbol codes
    mutable bool m_rawMade = false;
};

}
