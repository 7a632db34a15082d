#include "viewer/shell/OrvinSettingsCommands.h"

#include "viewer/layout/COrvinDoc.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"

void InstallSettingsCommands(CMainFrame &frame, COrvinApp &app)
{
    using Handler = void (COrvinDoc::*)();
    struct Entry {
        unsigned command;
        Handler handler;
    };
    const Entry entries[] = {
        {OrvinCommand::StandardViewFont, &COrvinDoc::OnStandardViewFont},
        {OrvinCommand::PageSetup, &COrvinDoc::OnPageSetup},
        {OrvinCommand::Options, &COrvinDoc::OnOptions},
        {OrvinCommand::DefaultSettings, &COrvinDoc::OnDefaultSettings},
        {OrvinCommand::FilePrintSetup, &COrvinDoc::OnFilePrintSetup},
    };
    for (const Entry &entry : entries) {
        const Handler handler = entry.handler;
        frame.SetCommandHandler(entry.command, [&app, handler] {
            if (COrvinDoc *doc = app.Document())
                (doc->*handler)();
        });
    }
}
