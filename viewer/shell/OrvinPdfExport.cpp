/*
 * Turns the open report into a PDF in two passes: the print job writes the pages into a work file,
 * then the bookmark file is parsed and applied to it while the result goes to the chosen path.
 * Heading texts pass through CollectPdfBookmarks into WritePdfBookmarks, which writes them as
 * pdfmark lines. Printer problems found at the start are shown in a message box; failures from the
 * work folder on come back in errorText. Viewer strings are CP932 and are converted to operating
 * system names where Qt or the PDF maker needs them.
 */
#include "viewer/shell/OrvinPdfExport.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/report/CTitleManager.h"
#include "viewer/shell/CDistillerDlg.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/COrvinPrintCommands.h"
#include "viewer/typeset/CRkTextParser.h"
#include "viewer/typeset/CTextbox.h"

#include "platform/dc/MeasureDc.h"
#include "platform/distiller/Distiller.h"
#include "platform/files/Files.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/print/Printer.h"
#include "platform/sjis/Sjis.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QElapsedTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

using platform::sjis::sj;

// Strips ordinary blanks and tabs first, then full-width blanks. A full-width blank is two bytes,
// so both must match before i moves on by two; testing one byte alone could cut another character
// in half.
std::string trimLeft(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // The full-width blank of CP932.
    while (i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0x81 && text[i + 1] == 0x40)
        i += 2;
    return text.substr(i);
}

// Local time as "D:" and fourteen digits, without a zone offset: 16 characters, well within the
// buffer. localtime_r fills the caller's own struct instead of a shared static one.
std::string pdfDate(std::time_t now)
{
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "D:%Y%m%d%H%M%S", &local);
    return buffer;
}

// The system's reason as the message's last line (CP932).
std::string systemReason(const std::string &reason)
{
    // strerror answers in the locale's encoding, hence the way through QString to CP932. An empty
    // reason adds nothing, not even the parentheses.
    return reason.empty() ? std::string() : "\n(" + platform::sjis::fromQString(QString::fromLocal8Bit(reason.c_str())) + ")";
}

}

// "A(" becomes "FEFF00410028" and an empty text just "FEFF". Written as hexadecimal, parentheses
// and backslashes in a title need no escaping in the pdfmark file.
std::string PdfHexText(const std::string &textCp932)
{
    const QString text = platform::sjis::toQString(textCp932);
    std::string hex = "FEFF";
    char unit[8];
    for (const QChar c : text) {
        // A QChar is 16 bits, so this gives exactly four digits, zero-padded, and the buffer
        // always has room for the terminator.
        std::snprintf(unit, sizeof unit, "%4.4X", static_cast<unsigned>(c.unicode()));
        hex += unit;
    }
    return hex;
}

std::vector<CPDFBookmark> CollectPdfBookmarks(const CTitleManager &titles, int levels)
{
    std::vector<CPDFBookmark> bookmarks;
    platform::dc::MeasureDc dc(platform::dc::DeviceFacts::screen());
    dc.setMapMode(platform::dc::MapMode::LoEnglish);
    int c1 = 0, c2 = 0, c3 = 0;
    // Kept outside the loop because a heading with c2 zero and c3 not zero matches none of the
    // cases below and takes the level of the heading before it. Otherwise c2 = 0, c3 = 0 gives 1;
    // c2 = 2, c3 = 0 gives 2; c2 = 2, c3 = 3 gives 3.
    int level = 0;
    const int count = titles.GetListCount();
    for (int n = 0; n < count; ++n) {
        const std::string text = trimLeft(titles.GetListText(n, c1, c2, c3));
        const int page = titles.GetPageOfListItem(n);
        if (c2 == 0 && c3 == 0)
            level = 1;
        else if (c3 == 0)
            level = 2;
        else if (c2 != 0)
            level = 3;
        if (level > levels)
            continue;
        // The title is the parsed box's text; when the parser returns no box, the trimmed source
        // text stands in, so the bookmark is kept either way.
        std::unique_ptr<CTextbox> box(AppTextParser().Parse(&dc, text));
        bookmarks.push_back({level, box ? box->GetText() : text, page});
    }
    return bookmarks;
}

