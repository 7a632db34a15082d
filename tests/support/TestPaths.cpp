/*
 * Makes the folders that tests write to and reads and writes files as raw bytes, throwing when a
 * folder or file cannot be opened or made. The run folder comes first: once the entry point has
 * set TMPDIR inside it, every fresh folder lands there and goes when it is removed.
 */
#include "support/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace TestPaths {

std::string makeRunFolder()
{
    const char *base = std::getenv("ORVIN_TEST_TMP");
    fs::path parent = base ? fs::path(base) : fs::temp_directory_path();
    fs::create_directories(parent);
    // mkdtemp replaces the six X characters in place, so this string becomes the real path.
    std::string tmpl = (parent / "run-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed for " + tmpl);
    fs::create_directories(fs::path(tmpl) / "home/.config");
    fs::create_directories(fs::path(tmpl) / "tmp");
    fs::create_directories(fs::path(tmpl) / "machine");
    fs::create_directories(fs::path(tmpl) / "runtime");
    // Serves as XDG_RUNTIME_DIR, which must be open to its owner alone.
    fs::permissions(fs::path(tmpl) / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    return tmpl;
}

void removeRunFolder(const std::string &root)
{
    // With an error code, a failed removal does not throw and leaves the test result alone.
    std::error_code ec;
    fs::remove_all(root, ec);
}

std::string fixture(const std::string &relative)
{
    return std::string(TEST_FIXTURES_DIR) + "/" + relative;
}

std::string freshFolder(const std::string &prefix)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed for " + tmpl);
    return tmpl;
}

std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void regenerateGolden(const std::string &relative, const std::string &bytes)
{
    // A variable that is set but empty counts as off.
    const char *on = std::getenv("ORVIN_REGEN_GOLDENS");
    if (on && *on)
        writeBytes(fixture(relative), bytes);
}

}
