/*
 * Runs a print job from preparation to clean-up for a report that is already laid out. Print
 * drives the sequence: OnPreparePrinting settles the range, OnBeginPrinting turns a selection into
 * a list, then each page is loaded, given its paper and drawn, and OnEndPrinting restores the
 * screen's page. Loading a page overwrites the document's only loaded page and the view's margins,
 * paper and orientation, so LoadPrintPage must come before PrinterPaperFor and OnPrint, which read
 * them. Loop numbers are print pages; DocumentPage maps them to document pages through the sticky
 * page list when a list is printed.
 */
#include "viewer/layout/COrvinPrinter.h"

#include "viewer/layout/COrvinPageDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/layout/CTableFigurePainter.h"
#include "viewer/layout/LayoutSeams.h"
#include "viewer/layout/PaperInfo.h"

#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/print/Printer.h"
#include "platform/print/Queue.h"
#include "platform/sjis/Sjis.h"

#include <QDir>
#include <QTemporaryDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <new>

using platform::dc::DrawDc;
using platform::dc::MapMode;

namespace {

// Holds the page's own choice, zeros included, and not the dialog values that filled the gaps. It
// outlives the printer object, so a job's first page is compared with the last page of the job
// before.
AppliedPaper g_lastApplied;

using platform::sjis::sj;

// The wait cursor for one scope.
class WaitCursor {
public:
    explicit WaitCursor(ILayoutProgress *progress) : m_progress(progress)
    {
        if (m_progress)
            m_progress->BeginWaitCursor();
    }
    ~WaitCursor()
    {
        if (m_progress)
            m_progress->EndWaitCursor();
    }
    // A copy would end the wait cursor a second time for a single begin.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    ILayoutProgress *m_progress;
};

}

const std::string &StickySelectionText()
{
    // The conversion runs on the first call only; later calls return a reference to the same
    // string.
    static const std::string text = sj(u8"選択した付箋ページ(&S)");
    return text;
}

const std::string &CurrentPageSelectionText()
{
    static const std::string text = sj(u8"現在のページ(&S)");
    return text;
}

const std::string &DefaultSelectionText()
{
    static const std::string text = sj(u8"選択した部分(&S)");
    return text;
}

AppliedPaper LastAppliedPaper()
{
    return g_lastApplied;
}

void ResetLastAppliedPaper()
{
    g_lastApplied = {};
}

COrvinPrinter::COrvinPrinter(const Links &links) : m_links(links) {}

COrvinPrinter::~COrvinPrinter() = default;

std::string COrvinPrinter::PdfWorkFilePath()
{
    QString folder = QDir::tempPath();
    if (!folder.endsWith('/'))
        folder += '/';
    return platform::path::fromOsName((folder + "OrvinData.ps").toStdString());
}

platform::dc::MeasureDc &COrvinPrinter::Measure()
{
    if (m_links.measure)
        return *m_links.measure;
    // Made on first need and kept, because the painters are handed its address. It uses the same
    // LoEnglish mode that OnPrint sets on the printer, so measured lengths and drawn positions
    // share one unit.
    if (!m_ownMeasure) {
        m_ownMeasure = std::make_unique<platform::dc::MeasureDc>(platform::dc::DeviceFacts::screen());
        m_ownMeasure->setMapMode(MapMode::LoEnglish);
    }
    return *m_ownMeasure;
}

void COrvinPrinter::SetPrinting(bool on)
{
    m_bPrinting = on;
    if (m_links.setPrinting)
        m_links.setPrinting(on);
}

//----- prepare

