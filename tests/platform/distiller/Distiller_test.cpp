// The pdfmark file applied to a PDF with libqpdf: document information,
// open view and the bookmark tree, checked with the qpdf tool; failures
// never touch the output file; work folders go with their files.
#include "platform/distiller/Distiller.h"

#include "support/TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace pd = platform::distiller;

namespace {

// Returns the path of a finished PDF with one line of text on each page. The writer starts on page
// one, so newPage() is called only from the second page on. The painter is ended before the path
// is returned, because the file is complete only then.
std::string makePdf(int pages)
{
    const std::string path = TestPaths::freshFolder("pdf") + "/in.pdf";
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int i = 1; i <= pages; ++i) {
        if (i > 1)
            writer.newPage();
        painter.drawText(100, 100, QStringLiteral("page %1").arg(i));
    }
    painter.end();
    return path;
}

// Gives qpdf's version 2 JSON, from which the tests take the bookmark tree under "outlines" and
// the raw objects under "qpdf". If the tool yields no valid JSON the object is empty, and the
// callers then stop at their check of the bookmark count.
QJsonObject qpdfJson(const std::string &pdf)
{
    QProcess p;
    p.start("qpdf", {"--json=2", QString::fromStdString(pdf)});
    p.waitForFinished(60000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// With -isodates the dates come as 2026-01-02T03:04:05 plus a zone, a form that does not depend on
// the locale.
QString pdfinfo(const std::string &pdf)
{
    QProcess p;
    p.start("pdfinfo", {"-isodates", QString::fromStdString(pdf)});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The value of one "Key: value" line of pdfinfo.
QString field(const QString &info, const QString &key)
{
    // The colon belongs to the match, so "Page" would not be taken for "Pages:". The first
    // matching line wins, and a missing key gives an empty string.
    for (const QString &line : info.split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

// One bookmark taken out of its tree. level counts from 1 at the top, kids counts direct children
// only, and page is 0 when the bookmark has no page to go to.
struct Flat {
    QString title;
    int level;
    int page;
    int kids;
    bool open;
};

// Walks the tree parent first, then its children, so the list comes out in the order in which the
// bookmarks stand in the pdfmark file. The caller passes level 1 for the top; items are added to
// out, which is not cleared.
void flatten(const QJsonArray &items, int level, std::vector<Flat> &out)
{
    for (const auto &value : items) {
        const QJsonObject item = value.toObject();
        out.push_back({item["title"].toString(), level, item["destpageposfrom1"].toInt(0),
                       static_cast<int>(item["kids"].toArray().size()), item["open"].toBool()});
        flatten(item["kids"].toArray(), level + 1, out);
    }
}

// Sample marks for a three-page PDF. /Count gives the number of direct children that follow: the
// first entry takes the second and third, the third takes the fourth, and the fifth is back at the
// top. Its page 9 lies beyond the document on purpose of the tests below. Titles come both as
// hexadecimal UTF-16 with a byte order mark and as a literal with escaped brackets.
const char *const kMarks =
    "[ /Title <FEFF30EC30DD30FC30C8> /ModificationDate (D:20260102030405) /DOCINFO pdfmark\r\n"
    "[ /PageMode /UseOutlines /Page 1 /View [ /XYZ null null null ] /DOCVIEW pdfmark\r\n"
    "[ /Count 2 /Title <FEFF0041> /Page 1 /View [ /XYZ null null null ] /OUT pdfmark\r\n"
    "[ /Title <FEFF0042> /Page 2 /View [ /XYZ null null null ] /OUT pdfmark\r\n"
    "[ /Count 1 /Title <FEFF0043> /Page 2 /View [ /XYZ null null null ] /OUT pdfmark\r\n"
    "[ /Title (D \\(3\\)) /Page 3 /View [ /XYZ null null null ] /OUT pdfmark\r\n"
    "[ /Title <FEFF0045> /Page 9 /View [ /XYZ null null null ] /OUT pdfmark\r\n";

bool haveQpdf()
{
    return !QStandardPaths::findExecutable("qpdf").isEmpty() && !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

}

TEST(Distiller, ReadsTheMarksOfThePdfmarkFile)
{
    pd::PdfMarks marks;
    std::string error;
    ASSERT_TRUE(pd::parsePdfMarks(kMarks, marks, error)) << error;
    // The title stays in its raw bytes: two for the byte order mark and two for each of the four
    // characters, 10 in all.
    EXPECT_EQ(marks.docInfo.at("Title"), std::string("\xFE\xFF\x30\xEC\x30\xDD\x30\xFC\x30\xC8", 10));
    // The key readers take the date from.
    EXPECT_EQ(marks.docInfo.at("ModDate"), "D:20260102030405");
    EXPECT_EQ(marks.docInfo.count("ModificationDate"), 0u);
    EXPECT_EQ(marks.pageMode, "UseOutlines");
    EXPECT_EQ(marks.openPage, 1);
    // The parser gives a flat list in file order and keeps the counts; the tree is built from them
    // when the marks are applied.
    ASSERT_EQ(marks.outlines.size(), 5u);
    EXPECT_EQ(marks.outlines[0].count, 2);
    EXPECT_EQ(marks.outlines[3].title, "D (3)");
    EXPECT_EQ(marks.outlines[3].page, 3);

    // In turn: a hexadecimal string without its end, a literal without its closing bracket, and a
    // mark without the pdfmark operator.
    for (const char *bad : {"[ /Title <FEFF0041 /OUT pdfmark", "[ /Title (open /OUT pdfmark", "[ /Title (x) /OUT"}) {
        EXPECT_FALSE(pd::parsePdfMarks(bad, marks, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // Input without marks is no error. The same object held five bookmarks earlier, so the empty
    // list also shows that old entries do not remain.
    EXPECT_TRUE(pd::parsePdfMarks("%!PS\n", marks, error));
    EXPECT_TRUE(marks.outlines.empty());
}

TEST(Distiller, AppliesInformationViewAndBookmarksToThePdf)
{
    if (!haveQpdf())
        GTEST_SKIP() << "qpdf or pdfinfo is not installed";
    const std::string input = makePdf(3);
    const std::string output = TestPaths::freshFolder("out") + "/out.pdf";
    pd::PdfMarks marks;
    std::string error;
    ASSERT_TRUE(pd::parsePdfMarks(kMarks, marks, error));
    std::vector<int> progress;
    ASSERT_TRUE(pd::applyPdfMarks(input, marks, output, [&](int p) { progress.push_back(p); }, error)) << error;
    ASSERT_FALSE(progress.empty());
    // The callback may be called any number of times, but the last value reported must be 100.
    EXPECT_EQ(progress.back(), 100);

    const QString info = pdfinfo(output);
    EXPECT_EQ(field(info, "Title"), QString::fromUtf8("レポート"));
    // Only the start is compared, which leaves the zone at the end open.
    EXPECT_TRUE(field(info, "ModDate").startsWith("2026-01-02T03:04:05")) << info.toStdString();
    EXPECT_EQ(field(info, "Pages"), "3");

    const QJsonObject json = qpdfJson(output);
    std::vector<Flat> flat;
    flatten(json["outlines"].toArray(), 1, flat);
    ASSERT_EQ(flat.size(), 5u);
    // A with count 2 takes B and C, C with count 1 takes "D (3)", and E returns to level 1. E
    // points to page 9 of 3: the bookmark is kept, but without a destination, so its page reads 0.
    const Flat expected[] = {{"A", 1, 1, 2, true}, {"B", 2, 2, 0, false}, {"C", 2, 2, 1, true},
                              {"D (3)", 3, 3, 0, false}, {"E", 1, 0, 0, false}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(flat[i].title, expected[i].title) << i;
        EXPECT_EQ(flat[i].level, expected[i].level) << i;
        EXPECT_EQ(flat[i].page, expected[i].page) << i;
        EXPECT_EQ(flat[i].kids, expected[i].kids) << i;
        // A bookmark without children has nothing to unfold, so its open state is not compared.
        if (expected[i].kids > 0) {
            EXPECT_TRUE(flat[i].open) << i;
        }
    }
}

// Qt's file keeps its bytes and gets the marks as an update after them; a
// file with cross-reference streams is written anew. Both check clean.
TEST(Distiller, TheMarksFollowThePagesAsWrittenOrTheFileIsWrittenAnew)
{
    if (!haveQpdf())
        GTEST_SKIP() << "qpdf or pdfinfo is not installed";
    const std::string qtFile = makePdf(3);
    const std::string streamFile = TestPaths::freshFolder("streams") + "/in.pdf";
    QProcess convert;
    // Object streams can only be reached through a cross-reference stream, so this conversion
    // yields the second kind of input from the same pages.
    convert.start("qpdf", {"--object-streams=generate", QString::fromStdString(qtFile),
                           QString::fromStdString(streamFile)});
    ASSERT_TRUE(convert.waitForFinished(60000));
    ASSERT_EQ(convert.exitCode(), 0);
    pd::PdfMarks marks;
    std::string error;
    ASSERT_TRUE(pd::parsePdfMarks(kMarks, marks, error));
    // The flag says whether the output must begin with all bytes of the input.
    for (const auto &[input, appended] : {std::pair{qtFile, true}, std::pair{streamFile, false}}) {
        SCOPED_TRACE(input);
        const std::string output = TestPaths::freshFolder("out") + "/out.pdf";
        ASSERT_TRUE(pd::applyPdfMarks(input, marks, output, nullptr, error)) << error;
        QFile in(QString::fromStdString(input)), out(QString::fromStdString(output));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly));
        const QByteArray before = in.readAll(), after = out.readAll();
        // An appended update leaves the old file as an exact prefix; a file written anew must
        // differ from it somewhere in that range.
        EXPECT_EQ(after.startsWith(before), appended);

        QProcess check;
        check.start("qpdf", {"--check", QString::fromStdString(output)});
        ASSERT_TRUE(check.waitForFinished(60000));
        // qpdf returns 0 only when it has neither errors nor warnings, so a repaired
        // cross-reference table would show up here too.
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

        const QString info = pdfinfo(output);
        EXPECT_EQ(field(info, "Title"), QString::fromUtf8("レポート"));
        // The marks set no producer, so the input's entry has to survive: the document information
        // is merged, not replaced.
        EXPECT_EQ(field(info, "Producer"), field(pdfinfo(input), "Producer"));
        EXPECT_EQ(field(info, "Pages"), "3");
        const QJsonObject json = qpdfJson(output);
        std::vector<Flat> flat;
        flatten(json["outlines"].toArray(), 1, flat);
        ASSERT_EQ(flat.size(), 5u);
        EXPECT_EQ(flat[3].title, "D (3)");
        EXPECT_EQ(flat[3].page, 3);
        // The open view, in the catalog the trailer names.
        const QJsonObject objects = json["qpdf"].toArray().at(1).toObject();
        // The root is a reference such as "1 0 R", and the object map is keyed by the same text
        // after "obj:".
        const QString rootRef = objects["trailer"].toObject()["value"].toObject()["/Root"].toString();
        const QJsonObject catalog = objects["obj:" + rootRef].toObject()["value"].toObject();
        EXPECT_EQ(catalog["/PageMode"].toString(), "/UseOutlines") << rootRef.toStdString();
        // An array is a direct destination, page and view, as opposed to an action dictionary.
        EXPECT_TRUE(catalog["/OpenAction"].isArray());
    }
}

TEST(Distiller, AFailureLeavesTheOutputFileAsItWas)
{
    const std::string folder = TestPaths::freshFolder("keep");
    const std::string output = folder + "/kept.pdf";
    // The existing output holds bytes that are no PDF, so even a partial write would be noticed.
    TestPaths::writeBytes(output, "user's own file");
    TestPaths::writeBytes(folder + "/broken.pdf", "%PDF-1.4 nothing else");
    pd::PdfMarks marks;
    std::string error;
    EXPECT_FALSE(pd::applyPdfMarks(folder + "/missing.pdf", marks, output, {}, error));
    EXPECT_FALSE(error.empty());
    // Starting from None makes sure that the value checked below was set by the call.
    pd::MarksFailure failure = pd::MarksFailure::None;
    EXPECT_FALSE(pd::applyPdfMarks(folder + "/broken.pdf", marks, output, {}, error, &failure));
    EXPECT_EQ(failure, pd::MarksFailure::Input);
    EXPECT_EQ(TestPaths::readBytes(output), "user's own file");

    // An output folder that cannot be written.
    const std::string input = makePdf(1);
    // The input is good this time, so the failure can only come from the output side. failure
    // still holds Input from the call above and must be replaced.
    EXPECT_FALSE(pd::applyPdfMarks(input, marks, folder + "/no/such/folder/out.pdf", {}, error, &failure));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(failure, pd::MarksFailure::Output);
}

TEST(Distiller, AWorkFolderGoesWithItsFiles)
{
    // Kept outside the block, since the folder is looked for again once its object is gone.
    std::string path;
    {
        pd::WorkFolder work("OrvinPdf");
        ASSERT_TRUE(work.isValid());
        path = work.path();
        EXPECT_NE(path.find("OrvinPdf"), std::string::npos);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask drops the file type bits; what remains must be full access for the owner and
        // none for others.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Files inside make the removal harder: a plain rmdir would fail on a folder that is not
        // empty.
        TestPaths::writeBytes(work.file("OrvinData.pdf"), "x");
        TestPaths::writeBytes(work.file("Bookmark.ps"), "y");
        // The same prefix is used while the first folder still exists, so the name needs a part of
        // its own.
        pd::WorkFolder other("OrvinPdf");
        EXPECT_NE(other.path(), path);
    }
    struct stat st {};
    EXPECT_NE(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(pd::findPdfPrinter(), pd::kPrinterFound);
}
