#include "Archive.h"

#include "Crc16.h"
#include "Lh5Encoder.h"
#include "Names.h"
#include "platform/unlha/UnlhaApi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <deque>
#include <future>
#include <set>
#include <thread>
#include <vector>

extern "C" {
#include <lha_decoder.h>
#include <lha_reader.h>
}

namespace platform::unlha {

namespace {

struct Stream {
    FILE *file = nullptr;
    uint64_t position = 0;
};

int streamRead(void *handle, void *buf, size_t len)
{
    auto *s = static_cast<Stream *>(handle);
    size_t n = std::fread(buf, 1, len, s->file);
    if (n == 0 && std::ferror(s->file))
        return -1;
    s->position += n;
    return static_cast<int>(n);
}

int streamSkip(void *handle, size_t bytes)
{
    auto *s = static_cast<Stream *>(handle);
    if (std::fseek(s->file, static_cast<long>(bytes), SEEK_CUR) != 0)
        return 0;
    s->position += bytes;
    return 1;
}

void streamClose(void *) {}

const LHAInputStreamType streamType = {streamRead, streamSkip, streamClose};

unsigned le16(const uint8_t *p)
{
    return p[0] | (unsigned(p[1]) << 8);
}

struct RawName {
    std::string folder;
    std::string name;
    bool ok = false;
};

// The stored name from the header bytes themselves: the library rewrites 0x5C
// bytes of CP932 names to "/" and lower-cases all-capital names.
RawName rawName(const LHAFileHeader *h)
{
    RawName r;
    const uint8_t *raw = h->raw_data;
    const size_t size = h->raw_data_len;
    if (!raw)
        return r;
    size_t extStart = 0;
    size_t nextSizeAt = 0;
    if (h->header_level == 0 || h->header_level == 1) {
        if (size < 22)
            return r;
        size_t len = raw[21];
        if (22 + len > size)
            return r;
        r.name.assign(reinterpret_cast<const char *>(raw + 22), len);
        if (h->header_level == 1) {
            size_t base = size_t(raw[0]) + 2;
            if (base < 22 + len + 2 + 1 + 2 || base > size)
                return r;
            nextSizeAt = base - 2;
            extStart = base;
        }
    } else if (h->header_level == 2) {
        if (size < 26)
            return r;
        nextSizeAt = 24;
        extStart = 26;
    } else {
        return r;
    }
    if (nextSizeAt) {
        size_t next = le16(raw + nextSizeAt);
        size_t at = extStart;
        while (next != 0) {
            if (next < 3 || at + next > size)
                return r;
            uint8_t type = raw[at];
            const char *data = reinterpret_cast<const char *>(raw + at + 1);
            size_t dataLen = next - 3;
            if (type == 0x01)
                r.name.assign(data, dataLen);
            else if (type == 0x02)
                r.folder.assign(data, dataLen);
            at += next;
            next = le16(raw + at - 2);
        }
    }
    r.ok = true;
    return r;
}

bool isLhMethod(const char *m)
{
    return std::strlen(m) == 5 && m[0] == '-' && m[1] == 'l' && m[2] == 'h' && m[3] >= '0' && m[3] <= '7'
        && m[4] == '-';
}

// The packed bytes of one member, read from the archive in one piece: the
// decoder asks for a few bytes at a time.
struct PackedData {
    const uint8_t *next = nullptr;
    size_t left = 0;
};

size_t readPacked(void *buf, size_t len, void *user)
{
    auto *p = static_cast<PackedData *>(user);
    const size_t n = std::min(len, p->left);
    std::memcpy(buf, p->next, n);
    p->next += n;
    p->left -= n;
    return n;
}

// The packed bytes of the member whose data starts at the file's position;
// the position is put back, so that the reader skips the member as usual.
// The caller has checked the packed length against the file's size.
bool readPackedBytes(FILE *file, uint64_t length, std::vector<uint8_t> &bytes)
{
    const long start = std::ftell(file);
    if (start < 0)
        return false;
    bytes.resize(length);
    const bool complete = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fseek(file, start, SEEK_SET) == 0 && complete;
}

// One member decoded by the library's decoder, which keeps the CRC of what it
// puts out: ok when the data has the header's length and CRC.
struct Decoded {
    bool ok = false;
    std::string data;
};

Decoded decodePacked(LHADecoderType *type, const std::vector<uint8_t> &packedBytes, uint64_t length, uint16_t crc)
{
    Decoded result;
    PackedData packed {packedBytes.data(), packedBytes.size()};
    LHADecoder *decoder = lha_decoder_new(type, readPacked, &packed, length);
    if (!decoder)
        return result;
    std::string &data = result.data;
    data.resize(std::min<uint64_t>(length, uint64_t(16) << 20)); // the header may lie
    size_t done = 0;
    while (done < length) {
        if (done == data.size())
            data.resize(std::min<uint64_t>(length, uint64_t(data.size()) * 2));
        const size_t n = lha_decoder_read(decoder, reinterpret_cast<uint8_t *>(data.data()) + done, data.size() - done);
        if (n == 0)
            break;
        done += n;
    }
    data.resize(done);
    result.ok = done == length && lha_decoder_get_crc(decoder) == crc;
    lha_decoder_free(decoder);
    return result;
}

// Members decode side by side; their data reaches the sink in the archive's
// order, and the first failure in that order is the one reported.
class DecodeQueue {
public:
    DecodeQueue(std::vector<MemberInfo> &members, const MemberSink &sink) : m_members(members), m_sink(sink) {}
    ~DecodeQueue() { m_pending.clear(); } // waits for decodes still running