bool COrvinPrinter::OnPreparePrinting(QPrinter &printer, OrvinPrintInfo &info,
                                      platform::print::QtPrinterSource *source)
{
    const PageTables &pages = m_links.document->GetPageTables();
    const int count = pages.PageCount();
    m_stickyPages.clear();
    try {
        // Reserving the largest possible list here keeps the allocation inside the try block; the
        // additions below then fit without growing it.
        m_stickyPages.reserve(static_cast<size_t>(count) + 1);
    } catch (const std::bad_alloc &) {
        platform::messageSink().show(sj(u8"メモリを確保できません"), "Orvin", platform::MsgButtons::Ok,
                                     platform::MsgIcon::Warning);
        return false;
    }
    // The filler lets a print page index the list directly: sticky pages 3 and 7 give {0, 3, 7},
    // and print page 2 is document page 7.
    m_stickyPages.push_back(0);
    for (int p = 1; p <= count; ++p)
        if (pages.HasSticky(p))
            m_stickyPages.push_back(p);

    PrintDialogSetup setup;
    setup.hasStickyPage = m_stickyPages.size() > 1;
    setup.selectionText = setup.hasStickyPage ? StickySelectionText() : CurrentPageSelectionText();
    setup.minPage = 1;
    setup.maxPage = count;
    info.minPage = 1;
    info.maxPage = count;
    // Remembered for two uses: it is what a selection prints when there are no sticky pages, and
    // it is the page loaded again after the job.
    m_shownPage = pages.currentPage > 0 ? pages.currentPage : 1;

    bool result = true;
    // The PDF export never shows the dialog, and without its preparation callback the job fails
    // here. With neither export nor dialog the result stays true and the job prints unasked.
    if (m_bPdfExport) {
        const std::string path = m_pdfWorkFile.empty() ? PdfWorkFilePath() : m_pdfWorkFile;
        result = m_links.preparePdfPrintDc && m_links.preparePdfPrintDc(printer, info, path);
    } else if (m_links.dialog) {
        result = m_links.dialog->DoPrintDialog(printer, setup, info);
    }
    // Comes after the dialog, where the user may have picked another printer, and runs even when
    // the dialog was cancelled.
    if (m_links.papers && source)
        UpdatePaperInfo(*m_links.papers, *source);
    return result;
}

//----- begin

void COrvinPrinter::OnBeginPrinting(OrvinPrintInfo &info, std::time_t now)
{
    SetPrinting(true);
    m_printed.clear();
    if (m_stickyPages.empty())
        m_stickyPages.push_back(0);

    // The selection prints the sticky pages, a page list its own pages.
    if (!info.selection && !info.preview && !info.pages.empty()) {
        // Replaces the sticky pages with the user's list in the order given. Pages 5 and 2 become
        // {0, 5, 2}, and a page listed twice is printed twice.
        m_stickyPages.assign(1, 0);
        m_stickyPages.insert(m_stickyPages.end(), info.pages.begin(), info.pages.end());
    }
    if (info.selection || (!info.preview && !info.pages.empty())) {
        // A size of 1 means only the filler is there, so the selection is the page on screen.
        if (info.selection && m_stickyPages.size() == 1)
            m_stickyPages.push_back(m_shownPage);
        // From here the range counts list entries, not document pages: {0, 3, 7} prints as pages 1
        // to 2.
        info.maxPage = static_cast<int>(m_stickyPages.size()) - 1;
        info.fromPage = 1;
        info.toPage = info.maxPage;
        m_bList = true;
    } else {
        m_bList = false;
    }

    if (info.preview) {
        const int count = m_links.document->GetPageTables().PageCount();
        info.maxPage = count;
        // The inner maximum keeps the upper bound at 1 or more for an empty report, since clamp
        // requires bounds in order.
        info.currentPage = std::clamp(m_shownPage, 1, std::max(1, count));
        // Two pages side by side need a page after the first. Starting on page 5 of 5 moves back
        // to 4, so that 4 and 5 show; a report of one page falls back to a single page.
        if (info.previewPages == 2) {
            if (count <= 1)
                info.previewPages = 1;
            else if (info.currentPage == count)
                --info.currentPage;
        }
        info.fromPage = info.currentPage;
    }

    const ReportSettings &settings = m_links.document->Settings();
    {
        // The optional shows the cursor only when a logo has to be prepared, and the block ends it
        // as soon as the decoration job exists.
        std::optional<WaitCursor> wait;
        if (settings.reportLogoMode == 1 || settings.logo.Switch)
            wait.emplace(m_links.progress);
        m_job = DecorationJob::Begin(settings, *m_links.document, m_links.rotates, m_links.reportPath, now);
    }
    m_printTime = now;
}

int COrvinPrinter::DocumentPage(int printPage) const
{
    // Outside list mode the number is returned unchecked, as the caller's range bounds it. In list
    // mode 0 marks a number outside the list, and Print stops there.
    if (!m_bList)
        return printPage;
    if (printPage < 1 || printPage >= static_cast<int>(m_stickyPages.size()))
        return 0;
    return m_stickyPages[static_cast<size_t>(printPage)];
}

