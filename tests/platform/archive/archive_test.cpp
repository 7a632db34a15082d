/*
 * Checks the byte layout and the failure causes of Archive by writing values, comparing the bytes
 * as hex text and reading them back through a second archive. A default-constructed archive
 * stores, while one built from bytes or from a file loads. Reads must follow the order of the
 * writes, since the fixed fields carry no type tag. Failures are matched through causeOf, which
 * runs the failing step as a callable.
 */
#include "platform/archive/Archive.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

using platform::Archive;
using platform::ArchiveException;

namespace {

// Gives two digits per byte with one space between, so n bytes make 3n - 1 characters and empty
// input makes an empty string.
std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // A signed char would turn 0xAB negative, and c >> 4 would then index before the digit table.
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Other exception types pass through. A normal return is recorded as a failure, and Generic then
// only lets the caller go on.
ArchiveException::Cause causeOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ArchiveException &e) {
        return e.cause();
    }
    ADD_FAILURE() << "no ArchiveException";
    return ArchiveException::Cause::Generic;
}

}

TEST(Archive, FixedFieldsAreLittleEndian)
{
    Archive ar;
    EXPECT_TRUE(ar.IsStoring());
    EXPECT_FALSE(ar.IsLoading());
    ar << static_cast<platform::BYTE>(0xAB) << static_cast<platform::WORD>(0x1234) << static_cast<platform::DWORD>(0x89ABCDEF)
       << static_cast<platform::LONG>(-2) << 1.0 << static_cast<platform::BOOL>(1) << -0.5f;
    EXPECT_EQ(hex(ar.byteString()), "AB 34 12 EF CD AB 89 FE FF FF FF 00 00 00 00 00 00 F0 3F 01 00 00 00 00 00 00 BF");

    Archive in(ar.bytes());
    EXPECT_TRUE(in.IsLoading());
    platform::BYTE b;
    platform::WORD w;
    platform::DWORD d;
    platform::LONG l;
    double x;
    platform::BOOL flag;
    float f;
    in >> b >> w >> d >> l >> x >> flag >> f;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 0x89ABCDEFu);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(f, -0.5f);
    EXPECT_TRUE(in.atEnd());
}

TEST(Archive, StringLengthPrefixes)
{
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // The same text length can need 1, 3 or 7 prefix bytes. Length 0xFFFE moves to the 32-bit form
    // early, because FF FE FF would be the marker of a wide string. 70000 is 0x11170, hence 70 11
    // 01 00.
    const Case cases[] = {
        {0, "00"},
        {3, "03"},
        {254, "FE"},
        {255, "FF FF 00"},
        {0xFFFD, "FF FD FF"},
        {0xFFFE, "FF FF FF FE FF 00 00"},
        {70000, "FF FF FF 70 11 01 00"},
    };
    for (const Case &c : cases) {
        std::string text(c.length, 'a');
        Archive ar;
        ar << text;
        std::string bytes = ar.byteString();
        // "FF FF 00" has 8 characters, and (8 + 1) / 3 gives its 3 bytes.
        std::size_t prefixLength = (c.prefix.size() + 1) / 3;
        ASSERT_EQ(bytes.size(), prefixLength + c.length) << c.length;
        EXPECT_EQ(hex(bytes.substr(0, prefixLength)), c.prefix) << c.length;
        Archive in(bytes);
        std::string back;
        in >> back;
        EXPECT_EQ(back, text);
        EXPECT_TRUE(in.atEnd());
    }
}

TEST(Archive, StringBytesAreKeptAsCp932)
{
    const std::string sjis = "\x8D\x87\x8C\x76"; // 合計
    Archive ar;
    ar << sjis << "";
    EXPECT_EQ(hex(ar.byteString()), "04 8D 87 8C 76 00");
}

// The 02 after the marker counts UTF-16 units, not bytes.
TEST(Archive, WideStringIsConvertedToCp932)
{
    // Marker FF FE FF, then two UTF-16 units of 合計.
    Archive in(std::string("\xFF\xFE\xFF\x02\x08\x54\x08\x8A", 8));
    std::string s;
    in >> s;
    EXPECT_EQ(s, std::string("\x8D\x87\x8C\x76"));
}

