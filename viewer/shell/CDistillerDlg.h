// The PDF export's progress window "PDFファイル作成": status, page and
// percent texts and a progress bar, driven by the export's real progress.
// It has no buttons and its cancel key does nothing.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QProgressBar;

class CDistillerDlg : public QDialog {
    Q_OBJECT

public:
    explicit CDistillerDlg(QWidget *parent);

    // Texts are CP932.
    void SetStatus(const std::string &text);
    void SetPageText(const std::string &text);
    // The percent done: above 0 the work is in progress, shown on the bar and
    // as "%d%%"; 0 after progress ends the job ("処理待ち").
    void OnPercentDone(int percent);
    // "%d 頁" while in progress.
    void OnPageNumber(int page);

    QString Status() const;
    QString PageText() const;
    QString PercentText() const;
    int Progress() const;

    void reject() override {}

private:
    QLabel *m_status = nullptr;
    QLabel *m_page = nullptr;
    QLabel *m_percent = nullptr;
    QProgressBar *m_bar = nullptr;
    bool m_inProgress = false;
};
