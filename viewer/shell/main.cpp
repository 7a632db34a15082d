// The report viewer's entry point.
#include "platform/dc/FontFaces.h"
#include "platform/path/Path.h"
#include "viewer/shell/COrvinProgram.h"

#include <QApplication>

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Qt sets the user's locale; numbers are read and written in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    platform::dc::installFaceSubstitutions();

    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(platform::path::fromOsName(argv[i]));

    COrvinProgram program;
    int result = 0;
    program.EndOnTerminationSignals();
    if (program.Start(arguments) && !program.TerminationRequested()) {
        program.Frame().show();
        result = application.exec();
    }
    return program.Finish(result);
}
