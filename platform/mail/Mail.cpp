#include "platform/mail/Mail.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace platform::mail {

std::vector<std::string> attachArguments(const std::string &fileUtf8)
{
    return {"--attach", fileUtf8};
}

bool sendFile(const std::string &fileUtf8, const Starter &starter)
{
    if (fileUtf8.empty())
        return false;
    const std::vector<std::string> arguments = attachArguments(fileUtf8);
    if (starter)
        return starter(kMailProgram, arguments);
    QStringList list;
    for (const std::string &argument : arguments)
        list << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromLatin1(kMailProgram), list);
}

}