//----- each page

void COrvinPrinter::LoadPrintPage(int page)
{
    // The view's margins are indexed 0 left, 1 top and 3 bottom; entry 2 is not passed and keeps
    // its value.
    COrvinView &view = *m_links.view;
    platform::dc::LayoutDc dc;
    const int height = view.m_pageRect.bottom - view.m_pageRect.top;
    // A page that cannot be loaded prints what the page lists still hold.
    m_links.document->LoadPage(dc, page, height, view.m_margins[1], view.m_margins[3], view.m_margins[0],
                               view.m_paperCode, view.m_orientation, m_endMarker);
}

bool COrvinPrinter::PrinterPaperFor(int dialogPaper, int dialogOrientation, int &paperCode, int &orientation)
{
    const COrvinView &view = *m_links.view;
    const int pagePaper = view.m_paperCode;
    const int pageOrientation = view.m_orientation;
    // The remembered pair matters for a page without a choice. With dialog values 9 and 1, a page
    // with paper 0 and orientation 2 gets 9 and 2. A following page with 0 and 0 is still reset,
    // to 9 and 1, because the pair before it was not empty; the next such page returns false.
    if (pagePaper == 0 && pageOrientation == 0 && g_lastApplied.paperCode == 0 && g_lastApplied.orientation == 0) {
        paperCode = 0;
        orientation = 0;
        return false;
    }
    paperCode = pagePaper != 0 ? pagePaper : dialogPaper;
    orientation = pageOrientation != 0 ? pageOrientation : dialogOrientation;
    // Storing the resolved values instead would leave the pair nonzero for good, and every later
    // page would reset the printer.
    g_lastApplied = {pagePaper, pageOrientation};
    return true;
}

void COrvinPrinter::OnPrint(DrawDc &dc, int page)
{
    COrvinView &view = *m_links.view;
    COrvinPageDoc &doc = *m_links.document;
    const ReportSettings &settings = doc.Settings();

    dc.setMapMode(MapMode::LoEnglish);
    dc.setBkMode(platform::dc::BkMode::Transparent);
    // The rectangle depends on the paper and orientation the load has just filled in, so it is
    // worked out again before the decorations and edges use it.
    view.CalcPageRect(view.m_printableWidth, view.m_printableHeight, view.m_pageRect, view.m_paperCode,
                      view.m_orientation);
    // OnBeginPrinting normally makes the job; this serves a page drawn without one and keeps the
    // recorded print time.
    if (!m_job)
        m_job = DecorationJob::Begin(settings, doc, m_links.rotates, m_links.reportPath, m_printTime);
    const PageDecorationInput input = m_job->ForPage(view, doc, dc, page);
    CPageDecoration(settings, doc).DrawPage(dc, input);

    const bool turnMargins = input.landscape && m_links.rotates.Margin == 1;
    PageEdges edges = PrintPageEdges(view.m_margins, input.sheet, turnMargins);
    // The page goes where it was laid out: in the page rectangle, whose
    // axes are turned for a turned current paper.
    if (!turnMargins) {
        edges.left = view.m_pageRect.left;
        edges.top = view.m_pageRect.top;
    }

    IPageObjectPainter *objects = m_links.objectPainter;
    if (!objects) {
        // Built once and kept, so the drawing cache it is given carries over from page to page.
        if (!m_ownObjects) {
            m_ownObjects = std::make_unique<CTableFigurePainter>(doc, settings, m_ownCache);
            m_ownObjects->SetMeasureDc(&Measure());
        }
        objects = m_ownObjects.get();
    }
    IContentsPainter *contents = m_links.contentsPainter;
    if (!contents) {
        // Set again for every page, because each load can change the margins.
        m_ownContents.SetContentsList(m_links.contents);
        m_ownContents.SetPapers(m_links.papers);
        m_ownContents.SetMargins(view.m_margins);
        m_ownContents.SetDefaultFormat(settings.defaultFont);
        m_ownContents.SetMeasureDc(&Measure());
        contents = &m_ownContents;
    }
    // Works on a copy: the end marker and left margin belong to the loaded page, while the linked
    // drawing options stay as they were.
    PageViewState state = m_links.viewState;
    state.endMarker = m_endMarker;
    state.leftMargin = view.m_margins[0];

    // Shifts the origin so that the page's own (0, 0) falls on the left and top edges. With left
    // 100 and top 80 the shift is (-100, 80); at 0.01 inch a unit and y up, the page starts 1 inch
    // to the right and 0.8 inch down.
    const platform::dc::Point origin = dc.offsetWindowOrg(-edges.left, edges.top);
    CPageRenderer renderer(doc, settings);
    renderer.SetMeasureDc(&Measure());
    renderer.SetObjectPainter(objects);
    renderer.SetContentsPainter(contents);
    renderer.Draw(dc, state);
    // One device context serves the whole job, so without this the shifts of successive pages
    // would add up.
    dc.setWindowOrg(origin);
    // Print checks this list to decide whether there is anything to send to the queue.
    m_printed.push_back(page);
}

