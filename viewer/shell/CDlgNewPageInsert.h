// The dialog "改ページの挿入": the laid-out line before which a page break
// goes, a whole number.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class CDlgNewPageInsert : public QDialog {
    Q_OBJECT

public:
    explicit CDlgNewPageInsert(QWidget *parent = nullptr);

    int m_line = 0;

    QLineEdit *LineField() const { return m_field; }
    QPushButton *OkButton() const { return m_ok; }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_field = nullptr;
    QPushButton *m_ok = nullptr;
};
