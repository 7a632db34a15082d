// Printing of the laid-out report: the print loop of the standard view.
// Every printed page is loaded with its own paper and orientation, the
// printer is reset for it, and the page is drawn with its frame, logo,
// page index, header and footer and then its contents. The view's state
// (margins, paper, page rectangle, drawing options) is passed in; the view
// forwards its print-loop operations here.
//
// Coordinates on the printer: MM_LOENGLISH, y up, the origin at the
// printable area's top-left corner.
#pragma once

#include "viewer/layout/CPageDecoration.h"
#include "viewer/layout/CPageRenderer.h"
#include "viewer/layout/ContentsPainter.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/typeset/CDxfCash.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class COrvinPageDoc;
class COrvinView;
class CTableFigurePainter;
class ILayoutProgress;
class QPageSize;
class QPrinter;
struct ContentsList;
struct PaperRecords;

namespace platform::dc {
class DrawDc;
class MeasureDc;
}
namespace platform::print {
class QtPrinterSource;
}

// The print information of one job (the framework's print info).
struct OrvinPrintInfo {
    int minPage = 1;
    int maxPage = 0;
    int fromPage = 1;
    int toPage = 0;         // 0: up to the maximum page
    int currentPage = 1;    // the print page being prepared or printed
    bool selection = false; // the user chose the selection
    // The pages the user listed in the dialog, in order; empty: from..to.
    std::vector<int> pages;
    bool preview = false;
    int previewPages = 1;   // 1 or 2 pages side by side in the preview
    bool continuePrinting = true;
};

// What the print dialog is shown with.
struct PrintDialogSetup {
    std::string selectionText; // CP932
    int minPage = 1;
    int maxPage = 0;
    bool hasStickyPage = false;
};

// The print dialog: lets the user pick the printer, the range or the
// selection; false when the user cancels.
class IPrintDialog {
public:
    virtual ~IPrintDialog() = default;
    virtual bool DoPrintDialog(QPrinter &printer, const PrintDialogSetup &setup, OrvinPrintInfo &info) = 0;
};

// The selection button's texts (CP932).
const std::string &StickySelectionText();      // "選択した付箋ページ(&S)"
const std::string &CurrentPageSelectionText(); // "現在のページ(&S)"
const std::string &DefaultSelectionText();     // "選択した部分(&S)"

// The paper code and orientation applied to the printer last, for the
// whole process (both 0 at start).
struct AppliedPaper {
    int paperCode = 0;
    int orientation = 0;
};
AppliedPaper LastAppliedPaper();
void ResetLastAppliedPaper();

class COrvinPrinter {
public:
    // What the print loop reads and changes besides the printer; none of it
    // is owned. The view and the document are required.
    struct Links {
        COrvinView *view = nullptr;
        COrvinPageDoc *document = nullptr;
        PaperRecords *papers = nullptr;      // measured again before every job
        const ContentsList *contents = nullptr;
        ILayoutProgress *progress = nullptr; // the wait cursor
        IPrintDialog *dialog = nullptr;      // null: print without asking (direct print)
        // Tables and figures, the contents block and text measurement; null
        // gives the printer's own (a table and figure painter with its own
        // DXF cache, a contents painter on the contents list, the screen's
        // information context).
        IPageObjectPainter *objectPainter = nullptr;
        IContentsPainter *contentsPainter = nullptr;
        platform::dc::MeasureDc *measure = nullptr;
        // The view's drawing options (line height, cell width, View flags);
        // the end-marker flag is the loaded page's.
        PageViewState viewState;
        RotateSettings rotates; // the user store's Rotate keys
        std::string reportPath; // "&FILE" (CP932)
        // The view's printing flag: while set the screen draws nothing.
        std::function<void(bool)> setPrinting;
        // After the job: the view repaints without a new layout pass.
        std::function<void()> updateView;
        // Called before each printed page with the document page and the
        // print page; false stops the job.
        std::function<bool(int page, int printPage)> onPage;
        // The PDF export's device preparation for its output file (CP932).
        std::function<bool(QPrinter &printer, OrvinPrintInfo &info, const std::string &path)> preparePdfPrintDc;
    };

