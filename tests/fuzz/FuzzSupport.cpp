/*
 * Gives a fuzz process its surroundings: a folder tree, environment variables pointing into it,
 * one QApplication and a silent message sink. initialise must run first, because it fills g_root,
 * under which scratchFolder and keptFolder place the folders that targets write their input to.
 */
#include "FuzzSupport.h"

#include "platform/dc/FontFaces.h"
#include "platform/msgbox/MessageBox.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fuzz {

namespace {

std::string g_root;
int g_next = 0;

// Answers every message with its default and keeps nothing.
class SilentSink : public platform::MessageSink {
public:
    platform::MsgAnswer show(const std::string &, const std::string &, platform::MsgButtons buttons,
                             platform::MsgIcon) override
    {
        return platform::firstButton(buttons);
    }
};

}

void initialise()
{
    // g_root doubles as the done flag: targets call this for every input, and later calls return
    // here.
    if (!g_root.empty())
        return;
    char pattern[] = "/tmp/orvin-fuzz-XXXXXX";
    const char *made = mkdtemp(pattern);
    g_root = made ? made : "/tmp";
    for (const char *sub : {"/home/.config", "/tmp", "/runtime", "/machine"})
        fs::create_directories(g_root + sub);
    fs::permissions(g_root + "/runtime", fs::perms::owner_all);
    // The environment must be complete before the QApplication is built, since Qt chooses its
    // platform plugin in the constructor.
    setenv("HOME", (g_root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_root + "/home/.config").c_str(), 1);
    setenv("TMPDIR", (g_root + "/tmp").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_root + "/runtime").c_str(), 1);
    setenv("ORVIN_REGISTRY_USER", (g_root + "/home/.config/current-user.reg").c_str(), 1);
    setenv("ORVIN_REGISTRY_MACHINE", (g_root + "/machine/local-machine.reg").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // QApplication keeps references to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    (void)app;
    // Has to follow the QApplication, whose constructor on Unix sets the locale from the
    // environment.
    std::setlocale(LC_NUMERIC, "C");
    platform::dc::installFaceSubstitutions();
    static SilentSink sink;
    platform::setMessageSink(&sink);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_root, ec);
    });
}

std::string scratchFolder()
{
    // Calls alternate between input0 and input1, so the third call empties and reuses the folder
    // of the first.
    const std::string folder = g_root + "/input" + std::to_string(g_next++ % 2);
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    return folder;
}

std::string keptFolder(const std::string &name)
{
    const std::string folder = g_root + "/" + name;
    std::filesystem::create_directories(folder);
    return folder;
}

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}
