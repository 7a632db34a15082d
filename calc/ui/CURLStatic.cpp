/*
 * Stands in for a static label as a clickable link. CreateFromStatic copies the label's place,
 * caption and font and hides it; a left click then runs Open, which turns the target into a URL,
 * checks its scheme and hands it on. Success sets the visited flag, which changes the colour used
 * at the next paint.
 */
#include "calc/ui/CURLStatic.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include "platform/dc/WidgetDc.h"
#include <QUrl>
#include <cmath>

#include "calc/ui/CTimerStatus.h"
#include "calc/ui/ControlFont.h"
#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"

CURLStatic::CURLStatic(QWidget *parent) : QWidget(parent) {}

CURLStatic::~CURLStatic() = default;

bool CURLStatic::CreateFromStatic(QLabel *staticControl, int id, const std::optional<QCursor> &cursor,
                                  const std::string &tooltip, Qt::WindowFlags style)
{
    if (!staticControl || !staticControl->parentWidget())
        return false;
    m_cursor = cursor;
    m_tooltip = tooltip;
    QWidget *parent = staticControl->parentWidget();
    const QRect rect = staticControl->geometry();
    m_caption = platform::sjis::fromQString(staticControl->text());
    // Taken once: a second call changes the caption and place but keeps the first font.
    if (!m_hasFont) {
        m_font = controlLogFont(*staticControl);
        m_font.underline = 1;
        m_hasFont = true;
    }
    staticControl->hide();

    setParent(parent, Qt::Widget | style);
    setGeometry(rect);
    CTimerStatus::SetControlId(this, id);
    if (m_cursor)
        setCursor(*m_cursor);
    if (!m_tooltip.empty())
        setToolTip(platform::sjis::toQString(m_tooltip));
    show();
    const int dpi = logicalDpiX();
    // The height stays as it is; a width of 100 at 120 dpi becomes 125.
    if (dpi != 96)
        resize(int(std::lround(double(rect.width()) * dpi / 96.0)), rect.height());
    return true;
}

bool CURLStatic::IsOpenableTarget(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

bool CURLStatic::OpenTarget(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void CURLStatic::Open()
{
    // The caption is stored as the target, so GetTarget returns it after the first click.
    if (m_target.empty())
        m_target = m_caption;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The address goes to the system as one URL, never through a shell,
    // and only a web or mail address is handed on.
    const QUrl url = QUrl::fromUserInput(platform::sjis::toQString(m_target));
    // The check comes after fromUserInput, which adds a scheme to a bare host name; a refused
    // address does not reach OpenTarget.
    const bool opened = IsOpenableTarget(url) && OpenTarget(url);
    // Override cursors form a stack, so the one set above is removed whether or not the address
    // opened.
    QApplication::restoreOverrideCursor();
    if (opened) {
        m_visited = 1;
        update();
    }
}

void CURLStatic::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Open();
    QWidget::mouseReleaseEvent(event);
}

void CURLStatic::paintEvent(QPaintEvent *)
{
    platform::dc::WidgetDc dc(*this);
    dc.selectFont(m_font);
    dc.setTextColor(CurrentColor());
    dc.setBkMode(platform::dc::BkMode::Transparent);
    dc.drawText({0, 0, width(), height()}, m_caption, platform::dc::DT_VCENTER);
}
