// The page-jump dialog "指定ページにジャンプ": a page number with a spin
// control, 1 up to the report's page count.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class PageSpinBox;

class CDlgPageJump : public QDialog {
    Q_OBJECT

public:
    explicit CDlgPageJump(QWidget *parent = nullptr);

    // Before showing: the highest page (the spin range is 1 .. it).
    void SetHighestPage(unsigned highest);
    unsigned m_page = 1;
    unsigned m_highest = 1;

    PageSpinBox *PageField() const { return m_field; }
    QPushButton *JumpButton() const { return m_jump; }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    PageSpinBox *m_field = nullptr;
    QPushButton *m_jump = nullptr;
};
