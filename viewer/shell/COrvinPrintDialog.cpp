/*
 * Runs Qt's print dialog for one job and turns the answer into an OrvinPrintInfo. The runner
 * builds a new dialog for each call, hands it the setup's page limits, and reads the dialog and
 * the printer back once the user accepts. A chosen page range moves into info.pages and is then
 * taken off the printer.
 */
#include "viewer/shell/COrvinPrintDialog.h"

#include "platform/sjis/Sjis.h"

#include <QPageRanges>
#include <QPrinter>
#include <QRadioButton>
#include <QShowEvent>

COrvinPrintDialog::COrvinPrintDialog(QPrinter *printer, bool printSetupOnly, const std::string &selectionText,
                                     QWidget *parent)
    : QPrintDialog(printer, parent)
    , m_selectionText(platform::sjis::toQString(selectionText.empty() ? DefaultSelectionText() : selectionText))
{
    setWindowTitle(QString::fromUtf8("印刷"));
    PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
    if (!printSetupOnly)
        options |= QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection;
    setOptions(options);
    setPrintRange(QAbstractPrintDialog::AllPages);
}

void COrvinPrintDialog::showEvent(QShowEvent *event)
{
    QPrintDialog::showEvent(event);
    OnInitDialog();
}

void COrvinPrintDialog::OnInitDialog()
{
    // The system dialog's own selection button gets the viewer's text.
    for (QRadioButton *button : findChildren<QRadioButton *>())
        if (button->objectName() == QLatin1String("printSelection"))
            button->setText(m_selectionText);
}

bool COrvinPrintDialogRunner::DoPrintDialog(QPrinter &printer, const PrintDialogSetup &setup, OrvinPrintInfo &info)
{
    COrvinPrintDialog dialog(&printer, false, setup.selectionText, m_parent);
    // A maxPage below minPage is raised to it, so 1 and 0 give the dialog the limits 1 to 1 and
    // not a reversed range.
    dialog.setMinMax(setup.minPage, std::max(setup.minPage, setup.maxPage));
    dialog.setFromTo(setup.minPage, std::max(setup.minPage, setup.maxPage));
    const int result = exec ? exec(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    // A cancel leaves info as it was; from here the old choice is gone, even when the range yields
    // no page and the call returns false.
    info.selection = false;
    info.pages.clear();
    info.fromPage = setup.minPage;
    info.toPage = 0;
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::Selection:
        info.selection = true;
        break;
    case QAbstractPrintDialog::PageRange: {
        // The listed pages in order ("2,4" is pages 2 and 4). They are
        // chosen here alone: the printer and its queue print every page
        // they get.
        QPageRanges ranges = printer.pageRanges();
        // Without a listed range the dialog's from and to count, unless from is 0. From 5 with to
        // 0 becomes 5 to 5.
        if (ranges.isEmpty() && dialog.fromPage() > 0)
            ranges.addRange(dialog.fromPage(), std::max(dialog.fromPage(), dialog.toPage()));
        // Each range is cut to the setup's limits: 3-9 with a maxPage of 5 adds 3, 4 and 5.
        for (const QPageRanges::Range &range : ranges.toRangeList())
            for (int page = std::max(range.from, setup.minPage); page <= std::min(range.to, setup.maxPage); ++page)
                info.pages.push_back(page);
        printer.setPageRanges(QPageRanges());
        printer.setPrintRange(QPrinter::AllPages);
        if (info.pages.empty())
            return false;
        break;
    }
    default:
        break;
    }
    return true;
}
