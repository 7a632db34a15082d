/*
 * Turns a font description and a device scale into a Qt font of whole-pixel size, with GDI-like
 * metrics and remembered advances and glyphs. RealizedFont::get works out the em and width in
 * pixels and hands out one shared object for equal results. The constructor fixes the font, its
 * stretch and its metrics in an order that matters, since later steps measure with earlier ones.
 * After that decode turns bytes into characters, and advance and glyph answer per character,
 * filling their tables on first request.
 */
#include "platform/dc/RealizedFont.h"

#include "platform/sjis/Sjis.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <QFontDatabase>
#include <QRawFont>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace platform::dc {

namespace {

// The Japanese faces stand in for fonts whose cell is exactly one em, with
// 220/256 of it above the baseline; their metrics are taken that way so
// that cell heights and baselines match what reports were made with.
bool isJapaneseStandIn(const QString &family)
{
    return family.startsWith(QLatin1String("IPA"));
}

QFont makeQFont(const LogFont &lf, const FaceChoice &face, int emPx)
{
    QFont f;
    f.setFamilies(face.families);
    f.setPixelSize(std::max(1, emPx));
    f.setHintingPreference(QFont::PreferNoHinting);
    // Advances are looked up for one character at a time and summed, so kerning between pairs
    // would make drawn text disagree with its measured width.
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    // Weights from 600 are bold and 1 to 349 light. Weight 0, which stands for no preference, and
    // 350 to 599 are normal.
    f.setWeight(lf.weight >= 600 ? QFont::Bold : lf.weight > 0 && lf.weight < 350 ? QFont::Light : QFont::Normal);
    f.setItalic(lf.italic != 0);
    return f;
}

// Cell height over em of the first face (at a large size for precision).
double cellRatio(const LogFont &lf, const FaceChoice &face)
{
    if (isJapaneseStandIn(face.families.first()))
        return 1.0;
    QFontMetricsF m(makeQFont(lf, face, 1000));
    double r = (m.ascent() + m.descent()) / 1000.0;
    // The result is used as a divisor in get, so a font reporting almost no height counts as
    // having a cell of one em.
    return r > 0.1 ? r : 1.0;
}

std::string cacheKey(const LogFont &lf, int emPx, int widthPx)
{
    // Slant of the baseline, underline and strike-out do not affect the cached object, so fonts
    // differing only in those share an entry. Height and width are replaced by their pixel values,
    // which already include the scale and the dpi.
    LogFont k = lf;
    k.height = emPx;
    k.width = widthPx;
    k.escapement = 0;
    k.orientation = 0;
    k.underline = 0;
    k.strikeOut = 0;
    // Reads the five ints from height to weight as one block, and the next line the eight bytes
    // from italic to pitchAndFamily. The order of the fields in LogFont must therefore stay as it
    // is, and a field added among them needs these lengths changed.
    std::string key(reinterpret_cast<const char *>(&k.height), sizeof(int) * 5);
    key.append(reinterpret_cast<const char *>(&k.italic), 8);
    // Only the bytes before the NUL count; as the one part of variable length, the name comes
    // last.
    key.append(k.faceName, strnlen(k.faceName, LogFont::kFaceSize));
    return key;
}

// The stretch at which a face's advance is `cell` pixels: the ratio to its
// natural advance, mended by steps where hinting rounds the advance off.
int stretchToAdvance(QFont font, int cell)
{
    auto advanceAt = [&](int stretch) {
        font.setStretch(stretch);
        return int(std::lround(QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'))));
    };
    const int natural = advanceAt(QFont::Unstretched);
    // A result of 0 tells the constructor that the face cannot be fitted.
    if (natural <= 0 || cell <= 0)
        return 0;
    // A natural advance of 7 pixels and a cell of 6 start at 86 percent.
    int stretch = std::clamp(int(std::lround(100.0 * cell / natural)), 1, 4000);
    // Each step moves the stretch by one percent. The limit of 20 ends the search when no stretch
    // gives exactly the cell, for instance when the advance jumps from one side to the other.
    for (int step = 0; step < 20; ++step) {
        const int advance = advanceAt(stretch);
        if (advance == cell || (advance > cell && stretch == 1))
            break;
        stretch += advance > cell ? -1 : 1;
    }
    return stretch;
}

// The columns [first, last + 1) that a glyph inks when drawn at x = 0.
std::pair<int, int> inkColumns(const RealizedFont::Glyph &g, int em)
{
    // The glyph's origin sits in the middle, at 2 * em + 4, so ink may reach two ems to any side
    // and still be seen.
    QImage img(4 * em + 8, 4 * em + 8, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read.
        QPainter p(&img);
        QGlyphRun run;
        run.setRawFont(g.font);
        run.setGlyphIndexes({g.index});
        run.setPositions({QPointF(0, 0)});
        p.drawGlyphRun(QPointF(2 * em + 4, 2 * em + 4), run);
    }
    int first = img.width(), last = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) >= 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    }
    if (last < 0)
        return {0, 0};
    // For an em of 12 the origin is at column 28; ink in columns 27 to 33 gives {-1, 6}. A glyph
    // without ink returned {0, 0} above.
    return {first - (2 * em + 4), last + 1 - (2 * em + 4)};
}

bool familyHasStyle(const QString &family, const char *word)
{
    static QHash<QString, bool> known;
    QString key = family + QLatin1Char('/') + QLatin1String(word);
    auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    bool found = false;
    // A substring match, so a style named "Bold Italic" answers for both words.
    for (const QString &style : QFontDatabase::styles(family))
        found = found || style.contains(QLatin1String(word), Qt::CaseInsensitive);
    known.insert(key, found);
    return found;
}

}

