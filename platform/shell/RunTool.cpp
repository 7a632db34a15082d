/*
 * Resolves a tool on PATH, runs it with null standard input and blocks until it ends, reporting
 * failure through the return value and an optional errno-style code.
 */
#include "platform/shell/RunTool.h"

#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

namespace platform::shell {

bool runTool(const QString &program, const QStringList &arguments, QString *output, int *error, int timeoutMs)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        if (error)
            *error = ENOENT;
        return false;
    }
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // Starting has its own 5 s limit on top of timeoutMs, so a call can block longer than
    // timeoutMs.
    if (!process.waitForStarted(5000) || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        if (error)
            *error = ETIMEDOUT;
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        if (error)
            *error = EIO;
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // A nonzero status leaves *error untouched, with *output already filled.
    return process.exitCode() == 0;
}

}
