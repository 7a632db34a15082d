// The PDF maker that stands in for the Distiller printer and its
// conversion: the viewer prints its pages into a PDF work file itself; this
// layer reads the pdfmark file written beside it (document information,
// open view, bookmarks) and applies it to that PDF with libqpdf, without
// rewriting the pages' contents. Paths are UTF-8 (the system's names).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::distiller {

//----- the PDF printer

constexpr int kPrinterFound = 0x10000; // a PDF printer was found
constexpr int kNewDriver = 0x100;      // "Adobe PDF Converter"
constexpr int kNoDeviceMode = 0x1000;  // never initialised
// The flags of the PDF printer: the maker is built in, initialised, and
// sends every font, so it is always found and ready.
int findPdfPrinter();

//----- the pdfmark file

struct OutlineEntry {
    int count = 0;     // direct children that follow (negative: closed)
    std::string title; // the PDF string's bytes ("\xFE\xFF" + UTF-16BE, or PDFDocEncoding)
    int page = 0;      // 1-based; 0: no destination
};

struct PdfMarks {
    // DOCINFO keys without their slash ("Title", "ModDate") and the PDF
    // string bytes of their values.
    std::map<std::string, std::string> docInfo;
    std::string pageMode; // DOCVIEW /PageMode without its slash, or empty
    int openPage = 0;     // DOCVIEW /Page, 0 when not given
    std::vector<OutlineEntry> outlines;
};

// Reads the pdfmark operators of a PostScript text ("[ key value ... /KIND
// pdfmark"); DOCINFO, DOCVIEW and OUT are kept, other kinds skipped. A
// DOCINFO "/ModificationDate" is taken as "/ModDate", the key readers use.
// False with a cause in error when the text cannot be read.
bool parsePdfMarks(const std::string &text, PdfMarks &marks, std::string &error);

//----- applying it

// Percent 0 to 100 of writing the result.
using Progress = std::function<void(int percent)>;

// The file an apply failed on.
enum class MarksFailure { None, Input, Output };

// Applies marks to the PDF input and writes the result to output through a
// temporary file in output's folder: input's bytes followed by an update
// holding the changed and new objects, or, for a file that cannot take one
// (cross-reference streams, repaired, encrypted), the whole file anew; output is replaced only when every step
// worked, so a failure leaves any file there untouched. Bookmarks whose page
// lies outside the document get no destination. False with a cause in error
// and, when failure is given, the file it concerns.
bool applyPdfMarks(const std::string &input, const PdfMarks &marks, const std::string &output,
                   const Progress &progress, std::string &error, MarksFailure *failure = nullptr);

//----- work files

// A private folder made atomically under the temporary folder ($TMPDIR or
// /tmp) for one export's work files; removed with the files in it when the
// object goes.
class WorkFolder {
public:
    explicit WorkFolder(const std::string &prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    bool isValid() const { return !m_path.empty(); }
    const std::string &path() const { return m_path; }
    // A file name inside the folder.
    std::string file(const std::string &name) const;
    // Removes the folder's files and the folder now; true when it is gone.
    bool remove();

private:
    std::string m_path;
};

}