std::shared_ptr<const RealizedFont> RealizedFont::get(const LogFont &lf, double sx, double sy, int dpiY)
{
    static std::map<std::string, std::shared_ptr<const RealizedFont>> cache;
    FaceChoice face = chooseFace(lf);
    // GDI's height rule: negative asks for the em, positive for the cell,
    // zero for a default of 12 points; heights become whole pixels.
    int em;
    if (lf.height < 0) {
        // The cap is applied before rounding so that the value fits an int. A height of -12 at a
        // scale of 0.96 is 11.52, which gives an em of 12.
        em = int(std::lround(std::min(-double(lf.height) * sy, 1e6)));
    } else if (lf.height > 0) {
        // The cell is rounded to whole pixels before the em is taken from it: a cell of 20 with a
        // ratio of 1.25 gives an em of 16.
        int cell = int(std::lround(std::min(double(lf.height) * sy, 1e6)));
        em = int(std::lround(cell / cellRatio(lf, face)));
    } else {
        // The default depends on the dpi alone, not on the mapping: at 96 dpi it is 16 pixels.
        em = int(std::lround(12.0 / 72.0 * dpiY));
    }
    // GDI's limit on character heights keeps glyphs drawable.
    em = std::clamp(em, 1, 16384);
    // 0 is kept as the mark for natural width, so a width that was asked for becomes at least 1
    // pixel. Its sign is ignored.
    int widthPx = lf.width == 0 ? 0 : std::clamp(int(std::lround(std::min(std::abs(double(lf.width)) * sx, 1e6))), 1, 16384);
    std::string key = cacheKey(lf, em, widthPx);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    // Dropping all entries is harmless to fonts in use, because each holder has its own
    // shared_ptr.
    if (cache.size() > 256)
        cache.clear();
    auto made = std::make_shared<const RealizedFont>(lf, face, em, widthPx);
    cache.emplace(key, made);
    return made;
}

