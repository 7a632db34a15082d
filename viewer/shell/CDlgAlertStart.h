// The start-up alert "Orvin" shown when the screen is not 96 dpi: a
// picture, the alert text, the check box "今後このメッセージを表示しない"
// and the buttons "起動" and "終了". Escape does nothing.
#pragma once

#include "viewer/shell/COrvinAppFrame.h"

#include <QDialog>

class QCheckBox;
class QLabel;

class CDlgAlertStart : public QDialog {
public:
    explicit CDlgAlertStart(QWidget *parent = nullptr);

    std::string m_text;           // CP932, shown in the static text
    bool m_dontShowAgain = false; // the check box

    // 1 for "起動", 3 for "終了".
    int DoModal();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    QLabel *m_textLabel = nullptr;
    QCheckBox *m_check = nullptr;
};

// The application's alert seam answered with the dialog, after the
// exclamation beep.
class AlertStartDialog : public IAlertStartDialog {
public:
    int DoModal(const std::string &textCp932, bool &dontShowAgain) override;
};
