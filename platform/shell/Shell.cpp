/*
 * Launches programs detached from explicit argument lists, and finds which program a desktop entry
 * would run. For a file, xdg-mime gives first the MIME type and then the default entry; the
 * entry's Exec value is read from its desktop file, cut to its first word and resolved to a path.
 * A caller that already knows the entry can skip xdg-mime and have the entry's MimeType list
 * checked instead. No state is kept between calls, so each look-up reads the desktop's settings
 * afresh.
 */
#include "platform/shell/Shell.h"

#include "platform/shell/RunTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cerrno>

namespace platform::shell {

namespace {

QString q(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// A key's value in the [Desktop Entry] group of an entry found in the data
// folders; empty when there is none.
QString desktopValue(const QString &entry, const QString &key)
{
    const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    if (file.isEmpty())
        return QString();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QTextStream in(&f);
    bool inEntry = false;
    // The "=" makes the match exact: "Exec=" accepts neither "TryExec=" nor a localized
    // "Name[de]=" when asked for "Name".
    const QString prefix = key + QLatin1Char('=');
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            // Other groups, such as a print action's, have an Exec of their own, so any other
            // group header ends the matching.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return QString();
}

// The program an entry's Exec names, resolved on PATH.
Association entryExecProgram(const QString &entry)
{
    Association a;
    const std::string program = execProgram(desktopValue(entry, QStringLiteral("Exec")).toStdString());
    if (program.empty()) {
        a.result = Lookup::NoAssociation;
        return a;
    }
    QString path = q(program);
    if (!QDir::isAbsolutePath(path))
        path = QStandardPaths::findExecutable(path);
    if (path.isEmpty()) {
        // The result keeps its initial Failed: the entry names a program, but PATH has none by
        // that name.
        a.error = ENOENT;
        return a;
    }
    a.result = Lookup::Found;
    a.program = path.toStdString();
    return a;
}

}

StartResult startDetached(const std::string &program, const std::vector<std::string> &arguments,
                          const std::string &workingFolder)
{
    StartResult result;
    // A bare name is a program on PATH, never one in the working folder.
    QString path = q(program);
    if (!path.contains('/')) {
        path = QStandardPaths::findExecutable(path);
        if (path.isEmpty()) {
            result.error = ENOENT;
            return result;
        }
    }
    // A relative path with a slash, e.g. "tools/run", is resolved against this process's current
    // folder, not workingFolder; the absolute path passed on below keeps that meaning once the
    // child changes folder.
    const QFileInfo info(path);
    if (!info.exists()) {
        result.error = ENOENT;
        return result;
    }
    if (!info.isFile() || !info.isExecutable()) {
        result.error = EACCES;
        return result;
    }
    QStringList args;
    for (const std::string &a : arguments)
        args << q(a);
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setArguments(args);
    process.setWorkingDirectory(q(workingFolder));
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        result.error = ENOEXEC;
        return result;
    }
    result.started = true;
    result.pid = pid;
    return result;
}

std::string execProgram(const std::string &execValue)
{
    std::string word;
    size_t i = 0;
    while (i < execValue.size() && (execValue[i] == ' ' || execValue[i] == '\t'))
        ++i;
    // In a quoted word blanks belong to the program and a backslash takes the next character
    // literally: "/opt/my app/run" %f gives /opt/my app/run.
    if (i < execValue.size() && execValue[i] == '"') {
        for (++i; i < execValue.size() && execValue[i] != '"'; ++i) {
            if (execValue[i] == '\\' && i + 1 < execValue.size())
                ++i;
            word += execValue[i];
        }
        return word;
    }
    for (; i < execValue.size() && execValue[i] != ' ' && execValue[i] != '\t'; ++i)
        word += execValue[i];
    // A field code alone is no program.
    if (word.size() == 2 && word[0] == '%')
        return std::string();
    return word;
}

Association associatedProgram(const std::string &file)
{
    Association a;
    const QFileInfo info(q(file));
    if (info.suffix().isEmpty()) {
        a.result = Lookup::NoAssociation;
        return a;
    }
    QString mime;
    if (!runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), q(file)}, &mime,
                 &a.error) ||
        mime.isEmpty()) {
        // runTool sets no code for a nonzero status or an empty answer, so EIO stands in and a
        // Failed result has a nonzero error.
        if (a.error == 0)
            a.error = EIO;
        return a;
    }
    QString entry;
    int error = 0;
    if (!runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime}, &entry,
                 &error) ||
        entry.isEmpty()) {
        a.result = Lookup::NoAssociation;
        return a;
    }
    return entryExecProgram(entry.section('\n', 0, 0).trimmed());
}

Association entryProgram(const std::string &entryId, const std::vector<std::string> &mimeTypes)
{
    // The list is split at semicolons and compared by whole items, so "text/x" does not match
    // "text/x-log;".
    const QStringList opened = desktopValue(q(entryId), QStringLiteral("MimeType")).split(QLatin1Char(';'));
    for (const std::string &type : mimeTypes)
        if (opened.contains(q(type)))
            return entryExecProgram(q(entryId));
    Association a;
    a.result = Lookup::NoAssociation;
    return a;
}

}