RealizedFont::RealizedFont(const LogFont &lf, const FaceChoice &face, int emPx, int widthPx)
    : m_font(makeQFont(lf, face, emPx)), m_face(face), m_em(emPx)
{
    bool japanese = isJapaneseStandIn(face.families.first());
    // Half an em is the width of a half-width character in the Japanese faces, and is used in
    // place of Qt's average over all glyphs.
    auto naturalAverage = [&](const QFontMetricsF &m) {
        return japanese ? emPx / 2.0 : std::max(1.0, m.averageCharWidth());
    };
    if (widthPx > 0) {
        QFontMetricsF natural(m_font);
        // The ratio is taken from the unstretched font. A Japanese face with an em of 12 averages
        // 6, so an asked width of 9 gives a stretch of 150.
        int stretch = int(std::lround(100.0 * widthPx / naturalAverage(natural)));
        m_font.setStretch(std::clamp(stretch, 1, 4000));
    }
    // Has to follow the stretch and come before any call of advance, which reads these metrics.
    m_metrics = std::make_unique<QFontMetricsF>(m_font);
    if (japanese) {
        // The descent is the remainder, so both add up to the em exactly: an em of 16 gives 14 and
        // 2.
        m_ascent = int(std::lround(emPx * 220.0 / 256.0));
        m_descent = emPx - m_ascent;
    } else {
        m_ascent = std::max(1, int(std::lround(m_metrics->ascent())));
        m_descent = std::max(0, int(std::lround(m_metrics->descent())));
    }
    m_aveWidth = widthPx > 0 ? widthPx : std::max(1, int(std::lround(naturalAverage(*m_metrics))));
    m_maxWidth = std::max(m_aveWidth, int(std::lround(m_metrics->maxWidth())));
    if (japanese)
        m_maxWidth = std::max(m_aveWidth * 2, emPx);
    m_underlinePos = std::max(1.0, m_metrics->underlinePos());
    m_strikeOutPos = m_metrics->strikeOutPos();
    m_lineWidth = std::max(1.0, m_metrics->lineWidth());
    const QString &first = face.families.first();
    // Set only where the family has no bold style of its own. The value is a thirtieth of the em
    // but at least 1, so an em of 12 gives 1 and an em of 60 gives 2.
    if (lf.weight >= 600 && !familyHasStyle(first, "Bold"))
        m_fakeBold = std::max(1, int(std::lround(emPx / 30.0)));
    m_fakeItalic = lf.italic && !familyHasStyle(first, "Italic") && !familyHasStyle(first, "Oblique");
    // Without this Qt would slant the upright face itself, in addition to the flag.
    if (m_fakeItalic)
        m_font.setItalic(false);
    if (!face.smallLatin.isEmpty() && emPx <= face.smallLatinMaxEm) {
        // Whole pixels as a screen face's bitmaps have them (antialiased
        // stems of 1 pixel blur into one another), stretched to the face's
        // half-width advance, emboldened as the face is.
        m_smallLatin = m_font;
        m_smallLatin.setFamilies({face.smallLatin});
        // The copy carries the main font's stretch, which would falsify the natural advance that
        // stretchToAdvance starts from.
        m_smallLatin.setStretch(QFont::Unstretched);
        m_smallLatin.setHintingPreference(QFont::PreferFullHinting);
        m_smallLatin.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoAntialias));
        if (m_fakeBold > 0)
            m_smallLatin.setWeight(QFont::Normal);
        // The target is the first face's own advance of "0", including any stretch from an asked
        // width. A stretch of 0 leaves m_hasSmallLatin false, and glyph then uses the main font.
        const int stretch = stretchToAdvance(m_smallLatin, advance(QLatin1Char('0')));
        m_smallLatin.setStretch(stretch);
        m_hasSmallLatin = stretch > 0;
    }
}

QString RealizedFont::decode(std::string_view bytes, std::vector<int> *starts) const
{
    QString text = decodeText(bytes, m_face.symbol, starts);
    if (!m_face.symbol)
        return text;
    // A symbol face with the Symbol font's own encoding has its glyphs at
    // the codes themselves; one with a Unicode map at the mapped points.
    if (!m_rawMade) {
        // The raw font is made from the first family alone, so that the checks below ask the
        // symbol face and not a fallback. It is made once, on the first symbol text.
        QFont first = m_font;
        first.setFamilies({m_face.families.first()});
        m_raw = QRawFont::fromFont(first);
        m_rawMade = true;
    }
    const QRawFont &raw = m_raw;
    for (qsizetype i = 0; i < text.size() && i < qsizetype(bytes.size()); ++i) {
        // Code 0x61 decodes to U+03B1. If the face lacks that point but has a glyph at 0x61, the
        // unit goes back to 0x61; if it has neither, the Unicode value stays for a fallback
        // family.
        if (raw.isValid() && !raw.supportsCharacter(text.at(i))) {
            QChar code(char16_t(static_cast<unsigned char>(bytes[size_t(i)])));
            if (raw.supportsCharacter(code))
                text[i] = code;
        }
    }
    return text;
}

namespace {

// Marks an advance not yet measured. 0 cannot serve, since it is a valid advance.
constexpr int kNoAdvance = std::numeric_limits<int>::min();

}

