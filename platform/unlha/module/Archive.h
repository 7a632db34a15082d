// Reading (through liblhasa, with name and size guards) and writing of LHA archives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::unlha {

// Limits of one archive read.
inline constexpr uint64_t maxTotalSize = uint64_t(256) << 20;
inline constexpr size_t maxMembers = 4096;

// One member as its header describes it.
struct MemberInfo {
    std::string name;      // flattened bare name, CP932 bytes
    std::string method;    // "-lh5-" ...
    uint64_t length = 0;
    uint64_t packedLength = 0;
    uint16_t crc = 0;
    uint32_t timestamp = 0;
    int headerLevel = 0;
};

// Walks every header of the archive and checks it; with decode, also decodes
// every member and checks its length and CRC, handing the data to sink when given.
// Returns 0 or an error code of UnlhaApi.h.
using MemberSink = std::function<int(const MemberInfo &, const std::string &data)>;
int readArchive(const std::string &systemPath, std::vector<MemberInfo> &members, bool decode,
                const MemberSink &sink = {});

// One member to write.
struct NewMember {
    std::string name; // CP932 bytes, stored as given
    std::string data;
    uint32_t timestamp = 0; // Unix time
};

// The archive bytes of members: level-2 headers, -lh5- or, when not smaller, -lh0-.
std::string writeArchive(const std::vector<NewMember> &members);

}
