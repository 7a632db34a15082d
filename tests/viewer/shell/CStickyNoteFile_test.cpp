/*
 * Checks the sticky note file at two levels. CStickyNoteFile is tested on its own for the byte
 * layout, the refusal of damaged files, the reading of list texts and the search in a folder.
 * COrvinDoc is then tested on top of it: reading a folder's note file fills both the note list and
 * the page flags, and writing takes the pages from the list. The document reaches the list through
 * the save links, which each document test sets before it reads or writes.
 */
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/CStickyNoteFile.h"
#include "viewer/shell/SaveSeams.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Turns a path from the operating system into the form the tested classes take; toOsName goes the
// other way where a test reads the bytes itself.
std::string cp(const std::string &osPath)
{
    return platform::path::fromOsName(osPath);
}

// Stands in for the note list on screen. AddSticky appends, so a test that reads twice clears the
// texts in between.
class NoteList : public IStickyNoteList {
public:
    std::vector<std::string> texts;
    std::vector<std::string> StickyTexts() const override { return texts; }
    void AddSticky(const std::string &text) override { texts.push_back(text); }
};

// A folder holding one fixture under another name.
std::string folderWith(const char *fixture, const char *name)
{
    const std::string folder = TestPaths::freshFolder("notes");
    // This overload of copy_file throws when the copy fails, so a missing fixture ends the test
    // here.
    fs::copy_file(TestPaths::fixture(std::string("sticky/") + fixture), folder + "/" + name);
    // The closing slash belongs to the folder argument: the search appends the file name directly.
    return cp(folder) + "/";
}

}

TEST(StickyNoteFile, WrittenAsCountAndLittleEndianPagesAndReadBack)
{
    const std::string path = CStickyNoteFile::MakeFileName();
    ASSERT_FALSE(path.empty());
    const std::string name = path.substr(platform::path::tempFolder().size());
    // A search from the right limited to position 0 matches only at the start, so this checks the
    // prefix.
    EXPECT_EQ(name.rfind("RKF", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 4), ".RKF");

    ASSERT_TRUE(CStickyNoteFile::Write(path, {3, 7}));
    EXPECT_EQ(TestPaths::readBytes(platform::path::toOsName(path)),
              TestPaths::readBytes(TestPaths::fixture("sticky/two_notes.RKF")));
    // The 99 shows that Read replaces what the vector held and does not append to it.
    std::vector<int> pages{99};
    EXPECT_EQ(CStickyNoteFile::Read(path, pages), CStickyNoteFile::ReadResult::Ok);
    EXPECT_EQ(pages, (std::vector<int>{3, 7}));

    // No notes: the count alone.
    ASSERT_TRUE(CStickyNoteFile::Write(path, {}));
    EXPECT_EQ(TestPaths::readBytes(platform::path::toOsName(path)), std::string(4, '\0'));
    EXPECT_EQ(CStickyNoteFile::Read(path, pages), CStickyNoteFile::ReadResult::Ok);
    EXPECT_TRUE(pages.empty());
    // The first call removes the file and returns true; the second finds nothing and returns
    // false. Read then reports CannotOpen, which is kept apart from Damaged.
    EXPECT_TRUE(DeleteFileIfExists(path));
    EXPECT_FALSE(DeleteFileIfExists(path));
    EXPECT_EQ(CStickyNoteFile::Read(path, pages), CStickyNoteFile::ReadResult::CannotOpen);
}

TEST(StickyNoteFile, DamagedFilesAreRefusedWhole)
{
    for (const char *name : {"truncated.RKF", "huge_count.RKF", "negative_count.RKF", "short_count.RKF"}) {
        // Starts with one page to show that a refused file empties the vector, with no pages left
        // from before or from a partial read.
        std::vector<int> pages{1};
        EXPECT_EQ(CStickyNoteFile::Read(cp(TestPaths::fixture(std::string("sticky/") + name)), pages),
                  CStickyNoteFile::ReadResult::Damaged)
            << name;
        EXPECT_TRUE(pages.empty()) << name;
    }
}

