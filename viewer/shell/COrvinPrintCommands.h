// The standard view's print commands in the running program: print (with
// the print dialog), direct print, print preview, the print and print-to
// shell commands of the command line, and the print job the PDF export runs
// on its own printer. The job itself is COrvinPrinter's.
#pragma once

#include "viewer/layout/COrvinPrinter.h"
#include "viewer/shell/COrvinPrintDialog.h"

#include <functional>
#include <memory>
#include <string>

class CCommandLineInfo;
class CMainFrame;
class COrvinApp;
class COrvinPreviewWindow;

namespace platform::print {
class QtPrinterSource;
}

class COrvinPrintCommands {
public:
    COrvinPrintCommands(COrvinApp &app, CMainFrame &frame);
    ~COrvinPrintCommands();
    COrvinPrintCommands(const COrvinPrintCommands &) = delete;
    COrvinPrintCommands &operator=(const COrvinPrintCommands &) = delete;

    // Gives the frame the handlers of the print commands and of printing
    // from the command line.
    void Install();

    //----- the commands; true when pages went to the printer

    bool OnFilePrint();
    bool OnFilePrintDirect();
    void OnFilePrintPreview();
    // "-p" prints on the selected printer, "-pt" on the named one, both
    // without the dialog.
    bool PrintDocument(const CCommandLineInfo &info);

    // One job on a printer. dialog null prints without asking; pdfWorkFile
    // (CP932) not empty prints the PDF export's work file through
    // preparePdf; onPage as in COrvinPrinter::Links.
    struct JobOptions {
        IPrintDialog *dialog = nullptr;
        std::string pdfWorkFile;
        std::function<bool(QPrinter &, OrvinPrintInfo &, const std::string &)> preparePdf;
        std::function<bool(int page, int printPage)> onPage;
    };
    bool RunJob(platform::print::QtPrinterSource &printer, OrvinPrintInfo &info, const JobOptions &options);

    //----- seams for tests

    // The dialog's runner (exec by default).
    COrvinPrintDialogRunner &DialogRunner() { return m_dialog; }
    // Runs the preview once it has its pages (exec by default).
    std::function<int(COrvinPreviewWindow &)> runPreview;

private:
    bool CanPrint() const;
    COrvinPrinter::Links MakeLinks();
    bool PrintOn(platform::print::QtPrinterSource &printer, IPrintDialog *dialog);
    platform::print::QtPrinterSource *SelectedPrinter();

    COrvinApp &m_app;
    CMainFrame &m_frame;
    COrvinPrintDialogRunner m_dialog;
    class Wait;
    std::unique_ptr<Wait> m_wait;
};
