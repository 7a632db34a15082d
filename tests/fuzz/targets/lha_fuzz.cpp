// A compressed report's archive: checked and extracted by the archiver
// module into a folder of its own.
#include "FuzzSupport.h"

#include "platform/unlha/Unlha32Library.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initialise();
    static platform::unlha::Unlha32Library lib;
    static const bool loaded = lib.load();
    if (!loaded)
        std::abort(); // the module must be beside the target
    const std::string root = fuzz::scratchFolder();
    const std::string archive = root + "/report.lzh";
    const std::string folder = root + "/out/melt";
    std::filesystem::create_directories(folder);
    fuzz::writeFile(archive, fuzz::bytes(data, size));
    std::string output(4096, '\x7F');
    const std::string command = "e \"" + archive + "\" \"" + folder + "/\" -n";
    lib.unlha()(nullptr, command.c_str(), output.data(), uint32_t(output.size()));
    lib.checkArchive()(archive.c_str(), 0);
    lib.checkArchive()(archive.c_str(), 1);
    return 0;
}
