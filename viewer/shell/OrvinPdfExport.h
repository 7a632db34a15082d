// The PDF export: every page printed by the print job into a PDF work
// file, the pdfmark file of document information and bookmarks written from
// the heading list, and that file applied to the work file by the PDF maker
// (platform/distiller), with the progress window showing how far it got.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CDistillerDlg;
class CMainFrame;
class COrvinApp;
class COrvinPrintCommands;
class CTitleManager;

// One bookmark, in heading order.
struct CPDFBookmark {
    int level = 0;
    std::string title; // CP932
    int page = 0;
};

// "FEFF" and the text's UTF-16 code units as four upper-case hexadecimal
// digits each (text CP932).
std::string PdfHexText(const std::string &textCp932);

// The bookmarks of the heading list up to that level (1 to 3).
std::vector<CPDFBookmark> CollectPdfBookmarks(const CTitleManager &titles, int levels);

// Writes the pdfmark file (CP932 path) with the document title (CP932) and
// the bookmarks up to levels; levels 0 or no headings write nothing. 0 when
// the file cannot be created, else 1.
int WritePdfBookmarks(const CTitleManager *titles, const std::string &documentTitle, int levels,
                      const std::string &path);

// The messages about the PDF printer, for its flags.
class CAcrobatMessage {
public:
    explicit CAcrobatMessage(int flags) : m_flags(flags) {}
    std::string NotInitialised() const;
    std::string NotInstalled() const;
    std::string FontSending() const;

private:
    int m_flags;
};

class COrvinPdfExport {
public:
    COrvinPdfExport(COrvinApp &app, CMainFrame &frame, COrvinPrintCommands &printing);

    // The whole export into pdfPath (CP932) with bookmarks up to levels.
    // False when it stopped before converting (a message was shown); true
    // otherwise, with errorText (CP932) saying why no PDF was made, or empty
    // when the PDF is there.
    bool ExportPdf(const std::string &pdfPath, int levels, std::string &errorText);

    // Called after each change of the progress window (tests look at it).
    std::function<void(CDistillerDlg &)> onProgress;
    // The work folder of the last export (UTF-8), for tests to check it went.
    const std::string &LastWorkFolder() const { return m_lastWorkFolder; }

private:
    COrvinApp &m_app;
    CMainFrame &m_frame;
    COrvinPrintCommands &m_printing;
    std::string m_lastWorkFolder;
};
