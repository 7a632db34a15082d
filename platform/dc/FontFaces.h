// Face substitution: the faces named in reports mapped onto installed
// fonts, and the Symbol font's codes mapped to Unicode.
#pragma once

#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

#include "platform/dc/LogFont.h"

namespace platform::dc {

// How a LogFont's face is realised on this machine.
struct FaceChoice {
    QStringList families; // installed families, best first (fallbacks follow)
    bool symbol = false;  // bytes are Symbol codes, not CP932
    bool fixedPitch = false;
    // A Latin face whose glyphs are drawn for the printable ASCII characters
    // at ems of at most smallLatinMaxEm pixels, stretched to the first face's
    // advances (empty: none). Metrics stay the first face's.
    QString smallLatin;
    int smallLatinMaxEm = 0;
};

// "ＭＳ 明朝" and "ＭＳ Ｐ明朝" onto IPA Mincho, the Gothic ones onto IPA
// Gothic, "Symbol" onto Standard Symbols PS, "Terminal" onto a monospace
// face; any other installed family is used as it is, an unknown one falls
// back to IPA Mincho as GDI falls back to a Japanese face. IPA Gothic's
// half-width letters blur in cells of 6 pixels or less (the stems of "m"
// merge at 12 pixels of em), so up to that size the fixed-pitch Gothic
// faces draw them from a Latin monospace face.
FaceChoice chooseFace(const LogFont &font);

// Registers the same substitutions with QFont, so that Qt widgets given a
// report face name find the installed font. Safe to call more than once.
void installFaceSubstitutions();

// Unicode of one Symbol font code (0x20-0xFE); 0 for an unassigned code.
// Greek letters, arrows and operators as the Symbol encoding has them; the
// bracket pieces 0xE6-0xEF and 0xF4-0xFE to U+239B-U+23AD.
char32_t symbolToUnicode(unsigned char code);

// The characters of a byte text in a font: CP932 pairs decoded, or one
// Symbol code per byte for a symbol face. `starts` gets, per character,
// the byte offset where it begins.
QString decodeText(std::string_view bytes, bool symbol, std::vector<int> *starts = nullptr);

}
