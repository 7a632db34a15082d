/*
 * Builds the argument list for the mail program and starts it, either through the caller's starter
 * or through a QProcess that deletes itself. With a starter, its answer is returned directly and
 * failed is not used. With QProcess, true means only that the start was requested, and failures
 * are reported by the signal handlers.
 */
#include "platform/mail/Mail.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace platform::mail {

std::vector<std::string> attachArguments(const std::string &fileUtf8)
{
    return {"--attach", fileUtf8};
}

bool sendFile(const std::string &fileUtf8, const Starter &starter, std::function<void()> failed)
{
    if (fileUtf8.empty())
        return false;
    const std::vector<std::string> arguments = attachArguments(fileUtf8);
    if (starter)
        return starter(kMailProgram, arguments);
    QStringList list;
    for (const std::string &argument : arguments)
        list << QString::fromStdString(argument);
    // Without a parent: the process object outlives the call and is never
    // destroyed while the mail program runs, so that nothing stops it.
    auto *process = new QProcess;
    process->setProgram(QString::fromLatin1(kMailProgram));
    process->setArguments(list);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // No finished signal follows FailedToStart, so this handler reports and deletes; a crash is
    // left to the finished handler, which keeps failed from running twice.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (failed)
            failed();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        if ((status != QProcess::NormalExit || code != 0) && failed)
            failed();
        process->deleteLater();
    });
    process->start();
    return true;
}

}
