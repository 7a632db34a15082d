/*
 * Finds the archiver module in a short list of folders, opens it with dlopen and takes its three
 * entries by name. One candidate list serves both the search and the text of searched places, so
 * the two agree. Load first drops an earlier module and undoes itself when an entry is missing, so
 * after it returns the object is either fully bound or empty.
 */
#include "Unlha32Library.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::unlha {

namespace {

std::string programFolder()
{
    std::vector<char> buf(4096);
    // readlink adds no terminator, so the string below is built from the count it returns.
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    std::string exe(buf.data(), static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::vector<std::string> candidates()
{
    std::vector<std::string> list;
    const std::string folder = programFolder();
    if (!folder.empty()) {
        list.push_back(folder + "/" + moduleFileName);
        list.push_back(folder + "/lib/" + moduleFileName);
        list.push_back(folder + "/../lib/" + moduleFileName);
    }
#ifdef UNLHA_MODULE_BUILD_DIR
    list.push_back(std::string(UNLHA_MODULE_BUILD_DIR) + "/" + moduleFileName);
#endif
    return list;
}

bool isRegularFile(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}

Unlha32Library::~Unlha32Library()
{
    unload();
}

std::string Unlha32Library::searchPaths()
{
    std::string text;
    for (const std::string &c : candidates())
        text += (text.empty() ? "" : ":") + c;
    return text;
}

std::string Unlha32Library::findModule()
{
    for (const std::string &c : candidates())
        if (isRegularFile(c))
            return c;
    return {};
}

bool Unlha32Library::load(const std::string &path)
{
    unload();
    // Always a full path, so the dynamic loader's own search never picks one up.
    const std::string file = path.empty() ? findModule() : path;
    if (file.empty() || file.find('/') == std::string::npos)
        return false;
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // module's names out of other libraries' lookups.
    int flags = RTLD_NOW | RTLD_LOCAL;
#ifdef UNLHA_KEEP_MODULE_MAPPED
    // Fuzzing builds: the module's coverage counters must outlive an unload.
    flags |= RTLD_NODELETE;
#endif
    handle_ = ::dlopen(file.c_str(), flags);
    if (!handle_)
        return false;
    unlha_ = reinterpret_cast<UnlhaFunc>(::dlsym(handle_, "Unlha"));
    checkArchive_ = reinterpret_cast<UnlhaCheckArchiveFunc>(::dlsym(handle_, "UnlhaCheckArchive"));
    setCursorMode_ = reinterpret_cast<UnlhaSetCursorModeFunc>(::dlsym(handle_, "UnlhaSetCursorMode"));
    if (!unlha_ || !checkArchive_ || !setCursorMode_) {
        unload();
        return false;
    }
    return true;
}

void Unlha32Library::unload()
{
    if (handle_)
        ::dlclose(handle_);
    // Clearing the members makes a repeated unload do nothing, as when the destructor follows a
    // failed load.
    handle_ = nullptr;
    unlha_ = nullptr;
    checkArchive_ = nullptr;
    setCursorMode_ = nullptr;
}

}
