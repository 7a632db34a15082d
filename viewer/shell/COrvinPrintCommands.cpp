/*
 * Carries out the print, direct print, preview and command-line print requests for the open
 * report. Printing picks a printer source and goes through PrintOn to RunJob, which links a new
 * job to the application's document, view and stores, runs it and tells of a failure. The preview
 * drives a job of its own page by page, drawing into images whenever its window asks for one. Both
 * start only if CanPrint finds a loaded document with pages and a standard view. The preview loads
 * other pages while it is open, so it must restore the shown page at the end.
 */
#include "viewer/shell/COrvinPrintCommands.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/layout/LayoutSeams.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/COrvinPreviewWindow.h"

#include "platform/dc/DrawDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/print/Printer.h"
#include "platform/sjis/Sjis.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

using platform::sjis::sj;

// Printing from the command line also says on standard error why it printed
// nothing; its exit status says that it did not.
bool g_commandLine = false;

// Takes CP932 text, converted to UTF-8 for standard error. The message sink gets it in either
// case, also when printing from the command line.
void tell(const std::string &text)
{
    if (g_commandLine)
        std::fprintf(stderr, "Orvin: %s\n", platform::sjis::toUtf8(text).c_str());
    platform::messageSink().show(text, "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

void showNoPrinter()
{
    tell(sj(u8"プリンタがインストールされていないため印刷できません。"));
}

}

// The frame's wait cursor for the print job.
class COrvinPrintCommands::Wait : public ILayoutProgress {
public:
    explicit Wait(CMainFrame &frame) : m_frame(frame) {}
    void BeginWaitCursor() override { m_frame.BeginWaitCursor(); }
    void EndWaitCursor() override { m_frame.EndWaitCursor(); }

private:
    // Not owned: the frame must outlive the job that uses this cursor.
    CMainFrame &m_frame;
};

COrvinPrintCommands::COrvinPrintCommands(COrvinApp &app, CMainFrame &frame)
    : m_app(app), m_frame(frame), m_dialog(&frame), m_wait(std::make_unique<Wait>(frame))
{
}

COrvinPrintCommands::~COrvinPrintCommands() = default;

// The handlers capture this object, so it must live for as long as the frame can call them.
void COrvinPrintCommands::Install()
{
    using namespace OrvinCommand;
    m_frame.SetCommandHandler(FilePrint, [this] { OnFilePrint(); });
    m_frame.SetCommandHandler(FilePrintDirect, [this] { OnFilePrintDirect(); });
    m_frame.SetCommandHandler(FilePrintPreview, [this] { OnFilePrintPreview(); });
    for (unsigned command : {FilePrint, FilePrintDirect, FilePrintPreview})
        m_frame.SetCommandUpdate(command, [this] { return CanPrint(); });
    m_frame.SetDocumentPrinter([this](const CCommandLineInfo &info) { return PrintDocument(info); });
}

bool COrvinPrintCommands::CanPrint() const
{
    // Greys out the commands through the frame's update handlers and is asked again in RunJob and
    // the preview, since a call from the command line does not pass through those handlers.
    const COrvinDoc *doc = m_app.Document();
    return doc && m_app.StandardView() && doc->IsLoaded() && doc->GetPageTables().PageCount() > 0;
}

COrvinPrinter::Links COrvinPrintCommands::MakeLinks()
{
    // Collected afresh for each job, so that it works with the document, view, paths and view
    // state of the moment.
    COrvinPrinter::Links links;
    links.view = m_app.StandardView();
    links.document = m_app.Document();
    links.papers = &m_app.Papers();
    links.contents = &m_app.Contents();
    links.progress = m_wait.get();
    // Without a user store the rotations keep their default.
    if (m_app.Stores().m_userStore)
        links.rotates = ReportSettings::LoadRotates(*m_app.Stores().m_userStore);
    links.reportPath = m_app.Paths().m_documentPath;
    COrvinPageWidget *view = m_frame.PageView();
    if (view)
        links.viewState = view->State();
    // The page widget is looked up at each call instead of being captured, and there may be none.
    links.setPrinting = [this](bool on) {
        if (COrvinPageWidget *page = m_frame.PageView())
            page->SetPrinting(on);
    };
    links.updateView = [this] { m_frame.RedrawViews(); };
    return links;
}

platform::print::QtPrinterSource *COrvinPrintCommands::SelectedPrinter()
{
    // A selected printer of another kind makes the cast yield null and is treated like a missing
    // one: the user is told, and callers just stop on null.
    auto *printer = dynamic_cast<platform::print::QtPrinterSource *>(&platform::print::selectedPrinter());
    if (!printer || !printer->isAvailable()) {
        showNoPrinter();
        return nullptr;
    }
    return printer;
}

bool COrvinPrintCommands::RunJob(platform::print::QtPrinterSource &printer, OrvinPrintInfo &info,
                                 const JobOptions &options)
{
    // Must come first: the document is used below without a further null test.
    if (!CanPrint())
        return false;
    COrvinPrinter::Links links = MakeLinks();
    links.dialog = options.dialog;
    links.onPage = options.onPage;
    links.preparePdfPrintDc = options.preparePdf;
    // The job's name in the printer's queue: the report's name.
    if (QPrinter *qprinter = printer.printer())
        qprinter->setDocName(platform::sjis::toQString(m_app.Document()->GetTitle()));
    COrvinPrinter job(links);
    // A work file name is what turns the job into a PDF export; an empty one means printing on
    // paper.
    if (!options.pdfWorkFile.empty()) {
        job.SetPdfExport(true);
        job.SetPdfWorkFile(options.pdfWorkFile);
    }
    const bool printed = job.Print(printer, info);
    // The PDF export says itself what failed.
    if (!job.Failure().empty() && options.pdfWorkFile.empty())
        tell(job.Failure());
    // A job that ended well but printed no page also counts as not printed. If the job gives no
    // failure text, the caller gets false and no message is shown.
    return printed && !job.PrintedPages().empty();
}

bool COrvinPrintCommands::PrintOn(platform::print::QtPrinterSource &printer, IPrintDialog *dialog)
{
    // The default options name no PDF work file, so this prints on paper. OnFilePrint passes its
    // dialog, the direct and command-line ways pass null.
    OrvinPrintInfo info;
    JobOptions options;
    options.dialog = dialog;
    return RunJob(printer, info, options);
}

bool COrvinPrintCommands::OnFilePrint()
{
    platform::print::QtPrinterSource *printer = SelectedPrinter();
    return printer && PrintOn(*printer, &m_dialog);
}

bool COrvinPrintCommands::OnFilePrintDirect()
{
    platform::print::QtPrinterSource *printer = SelectedPrinter();
    return printer && PrintOn(*printer, nullptr);
}

bool COrvinPrintCommands::PrintDocument(const CCommandLineInfo &info)
{
    // Sets the flag for the length of this call; the destructor clears it on each of the returns
    // below.
    struct CommandLine {
        CommandLine() { g_commandLine = true; }
        ~CommandLine() { g_commandLine = false; }
    } commandLine;
    // Told here because RunJob would turn down a report without pages without a word.
    const COrvinDoc *doc = m_app.Document();
    if (doc && doc->IsLoaded() && doc->GetPageTables().PageCount() == 0) {
        tell(sj(u8"印刷するページがありません。"));
        return false;
    }
    // Only this command names its printer; any other falls through to the selected printer,
    // without a dialog.
    if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        if (info.m_strPrinterName.empty()) {
            tell(sj(u8"印刷先のプリンタ名が指定されていません。"));
            return false;
        }
        // Gives a null info when no printer has this name, so a wrong name is told apart from a
        // printer that exists but cannot be used.
        const QPrinterInfo named = QPrinterInfo::printerInfo(platform::sjis::toQString(info.m_strPrinterName));
        if (named.isNull()) {
            tell(sj(u8"プリンタ ") + info.m_strPrinterName + sj(u8" が見つかりません。"));
            return false;
        }
        // The source takes over the QPrinter and lives until PrintOn has returned.
        platform::print::QtPrinterSource printer(std::make_unique<QPrinter>(named, QPrinter::HighResolution));
        if (!printer.isAvailable()) {
            tell(sj(u8"プリンタ ") + info.m_strPrinterName + sj(u8" を使えないため印刷できません。"));
            return false;
        }
        return PrintOn(printer, nullptr);
    }
    return OnFilePrintDirect();
}

