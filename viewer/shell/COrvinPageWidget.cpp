/*
 * Paints the loaded report page into a scroll area's viewport. The setters store view state,
 * recompute the scroll ranges when the page size or zoom changes, and ask for a viewport update;
 * paintEvent then hands that state to a renderer built for that one paint. Page sizes are kept in
 * hundredths of an inch, while the scroll bars count device pixels, so UpdateScrollBars converts
 * between the two. Texts raised while drawing are collected and signalled once the event loop runs
 * again.
 */
#include "viewer/shell/COrvinPageWidget.h"

#include "viewer/layout/CTableFigurePainter.h"

#include "platform/dc/WidgetDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/report/IProfile.h"
#include "viewer/report/ReportSettings.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const std::string kViewSection = "View";

// Messages asked for while painting: kept, answered with the first button.
class PaintMessageRecorder : public platform::MessageSink {
public:
    // The caption and icon are dropped. Drawing code that asks a question gets its answer at once
    // and goes on without waiting for the user.
    platform::MsgAnswer show(const std::string &text, const std::string &, platform::MsgButtons buttons,
                             platform::MsgIcon) override
    {
        texts.push_back(text);
        return platform::firstButton(buttons);
    }
    std::vector<std::string> texts;
};

}

COrvinPageWidget::COrvinPageWidget(QWidget *parent) : QAbstractScrollArea(parent)
{
    // Measures with the screen's facts and in LoEnglish, the mapping mode paintEvent also sets, so
    // text is measured in the units it is drawn in.
    m_measure = std::make_unique<platform::dc::MeasureDc>(platform::dc::DeviceFacts::screen());
    m_measure->setMapMode(platform::dc::MapMode::LoEnglish);
    // paintEvent fills the whole viewport itself, so Qt need not do it first.
    viewport()->setAutoFillBackground(false);
    UpdateScrollBars();
}

COrvinPageWidget::~COrvinPageWidget() = default;

void COrvinPageWidget::OnPageSizeChanged(int width, int height)
{
    SetPrintableSize(width, height);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void COrvinPageWidget::SetDocument(COrvinDoc *doc)
{
    m_doc = doc;
    viewport()->update();
}

void COrvinPageWidget::SetViewRate(int rate)
{
    // A rate of 200 gives 2.0 and halves the scroll area; 0 or a negative rate becomes 0.01, which
    // keeps the later division valid.
    m_state.scaleFactor = std::max(rate, 1) / 100.0;
    UpdateScrollBars();
    viewport()->update();
}

int COrvinPageWidget::ViewRate() const
{
    // Rounded, because 29 / 100.0 * 100 comes out just below 29 and truncation would save 28.
    return static_cast<int>(std::lround(m_state.scaleFactor * 100));
}

void COrvinPageWidget::SetViewLineNum(bool on)
{
    m_state.viewLineNum = on;
    viewport()->update();
}

void COrvinPageWidget::SetViewSymbol(bool on)
{
    m_state.viewSymbol = on;
    viewport()->update();
}

void COrvinPageWidget::LoadViewOptions(const IProfile &appProfile)
{
    // The two flags are stored directly; SetViewRate comes last and refreshes the scroll bars and
    // the viewport for all three options.
    m_state.viewLineNum = appProfile.GetBool(kViewSection, "ViewLineNum", false);
    m_state.viewSymbol = appProfile.GetBool(kViewSection, "ViewSymbol", true);
    SetViewRate(appProfile.GetInt(kViewSection, "ViewRate", 100));
}

void COrvinPageWidget::SaveViewOptions(IProfile &appProfile) const
{
    appProfile.WriteBool(kViewSection, "ViewLineNum", m_state.viewLineNum);
    appProfile.WriteBool(kViewSection, "ViewSymbol", m_state.viewSymbol);
    appProfile.WriteInt(kViewSection, "ViewRate", ViewRate());
}

void COrvinPageWidget::SetHighlightedLine(int line, bool enabled)
{
    m_state.highlightedLine = line;
    m_state.highlightEnabled = enabled;
    viewport()->update();
}

void COrvinPageWidget::SetPageState(bool endMarker, int lineHeight, int cellWidth, int leftMargin)
{
    m_state.endMarker = endMarker;
    m_state.lineHeight = lineHeight;
    m_state.cellWidth = cellWidth;
    m_state.leftMargin = leftMargin;
    viewport()->update();
}

void COrvinPageWidget::SetPrinting(bool printing)
{
    m_printing = printing;
    if (!printing)
        viewport()->update();
}

void COrvinPageWidget::SetPrintableSize(int width, int height)
{
    m_printableWidth = std::max(width, 0);
    m_printableHeight = std::max(height, 0);
    UpdateScrollBars();
    viewport()->update();
}

QSize COrvinPageWidget::ScrollSizeLogical() const
{
    // With the default 785 x 1125 and a factor of 2 this gives 392 x 562, as fractions are cut
    // off.
    const double f = m_state.scaleFactor > 0 ? m_state.scaleFactor : 1.0;
    return QSize(static_cast<int>(m_printableWidth / f), static_cast<int>(m_printableHeight / f));
}

void COrvinPageWidget::UpdateScrollBars()
{
    // At 96 dpi a width of 785 becomes 754 pixels; in a viewport 600 pixels wide the bar runs from
    // 0 to 154. A page that fits gets the range 0 to 0.
    const QSize logical = ScrollSizeLogical();
    const double dpiX = logicalDpiX(), dpiY = logicalDpiY();
    const int width = static_cast<int>(std::lround(logical.width() * dpiX / 100.0));
    const int height = static_cast<int>(std::lround(logical.height() * dpiY / 100.0));
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    horizontalScrollBar()->setSingleStep(std::max(1, static_cast<int>(dpiX / 10)));
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
    verticalScrollBar()->setSingleStep(std::max(1, static_cast<int>(dpiY / 10)));
}

void COrvinPageWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The ranges depend on the viewport's size, so they are set again after the base class has
    // handled the resize.
    UpdateScrollBars();
}

