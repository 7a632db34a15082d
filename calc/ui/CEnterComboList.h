// Drop-list combo box in which Enter moves to the next control.
#pragma once

#include <QComboBox>

class CEnterComboList : public QComboBox
{
    Q_OBJECT
public:
    explicit CEnterComboList(QWidget *parent = nullptr);
    ~CEnterComboList() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
