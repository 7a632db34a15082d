// File types of the current user's desktop: a MIME type defined in the
// user's data folder, a program's desktop entry, and the default program of
// a type as the desktop's MIME tools (xdg-mime) keep it. All paths and
// texts are UTF-8; the folders follow XDG_DATA_HOME and XDG_CONFIG_HOME.
#pragma once

#include <string>
#include <vector>

namespace platform::shell {

struct FileType {
    std::string mimeType;           // e.g. "application/x-orvin-source"
    std::string comment;            // its description
    std::vector<std::string> globs; // file name patterns, e.g. "*.out"
    std::string magic;              // bytes at offset 2 that mark the type; empty: none
    std::string subClassOf;         // a broader type; empty: none
};

// A program's desktop entry that opens files and offers print actions.
struct DesktopEntry {
    std::string id;      // file name, e.g. "orvin.desktop"
    std::string name;    // shown name
    std::string program; // absolute path of the executable
    struct Action {
        std::string id;                     // e.g. "print"
        std::string name;                   // shown name
        std::vector<std::string> arguments; // before the file, e.g. {"-p"}
    };
    std::vector<Action> actions;
    std::string icon; // icon name or absolute path; empty: none
};

// The viewer's two file types and its desktop entry.
inline constexpr const char *kViewerSourceType = "application/x-orvin-source";
inline constexpr const char *kViewerBinaryType = "application/x-orvin-binary";
inline constexpr const char *kViewerDesktopId = "orvin.desktop";

// Associates the viewer program with the wanted types: its desktop entry
// (print actions included) opening them, the types defined and made the
// entry's; an unwanted type stops being the entry's (another program's
// default stays). The entry shows the icon file when one is given. False
// when a step failed.
bool writeViewerAssociation(const std::string &program, bool source, bool binary, const std::string &icon = {});

// The desktop entry the desktop opens the MIME type with; empty when none
// or when the query cannot be made.
std::string defaultEntryFor(const std::string &mimeType);

// Defines the type for the current user (a package under the user's
// "mime/packages") and updates the user's MIME database.
bool installFileType(const FileType &type, const std::string &packageName);

// Writes the entry into the user's "applications" folder, opening the
// MIME types listed.
bool writeDesktopEntry(const DesktopEntry &entry, const std::vector<std::string> &mimeTypes);

// Makes the entry the type's default (xdg-mime default).
bool makeDefault(const std::string &entryId, const std::string &mimeType);

// Removes the type's default from the user's "mimeapps.list" when it is
// that entry; another program's default is left alone. False only when
// the list could not be rewritten.
bool removeDefault(const std::string &entryId, const std::string &mimeType);

// The user's data and configuration folders (XDG_DATA_HOME, XDG_CONFIG_HOME
// or their defaults), without a trailing separator.
std::string userDataFolder();
std::string userConfigFolder();

// Opens a file or an address with the desktop's opener (xdg-open),
// detached; false when the opener cannot be started.
bool openWithDesktop(const std::string &fileOrUrl);

}
