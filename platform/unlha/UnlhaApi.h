// The entry points and result codes of the LHA archiver module.
#pragma once

#include <cstdint>

namespace platform::unlha {

// File name of the module, looked up beside the program.
inline constexpr const char *moduleFileName = "unlha32.so";

// int Unlha(window, command text, output buffer, buffer size): 0 or an error code.
using UnlhaFunc = int (*)(void *window, const char *command, char *output, uint32_t outputSize);
// Non-zero when the file is an archive the module can read.
using UnlhaCheckArchiveFunc = int (*)(const char *path, int mode);
// Cursor mode switch; the result means nothing.
using UnlhaSetCursorModeFunc = int (*)(int cursorMode);

// Modes of UnlhaCheckArchive.
inline constexpr int checkRapid = 0;   // every header is read and checked
inline constexpr int checkFullCrc = 2; // every member is also decoded and its CRC checked

// Result codes of Unlha (the usual archiver-library numbering).
enum Error : int {
    Ok = 0,
    ErrorDiskSpace = 0x8005,
    ErrorUnknownType = 0x8008,
    ErrorMethod = 0x8009,
    ErrorFileCrc = 0x800C,
    ErrorFileOpen = 0x800D,
    ErrorNotExist = 0x800F,
    ErrorTooManyFiles = 0x8011,
    ErrorMakeDirectory = 0x8012,
    ErrorCannotWrite = 0x8013,
    ErrorHeaderCrc = 0x8016,
    ErrorHeaderBroken = 0x8017,
    ErrorArcFileOpen = 0x8018,
    ErrorNotArcFile = 0x8019,
    ErrorCannotRead = 0x801A,
    ErrorFileStyle = 0x801B,
    ErrorCommandName = 0x801C,
    ErrorSameNameFile = 0x8028,
    ErrorNotFileName = 0x802B,
    ErrorTooLarge = 0x802E,
    ErrorUnsafeName = 0x8030,
    ErrorLink = 0x8031,
};

}
