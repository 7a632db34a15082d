// The document's save, send and template commands in the running program:
// their handlers and update rules on the main frame, the source editor
// joined to the document's save links, and the settings template object
// with the load, save and revert commands.
#pragma once

#include "viewer/shell/CRkTemplateDoc.h"

#include <functional>

class CMainFrame;
class COrvinApp;
class COrvinDoc;

class COrvinDocCommands {
public:
    COrvinDocCommands(COrvinApp &app, CMainFrame &frame);

    // Sets the handlers and the hooks; before the frame is created.
    void Install();

    // Settings templates (32828, 32830, 32829).
    void OnLoadSettings();
    void OnSaveSettings();
    void OnRevertSettings();

    CRkTemplateDoc &Template() { return m_template; }

private:
    void ApplyTemplateState(CRkTemplateDoc::Which which, bool settings);
    void PrepareTemplate();
    COrvinDoc *Doc() const;
    bool Loaded() const;

    COrvinApp &m_app;
    CMainFrame &m_frame;
    CRkTemplateDoc m_template;
};
