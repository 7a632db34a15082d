#include "Archive.h"

#include "Crc16.h"
#include "Lh5Encoder.h"
#include "Names.h"
#include "platform/unlha/UnlhaApi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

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

// The packed bytes of one member, read straight from the archive file.
struct PackedData {
    FILE *file = nullptr;
    uint64_t left = 0;
};

size_t readPacked(void *buf, size_t len, void *user)
{
    auto *p = static_cast<PackedData *>(user);
    const size_t n = std::fread(buf, 1, static_cast<size_t>(std::min<uint64_t>(len, p->left)), p->file);
    p->left -= n;
    return n;
}

// Decodes the member whose data starts at the file's position with the
// library's decoder, which keeps the CRC of what it puts out; false when the
// data is short or the CRC is not the header's. The file's position is put
// back, so that the reader skips the member as usual.
bool decodeMember(FILE *file, LHAFileHeader *h, std::string &data)
{
    const long start = std::ftell(file);
    LHADecoderType *type = lha_decoder_for_name(h->compress_method);
    if (start < 0 || !type)
        return false;
    PackedData packed {file, h->compressed_length};
    LHADecoder *decoder = lha_decoder_new(type, readPacked, &packed, h->length);
    if (!decoder)
        return false;
    data.reserve(std::min<uint64_t>(h->length, uint64_t(16) << 20)); // the header may lie
    uint8_t buf[65536];
    size_t n;
    while (data.size() < h->length && (n = lha_decoder_read(decoder, buf, sizeof buf)) > 0)
        data.append(reinterpret_cast<const char *>(buf), n);
    const bool ok = data.size() == h->length && lha_decoder_get_crc(decoder) == h->crc;
    lha_decoder_free(decoder);
    return std::fseek(file, start, SEEK_SET) == 0 && ok;
}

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
    while (error == Ok) {
        LHAFileHeader *h = lha_reader_next_file(reader);
        if (!h) {
            // The library stops without telling an end from a damaged header:
            // only the end marker (or the file's end) counts as a clean end.
            if (expectedStart != fileSize) {
                unsigned char mark = 1;
                if (expectedStart > fileSize || std::fseek(file.get(), static_cast<long>(expectedStart), SEEK_SET) != 0
                    || std::fread(&mark, 1, 1, file.get()) != 1 || mark != 0)
                    error = members.empty() ? ErrorNotArcFile : ErrorHeaderBroken;
            }
            break;
        }
        if (stream.position < h->raw_data_len || stream.position - h->raw_data_len != expectedStart) {
            error = members.empty() ? ErrorNotArcFile : ErrorHeaderBroken;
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
        if (members.size() >= maxMembers) {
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
            std::string data;
            if (!decodeMember(file.get(), h, data) || data.size() != info.length) {
                error = ErrorFileCrc;
                break;
            }
            if (sink)
                error = sink(info, data);
        }
        members.push_back(std::move(info));
    }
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
