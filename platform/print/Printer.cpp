/*
 * Describes a printer by name, paper code, orientation and measured facts, all read from a
 * QPrinter. The queries go through one raw pointer that may be null, point at a printer the object
 * owns, or point at one borrowed from elsewhere; on null they give empty or zero results. A
 * file-wide pointer names the selected source, and a default source built on first need stands in
 * while that pointer is null.
 */
#include "platform/print/Printer.h"

#include "platform/sjis/Sjis.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform::print {

int paperCodeOf(const QPageSize &size)
{
    return size.isValid() ? size.windowsId() : 0;
}

QPageSize pageSizeOf(int paperCode)
{
    // An unknown code comes back as Custom and becomes A4 here; code 0 stays Custom, makes an
    // invalid size and becomes A4 at the return.
    QPageSize::PageSizeId id = QPageSize::id(paperCode);
    if (id == QPageSize::Custom && paperCode != 0)
        id = QPageSize::A4;
    QPageSize size(id);
    return size.isValid() ? size : QPageSize(QPageSize::A4);
}

QtPrinterSource::QtPrinterSource()
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty())
            info = all.front();
    }
    if (!info.isNull()) {
        m_owned = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // An invalid printer is dropped, so the pointer stays null and isAvailable() is false.
        if (!m_owned->isValid())
            m_owned.reset();
        m_printer = m_owned.get();
    }
}

// m_printer reads m_owned, which works because m_owned is declared, and so initialised, first.
QtPrinterSource::QtPrinterSource(std::unique_ptr<QPrinter> printer) : m_owned(std::move(printer)), m_printer(m_owned.get())
{
}

QtPrinterSource::QtPrinterSource(QPrinter *borrowed) : m_printer(borrowed) {}

QtPrinterSource::~QtPrinterSource() = default;

bool QtPrinterSource::isAvailable() const
{
    return m_printer && m_printer->isValid();
}

std::string QtPrinterSource::deviceName() const
{
    if (!m_printer)
        return {};
    QString name = m_printer->printerName();
    if (name.isEmpty() && m_printer->outputFormat() == QPrinter::PdfFormat)
        name = QStringLiteral("PDF");
    return sjis::fromQString(name);
}

int QtPrinterSource::paperCode() const
{
    return m_printer ? paperCodeOf(m_printer->pageLayout().pageSize()) : 0;
}

int QtPrinterSource::orientation() const
{
    if (!m_printer)
        return 0;
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

void QtPrinterSource::setPaper(int paperCode, int orientation)
{
    if (!m_printer)
        return;
    m_printer->setPageSize(pageSizeOf(paperCode));
    m_printer->setPageOrientation(orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

dc::DeviceFacts QtPrinterSource::measure() const
{
    if (!m_printer)
        return {};
    return dc::DeviceFacts::forPrinter(*m_printer);
}

namespace {

PrinterSource *g_selected = nullptr;

}

PrinterSource &selectedPrinter()
{
    if (g_selected)
        return *g_selected;
    // The default printer is looked up once, when first needed.
    static QtPrinterSource defaultPrinter;
    return defaultPrinter;
}

void setSelectedPrinter(PrinterSource *printer)
{
    // Only the address is kept, so the caller must keep the printer alive while it is selected.
    g_selected = printer;
}

}