void COrvinPrintCommands::OnFilePrintPreview()
{
    if (!CanPrint())
        return;
    // The sheets have the selected printer's paper and margins when there is
    // one, else A4 with 5 mm unprintable edges; a page's own paper and
    // orientation replace them.
    auto *selected = dynamic_cast<platform::print::QtPrinterSource *>(&platform::print::selectedPrinter());
    const bool havePrinter = selected && selected->isAvailable();
    // PDF output lets this object carry a page layout even with no printer installed; the
    // preview's pages are painted on images.
    QPrinter sheet(QPrinter::HighResolution);
    sheet.setOutputFormat(QPrinter::PdfFormat);
    if (havePrinter) {
        sheet.setPageLayout(selected->printer()->pageLayout());
    } else {
        sheet.setPageSize(QPageSize(QPageSize::A4));
        sheet.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    }
    // Kept apart because drawing a page overwrites the sheet's layout; each page starts again from
    // this one.
    const QPageLayout base = sheet.pageLayout();

    COrvinPrinter job(MakeLinks());
    OrvinPrintInfo info;
    info.preview = true;
    info.previewPages = 1;
    // Stops before OnBeginPrinting, so there is nothing for OnEndPrinting to close.
    if (!job.OnPreparePrinting(sheet, info, havePrinter ? selected : nullptr))
        return;
    job.OnBeginPrinting(info, std::time(nullptr));

    // CanPrint above has made sure that there is a standard view.
    COrvinView &view = *m_app.StandardView();
    // Gives the sheet layout of a page and loads that page as a side effect. The load has to come
    // first, as the view's paper code and orientation are read after it; a 0 in either keeps the
    // base value.
    auto layoutOf = [&](int page) {
        job.LoadPrintPage(page);
        QPageLayout layout = base;
        if (view.m_paperCode != 0)
            layout.setPageSize(platform::print::pageSizeOf(view.m_paperCode), layout.margins());
        if (view.m_orientation != 0)
            layout.setOrientation(view.m_orientation == platform::print::kLandscape ? QPageLayout::Landscape
                                                                                   : QPageLayout::Portrait);
        return layout;
    };
    // The callbacks capture locals by reference. That holds because the window is destroyed in the
    // inner block below, before the job, the sheet and the base layout.
    COrvinPreviewWindow::Pages pages;
    pages.count = info.maxPage;
    pages.start = info.currentPage;
    // The full rectangle takes in the margins, so the preview fits the whole paper and not just
    // its printable part.
    pages.sheetInches = [&](int page) { return layoutOf(page).fullRect(QPageLayout::Inch).size(); };
    pages.render = [&](int page, int dpi) {
        // Also loads the page, so OnPrint below finds the one asked for, whichever was loaded
        // before.
        sheet.setPageLayout(layoutOf(page));
        // Facts for the sheet at the preview's resolution; they size the image to the whole paper,
        // and the offset used below leaves the unprintable edge white.
        const platform::dc::DeviceFacts facts = platform::dc::DeviceFacts::forPaged(sheet, dpi, true);
        QImage image(facts.physicalWidth, facts.physicalHeight, QImage::Format_RGB32);
        // Dots per metre from dots per inch: 96 / 0.0254 gives 3780.
        image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The printer's origin: the printable area's top-left corner.
        painter.translate(facts.physicalOffsetX, facts.physicalOffsetY);
        platform::dc::DrawDc dc(painter, facts);
        job.OnPrint(dc, page);
        // Ended by hand so that nothing is painting on the image when it is returned.
        painter.end();
        return image;
    };
    // The wish to print is only noted at first. The real print starts as a new job, with its
    // dialog, after the window is gone, the preview's job has ended and the shown page is back.
    bool print = false;
    {
        COrvinPreviewWindow preview(pages, &m_frame);
        // If set, this runs the window in place of the modal loop.
        if (runPreview)
            runPreview(preview);
        else
            preview.exec();
        print = preview.PrintRequested();
    }
    // Closes what OnBeginPrinting opened, however the window was left.
    job.OnEndPrinting(info);
    // The screen goes back to the page it showed, with its own paper.
    job.LoadPrintPage(job.ShownPage());
    // After the load, because it works from the paper code and orientation that now belong to the
    // shown page; otherwise the page rectangle would still be that of the last previewed sheet.
    view.CalcPageRect(view.m_printableWidth, view.m_printableHeight, view.m_pageRect, view.m_paperCode,
                      view.m_orientation);
    m_frame.RedrawViews();
    if (print)
        OnFilePrint();
}
