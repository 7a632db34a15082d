// The find dialog "検索": the text, match case and the direction.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CFind : public QDialog {
    Q_OBJECT

public:
    explicit CFind(QWidget *parent = nullptr);

    // The radio buttons "上へ(&U)" and "下へ(&D)".
    enum class Direction { Up = 0, Down = 1 };

    // The caller may set these before showing the dialog. They change on acceptance only; a Cancel
    // leaves them as they were.
    bool m_matchCase = false;
    std::string m_text; // CP932
    Direction m_direction = Direction::Down;

    // The widgets belong to the dialog, so these pointers must not be deleted or kept beyond it.
    QLineEdit *TextField() const { return m_field; }
    QCheckBox *MatchCaseBox() const { return m_case; }
    QRadioButton *UpButton() const { return m_up; }
    QRadioButton *DownButton() const { return m_down; }
    QPushButton *FindButton() const { return m_find; }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Created in the constructor as part of the dialog's widget tree, which deletes them.
    QLineEdit *m_field = nullptr;
    QCheckBox *m_case = nullptr;
    QRadioButton *m_up = nullptr;
    QRadioButton *m_down = nullptr;
    QPushButton *m_find = nullptr;
};
