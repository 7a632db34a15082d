/*
 * Turns the face name of a LogFont into an ordered list of font families, and turns text bytes
 * into Unicode for the face chosen. chooseFace compares the CP932 name with a fixed table, falls
 * back to an installed family of that name or to Mincho, and then appends fallback families. The
 * symbol flag it sets decides which branch of decodeText a caller should ask for. The tables and
 * the installed-family answers are built on first use and kept for the life of the process.
 */
#include "platform/dc/FontFaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <array>
#include <mutex>
#include <string>

#include "platform/sjis/Sjis.h"

namespace platform::dc {

namespace {

const QString kMincho = QStringLiteral("IPAMincho");
const QString kPMincho = QStringLiteral("IPAPMincho");
const QString kGothic = QStringLiteral("IPAGothic");
const QString kPGothic = QStringLiteral("IPAPGothic");
const QString kSymbol = QStringLiteral("Standard Symbols PS");
const QString kSans = QStringLiteral("DejaVu Sans");
const QString kMono = QStringLiteral("DejaVu Sans Mono");

// One requested face name with the family that stands in for it; the two flags are copied into
// FaceChoice as they are.
struct Substitute {
    const char *nameUtf8;
    QString family;
    bool symbol;
    bool fixedPitch;
};

const std::array<Substitute, 12> &substitutes()
{
    // Full-width and ASCII spellings are separate rows because the comparison folds the case of
    // ASCII letters only. A new row also needs the array size, written in three places, raised.
    static const std::array<Substitute, 12> table{{
        {"ＭＳ 明朝", kMincho, false, true},
        {"ＭＳ Ｐ明朝", kPMincho, false, false},
        {"ＭＳ ゴシック", kGothic, false, true},
        {"ＭＳ Ｐゴシック", kPGothic, false, false},
        {"MS Mincho", kMincho, false, true},
        {"MS PMincho", kPMincho, false, false},
        {"MS Gothic", kGothic, false, true},
        {"MS PGothic", kPGothic, false, false},
        {"Symbol", kSymbol, true, false},
        {"Terminal", kMono, false, true},
        {"明朝", kMincho, false, true},
        {"ゴシック", kGothic, false, true},
    }};
    return table;
}

// Substitutes with their CP932 names, converted once.
struct Cp932Substitute {
    std::string name;
    // Points into the static array of substitutes(), whose elements do not move, so the pointer
    // stays good.
    const Substitute *entry;
};

const std::vector<Cp932Substitute> &cp932Substitutes()
{
    // Converting once spares chooseFace, which runs for each font lookup, twelve conversions per
    // call.
    static const std::vector<Cp932Substitute> table = [] {
        std::vector<Cp932Substitute> t;
        for (const Substitute &s : substitutes())
            t.push_back({platform::sjis::fromUtf8(s.nameUtf8), &s});
        return t;
    }();
    return table;
}

bool familyInstalled(const QString &family)
{
    // Both answers are remembered, so a family installed while the program runs is not noticed if
    // it was asked for before.
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    bool found = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
    known.insert(family, found);
    return found;
}

}

FaceChoice chooseFace(const LogFont &font)
{
    FaceChoice choice;
    std::string face = font.face();
    const Substitute *hit = nullptr;
    for (const Cp932Substitute &s : cp932Substitutes()) {
        if (platform::sjis::equalsIgnoringAsciiCase(face, s.name)) {
            hit = s.entry;
            break;
        }
    }
    if (hit) {
        choice.families << hit->family;
        choice.symbol = hit->symbol;
        choice.fixedPitch = hit->fixedPitch;
        // Only the fixed-pitch Gothic rows get here: "MS Gothic" maps to kGothic and qualifies,
        // while "MS PGothic" maps to kPGothic and does not. Without the monospace family
        // smallLatin stays empty and the Gothic face draws its own letters.
        if (hit->family == kGothic && familyInstalled(kMono)) {
            choice.smallLatin = kMono;
            choice.smallLatinMaxEm = 12;
        }
    } else {
        // An unlisted name is used only if the system has that family. An empty name or an unknown
        // one takes Mincho, so families has at least one entry from here on, which the first()
        // calls below and in RealizedFont rely on.
        QString asked = platform::sjis::toQString(face);
        if (!asked.isEmpty() && familyInstalled(asked))
            choice.families << asked;
        else
            choice.families << kMincho;
    }
    // Fallbacks: the Japanese faces for CP932 text, a Unicode face for
    // symbols the first face lacks.
    if (choice.symbol) {
        // The order becomes symbol face, Unicode face, Mincho.
        choice.families << kSans << kMincho;
    } else {
        // The fallback of the same style comes first, and the contains test avoids listing a
        // family twice. "MS PGothic" gives IPAPGothic, IPAGothic, IPAMincho, DejaVu Sans; "MS
        // Mincho" gives IPAMincho, IPAGothic, DejaVu Sans.
        bool gothic = choice.families.first() == kGothic || choice.families.first() == kPGothic;
        for (const QString &f : {gothic ? kGothic : kMincho, gothic ? kMincho : kGothic, kSans})
            if (!choice.families.contains(f))
                choice.families << f;
    }
    return choice;
}

void installFaceSubstitutions()
{
    static std::once_flag once;
    // The MeasureDc constructor that takes device facts calls this each time, but the table is
    // walked only the first time.
    std::call_once(once, [] {
        for (const Substitute &s : substitutes())
            QFont::insertSubstitution(QString::fromUtf8(s.nameUtf8), s.family);
    });
}

char32_t symbolToUnicode(unsigned char code)
{
    // The Symbol encoding from 0x20; 0 marks an unassigned code.
    static const char16_t table[0xFF - 0x20 + 1] = {
        // 0x20
        0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,
        0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
        // 0x30
        0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
        0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
        // 0x40
        0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
        0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
        // 0x50
        0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
        0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
        // 0x60
        0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
        0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
        // 0x70
        0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
        0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x0000,
        // 0x80-0x9F are unassigned
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        // 0xA0
        0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
        0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
        // 0xB0
        0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
        0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
        // 0xC0
        0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
        0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
        // 0xD0
        0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
        0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
        // 0xE0
        0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
        0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
        // 0xF0
        0x0000, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
        0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x0000,
    };
    // The table starts at 0x20, so a lower code would index before it. Code 0x20 reads entry 0 and
    // 0xFF reads entry 223, the last.
    if (code < 0x20)
        return 0;
    return table[code - 0x20];
}

QString decodeText(std::string_view bytes, bool symbol, std::vector<int> *starts)
{
    QString out;
    if (starts)
        starts->clear();
    if (symbol) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            char32_t u = symbolToUnicode(static_cast<unsigned char>(bytes[i]));
            // An unassigned code becomes U+FFFD instead of being dropped. That keeps one unit per
            // byte, and RealizedFont::decode uses the same index for the text and the bytes.
            out += QChar(char16_t(u ? u : 0xFFFD));
            if (starts)
                starts->push_back(int(i));
        }
        return out;
    }
    // Every character, a byte CP932 lacks among them, decodes to one unit.
    if (starts)
        for (size_t i = 0; i < bytes.size(); i += platform::sjis::charLength(bytes, i))
            starts->push_back(int(i));
    // The entries in starts must match the units returned here one to one, since
    // MeasureDc::charAdvances indexes starts by unit. A double-byte character followed by "A"
    // gives two units and the starts 0 and 2.
    return platform::sjis::toQString(bytes);
}

}
