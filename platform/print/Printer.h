// The selected printer as the viewer sees it: a device name, the paper code
// and orientation of its device mode, and the facts of a device context
// made for it. Paper codes and orientations are the platform's numbers.
#pragma once

#include "platform/dc/DeviceFacts.h"

#include <memory>
#include <string>

class QPageSize;
class QPrinter;

namespace platform::print {

constexpr int kPaperA3 = 8;  // DMPAPER_A3
constexpr int kPaperA4 = 9;  // DMPAPER_A4
constexpr int kPortrait = 1; // DMORIENT_PORTRAIT
constexpr int kLandscape = 2;

// The platform's paper code of a page size (0 when it has none), and the
// page size of a code (A4 for an unknown one).
int paperCodeOf(const QPageSize &size);
QPageSize pageSizeOf(int paperCode);

class PrinterSource {
public:
    virtual ~PrinterSource() = default;
    // False when no device context can be made for a printer.
    virtual bool isAvailable() const = 0;
    // The device name (CP932).
    virtual std::string deviceName() const = 0;
    // Paper code and orientation of the device mode.
    virtual int paperCode() const = 0;
    virtual int orientation() const = 0;
    // Puts a paper code and an orientation into the device mode.
    virtual void setPaper(int paperCode, int orientation) = 0;
    // The facts of a device context made for the device mode as it stands.
    virtual dc::DeviceFacts measure() const = 0;
};

// A QPrinter: the system's default printer, or one given (a PDF writer, a
// printer chosen in the print dialog).
class QtPrinterSource : public PrinterSource {
public:
    // The default printer, when one is installed.
    QtPrinterSource();
    // Takes the printer over.
    explicit QtPrinterSource(std::unique_ptr<QPrinter> printer);
    // Uses a printer owned elsewhere (a print preview's).
    explicit QtPrinterSource(QPrinter *borrowed);
    ~QtPrinterSource() override;

    bool isAvailable() const override;
    std::string deviceName() const override;
    int paperCode() const override;
    int orientation() const override;
    void setPaper(int paperCode, int orientation) override;
    dc::DeviceFacts measure() const override;

    // The printer itself; null when none is installed.
    QPrinter *printer() const { return m_printer; }

private:
    std::unique_ptr<QPrinter> m_owned;
    QPrinter *m_printer = nullptr;
};

// The printer chosen for the run: the default printer until the
// printer-setup command or a test installs another.
PrinterSource &selectedPrinter();
// Installs a printer (not owned); nullptr goes back to the default printer.
void setSelectedPrinter(PrinterSource *printer);

}
