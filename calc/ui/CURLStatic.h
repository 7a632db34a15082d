// Hyperlink label: underlined, coloured, opened through the system when
// clicked. It is created over an existing static control.
#pragma once

#include <QCursor>
#include <QWidget>
#include <optional>
#include <string>

#include "platform/dc/DcTypes.h"
#include "platform/dc/LogFont.h"

class QLabel;
class QUrl;

class CURLStatic : public QWidget
{
    Q_OBJECT
public:
    explicit CURLStatic(QWidget *parent = nullptr);
    ~CURLStatic() override;

    // Takes the static's place, text and font (underlined), hides the
    // static and scales the width by the screen's dpi / 96. False when the
    // static has no parent.
    virtual bool CreateFromStatic(QLabel *staticControl, int id, const std::optional<QCursor> &cursor,
                                  const std::string &tooltip, Qt::WindowFlags style = {});

    // The address opened; empty means the caption.
    void SetTarget(const std::string &target) { m_target = target; }
    const std::string &GetTarget() const { return m_target; }
    const std::string &GetCaption() const { return m_caption; }
    bool IsVisited() const { return m_visited != 0; }
    platform::dc::ColorRef CurrentColor() const { return m_visited ? m_visitedColor : m_linkColor; }
    const platform::dc::LogFont &UnderlinedFont() const { return m_font; }

    // The click: opens the target, marks the link visited on success.
    void Open();
    // Only web and mail addresses are opened.
    static bool IsOpenableTarget(const QUrl &url);

protected:
    // Hands the address to the system; true when it was opened.
    virtual bool OpenTarget(const QUrl &url);
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    platform::dc::ColorRef m_linkColor = platform::dc::rgb(0, 0, 255);
    platform::dc::ColorRef m_visitedColor = platform::dc::rgb(128, 0, 128);
    int m_visited = 0;
    std::optional<QCursor> m_cursor;
    std::string m_tooltip;
    platform::dc::LogFont m_font;
    bool m_hasFont = false;
    std::string m_caption;
    std::string m_target;
};