int WritePdfBookmarks(const CTitleManager *titles, const std::string &documentTitle, int levels,
                      const std::string &path)
{
    // Counts as success although no file is created; ExportPdf copes with the absent file when it
    // reads it back.
    if (levels <= 0 || !titles || titles->GetListCount() == 0)
        return 1;
    const std::vector<CPDFBookmark> bookmarks = CollectPdfBookmarks(*titles, levels);

    // Document information: readers take the date from /ModDate.
    std::string text = "[ /Title <" + PdfHexText(documentTitle) + "> /ModDate (" + pdfDate(std::time(nullptr))
        + ") /DOCINFO pdfmark\r\n";
    // Makes readers open the PDF on page 1 with the bookmark pane showing; the three nulls leave
    // position and zoom unchanged.
    text += "[ /PageMode /UseOutlines /Page 1 /View [ /XYZ null null null ] /DOCVIEW pdfmark\r\n";
    for (size_t i = 0; i < bookmarks.size(); ++i) {
        // Count takes direct children only, and the scan ends at the first bookmark that is not
        // deeper. For levels 1, 2, 3, 2, 1 the first bookmark gets 2, the second 1 and the others
        // no /Count at all.
        int children = 0;
        for (size_t j = i + 1; j < bookmarks.size() && bookmarks[j].level > bookmarks[i].level; ++j)
            if (bookmarks[j].level == bookmarks[i].level + 1)
                ++children;
        text += "[ ";
        if (children > 0)
            text += "/Count " + std::to_string(children) + " ";
        text += "/Title <" + PdfHexText(bookmarks[i].title) + "> /Page " + std::to_string(bookmarks[i].page)
            + " /View [ /XYZ null null null ] /OUT pdfmark\r\n";
    }
    std::FILE *file = platform::path::openFile(path, "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered data may reach the disk only here, so a full disk can show up in fclose alone. The
    // file is closed even after a short write.
    const bool closed = std::fclose(file) == 0;
    return written && closed ? 1 : 0;
}

//----- messages

std::string CAcrobatMessage::NotInitialised() const
{
    // The flags choose the printer name, which the message uses both in its first line and in step
    // (2).
    const std::string name = (m_flags & platform::distiller::kNewDriver) ? "Adobe PDF" : "Acrobat Distiller";
    return "[" + name + sj(u8"] プリンタが初期化されていないためにPDF変換ができません。\n\n対処方法\n"
                           u8"(1)[コントロールパネル]-[プリンタ]を開きます。\n(2)[")
        + name + sj(u8"] プリンタプロパティを開きます。\n(3)[OK]ボタンを押してプロパティを閉じます。\n"
                    u8"(4)再度、PDF変換を行ってください。");
}

std::string CAcrobatMessage::NotInstalled() const
{
    return sj(u8"「Acrobat」がインストールされていないため実行できません。\n(「Acrobat」は、別途購入する必要があります。)");
}

std::string CAcrobatMessage::FontSending() const
{
    // The steps name Windows' own dialogs; any other system gets this.
    return sj(u8"サポート外のOSです。");
}

//----- the export

COrvinPdfExport::COrvinPdfExport(COrvinApp &app, CMainFrame &frame, COrvinPrintCommands &printing)
    : m_app(app), m_frame(frame), m_printing(printing)
{
}

bool COrvinPdfExport::ExportPdf(const std::string &pdfPath, int levels, std::string &errorText)
{
    namespace pd = platform::distiller;
    errorText.clear();
    // 1-2. The PDF printer.
    const int flags = pd::findPdfPrinter();
    const CAcrobatMessage message(flags);
    auto show = [](const std::string &text, platform::MsgIcon icon) {
        platform::messageSink().show(text, "Orvin", platform::MsgButtons::Ok, icon);
    };
    // Both bits of the mask must be set, hence the comparison with the whole mask instead of a
    // test for non-zero. The same holds for the next mask.
    if ((flags & 0x11000) == 0x11000) {
        show(message.NotInitialised(), platform::MsgIcon::Warning);
        return false;
    }
    if ((flags & 0x10001) == 0x10001) {
        show(message.FontSending(), platform::MsgIcon::Warning);
        return false;
    }
    if (!(flags & pd::kPrinterFound)) {
        show(message.NotInstalled(), platform::MsgIcon::Error);
        return false;
    }

    // 3. The work files, in a folder of this export's own.
    pd::WorkFolder work("OrvinPdf");
    // Read straight after the folder is made, because later calls may overwrite errno before the
    // message is built.
    const int workError = errno;
    m_lastWorkFolder = work.path();
    // Where the work files go, as the user knows it: the temporary folder.
    const std::string tempFolder = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string folder = tmp && *tmp ? tmp : "/tmp";
        // "/var/tmp//" becomes "/var/tmp"; the size test keeps a plain "/" from becoming empty.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return platform::path::fromOsName(folder);
    }();
    const std::string checkTemp = sj(u8"\n一時フォルダの空き容量と書き込みの権限を確認してください。");
    if (!work.isValid()) {
        errorText = sj(u8"一時フォルダ ") + tempFolder + sj(u8" に作業ファイルを作成できません。") + checkTemp
            + systemReason(std::strerror(workError));
        return true;
    }
    const std::string workPdf = work.file("OrvinData.pdf");
    const std::string bookmarkFile = work.file("Bookmark.ps");

    CDistillerDlg progress(&m_frame);
    progress.adjustSize();
    progress.move(m_frame.geometry().center() - progress.rect().center());
    progress.show();
    // The window is painted at most every 50 ms: a thousand pages must not
    // wait for a thousand repaints.
    QElapsedTimer sincePaint;
    // Every change reaches onProgress, but painting is throttled; the first call paints because
    // the timer is not yet valid, and now forces it. User input is held back, so no command can
    // start in the middle of an export.
    auto changed = [this, &progress, &sincePaint](bool now = false) {
        if (onProgress)
            onProgress(progress);
        if (now || !sincePaint.isValid() || sincePaint.elapsed() >= 50) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sincePaint.start();
        }
    };
    progress.SetStatus(sj(u8"変換中"));
    progress.SetPageText(sj(u8"0 頁"));
    changed();

    // The pages, printed into the work file. Printing takes the first 90
    // percent, applying the marks and writing the PDF the rest.
    const int pageCount = m_app.Document() ? m_app.Document()->GetPageTables().PageCount() : 0;
    // The job gets a QPrinter of its own, so the PDF format and file name set below do not touch
    // the selected printer.
    platform::print::QtPrinterSource printer(std::make_unique<QPrinter>(QPrinter::HighResolution));
    OrvinPrintInfo info;
    COrvinPrintCommands::JobOptions options;
    options.pdfWorkFile = platform::path::fromOsName(workPdf);
    options.preparePdf = [](QPrinter &pdf, OrvinPrintInfo &job, const std::string &path) {
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(QString::fromStdString(platform::path::toOsName(path)));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        // The selected printer's paper and orientation, when there is one.
        auto *selected = dynamic_cast<platform::print::QtPrinterSource *>(&platform::print::selectedPrinter());
        // The cast gives null when the selected printer is of another kind; A4 is used then, and
        // also when the printer is not available.
        if (selected && selected->isAvailable()) {
            const QPageLayout layout = selected->printer()->pageLayout();
            pdf.setPageSize(layout.pageSize());
            pdf.setPageOrientation(layout.orientation());
        } else {
            pdf.setPageSize(QPageSize(QPageSize::A4));
        }
        job.fromPage = 1;
        job.toPage = 0;
        return true;
    };
    options.onPage = [&](int, int printPage) {
        // Page 50 of 200 shows 22 percent. Page 1 of 200 would round down to 0, so at least 1 is
        // shown, and a page count of 0 never reaches the division.
        progress.OnPercentDone(pageCount > 0 ? std::max(1, printPage * 90 / pageCount) : 1);
        progress.OnPageNumber(printPage);
        changed();
        return true;
    };
    const bool printed = m_printing.RunJob(printer, info, options);
    // A job that reports success must also have left bytes behind; a file that does not exist has
    // size 0 and fails here too.
    if (!printed || QFileInfo(QString::fromStdString(workPdf)).size() <= 0) {
        errorText = sj(u8"PDF にするページを一時フォルダ ") + tempFolder + sj(u8" に書き出せませんでした。")
            + checkTemp;
    } else {
        // 4. The pdfmark file; without it the PDF has no bookmarks.
        const std::string title = [this] {
            std::string name = m_app.Document() ? m_app.Document()->GetTitle() : std::string();
            const size_t slash = platform::path::lastSeparator(name);
            if (slash != std::string::npos)
                name = name.substr(slash + 1);
            // Drops the last four characters as the extension: "Sales.abc" gives "Sales". A name
            // of four characters or fewer gives an empty title.
            return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
        }();
        WritePdfBookmarks(m_app.TitleManager(), title, levels, platform::path::fromOsName(bookmarkFile));

        // 5-6. The marks applied to the work file, written to the PDF path.
        pd::PdfMarks marks;
        std::string marksText, error;
        pd::MarksFailure failure = pd::MarksFailure::None;
        const std::string output = platform::path::toOsName(pdfPath);
        // When the bookmark file cannot be read, the parse is skipped and marks stays empty; the
        // PDF is still written, without bookmarks. Only a file that was read but not understood
        // stops the export.
        if (platform::files::readAll(bookmarkFile, marksText) && !pd::parsePdfMarks(marksText, marks, error)) {
            errorText = sj(u8"しおりの情報を読み取れませんでした。");
        } else if (!pd::applyPdfMarks(workPdf, marks, output,
                                      [&](int percent) {
                                          // Maps the second pass onto the last tenth of the bar:
                                          // 50 percent of it shows as 95.
                                          progress.OnPercentDone(90 + percent / 10);
                                          changed();
                                      },
                                      error, &failure)) {
            // Only an output failure is put down to the user's chosen path; the other failures are
            // reported against the temporary folder.
            if (failure == pd::MarksFailure::Output) {
                // The system's reason without the path, which the message names.
                if (error.rfind(output + ": ", 0) == 0)
                    error.erase(0, output.size() + 2);
                errorText = sj(u8"PDF ファイル ") + pdfPath
                    + sj(u8" を書き込めませんでした。\n保存先のフォルダ、書き込みの権限と空き容量を確認してください。")
                    + systemReason(error);
            } else {
                // The library's own words name the work file: they are left out.
                errorText = sj(u8"一時フォルダ ") + tempFolder + sj(u8" に書き出したページを読み取れませんでした。")
                    + checkTemp;
            }
        }
    }
    // The full bar appears only on success, and painting is forced because the last update may be
    // less than 50 ms old.
    if (errorText.empty()) {
        progress.OnPercentDone(100);
        changed(true);
    }
    progress.OnPercentDone(0);
    changed(true);
    progress.close();
    // 7. The work files go; nothing beside the PDF is touched.
    work.remove();
    // The paper records belong to the selected printer again.
    m_app.UpdatePaperInfo();
    return true;
}