    size_t count() const { return m_members.size() + m_pending.size(); }

    // Starts decoding one member; a failure of an earlier member comes back.
    int add(MemberInfo info, LHADecoderType *type, std::vector<uint8_t> packedBytes)
    {
        const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
        while (!m_pending.empty() && (m_pending.size() >= workers || m_pendingBytes + info.length > maxPendingBytes)) {
            if (int error = finishOldest())
                return error;
        }
        m_pendingBytes += info.length;
        const uint64_t length = info.length;
        const uint16_t crc = info.crc;
        m_pending.push_back({std::move(info), std::async([type, bytes = std::move(packedBytes), length, crc] {
                                 return decodePacked(type, bytes, length, crc);
                             })});
        return Ok;
    }

    // Hands over what is still decoding; after a failure nothing more.
    int finish()
    {
        while (!m_pending.empty()) {
            if (int error = finishOldest())
                return error;
        }
        return Ok;
    }

private:
    static constexpr uint64_t maxPendingBytes = uint64_t(64) << 20;

    struct Pending {
        MemberInfo info;
        std::future<Decoded> result;
    };

    int finishOldest()
    {
        Pending p = std::move(m_pending.front());
        m_pending.pop_front();
        m_pendingBytes -= p.info.length;
        const Decoded d = p.result.get();
        int error = ErrorFileCrc;
        if (d.ok && d.data.size() == p.info.length) {
            error = m_sink ? m_sink(p.info, d.data) : Ok;
            m_members.push_back(std::move(p.info));
        }
        if (error != Ok)
            m_pending.clear(); // later members are not handed over
        return error;
    }

    std::vector<MemberInfo> &m_members;
    const MemberSink &m_sink;
    std::deque<Pending> m_pending;
    uint64_t m_pendingBytes = 0;
};

struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};

}

