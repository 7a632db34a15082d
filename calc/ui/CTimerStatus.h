// The one-pane status bar of an input dialog: every 100 ms it shows the
// help of the control that has the keyboard focus.
#pragma once

#include <QPointer>
#include <QStatusBar>
#include <map>
#include <string>

class QDialog;
class QLabel;
class QTimer;

class CTimerStatus : public QStatusBar
{
    Q_OBJECT
public:
    CTimerStatus();
    ~CTimerStatus() override;

    // Creates the bar along the bottom of the dialog and starts its timer;
    // false when the bar cannot be created.
    bool Create(QDialog *dialog);
    // One timer tick (timer 1).
    void OnTimer();

    // The text of the pane, CP932.
    std::string GetPaneText() const;

    // Controls are known by the identifier of their dialog template,
    // carried as the widget property "controlId" (0: none).
    static void SetControlId(QWidget *control, int id);
    static int GetControlId(const QWidget *control);

    // The string table of help texts by control identifier; the common
    // buttons (1, 2, 1058, 1059) are there from the start. Dialogs add
    // their own entries.
    static void AddHelpString(int id, const std::string &textCp932);
    // The entry for the identifier, or null.
    static const std::string *FindHelpString(int id);

protected:
    // True when the widget is a grid; its current cell is returned.
    virtual bool GetGridCell(QWidget *widget, int &row, int &col) const;
    // The window that has the keyboard focus (null when none).
    virtual QWidget *FocusWindow() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowText(const std::string &textCp932);
    void PlaceAtBottom();

    QPointer<QWidget> m_hLastGrid;
    int m_lastRow = 0;
    int m_lastCol = 0;
    QPointer<QWidget> m_hLastCtrl;

    QDialog *m_dialog = nullptr;
    QLabel *m_pane = nullptr;
    QTimer *m_timer = nullptr;
    std::string m_text;
};