//----- end

void COrvinPrinter::OnEndPrinting(const OrvinPrintInfo &info)
{
    SetPrinting(false);
    COrvinView &view = *m_links.view;
    // Printing left its last page in the document and the view, so the page that was on screen is
    // loaded again and its rectangle recalculated. A preview skips this.
    if (!info.preview) {
        LoadPrintPage(m_shownPage);
        view.CalcPageRect(view.m_printableWidth, view.m_printableHeight, view.m_pageRect, view.m_paperCode,
                          view.m_orientation);
    }
    m_stickyPages.clear();
    m_bList = false;
    // Cleared before the update callback, which repaints the view without a new layout pass.
    view.m_layoutFlag = false;
    if (m_links.updateView)
        m_links.updateView();
    m_job.reset();
}

//----- the whole job

void COrvinPrinter::Fail(const std::string &what, const std::string &reason)
{
    // The first failure is kept, since later ones are often only its consequences.
    if (!m_failure.empty())
        return;
    m_failure = sj(u8"印刷できませんでした。\n") + what;
    // The reason arrives as UTF-8 and is converted before it joins the CP932 message.
    if (!reason.empty())
        m_failure += "\n(" + platform::sjis::fromQString(QString::fromStdString(reason)) + ")";
}

void COrvinPrinter::SendToQueue(QPrinter &printer, const std::string &spoolFolder, const QPageSize &firstPaper)
{
    namespace pp = platform::print;
    // Needs a finished PDF in the folder. The folder is temporary and is deleted when Print
    // returns, so these paths are good only until then.
    pp::QueueJob job;
    job.queue = printer.printerName().toStdString();
    job.title = printer.docName().toStdString();
    job.copies = std::max(1, printer.copyCount());
    job.collate = printer.collateCopies();
    job.options = pp::dialogJobOptions(printer);
    for (auto &option : pp::sidesOption(printer))
        job.options.push_back(option);
    const std::string pdf = spoolFolder + "/job.pdf";
    const std::string postScript = spoolFolder + "/job.ps";
    std::string reason;
    // PostScript carries each page's paper and orientation to the queue;
    // without the converter the queue gets the PDF on the first page's paper.
    if (pp::toPostScript(pdf, postScript, reason)) {
        job.file = postScript;
    } else {
        job.file = pdf;
        job.options.emplace_back("media", firstPaper.key().toStdString());
    }
    const pp::QueueOutcome outcome = pp::submitJob(job);
    if (!outcome.accepted)
        Fail(sj(u8"プリンタ ") + platform::sjis::fromQString(printer.printerName())
                 + sj(u8" が印刷ジョブを受け付けませんでした。"),
             outcome.reason);
}