RealizedFont::CharPage &RealizedFont::charPage(char16_t code) const
{
    // The high byte picks the page and the low byte the slot, so U+3042 is slot 0x42 of page 0x30.
    // Pages are made only for ranges that occur.
    std::unique_ptr<CharPage> &page = m_chars[code >> 8];
    if (!page) {
        page = std::make_unique<CharPage>();
        page->advance.fill(kNoAdvance);
        page->glyph.fill(-1);
    }
    return *page;
}

void RealizedFont::decode(std::string_view bytes, std::u16string &out, std::vector<int> *starts) const
{
    // Symbol text needs the glyph check of the other overload, so it is decoded there and copied.
    // Other text goes straight into the caller's buffer, which spares a QString for each measured
    // run.
    if (m_face.symbol) {
        const QString text = decode(bytes, starts);
        out.assign(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
        return;
    }
    // As decodeText: one unit for each character.
    if (starts) {
        starts->clear();
        for (size_t i = 0; i < bytes.size(); i += platform::sjis::charLength(bytes, i))
            starts->push_back(int(i));
    }
    platform::sjis::toUtf16(bytes, out);
}

int RealizedFont::advance(QChar ch) const
{
    int &known = charPage(ch.unicode()).advance[ch.unicode() & 0xFF];
    // Each advance is rounded on its own, so a run is as wide as the sum of whole pixels that
    // MeasureDc adds up.
    if (known == kNoAdvance)
        known = int(std::lround(m_metrics->horizontalAdvance(ch)));
    return known;
}

const RealizedFont::Glyph &RealizedFont::glyph(QChar ch) const
{
    // Holds an index into m_glyphs, or -1 before the first request. Failed attempts are stored as
    // well, so a character is shaped only once.
    int &known = charPage(ch.unicode()).glyph[ch.unicode() & 0xFF];
    if (known >= 0)
        return m_glyphs[size_t(known)];
    Glyph g;
    // Shaped once as drawText shapes it, so that font fallback and
    // stretching stay the same.
    const bool smallLatin = m_hasSmallLatin && ch.unicode() > 0x20 && ch.unicode() < 0x7F;
    QTextLayout layout(QString(ch), smallLatin ? m_smallLatin : m_font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // A character that shapes to several glyphs or runs cannot be held as one index and keeps the
    // defaults of Glyph.
    if (line.isValid() && runs.size() == 1 && runs.front().glyphIndexes().size() == 1) {
        g.font = runs.front().rawFont();
        g.index = runs.front().glyphIndexes().front();
        // Makes the position relative to the baseline at the start of the line instead of the
        // layout's top left corner.
        g.offset = runs.front().positions().front() - QPointF(line.x(), line.y() + line.ascent());
        g.ok = g.font.isValid();
        if (smallLatin && g.ok) {
            // On whole pixels, in the face's own advance, the ink inside it.
            const int cell = advance(ch);
            // Centres the glyph's advance in the cell. With a cell of 6, a line advance of 5 and
            // no offset, 0.5 rounds to 1. Ink over columns 0 to 6 would then end at 7, so x moves
            // back to 0. Ink wider than the cell is aligned with its left edge and overhangs on
            // the right.
            int x = int(std::lround(g.offset.x() + (cell - line.horizontalAdvance()) / 2));
            const auto [left, right] = inkColumns(g, m_em);
            if (x + right > cell)
                x = std::max(cell - right, -left);
            g.offset.setX(x);
        }
    }
    if (g.ok) {
        // Equal raw fonts share one entry, so glyphs with the same run number use the same font.
        // For a new font the number is the current size, which is the position it is then added
        // at.
        auto same = std::find(m_runFonts.begin(), m_runFonts.end(), g.font);
        g.run = int(same - m_runFonts.begin());
        if (same == m_runFonts.end())
            m_runFonts.push_back(g.font);
    }
    // The index is taken before the glyph is added, so it names the slot the glyph goes into.
    known = int(m_glyphs.size());
    m_glyphs.push_back(g);
    return m_glyphs.back();
}

QRectF RealizedFont::bounds(QChar ch) const
{
    // Measured with the main font, also for characters that glyph draws from the small Latin face.
    return m_metrics->boundingRect(ch);
}

}
