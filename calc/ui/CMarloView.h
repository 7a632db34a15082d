// The view of Marlo's frame: it draws nothing and carries the report
// command and the result-view command.
#pragma once

#include "calc/report/CReportCommand.h"

#include <QWidget>

class CMarloApp;
class CMarloDoc;

class CMarloView : public QWidget
{
    Q_OBJECT
public:
    CMarloView(CMarloApp &app, CMarloDoc &doc, QWidget *parent = nullptr);
    ~CMarloView() override;

    CMarloDoc &GetDocument() const { return m_doc; }

    // The view's commands; false for any other.
    bool OnCommand(int commandId);
    // Writes the report and starts the viewer on it.
    CReportCommand::Outcome OnReportOutput();
    // Runs the result dialog modally.
    void OnResultView();

    // What the last report command did (folder and report CP932, viewer UTF-8).
    const std::string &LastReportPath() const { return m_lastReportPath; }
    const std::string &LastViewerPath() const { return m_lastViewerPath; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CMarloApp &m_app;
    CMarloDoc &m_doc;
    std::string m_lastReportPath;
    std::string m_lastViewerPath;
};
