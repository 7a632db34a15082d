// The pdfmark file of the PDF export: document information under the key
// readers use, the open view, and one bookmark line per heading with the
// count of its direct children.
#include "viewer/report/CTitleManager.h"
#include "viewer/shell/OrvinPdfExport.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <regex>

#include <gtest/gtest.h>

namespace {

using platform::sjis::sj;

// Chapter 1 with sections 1 and 2, the second with a subsection; chapter 2.
void addHeadings(CTitleManager &titles)
{
    titles.SetCollecting(true);
    // The columns are chapter, section and subsection, with 0 where a heading has no number at
    // that depth. {1, 2, 1} is therefore a child of {1, 2, 0}, and {2, 0, 0} starts a new chapter.
    const int numbers[][3] = {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 2, 1}, {2, 0, 0}};
    const char8_t *texts[] = {u8"設計条件", u8"材料", u8"荷重", u8"風荷重", u8"安定計算"};
    // The page passed is i + 1, so the headings stand on pages 1 to 5; the bookmark test looks for
    // the same numbers again after /Page.
    for (int i = 0; i < 5; ++i)
        titles.AddTitle(numbers[i], sj(texts[i]), i + 1, i * 10, true);
    titles.SetCollecting(false);
}

std::string bookmarkFile(const CTitleManager &titles, int levels)
{
    const std::string path = TestPaths::freshFolder("marks") + "/Bookmark.ps";
    // EXPECT rather than ASSERT, because this function returns a value: a failed export is
    // recorded and the read goes on.
    EXPECT_EQ(WritePdfBookmarks(&titles, sj(u8"報告"), levels, platform::path::fromOsName(path)), 1);
    return TestPaths::readBytes(path);
}

}

TEST(PdfBookmarks, TitlesAreHexadecimalUtf16)
{
    // FEFF is the big-endian byte order mark, followed by four hexadecimal digits per UTF-16 unit:
    // "A" is U+0041, hence 0041. An empty title still has the mark.
    EXPECT_EQ(PdfHexText("A"), "FEFF0041");
    EXPECT_EQ(PdfHexText(sj(u8"報告")), "FEFF5831544A");
    EXPECT_EQ(PdfHexText(""), "FEFF");
}

TEST(PdfBookmarks, EachHeadingGetsALineWithTheCountOfItsDirectChildren)
{
    CTitleManager titles;
    addHeadings(titles);
    const std::string text = bookmarkFile(titles, 3);
    // Splits at CR LF. Text after the last pair is not pushed, so the check that start reached the
    // end catches an unfinished line: in "ab\r\ncd\r\n" start goes 0, 4, 8, which is the size.
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            out.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
        return out;
    }();
    // Two lines for the document and five for the headings. The assertion is fatal because the
    // code below indexes up to lines[6].
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[ /Title <FEFF5831544A> /ModDate \(D:\d{14}\) /DOCINFO pdfmark)")))
        << lines[0];
    EXPECT_EQ(lines[1], "[ /PageMode /UseOutlines /Page 1 /View [ /XYZ null null null ] /DOCVIEW pdfmark");
    // Levels 1, 2, 2, 3, 1: counts 2, none, 1, none, none.
    const char *const counts[] = {"[ /Count 2 /Title", "[ /Title", "[ /Count 1 /Title", "[ /Title", "[ /Title"};
    // Heading i is on line i + 2, after the two document lines. rfind from position 0 matches at
    // the start alone, so "[ /Title" also proves that no /Count comes before the title.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[size_t(i) + 2].rfind(counts[i], 0), 0u) << lines[size_t(i) + 2];
        EXPECT_NE(lines[size_t(i) + 2].find("/Page " + std::to_string(i + 1) + " /View [ /XYZ null null null ] /OUT pdfmark"),
                  std::string::npos)
            << lines[size_t(i) + 2];
    }
    // One level: the chapters alone, without counts.
    const std::string chapters = bookmarkFile(titles, 1);
    // Two document lines plus chapters 1 and 2.
    EXPECT_EQ(std::count(chapters.begin(), chapters.end(), '\n'), 4);
    EXPECT_EQ(chapters.find("/Count"), std::string::npos);
}

TEST(PdfBookmarks, NoLevelsOrNoHeadingsWriteNothing)
{
    CTitleManager titles;
    addHeadings(titles);
    const std::string folder = TestPaths::freshFolder("none");
    // Nothing to write counts as success: the result is 1 although no file appears, unlike the 0
    // for a path that cannot be created.
    EXPECT_EQ(WritePdfBookmarks(&titles, "r", 0, platform::path::fromOsName(folder + "/a.ps")), 1);
    CTitleManager empty;
    EXPECT_EQ(WritePdfBookmarks(&empty, "r", 3, platform::path::fromOsName(folder + "/b.ps")), 1);
    EXPECT_FALSE(platform::path::exists(platform::path::fromOsName(folder + "/a.ps")));
    EXPECT_FALSE(platform::path::exists(platform::path::fromOsName(folder + "/b.ps")));
    // A file that cannot be created.
    EXPECT_EQ(WritePdfBookmarks(&titles, "r", 3, platform::path::fromOsName(folder + "/no/such/c.ps")), 0);
}