bool COrvinPrinter::Print(platform::print::QtPrinterSource &source, OrvinPrintInfo &info)
{
    m_failure.clear();
    QPrinter *printer = source.printer();
    if (!printer || !m_links.view || !m_links.document)
        return false;
    // Leaves before printing has begun, so there is nothing to undo, and the empty failure text
    // tells the caller that no error occurred in the job itself.
    if (!OnPreparePrinting(*printer, info, &source))
        return false;
    // From here on every way out must pass through OnEndPrinting, or the printing flag stays set
    // and the screen stays blank.
    OnBeginPrinting(info, std::time(nullptr));

    // The dialog's paper and orientation: what a page without its own
    // choice goes back to.
    const QPageLayout dialogLayout = printer->pageLayout();
    const QPageSize dialogSize = dialogLayout.pageSize();
    const int dialogPaper = platform::print::paperCodeOf(dialogSize);
    const int dialogOrient = dialogLayout.orientation() == QPageLayout::Landscape ? 2 : 1;

    // A print queue gets the pages spooled into a file of the job's own and
    // sent as one job: each page on its own paper, the copies and their
    // collation over the whole report.
    std::optional<QTemporaryDir> spoolFolder;
    // The order of these locals matters: the painter and its device context, declared later, are
    // destroyed before this device, and this device before the folder holding its file.
    std::unique_ptr<QPrinter> spool;
    // Only native output goes to a queue; a printer already writing to a file is painted on
    // directly.
    if (printer->outputFormat() == QPrinter::NativeFormat) {
        spoolFolder.emplace(QDir::tempPath() + "/orvin-print-XXXXXX");
        if (!spoolFolder->isValid()) {
            Fail(sj(u8"一時フォルダに印刷データを作成できません。"));
            OnEndPrinting(info);
            return false;
        }
        spool = std::make_unique<QPrinter>(QPrinter::HighResolution);
        spool->setOutputFormat(QPrinter::PdfFormat);
        spool->setOutputFileName(spoolFolder->filePath("job.pdf"));
        spool->setResolution(printer->resolution());
        spool->setFullPage(printer->fullPage());
        spool->setPageLayout(dialogLayout);
        spool->setDocName(printer->docName());
    }
    QPrinter *target = spool ? spool.get() : printer;

    // A preview starts at the first page because its from-page holds the page to show first.
    // Otherwise the range is cut to the report: 3 to 9 of 7 pages prints 3 to 7.
    const int first = info.preview ? info.minPage : std::max(info.fromPage, info.minPage);
    const int last = info.toPage > 0 ? std::min(info.toPage, info.maxPage) : info.maxPage;
    QPainter painter;
    std::unique_ptr<DrawDc> dc;
    std::optional<QPageSize> firstPaper;
    for (int i = first; i <= last && info.continuePrinting; ++i) {
        info.currentPage = i;
        const int page = DocumentPage(i);
        if (page <= 0)
            break;
        // Asked before loading, so a stop costs no load. Stopping is not a failure, and pages
        // already spooled are still sent.
        if (m_links.onPage && !m_links.onPage(page, i))
            break;
        LoadPrintPage(page);
        int paperCode = 0, orientation = 0;
        if (PrinterPaperFor(dialogPaper, dialogOrient, paperCode, orientation)) {
            // A paper the platform has no code for is the dialog's own.
            const QPageSize size = paperCode == dialogPaper ? dialogSize : platform::print::pageSizeOf(paperCode);
            const QPageLayout::Orientation turn = orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
            // Set before the page is begun, because Qt applies a changed layout to the page
            // started next.
            printer->setPageSize(size);
            printer->setPageOrientation(turn);
            // The spool takes the queue's printable area for that paper.
            if (spool)
                spool->setPageLayout(printer->pageLayout());
        }
        // Read after any paper change, so it is the paper the first page really gets.
        if (!firstPaper)
            firstPaper = target->pageLayout().pageSize();
        // The painter starts only once the first page's paper is set. Beginning it also opens that
        // first page, so new pages are requested from the second one on.
        if (!dc) {
            if (!painter.begin(target)) {
                Fail(sj(u8"プリンタ ") + platform::sjis::fromQString(printer->printerName())
                     + sj(u8" を開けません。"));
                break;
            }
            dc = std::make_unique<DrawDc>(painter, platform::dc::DeviceFacts::forPrinter(*target));
        } else if (!dc->newPage(0, 0)) {
            Fail(sj(u8"ページ ") + std::to_string(page) + sj(u8" を始められませんでした。"));
            break;
        }
        OnPrint(*dc, page);
    }
    // The context draws through the painter, so it goes before the painter ends.
    dc.reset();
    if (painter.isActive() && !painter.end())
        Fail(sj(u8"印刷データを最後まで書き出せませんでした。"));
    // The PDF is complete only after the painter has ended. A printed page implies that the first
    // paper was recorded, so reading it here is valid.
    if (spool && m_failure.empty() && !m_printed.empty())
        SendToQueue(*printer, spoolFolder->path().toStdString(), *firstPaper);
    // Page papers were set on the caller's printer too, even when spooling, so the dialog's layout
    // is put back.
    printer->setPageLayout(dialogLayout);
    OnEndPrinting(info);
    return m_failure.empty();
}
