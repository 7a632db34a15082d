// Compressed reports made, listed and unpacked by the archiver module, as
// the sender's own tools would, apart from the viewer under test.
#pragma once

#include "platform/unlha/Unlha32Library.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace archivetest {

// Runs one command of the module (CP932); its output text.
inline std::string runArchiver(const std::string &command)
{
    platform::unlha::Unlha32Library lib;
    EXPECT_TRUE(lib.load());
    std::string out(10240, '\0');
    EXPECT_EQ(lib.unlha()(nullptr, command.c_str(), out.data(), 10240), 0) << command;
    return out.substr(0, out.find('\0'));
}

// Member names of an archive in stored order, through the list command.
inline std::vector<std::string> members(const std::string &archiveCp932)
{
    const std::string out = runArchiver("l \"" + archiveCp932 + "\"");
    std::vector<std::string> names;
    size_t at = 0;
    for (size_t end; (end = out.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string line = out.substr(at, end - at);
        const size_t method = line.find("-lh");
        if (method != std::string::npos)
            names.push_back(line.substr(method + 12));
    }
    return names;
}

}
