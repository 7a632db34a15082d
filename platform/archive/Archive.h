// Binary archive compatible with the framework's serialisation format:
// little-endian fixed-size fields, strings with the framework's length prefix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Fixed-size field types of the file formats.
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using BOOL = std::int32_t;

//----- errors

// Raised by a short or damaged read, or a failed file operation.
class ArchiveException : public std::runtime_error
{
public:
    enum class Cause {
        Generic,
        EndOfFile, // the data ended inside a field
        BadFormat, // a length, count or marker that the data cannot hold
        ReadOnly,  // a store on a loading archive
        WriteOnly, // a load on a storing archive
        FileError, // the file could not be opened, read or written
    };

    ArchiveException(Cause cause, const std::string &what);

    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

//----- context

// Data a loader needs beyond the bytes (the format version of the file being
// read, for instance); the owner of the archive sets it, loaders downcast it.
class ArchiveContext
{
public:
    virtual ~ArchiveContext() = default;
};

//----- archive

class Archive
{
public:
    enum class Mode { Load, Store };

    // A storing archive writing into its own buffer.
    Archive();
    // A loading archive reading the given bytes.
    explicit Archive(std::vector<unsigned char> bytes);
    explicit Archive(const std::string &bytes);

    // Reads a whole file into a loading archive; FileError when it cannot be read.
    static Archive fromFile(const std::filesystem::path &path);

    bool IsStoring() const { return m_mode == Mode::Store; }
    bool IsLoading() const { return m_mode == Mode::Load; }

    //----- context of the loaders (not owned)
    void setContext(ArchiveContext *context) { m_context = context; }
    ArchiveContext *context() const { return m_context; }

    //----- raw bytes
    // Reads up to n bytes, returns how many were read (short at the end, no error).
    std::size_t Read(void *dest, std::size_t n);
    // Reads exactly n bytes or raises EndOfFile.
    void ReadExact(void *dest, std::size_t n);
    void Write(const void *src, std::size_t n);

    //----- fixed-size fields
    Archive &operator<<(char v);
    Archive &operator<<(unsigned char v);
    Archive &operator<<(short v);
    Archive &operator<<(unsigned short v);
    Archive &operator<<(int v);
    Archive &operator<<(unsigned int v);
    Archive &operator<<(long long v);
    Archive &operator<<(unsigned long long v);
    Archive &operator<<(float v);
    Archive &operator<<(double v);

    Archive &operator>>(char &v);
    Archive &operator>>(unsigned char &v);
    Archive &operator>>(short &v);
    Archive &operator>>(unsigned short &v);
    Archive &operator>>(int &v);
    Archive &operator>>(unsigned int &v);
    Archive &operator>>(long long &v);
    Archive &operator>>(unsigned long long &v);
    Archive &operator>>(float &v);
    Archive &operator>>(double &v);

    //----- strings (CP932 bytes, framework length prefix)
    Archive &operator<<(const std::string &s);
    Archive &operator<<(const char *s);
    Archive &operator>>(std::string &s);

    // The framework's string length prefix alone.
    void WriteStringLength(std::uint64_t length);
    // Reads a string length prefix; a wide-string marker sets wide to true.
    std::uint64_t ReadStringLength(bool &wide);

    //----- element counts (WORD, or 0xFFFF and a DWORD)
    void WriteCount(std::uint32_t count);
    std::uint32_t ReadCount();

    //----- position and bounds (loading)
    std::size_t position() const { return m_pos; }
    std::size_t remaining() const;
    bool atEnd() const { return remaining() == 0; }
    // Raises BadFormat unless count elements of elementSize bytes remain.
    void ensureAvailable(std::uint64_t count, std::size_t elementSize) const;

    //----- result (storing)
    const std::vector<unsigned char> &bytes() const { return m_data; }
    std::string byteString() const;
    // Writes the stored bytes to a file through a temporary file in the same
    // folder, so a failed save never leaves a half-written file; FileError on failure.
    void writeToFile(const std::filesystem::path &path) const;

private:
    void store(const void *src, std::size_t n);
    void load(void *dest, std::size_t n);
    void requireLoading() const;
    void requireStoring() const;

    Mode m_mode;
    std::vector<unsigned char> m_data;
    std::size_t m_pos = 0;
    ArchiveContext *m_context = nullptr;
};

}
