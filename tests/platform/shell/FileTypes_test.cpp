// File types on a private desktop: a type defined for the user is what the
// desktop's MIME query answers for a file, the desktop entry made default
// is what the program look-up finds, and removing a default touches only
// the entry's own.
#include "platform/shell/FileTypes.h"
#include "platform/shell/Shell.h"

#include "support/PrivateDesktop.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace platform::shell;

namespace {

// What the desktop's MIME query says a file is.
std::string queryFileType(const std::string &file)
{
    // Gives an empty string if the tool cannot be started, and waits at most 20 seconds for it.
    // The trim removes the line end the tool prints.
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), QString::fromStdString(file)});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

// The pattern is listed in both cases, and the first test asks about one file of each.
FileType sourceType()
{
    return {"application/x-test-source", "Test source", {"*.out", "*.OUT"}, {}, "text/plain"};
}

// Each action is an id, a label and its switches: "print" becomes the group [Desktop Action print]
// with Name=Print and -p placed before %f.
DesktopEntry viewerEntry(const std::string &program)
{
    return {"test-viewer.desktop", "Viewer", program, {{"print", "Print", {"-p"}}, {"printto", "Print to", {"-pt"}}}, {}};
}

class FileTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here also keeps the test body from running, so no test has to check for the
        // tools itself.
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("mimetype")).isEmpty())
            GTEST_SKIP() << "the desktop's MIME tools are not installed (scripts/setup installs them)";
        folder = TestPaths::freshFolder("types");
        // A blank in the path: the entry quotes it.
        QDir().mkpath(QString::fromStdString(folder + "/my viewer"));
        program = folder + "/my viewer/viewer";
        TestPaths::writeBytes(program, "#!/bin/sh\n");
        // The owner gets read and execute permission, so the script counts as a program that could
        // be started.
        QFile::setPermissions(QString::fromStdString(program), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    // As a member it is built before SetUp runs, and each test gets its own.
    PrivateDesktop desktop;
    std::string folder;
    std::string program;
};

}

TEST_F(FileTypes, AnInstalledDefaultTypeIsWhatTheDesktopAndTheLookUpFind)
{
    const std::string lower = folder + "/report.out";
    const std::string upper = folder + "/REPORT.OUT";
    TestPaths::writeBytes(lower, "text\r\n");
    TestPaths::writeBytes(upper, "text\r\n");
    // The state before installing: a plain text file and no default entry. It shows that the
    // answers further down come from the three calls that follow.
    EXPECT_EQ(queryFileType(lower), "text/plain");
    EXPECT_TRUE(defaultEntryFor("application/x-test-source").empty());

    ASSERT_TRUE(installFileType(sourceType(), "test-source"));
    ASSERT_TRUE(writeDesktopEntry(viewerEntry(program), {"application/x-test-source"}));
    ASSERT_TRUE(makeDefault("test-viewer.desktop", "application/x-test-source"));

    EXPECT_EQ(queryFileType(lower), "application/x-test-source");
    EXPECT_EQ(queryFileType(upper), "application/x-test-source");
    EXPECT_EQ(defaultEntryFor("application/x-test-source"), "test-viewer.desktop");
    // Goes from the file to its type, to the default entry and to the program in its Exec line.
    // The result is the bare path, without the quotes that the entry puts around it.
    const Association found = associatedProgram(lower);
    EXPECT_EQ(found.result, Lookup::Found);
    EXPECT_EQ(found.program, program);

    // The entry opens the file and offers the print switches.
    const std::string entry = TestPaths::readBytes(desktop.dataHome + "/applications/test-viewer.desktop");
    // The quotes enclose only the program; %f stays outside them, as field codes must not stand
    // inside a quoted argument.
    EXPECT_NE(entry.find("Exec=\"" + program + "\" %f\n"), std::string::npos) << entry;
    // One search across three lines, so the group, its name and its command must follow each other
    // directly.
    EXPECT_NE(entry.find("[Desktop Action print]\nName=Print\nExec=\"" + program + "\" -p %f\n"), std::string::npos);
    EXPECT_NE(entry.find("Exec=\"" + program + "\" -pt %f\n"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=application/x-test-source;\n"), std::string::npos);
    QProcess validate;
    // The validator is optional: without it only this check is left out.
    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        validate.start(QStringLiteral("desktop-file-validate"),
                       {QString::fromStdString(desktop.dataHome + "/applications/test-viewer.desktop")});
        validate.waitForFinished(20000);
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }

    // Removed, and no longer listed by the entry: the desktop does not open
    // it with the viewer.
    EXPECT_TRUE(removeDefault("test-viewer.desktop", "application/x-test-source"));
    // Both steps are needed. An entry that still lists the type in MimeType could be picked for it
    // even when it is no longer the default, so the entry is written again with no types.
    ASSERT_TRUE(writeDesktopEntry(viewerEntry(program), {}));
    EXPECT_TRUE(defaultEntryFor("application/x-test-source").empty());
    EXPECT_NE(associatedProgram(lower).result, Lookup::Found);
}

TEST_F(FileTypes, RemovingLeavesAnotherProgramsDefaultAlone)
{
    // The test writes into these folders directly, so they must exist first.
    QDir().mkpath(QString::fromStdString(desktop.configHome));
    QDir().mkpath(QString::fromStdString(desktop.dataHome + "/applications"));
    TestPaths::writeBytes(desktop.dataHome + "/applications/other.desktop",
                          "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\n");
    // Two cases in one file: a default that belongs only to another program, and a list in which
    // ours comes first.
    TestPaths::writeBytes(desktop.configHome + "/mimeapps.list",
                          "[Default Applications]\napplication/x-test-source=other.desktop\ntext/plain=test-viewer.desktop;other.desktop;\n");
    // True although there was nothing of ours to remove: the result does not tell whether the file
    // held the entry.
    EXPECT_TRUE(removeDefault("test-viewer.desktop", "application/x-test-source"));
    EXPECT_EQ(defaultEntryFor("application/x-test-source"), "other.desktop");
    // Ours goes from the front of a list; the rest stays.
    EXPECT_TRUE(removeDefault("test-viewer.desktop", "text/plain"));
    // Compared byte for byte, so the heading, the other type's line and the closing semicolon must
    // survive as well. "test-viewer.desktop;other.desktop;" becomes "other.desktop;".
    EXPECT_EQ(TestPaths::readBytes(desktop.configHome + "/mimeapps.list"),
              "[Default Applications]\napplication/x-test-source=other.desktop\ntext/plain=other.desktop;\n");
}

TEST_F(FileTypes, ATypeThatCannotBeWrittenFails)
{
    // No folder can be created under /proc, not even by root, so the failure does not depend on
    // who runs the test.
    desktop.setDataHome("/proc/no-such-folder");
    EXPECT_FALSE(installFileType(sourceType(), "test-source"));
    EXPECT_FALSE(writeDesktopEntry(viewerEntry(program), {}));
}
