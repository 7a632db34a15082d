// Test entry point: a headless Qt application in the C numeric locale, with
// HOME, XDG_CONFIG_HOME, TMPDIR and both registry hives pointing into a fresh
// folder so that no test reads or writes the real settings.
#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "support/TestPaths.h"

int main(int argc, char **argv)
{
    std::string root = TestPaths::makeRunFolder();
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/home/.config").c_str(), 1);
    setenv("TMPDIR", (root + "/tmp").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    setenv("ORVIN_REGISTRY_USER", (root + "/home/.config/current-user.reg").c_str(), 1);
    setenv("ORVIN_REGISTRY_MACHINE", (root + "/machine/local-machine.reg").c_str(), 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    TestPaths::removeRunFolder(root);
    return rc;
}
