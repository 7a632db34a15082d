// The document's sticky notes: written into the temporary ".RKF" file that a
// compressed report packs, and read back from an extracted one.
#include "viewer/shell/COrvinDoc.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/CStickyNoteFile.h"
#include "viewer/shell/SaveSeams.h"

#include <string>

// Returns the path of the written file, or an empty string when no name could be made or writing
// failed.
std::string COrvinDoc::WriteStickyNoteFile()
{
    const std::string path = CStickyNoteFile::MakeFileName();
    if (path.empty())
        return {};
    // Stays empty when no sticky note source is linked; the file is then written with no pages.
    std::vector<int> pages;
    if (m_saveLinks.stickyNotes)
        for (const std::string &text : m_saveLinks.stickyNotes->StickyTexts())
            pages.push_back(CStickyNoteFile::PageOfText(text));
    // A failed write may leave part of a file behind, so it is removed before the failure is
    // reported.
    if (!CStickyNoteFile::Write(path, pages)) {
        platform::path::removeFile(path);
        return {};
    }
    MarkStickyNotesChanged();
    return path;
}

bool COrvinDoc::ReadStickyNoteFile(const std::string &folder)
{
    // False covers a folder without a note file, one that cannot be opened and a damaged one; only
    // the damaged one shows a message.
    const std::string path = CStickyNoteFile::FindInFolder(folder);
    if (path.empty())
        return false;
    std::vector<int> pages;
    switch (CStickyNoteFile::Read(path, pages)) {
    case CStickyNoteFile::ReadResult::CannotOpen:
        return false;
    case CStickyNoteFile::ReadResult::Damaged:
        platform::messageSink().show(
            platform::sjis::fromUtf8(std::u8string_view(u8"付箋ファイルが壊れているため、付箋を読み込めませんでした。")),
            "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    case CStickyNoteFile::ReadResult::Ok:
        break;
    }
    // Pages outside the sticky flag table are dropped.
    for (int page : pages) {
        if (page < 1 || page >= kPageTableSize)
            continue;
        if (m_saveLinks.stickyNotes)
            m_saveLinks.stickyNotes->AddSticky(std::to_string(page));
        // The flag is set even when no sticky note list is linked, so the page table does not
        // depend on it.
        GetPageTables().SetSticky(page, true);
    }
    return true;
}
