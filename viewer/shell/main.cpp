// The report viewer's entry point.
#include "platform/dc/FontFaces.h"
#include "platform/path/Path.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"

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

    COrvinApp app;
    CMainFrame frame;
    app.SetFrame(&frame);

    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(platform::path::fromOsName(argv[i]));

    int result = 0;
    if (app.InitInstance(arguments)) {
        frame.show();
        result = application.exec();
    }
    const int exitCode = app.ExitInstance();
    // The frame goes before the application, which closes the document.
    app.SetFrame(nullptr);
    return result != 0 ? result : exitCode;
}
