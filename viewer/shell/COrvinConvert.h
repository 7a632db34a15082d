// The convert command "コンバート(&C)...": asks for a saved report, shows
// the export save dialog with its stored options, runs the Word export (its
// converter is never installed here) or the PDF export, saves the options,
// reports the outcome and opens the result.
#pragma once

#include "viewer/shell/CDlgExportSpecifics.h"
#include "viewer/shell/OrvinPdfExport.h"

#include <functional>
#include <string>

class CDlgFileExport;
class CMainFrame;
class COrvinApp;
class COrvinPrintCommands;

class COrvinConvert {
public:
    COrvinConvert(COrvinApp &app, CMainFrame &frame, COrvinPrintCommands &printing);

    // Gives the frame the convert command's handler.
    void Install();
    // The command's status-bar prompt, once the frame has made its menus.
    void InstallPrompt();

    void OnConvert();
    // A report is open, and the Word converter or a PDF printer is there.
    bool OnUpdateConvert() const;

    // The options as stored, and storing them (section "Convert").
    struct Stored {
        int fileType = ExportSpecifics::kWord;
        bool showFile = true;
        ExportSpecifics specifics;
    };
    Stored LoadOptions() const;
    void SaveOptions(const Stored &options);

    COrvinPdfExport &PdfExport() { return m_pdf; }

    //----- seams for tests
    // Runs the save dialog (exec by default).
    std::function<int(CDlgFileExport &)> runFileDialog;

private:
    // False when the Word export could not start (the options stay).
    bool WordExport(const std::string &outputPath, const ExportSpecifics &options, int &resultCode);

    COrvinApp &m_app;
    CMainFrame &m_frame;
    COrvinPdfExport m_pdf;
};
