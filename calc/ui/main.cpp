// Marlo's entry point.
#include "calc/ui/CMarloApp.h"
#include "platform/dc/FontFaces.h"

#include <QApplication>

#include <clocale>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Qt sets the user's locale; numbers are read and written in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    platform::dc::installFaceSubstitutions();

    CMarloApp app;
    int result = 0;
    if (app.InitInstance(application.arguments()))
        result = application.exec();
    const int exitCode = app.ExitInstance();
    return result != 0 ? result : exitCode;
}