    explicit COrvinPrinter(const Links &links);
    ~COrvinPrinter();
    COrvinPrinter(const COrvinPrinter &) = delete;
    COrvinPrinter &operator=(const COrvinPrinter &) = delete;

    // Set by the PDF export before it prints.
    void SetPdfExport(bool on) { m_bPdfExport = on; }
    bool IsPdfExport() const { return m_bPdfExport; }
    // "OrvinData.ps" in the system temporary folder (CP932).
    static std::string PdfWorkFilePath();
    // The PDF export's work file for this job (CP932); empty: the one above.
    void SetPdfWorkFile(const std::string &path) { m_pdfWorkFile = path; }

    // The whole job on the printer: prepare (dialog), begin, every page,
    // end. A preview gets every page and keeps the page it starts on in the
    // print information's from-page. A print queue gets the pages spooled
    // into one file and sent as one job. False when preparation failed or
    // the user cancelled (Failure() empty), or when the job failed: the
    // printer could not be opened, a page could not be started, the output
    // could not be finished or the queue refused the job (Failure() says
    // what, CP932).
    bool Print(platform::print::QtPrinterSource &printer, OrvinPrintInfo &info);
    const std::string &Failure() const { return m_failure; }

    //----- the print-loop operations

    // The sticky page list, the dialog (or the PDF device), the papers.
    bool OnPreparePrinting(QPrinter &printer, OrvinPrintInfo &info, platform::print::QtPrinterSource *source);
    // The printing flag, the selection list, the preview range, the turned
    // logo and the print time.
    void OnBeginPrinting(OrvinPrintInfo &info, std::time_t now);
    // The document page of print page i: entry i of the sticky page list
    // when the selection is printed, else i itself (0 outside the list).
    int DocumentPage(int printPage) const;
    // Loads the page with the view's page rectangle height, margins,
    // paper, orientation and the job's end-marker flag.
    void LoadPrintPage(int page);
    // Whether the printer is reset for the loaded page, and the paper code
    // and orientation it gets: the page's own, else the dialog's. False,
    // leaving the printer as it is, when the page and the pair applied last
    // both have no choice.
    bool PrinterPaperFor(int dialogPaper, int dialogOrientation, int &paperCode, int &orientation);
    // Draws the loaded page: decorations, then the page itself.
    void OnPrint(platform::dc::DrawDc &dc, int page);
    void OnEndPrinting(const OrvinPrintInfo &info);

    //----- job state

    const std::vector<int> &StickyPages() const { return m_stickyPages; }
    bool IsListMode() const { return m_bList; }
    bool IsPrinting() const { return m_bPrinting; }
    int ShownPage() const { return m_shownPage; }
    // The end-marker flag of the page loaded last.
    bool EndMarker() const { return m_endMarker; }
    std::time_t PrintTime() const { return m_printTime; }
    const std::optional<DecorationJob> &Job() const { return m_job; }
    // The document pages the job printed, in order.
    const std::vector<int> &PrintedPages() const { return m_printed; }

private:
    void SetPrinting(bool on);
    platform::dc::MeasureDc &Measure();
    void Fail(const std::string &what, const std::string &reason = {});
    // Sends the spooled job to the printer's queue.
    void SendToQueue(QPrinter &printer, const std::string &spoolFolder, const QPageSize &firstPaper);

    Links m_links;
    // Entry 0 unused: print page i is entry i.
    std::vector<int> m_stickyPages;
    bool m_bList = false;
    int m_shownPage = 1;
    bool m_bPrinting = false;
    bool m_bPdfExport = false;
    std::string m_pdfWorkFile;
    std::time_t m_printTime = 0;
    std::optional<DecorationJob> m_job;
    bool m_endMarker = false;
    std::vector<int> m_printed;
    std::string m_failure;

    std::unique_ptr<platform::dc::MeasureDc> m_ownMeasure;
    CDxfCash m_ownCache;
    std::unique_ptr<CTableFigurePainter> m_ownObjects;
    ContentsPainter m_ownContents;
};