TEST(Archive, ShortReadsRaiseEndOfFile)
{
    EXPECT_EQ(causeOf([] {
                  Archive in(std::string("\x01\x02\x03", 3));
                  int v;
                  in >> v;
              }),
              ArchiveException::Cause::EndOfFile);
    EXPECT_EQ(causeOf([] {
                  Archive in{std::string()};
                  double v;
                  in >> v;
              }),
              ArchiveException::Cause::EndOfFile);
    // FF promises a 16-bit length, but one byte follows, so the prefix itself is cut short.
    EXPECT_EQ(causeOf([] {
                  Archive in(std::string("\xFF\x01", 2));
                  std::string s;
                  in >> s;
              }),
              ArchiveException::Cause::EndOfFile);
    // Read stops short without an error; ReadExact does not.
    Archive in(std::string("ab", 2));
    char buf[6] = {};
    EXPECT_EQ(in.Read(buf, 6), 2u);
    Archive in2(std::string("ab", 2));
    EXPECT_EQ(causeOf([&] { in2.ReadExact(buf, 6); }), ArchiveException::Cause::EndOfFile);
}

// An announced length beyond the bytes left is BadFormat, not EndOfFile.
TEST(Archive, HugeLengthsAreRefusedBeforeAllocation)
{
    const std::string cases[] = {
        std::string("\x10" "abc", 4),                                   // 16 bytes announced, 3 there
        std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7),                 // 2^31 - 1
        std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 15), // 2^64 - 1
        std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x3F", 10),   // wide, 2^30 - 1 units
    };
    for (const std::string &bytes : cases) {
        EXPECT_EQ(causeOf([&] {
                      Archive in(bytes);
                      std::string s;
                      in >> s;
                  }),
                  ArchiveException::Cause::BadFormat)
            << hex(bytes);
    }
    Archive in(std::string(8, '\0'));
    // Two items of 4 bytes fill the 8 bytes exactly; three would need 12.
    EXPECT_NO_THROW(in.ensureAvailable(2, 4));
    EXPECT_EQ(causeOf([&] { in.ensureAvailable(3, 4); }), ArchiveException::Cause::BadFormat);
    // This count times 8 does not fit in 64 bits and must still be refused.
    EXPECT_EQ(causeOf([&] { in.ensureAvailable(0xFFFFFFFFFFFFFFFFull, 8); }), ArchiveException::Cause::BadFormat);
}

TEST(Archive, CountsAndWrongDirection)
{
    Archive ar;
    ar.WriteCount(5);
    ar.WriteCount(0x12345);
    // 5 fits the 16-bit form; 0x12345 needs the FF FF escape and then 32 bits.
    EXPECT_EQ(hex(ar.byteString()), "05 00 FF FF 45 23 01 00");
    Archive in(ar.bytes());
    EXPECT_EQ(in.ReadCount(), 5u);
    EXPECT_EQ(in.ReadCount(), 0x12345u);

    EXPECT_EQ(causeOf([&] { in << 1; }), ArchiveException::Cause::ReadOnly);
    EXPECT_EQ(causeOf([&] {
                  int v;
                  ar >> v;
              }),
              ArchiveException::Cause::WriteOnly);
}

TEST(Archive, FileRoundTrip)
{
    std::filesystem::path folder = TestPaths::freshFolder("ar");
    std::filesystem::path file = folder / "a.mld";
    Archive ar;
    ar << 7 << std::string("x");
    ar.writeToFile(file);
    ar.writeToFile(file); // replaces the file in place
    // The explicit length 6 is needed because the zero bytes would otherwise end the literal.
    EXPECT_EQ(TestPaths::readBytes(file.string()), std::string("\x07\0\0\0\x01x", 6));
    // One entry means that neither write left a second file beside a.mld.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    Archive in = Archive::fromFile(file);
    int v;
    std::string s;
    in >> v >> s;
    EXPECT_EQ(v, 7);
    EXPECT_EQ(s, "x");

    EXPECT_EQ(causeOf([&] { Archive::fromFile(folder / "missing.mld"); }), ArchiveException::Cause::FileError);
    // Missing parent folders are not created; the write fails.
    EXPECT_EQ(causeOf([&] { ar.writeToFile(folder / "no" / "such" / "x.mld"); }), ArchiveException::Cause::FileError);
}
