// The standard view of the viewer. This declaration carries the layout
// side: the margins, paper and page rectangle, the links to what the
// layout pass reads and fills, and the pass itself. The widget side (the
// scroll area, drawing and printing, the command handlers) joins it later
// in the shell; the layout members keep their meaning there.
#pragma once

#include "viewer/layout/LayoutSeams.h"
#include "viewer/layout/PaperInfo.h"

#include "platform/dc/DcTypes.h"

#include <string>
#include <vector>

class CEditViewManager;
class CFormatedFont;
class IProfile;
class PageTables;
class ReportSettings;
struct ContentsList;

// Everything the layout pass reads or fills besides the source; none of
// it is owned by the view. Null seams mean the piece is not there.
struct OrvinLayoutLinks {
    ReportSettings *settings = nullptr;
    PaperRecords *papers = nullptr;
    PageTables *pages = nullptr;
    ContentsList *contents = nullptr;
    CEditViewManager *lineMap = nullptr;
    const IProfile *userStore = nullptr;  // the margins' "Rotate" key
    ILayoutTitleList *titles = nullptr;
    ILayoutTitlePage *titlePage = nullptr;
    ILayoutContents *contentsHandler = nullptr;
    ILayoutTableFit *tableFit = nullptr;
    ILayoutProgress *progress = nullptr;
    ILayoutClock *clock = nullptr;

    // Paths in CP932.
    std::string workFilePath;      // the laid-out work file
    std::string editedCopyPath;    // the edited source copy
    std::string preprocessedPath;  // the preprocessed source
    std::string sourcePath;        // the report source file
};

class COrvinView {
public:
    COrvinView();
    virtual ~COrvinView();

    void SetLayoutLinks(const OrvinLayoutLinks &links) { m_links = links; }
    const OrvinLayoutLinks &LayoutLinks() const { return m_links; }

    // The layout pass: lays the report out into the work file and the page
    // tables.
    void LayoutDocument();

    // The application's default character format from the user store's
    // Font section: size |Height| (15), bold when Weight (400) is above
    // 400, italic when Italic (0) is not 0, face FaceName ("ＭＳ 明朝").
    static void LoadViewFont(const IProfile &userStore, CFormatedFont &format);

    // The printable size and page rectangle of a paper choice inside the
    // view's margins, measured on the layout device.
    void CalcPageRect(int &printableWidth, int &printableHeight, platform::dc::Rect &pageRect, int paperCode,
                      int orientation);

    //----- layout state kept by the view

    // Margins in millimetres: left, top, right, bottom.
    int m_margins[4] = {20, 15, 20, 15};
    int m_paperCode = 0;    // 9 A4, 8 A3, 0 the printer's current paper
    int m_orientation = 0;  // 1 portrait, 2 landscape, 0 current
    int m_printableWidth = 0;
    int m_printableHeight = 0;
    platform::dc::Rect m_pageRect{};
    // Set when the document is due for layout; the update handler clears
    // it after running the pass.
    bool m_layoutFlag = true;
    // The last pass stopped at the page limit: the pages it made, and the
    // source lines from the first one it left out (0 and 0 when complete).
    int m_cutAtPage = 0;
    long long m_linesLeftOut = 0;

private:
    OrvinLayoutLinks m_links;
};

//----- the edited source copy

// A page-break line (form feed, "1" and a line end, "@f;") inside a
// "@Hyou_Begin;" table or a text group.
bool HasBreakInsideBlock(const std::string &path);
// Copies the file leaving out exactly those page-break lines.
void WriteEditedCopy(const std::string &inputPath, const std::string &outputPath);
// Whether a line "@f;" may follow the first n lines of the editor's text
// (the lines without their line ends).
bool CanInsertPageBreak(const std::vector<std::string> &editorLines, int n);
