// Starting other programs without a shell: argument lists only, so no file
// name or text can change what runs; and the program the desktop associates
// with a file (xdg-mime and the desktop entries).
#pragma once

#include <string>
#include <vector>

namespace platform::shell {

struct StartResult {
    bool started = false;
    int error = 0;      // errno-style code when not started
    long long pid = 0;  // of the started process
};

// Starts the program (UTF-8 path, or a bare name looked up on PATH) with the
// arguments, in the working folder, without waiting for it.
StartResult startDetached(const std::string &program, const std::vector<std::string> &arguments,
                          const std::string &workingFolder);

enum class Lookup {
    Found,         // program holds the executable's path
    NoAssociation, // the file's type has no program
    Failed,        // the look-up itself could not be made
};

struct Association {
    Lookup result = Lookup::Failed;
    std::string program; // UTF-8 path of the executable
    int error = 0;       // errno-style code when Failed
};

// The program associated with the file (UTF-8 path): its MIME type and
// default desktop entry by xdg-mime, the entry's Exec program resolved on
// PATH. A name without an extension has no association.
Association associatedProgram(const std::string &file);

// The program of the desktop entry (found in the data folders) when the
// entry opens one of the MIME types; no association when it opens none of
// them or does not exist.
Association entryProgram(const std::string &entryId, const std::vector<std::string> &mimeTypes);

// The program of a desktop entry's Exec value: the first word, unquoted as
// the desktop entry rules say; empty when there is none.
std::string execProgram(const std::string &execValue);

}
