#include "platform/sjis/Sjis.h"

#include <gtest/gtest.h>

using namespace platform::sjis;

TEST(Sjis, RoundTripsJapaneseWithTrailByte5C)
{
    // "表" is 0x95 0x5C and "ソ" is 0x83 0x5C in CP932.
    const std::string cp932 = "\x95\x5C\x83\x5C" "A";
    EXPECT_EQ(fromUtf8(u8"表ソA"), cp932);
    EXPECT_EQ(toUtf8(cp932), std::string(reinterpret_cast<const char *>(u8"表ソA")));
    EXPECT_EQ(toQString(cp932), QString::fromUtf8(reinterpret_cast<const char *>(u8"表ソA")));
    EXPECT_EQ(fromQString(toQString(cp932)), cp932);
}

TEST(Sjis, HalfWidthKatakanaAndCp932Extensions)
{
    // "ﾏｰｼﾞﾝ" is single-byte in CP932; "①" (0x87 0x40) is a CP932 extension.
    EXPECT_EQ(fromUtf8(u8"ﾏｰｼﾞﾝ"), "\xCF\xB0\xBC\xDE\xDD");
    EXPECT_EQ(fromUtf8(u8"①"), "\x87\x40");
}

TEST(Sjis, BadBytesAreReplacedNotDropped)
{
    EXPECT_EQ(toUtf8("A\x81"), "A\xEF\xBF\xBD");          // lead byte at the end
    EXPECT_EQ(fromUtf8(u8"A€B"), "A?B"); // no euro sign in CP932
}

TEST(Sjis, LeadBytesAndCharLength)
{
    EXPECT_TRUE(isLeadByte(0x81));
    EXPECT_TRUE(isLeadByte(0x9F));
    EXPECT_TRUE(isLeadByte(0xE0));
    EXPECT_TRUE(isLeadByte(0xFC));
    EXPECT_FALSE(isLeadByte(0x80));
    EXPECT_FALSE(isLeadByte(0xA0));
    EXPECT_FALSE(isLeadByte(0xDF));
    EXPECT_FALSE(isLeadByte(0x5C));
    const std::string s = "\x95\x5C" "a\x95";
    EXPECT_EQ(charLength(s, 0), 2u);
    EXPECT_EQ(charLength(s, 2), 1u);
    EXPECT_EQ(charLength(s, 3), 1u); // a lone lead byte at the end
}

TEST(Sjis, AsciiCaseFoldingLeavesDoubleByteCharactersExact)
{
    using platform::sjis::equalsIgnoringAsciiCase;
    const struct {
        std::string a, b;
        bool equal;
    } cases[] = {
        {"Right_", "RIGHT_", true},
        {"MS Mincho", "ms mincho", true},
        {"\x83\x41", "\x83\x61", false}, // two katakana whose trail bytes are "A" and "a"
        {"x\x83\x41", "X\x83\x41", true},
        {"ab\x83", "AB\x83", true},      // a lone lead byte at the end is one byte
        {"ab", "abc", false},
        {"", "", true},
        {"[", "{", false},               // only letters fold
    };
    for (const auto &c : cases)
        EXPECT_EQ(equalsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(Sjis, LiteralsConvertOnceAndStay)
{
    static constexpr const char8_t *kText = u8"解凍に失敗しました。";
    const std::string &first = platform::sjis::literal(kText);
    EXPECT_EQ(first, fromUtf8(kText));
    EXPECT_EQ(&platform::sjis::literal(kText), &first);
    EXPECT_EQ(platform::sjis::literal(u8"Orvin"), "Orvin");
    EXPECT_EQ(first, fromUtf8(kText)); // still valid after another entry was added
}

TEST(Sjis, ExactConversionStopsAtTheFirstCharacterCp932Lacks)
{
    using platform::sjis::fromQStringExact;
    std::string out;
    qsizetype bad = 0;
    EXPECT_TRUE(fromQStringExact(QString::fromUtf8("@Title;Level=1;Text=見出し;"), out, bad));
    EXPECT_EQ(out, fromUtf8(u8"@Title;Level=1;Text=見出し;"));
    EXPECT_EQ(bad, -1);
    // An emoji outside the BMP (two UTF-16 units) after four characters, and
    // a Hangul syllable: neither is in CP932.
    EXPECT_FALSE(fromQStringExact(QString::fromUtf8("ab表c\xF0\x9F\x98\x80"), out, bad));
    EXPECT_EQ(bad, 4);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(fromQStringExact(QString::fromUtf8("\xED\x95\x9C"), out, bad));
    EXPECT_EQ(bad, 0);
    EXPECT_TRUE(fromQStringExact(QString(), out, bad));
    EXPECT_TRUE(out.empty());
}

TEST(Sjis, MalformedInputIsReplacedCharacterByCharacter)
{
    const struct {
        std::string in;
        std::string utf8;
    } cp932Cases[] = {
        {"\x81\x20" "A", "\xEF\xBF\xBD" "A"},         // a lead byte and a byte that is no trail: both go
        {"\x80" "A", "\xEF\xBF\xBD" "A"},             // no character in CP932
        {"\xA0\xFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF0\x40", "\xEE\x80\x80"},                 // the user-defined area
        {"\x5C\x7E", "\\~"},
    };
    for (const auto &c : cp932Cases) {
        EXPECT_EQ(toUtf8(c.in), c.utf8) << c.in;
        EXPECT_EQ(toQString(c.in), QString::fromUtf8(c.utf8.data(), qsizetype(c.utf8.size()))) << c.in;
    }
    const struct {
        std::string in;
        std::string cp932;
    } utf8Cases[] = {
        {"A\x80" "B", "A?B"},                         // a stray continuation byte
        {"A\xF0\x9F\x98\x80" "B", "A?B"},             // outside the BMP: one "?"
        {"A\xF3\xA0\x80\x81" "B", "AB"},              // a tag character is dropped
    };
    for (const auto &c : utf8Cases)
        EXPECT_EQ(fromUtf8(c.in), c.cp932) << c.in;
    // A lone surrogate becomes "?" even where nothing may be replaced.
    std::string out;
    qsizetype bad = 0;
    EXPECT_TRUE(fromQStringExact(QString(QChar(0xD800)) + QLatin1Char('a'), out, bad));
    EXPECT_EQ(out, "?a");
    EXPECT_EQ(fromQString(QString(QChar(0xDC00))), "?");
}