TEST(StickyNoteFile, ListTextsAreReadAsNumbers)
{
    EXPECT_EQ(CStickyNoteFile::PageOfText("12"), 12);
    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    // Text without a number gives 0, and so does a number too large for an int.
    EXPECT_EQ(CStickyNoteFile::PageOfText(" 5x"), 5);
    EXPECT_EQ(CStickyNoteFile::PageOfText("abc"), 0);
    EXPECT_EQ(CStickyNoteFile::PageOfText("-3"), -3);
    EXPECT_EQ(CStickyNoteFile::PageOfText("99999999999"), 0);
}

TEST(StickyNoteFile, FoundByTheEndingOfItsNameInAnyCase)
{
    const std::string folder = TestPaths::freshFolder("find");
    TestPaths::writeBytes(folder + "/report.out", "x");
    // This name is shorter than the ending looked for, so comparing the last characters must cope
    // with too short a name.
    TestPaths::writeBytes(folder + "/RK", "x");
    EXPECT_EQ(CStickyNoteFile::FindInFolder(cp(folder) + "/"), "");
    TestPaths::writeBytes(folder + "/rkf12.rkf", "x");
    EXPECT_EQ(CStickyNoteFile::FindInFolder(cp(folder) + "/"), cp(folder) + "/rkf12.rkf");
    EXPECT_EQ(CStickyNoteFile::FindInFolder(cp(folder) + "/missing/"), "");
}

TEST(StickyNoteDocument, NotesComeBackIntoTheListAndThePageFlags)
{
    COrvinDoc doc;
    NoteList list;
    COrvinDoc::SaveLinks links;
    links.stickyNotes = &list;
    doc.SetSaveLinks(links);
    ASSERT_TRUE(doc.ReadStickyNoteFile(folderWith("two_notes.RKF", "RKF1.RKF")));
    EXPECT_EQ(list.texts, (std::vector<std::string>{"3", "7"}));
    EXPECT_TRUE(doc.GetPageTables().HasSticky(3));
    EXPECT_TRUE(doc.GetPageTables().HasSticky(7));
    EXPECT_FALSE(doc.GetPageTables().HasSticky(4));

    // Pages outside the flag table are dropped, 8000 is its last entry.
    list.texts.clear();
    // Only entry 8000 survives, in the list as well as in the flags, so the two stay in step.
    ASSERT_TRUE(doc.ReadStickyNoteFile(folderWith("out_of_table.RKF", "RKF2.RKF")));
    EXPECT_EQ(list.texts, (std::vector<std::string>{"8000"}));
    EXPECT_TRUE(doc.GetPageTables().HasSticky(8000));

    // No file: no notes.
    EXPECT_FALSE(doc.ReadStickyNoteFile(cp(TestPaths::freshFolder("empty")) + "/"));
}

TEST(StickyNoteDocument, ADamagedFileGivesAMessageAndNoNotes)
{
    platform::RecordingMessageSink sink;
    // Declared after the sink, so the guard is destroyed first and the sink outlives its use.
    platform::ScopedMessageSink guard{&sink};
    COrvinDoc doc;
    NoteList list;
    COrvinDoc::SaveLinks links;
    links.stickyNotes = &list;
    doc.SetSaveLinks(links);
    EXPECT_FALSE(doc.ReadStickyNoteFile(folderWith("huge_count.RKF", "RKF3.RKF")));
    // The ASSERT protects the index below; with no entry, entries[0] would read past the end.
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text,
              platform::sjis::fromUtf8(std::u8string_view(u8"付箋ファイルが壊れているため、付箋を読み込めませんでした。")));
    EXPECT_TRUE(list.texts.empty());
    EXPECT_FALSE(doc.GetPageTables().HasSticky(1));
}

TEST(StickyNoteDocument, TheWrittenFileHoldsTheListsPages)
{
    COrvinDoc doc;
    NoteList list;
    list.texts = {"2", "10"};
    COrvinDoc::SaveLinks links;
    links.stickyNotes = &list;
    doc.SetSaveLinks(links);
    const std::string path = doc.WriteStickyNoteFile();
    ASSERT_FALSE(path.empty());
    std::vector<int> pages;
    EXPECT_EQ(CStickyNoteFile::Read(path, pages), CStickyNoteFile::ReadResult::Ok);
    EXPECT_EQ(pages, (std::vector<int>{2, 10}));
    EXPECT_FALSE(doc.IsModified()); // not from a compressed report
    // The document leaves the file in place after writing it, so the test removes it.
    platform::path::removeFile(path);
}
