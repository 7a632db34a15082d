// A private folder for one benchmark run: home, settings, registry hives and
// temporary files of the programs measured all live in it, and it is removed
// when the run ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class BenchFolder
{
public:
    explicit BenchFolder(const char *prefix)
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
        if (!mkdtemp(tmpl.data()))
            return;
        m_path = tmpl;
        setenv("HOME", m_path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_path + "/.config").c_str(), 1);
        setenv("TMPDIR", m_path.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
        setenv("ORVIN_REGISTRY_USER", (m_path + "/current-user.reg").c_str(), 1);
        setenv("ORVIN_REGISTRY_MACHINE", (m_path + "/local-machine.reg").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    BenchFolder(const BenchFolder &) = delete;
    BenchFolder &operator=(const BenchFolder &) = delete;

    // Empty when the folder could not be made.
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};
