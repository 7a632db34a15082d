// A settings file read through the profile functions: every section, key
// and value, then a write and a read back.
#include "FuzzSupport.h"

#include "platform/profile/Profile.h"

namespace pp = platform::profile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initialise();
    const std::string path = fuzz::scratchFolder() + "/settings.ini";
    fuzz::writeFile(path, fuzz::bytes(data, size));
    const auto sections = pp::sectionNames(path);
    for (size_t i = 0; i < sections.size() && i < 64; ++i) {
        for (const std::string &key : pp::keyNames(path, sections[i])) {
            pp::getString(path, sections[i], key, "", 256);
            pp::getInt(path, sections[i], key, -1);
        }
        pp::sectionLines(path, sections[i]);
    }
    pp::writeString(path, std::string("FuzzProbe"), std::string("Key"), std::string("v1"));
    pp::getString(path, "FuzzProbe", "Key", "", 256);
    return 0;
}
