// Runs a desktop tool found on PATH with an argument list and waits for it;
// shared by the program look-up and the file types.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::shell {

// True when the tool ran and ended with status 0. output (may be null)
// takes its standard output, trimmed; error (may be null) an errno-style
// code when it could not run or did not end in time.
bool runTool(const QString &program, const QStringList &arguments, QString *output, int *error,
             int timeoutMs = 10000);

}
