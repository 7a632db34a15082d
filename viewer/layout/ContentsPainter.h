// The page view's contents painter: reads the contents block of a loaded
// contents page with CDrawC and draws its heading and entries, on a page
// as wide as the rectangle of the block's paper inside the view's margins.
#pragma once

#include "viewer/layout/CPageRenderer.h"
#include "viewer/layout/PaperInfo.h"

struct ContentsList;

class ContentsPainter : public IContentsPainter {
public:
    ContentsPainter() = default;

    // The list whose entries the blocks number (null: blocks draw their
    // heading only).
    void SetContentsList(const ContentsList *list) { m_list = list; }
    // The measured papers (null: the built-in A4 and A3 sizes).
    void SetPapers(const PaperRecords *papers) { m_papers = papers; }
    // The view's margins in millimetres: left, top, right, bottom. The left
    // one is replaced by the margin given with each block.
    void SetMargins(const int margins[4]);
    // The application's default character format of the entries.
    void SetDefaultFormat(const CFormatedFont &format) { m_format = format; }
    // Measures text and the page rectangle (null: the drawing device).
    void SetMeasureDc(platform::dc::MeasureDc *dc) { m_measure = dc; }

    void DrawContentsBlock(platform::dc::DrawDc &dc, const std::vector<std::string> &pageLines, size_t first,
                           int prefixWidth, int leftMargin) override;

    // The width of the page rectangle of a paper choice inside the margins.
    int PageWidth(platform::dc::MeasureDc &dc, int leftMargin, int paperCode, int orientation) const;

private:
    const ContentsList *m_list = nullptr;
    const PaperRecords *m_papers = nullptr;
    platform::dc::MeasureDc *m_measure = nullptr;
    CFormatedFont m_format;
    int m_margins[4] = {20, 15, 20, 15};
};