int readArchive(const std::string &systemPath, std::vector<MemberInfo> &members, bool decode,
                const MemberSink &sink)
{
    members.clear();
    std::unique_ptr<FILE, FileCloser> file(std::fopen(systemPath.c_str(), "rb"));
    if (!file)
        return ErrorArcFileOpen;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return ErrorCannotRead;
    const long fileSizeLong = std::ftell(file.get());
    if (fileSizeLong < 0)
        return ErrorCannotRead;
    const uint64_t fileSize = static_cast<uint64_t>(fileSizeLong);
    std::rewind(file.get());

    Stream stream {file.get(), 0};
    LHAInputStream *input = lha_input_stream_new(&streamType, &stream);
    if (!input)
        return ErrorCannotRead;
    LHAReader *reader = lha_reader_new(input);
    if (!reader) {
        lha_input_stream_free(input);
        return ErrorCannotRead;
    }
    lha_reader_set_dir_policy(reader, LHA_READER_DIR_PLAIN);

    int error = Ok;
    uint64_t expectedStart = 0; // where the next header has to begin
    uint64_t total = 0;
    std::set<std::string> seen;
    DecodeQueue queue(members, sink);
    while (error == Ok) {
        LHAFileHeader *h = lha_reader_next_file(reader);
        if (!h) {
            // The library stops without telling an end from a damaged header:
            // only the end marker (or the file's end) counts as a clean end.
            if (expectedStart != fileSize) {
                unsigned char mark = 1;
                if (expectedStart > fileSize || std::fseek(file.get(), static_cast<long>(expectedStart), SEEK_SET) != 0
                    || std::fread(&mark, 1, 1, file.get()) != 1 || mark != 0)
                    error = queue.count() == 0 ? ErrorNotArcFile : ErrorHeaderBroken;
            }
            break;
        }
        if (stream.position < h->raw_data_len || stream.position - h->raw_data_len != expectedStart) {
            error = queue.count() == 0 ? ErrorNotArcFile : ErrorHeaderBroken;
            break;
        }
        expectedStart = stream.position + h->compressed_length;
        if (expectedStart > fileSize) {
            error = ErrorHeaderBroken;
            break;
        }
        if (h->header_level > 2) {
            error = ErrorFileStyle;
            break;
        }
        RawName raw = rawName(h);
        if (!raw.ok) {
            error = ErrorHeaderBroken;
            break;
        }
        if (std::strcmp(h->compress_method, LHA_COMPRESS_TYPE_DIR) == 0) {
            if (h->symlink_target || hasLinkMark(raw.name) || hasLinkMark(raw.folder))
                error = ErrorLink;
            continue; // folders are flattened away
        }
        if (!isLhMethod(h->compress_method) || !lha_decoder_for_name(h->compress_method)) {
            error = ErrorMethod;
            break;
        }
        MemberInfo info;
        info.name = flattenMemberName(raw.folder, raw.name);
        if (info.name.empty()) {
            error = ErrorUnsafeName;
            break;
        }
        if (!seen.insert(info.name).second) {
            error = ErrorSameNameFile;
            break;
        }
        if (queue.count() >= maxMembers) {
            error = ErrorTooManyFiles;
            break;
        }
        total += h->length;
        if (total > maxTotalSize) {
            error = ErrorTooLarge;
            break;
        }
        info.method = h->compress_method;
        info.length = h->length;
        info.packedLength = h->compressed_length;
        info.crc = h->crc;
        info.timestamp = h->timestamp;
        info.headerLevel = h->header_level;
        if (decode) {
            std::vector<uint8_t> packedBytes;
            if (!readPackedBytes(file.get(), h->compressed_length, packedBytes)) {
                error = ErrorFileCrc;
                break;
            }
            error = queue.add(std::move(info), lha_decoder_for_name(h->compress_method), std::move(packedBytes));
        } else {
            members.push_back(std::move(info));
        }
    }
    // An earlier member's failure comes before a later header's.
    if (const int decodeError = queue.finish())
        error = decodeError;
    lha_reader_free(reader);
    lha_input_stream_free(input);
    if (error == Ok && members.empty())
        error = ErrorNotArcFile;
    return error;
}

namespace {

void put16(std::string &s, unsigned v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string &s, uint32_t v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

}

std::string writeArchive(const std::vector<NewMember> &members)
{
    std::string out;
    for (const NewMember &m : members) {
        std::string packed = encodeLh5(m.data);
        const char *method = "-lh5-";
        if (packed.size() >= m.data.size()) {
            packed = m.data;
            method = "-lh0-";
        }
        const uint16_t crc = crc16(reinterpret_cast<const unsigned char *>(m.data.data()), m.data.size());
        std::string header;
        put16(header, 0); // total header size, set below
        header.append(method, 5);
        put32(header, static_cast<uint32_t>(packed.size()));
        put32(header, static_cast<uint32_t>(m.data.size()));
        put32(header, m.timestamp);
        header.push_back(0x20);
        header.push_back(2);
        put16(header, crc);
        header.push_back('w');
        // Extended headers: the file name, then the header CRC (filled in last).
        put16(header, static_cast<unsigned>(3 + m.name.size()));
        header.push_back(0x01);
        header.append(m.name);
        put16(header, 5);
        const size_t crcAt = header.size() + 1;
        header.push_back(0x00);
        put16(header, 0);
        put16(header, 0);
        // A header whose size has a zero low byte would read as the end mark.
        if ((header.size() & 0xFF) == 0)
            header.push_back(0);
        header[0] = static_cast<char>(header.size() & 0xFF);
        header[1] = static_cast<char>((header.size() >> 8) & 0xFF);
        uint16_t headerCrc = crc16(reinterpret_cast<const unsigned char *>(header.data()), header.size());
        header[crcAt] = static_cast<char>(headerCrc & 0xFF);
        header[crcAt + 1] = static_cast<char>(headerCrc >> 8);
        out += header;
        out += packed;
    }
    out.push_back(0);
    return out;
}

}