void COrvinPageWidget::scrollContentsBy(int, int)
{
    // The deltas are not needed: the whole viewport is repainted, and paintEvent reads the
    // positions from the bars.
    viewport()->update();
}

void COrvinPageWidget::paintEvent(QPaintEvent *)
{
    platform::dc::WidgetDc dc(*viewport());
    // Filled before the mapping mode and origin are set, since the rectangle is in viewport
    // pixels.
    dc.fillSolidRect(platform::dc::Rect{0, 0, viewport()->width(), viewport()->height()},
                     platform::dc::sysColorWindow());
    // Cleared before the early return, so a paint that draws no page leaves no old problems
    // behind.
    m_problems.clear();
    if (m_printing || !m_doc || m_doc->GetPageTables().currentPage <= 0)
        return;

    PaintMessageRecorder recorder;
    m_painting = true;
    {
        // Messages go to the recorder until this block ends; the recorder is declared outside it
        // because its texts are read afterwards.
        platform::ScopedMessageSink guard(&recorder);
        dc.setMapMode(platform::dc::MapMode::LoEnglish);
        // A bar at 154 moves the origin to -154, which shifts the page left by that many pixels.
        dc.setViewportOrg({-horizontalScrollBar()->value(), -verticalScrollBar()->value()});
        CPageRenderer renderer(*m_doc, m_doc->Settings());
        renderer.SetMeasureDc(m_measure.get());
        CTableFigurePainter ownObjects(*m_doc, m_doc->Settings(), m_dxfCache);
        ownObjects.SetMeasureDc(m_measure.get());
        ownObjects.SetScaleFactor(m_state.scaleFactor);
        renderer.SetObjectPainter(m_objectPainter ? m_objectPainter : &ownObjects);
        m_ownContents.SetMeasureDc(m_measure.get());
        // This painter outlives the paint, so its format and margins are set again each time.
        // Without a standard view it keeps the margins it had.
        m_ownContents.SetDefaultFormat(m_doc->Settings().defaultFont);
        // The margins of the view that laid the page out.
        if (const COrvinView *view = m_doc->GetStandardView())
            m_ownContents.SetMargins(view->m_margins);
        renderer.SetContentsPainter(m_contentsPainter);
        renderer.Draw(dc, m_state);
        m_problems = renderer.Problems();
    }
    m_painting = false;
    m_problems.insert(m_problems.end(), recorder.texts.begin(), recorder.texts.end());
    if (!m_problems.empty()) {
        // The list is captured by value, since another paint may clear m_problems before the timer
        // fires. With the widget as context, the call is dropped if the widget is gone by then.
        QStringList texts;
        for (const std::string &text : m_problems)
            texts << platform::sjis::toQString(text);
        // Told after the paint has ended.
        QTimer::singleShot(0, this, [this, texts] { emit paintProblems(texts); });
    }
}
