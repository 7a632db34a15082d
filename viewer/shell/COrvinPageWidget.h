// The paged view's scroll area: shows the document's loaded page through
// the page renderer on the window's drawing device, zoomed by the View
// setting ViewRate / 100, with line numbers and end markers as the View
// options say. Drawing problems never open a message box from inside a
// paint; they are kept and signalled afterwards.
#pragma once

#include "viewer/layout/CPageRenderer.h"
#include "viewer/layout/ContentsPainter.h"
#include "viewer/layout/OrvinDocObserver.h"
#include "viewer/typeset/CDxfCash.h"

#include <QAbstractScrollArea>
#include <QStringList>

#include <memory>

class COrvinDoc;
class IProfile;

class COrvinPageWidget : public QAbstractScrollArea, public IOrvinDocObserver {
    Q_OBJECT

public:
    explicit COrvinPageWidget(QWidget *parent = nullptr);
    ~COrvinPageWidget() override;

    // The document whose loaded page is shown (not owned; null shows nothing).
    void SetDocument(COrvinDoc *doc);
    COrvinDoc *Document() const { return m_doc; }
    // The table and figure painter; null (the default) draws them with the
    // widget's own, through its DXF cache.
    void SetObjectPainter(IPageObjectPainter *painter) { m_objectPainter = painter; }
    // The view's DXF figures; opening a report and refreshing empty it.
    CDxfCash &DxfCache() { return m_dxfCache; }
    // The contents painter; null restores the widget's own.
    void SetContentsPainter(IContentsPainter *painter) { m_contentsPainter = painter ? painter : &m_ownContents; }
    // The widget's own contents painter, installed at first: it draws
    // contents blocks with the list, papers and margins given to it here and
    // the document's default character format.
    ContentsPainter &OwnContentsPainter() { return m_ownContents; }
    // The entries and papers of the run that lays the pages out, for the
    // widget's own contents painter (not owned).
    void SetContentsSources(const ContentsList *contents, const PaperRecords *papers)
    {
        m_ownContents.SetContentsList(contents);
        m_ownContents.SetPapers(papers);
    }

    //----- view options

    // ViewRate in percent; the scale factor is rate / 100 (a factor above 1
    // shows the page smaller). Rates below 1 are taken as 1.
    void SetViewRate(int rate);
    int ViewRate() const;
    double ScaleFactor() const { return m_state.scaleFactor; }
    void SetViewLineNum(bool on);
    bool ViewLineNum() const { return m_state.viewLineNum; }
    void SetViewSymbol(bool on);
    bool ViewSymbol() const { return m_state.viewSymbol; }
    // ViewLineNum (default off), ViewSymbol (default on) and ViewRate
    // (default 100) of the application profile's section "View".
    void LoadViewOptions(const IProfile &appProfile);
    void SaveViewOptions(IProfile &appProfile) const;

    // A newly opened report: no line is highlighted. (The report font is
    // loaded by the update that lays the report out.)
    void OnInitialUpdate() { SetHighlightedLine(-1, m_state.highlightEnabled); }
    // The highlighted absolute line (-1 none) and its switch.
    void SetHighlightedLine(int line, bool enabled = true);
    // The loaded page's end-marker flag, the line height and cell width of
    // the layout and the view's left margin (millimetres).
    void SetPageState(bool endMarker, int lineHeight, int cellWidth, int leftMargin);
    const PageViewState &State() const { return m_state; }

    // Set while a print job has other pages loaded: the screen draws nothing.
    void SetPrinting(bool printing);
    bool IsPrinting() const { return m_printing; }
    // True while the page is being painted.
    bool IsPainting() const { return m_painting; }

    //----- scroll sizes

    // The printable size of the page (hundredths of an inch); the scroll
    // area is that size over the scale factor (the page and its line-number
    // column fit inside the printable width).
    void SetPrintableSize(int width, int height);

    //----- IOrvinDocObserver
    // The DXF figures are read again.
    void OnFiguresChanged() override { m_dxfCache.RemoveAll(); }
    // The report's page size; the view scrolls to the origin.
    void OnPageSizeChanged(int width, int height) override;
    void OnReportOpened() override { OnInitialUpdate(); }
    // The scroll size in hundredths of an inch.
    QSize ScrollSizeLogical() const;

    // What the last paint could not draw (CP932 texts).
    const std::vector<std::string> &PaintProblems() const { return m_problems; }

signals:
    void paintProblems(const QStringList &texts);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();

    COrvinDoc *m_doc = nullptr;
    IPageObjectPainter *m_objectPainter = nullptr;
    CDxfCash m_dxfCache;
    ContentsPainter m_ownContents;
    IContentsPainter *m_contentsPainter = &m_ownContents;
    PageViewState m_state;
    bool m_printing = false;
    bool m_painting = false;
    int m_printableWidth = 785;
    int m_printableHeight = 1125;
    std::unique_ptr<platform::dc::MeasureDc> m_measure;
    std::vector<std::string> m_problems;
};
