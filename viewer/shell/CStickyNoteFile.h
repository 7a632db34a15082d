// The sticky-note file (".RKF") packed into a compressed report: a 32-bit
// little-endian count followed by that many 32-bit little-endian page
// numbers. Paths are CP932 texts.
#pragma once

#include <string>
#include <vector>

class CStickyNoteFile {
public:
    enum class ReadResult {
        Ok,
        CannotOpen,
        Damaged, // shorter than its count says, or a negative count
    };

    // A fresh name in the temporary folder: "RKF", the first unique suffix,
    // ".RKF" (the file is claimed empty); empty when none can be made.
    static std::string MakeFileName();
    // Writes count and pages through a temporary file renamed over path.
    static bool Write(const std::string &path, const std::vector<int> &pages);
    // Reads the pages; nothing is kept from a damaged file.
    static ReadResult Read(const std::string &path, std::vector<int> &pages);
    // The first file of the folder (ending with a separator) whose name is
    // longer than two characters and ends in "RKF" in any case, in name
    // order; empty when there is none.
    static std::string FindInFolder(const std::string &folder);
    // The page number of a text of the sticky-note list, read as atoi does.
    static int PageOfText(const std::string &text);
};

// Deletes the file when it exists; true when it existed.
bool DeleteFileIfExists(const std::string &path);
