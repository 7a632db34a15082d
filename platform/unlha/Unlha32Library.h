// The LHA archiver module, bound at run time by name.
#pragma once

#include "platform/unlha/UnlhaApi.h"

#include <string>

namespace platform::unlha {

class Unlha32Library {
public:
    Unlha32Library() = default;
    ~Unlha32Library();
    Unlha32Library(const Unlha32Library &) = delete;
    Unlha32Library &operator=(const Unlha32Library &) = delete;

    // Loads the module from path, or (empty path) from the first place of
    // searchPaths() that holds it, and takes the three entries by name. When the
    // module or any entry is missing, the module is released and false returned.
    bool load(const std::string &path = {});
    void unload();
    bool isBound() const { return handle_ != nullptr; }

    // Where the module is looked for: beside the program, the program's lib
    // folder and the build's lib folder.
    static std::string searchPaths();
    static std::string findModule();

    // The entries; callers test isBound() first.
    UnlhaFunc unlha() const { return unlha_; }
    UnlhaCheckArchiveFunc checkArchive() const { return checkArchive_; }
    UnlhaSetCursorModeFunc setCursorMode() const { return setCursorMode_; }

private:
    void *handle_ = nullptr;
    UnlhaFunc unlha_ = nullptr;
    UnlhaCheckArchiveFunc checkArchive_ = nullptr;
    UnlhaSetCursorModeFunc setCursorMode_ = nullptr;
};

}
