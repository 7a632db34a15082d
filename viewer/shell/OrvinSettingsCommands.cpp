/*
 * Connects five settings commands of the frame to member functions of the document. The document
 * is looked up when a command runs, not here, so a command does nothing while the application has
 * none. Status texts are set on the frame's existing actions, and a command without an action is
 * passed over.
 */
#include "viewer/shell/OrvinSettingsCommands.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"

#include <QAction>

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
    // The two sheets' status texts: the prompt, then the tip after "\n".
    const struct {
        unsigned command;
        const char8_t *prompt;
        const char8_t *tip;
    } texts[] = {{OrvinCommand::PageSetup, u8"ページの設定を行います。", u8"ページ設定"},
                 {OrvinCommand::Options, u8"オプションを変更します。", u8"オプション"}};
    for (const auto &t : texts)
        if (QAction *action = frame.CommandAction(t.command)) {
            action->setStatusTip(QString::fromUtf8(reinterpret_cast<const char *>(t.prompt)));
            action->setToolTip(QString::fromUtf8(reinterpret_cast<const char *>(t.tip)));
        }
    for (const Entry &entry : entries) {
        const Handler handler = entry.handler;
        // The member pointer is copied because entries ends with this function; app is held by
        // reference and must outlive the handlers.
        frame.SetCommandHandler(entry.command, [&app, handler] {
            if (COrvinDoc *doc = app.Document())
                (doc->*handler)();
        });
    }
}
