// Text field with a limit in CP932 bytes and Japanese input handling;
// Enter moves on and Esc cancels the dialog.
#pragma once

#include <QLineEdit>
#include <string>

#include "calc/ui/CStatusHelp.h"

class CEnterString : public QLineEdit, public CStatusHelp
{
    Q_OBJECT
public:
    explicit CEnterString(QWidget *parent = nullptr);
    ~CEnterString() override;

    // The limit in bytes; with the flag the input method stays off.
    void Setup(int byteLimit, bool imeOff);
    // Enter is kept by the field instead of moving on (ES_WANTRETURN).
    void SetWantReturn(bool wantReturn) { m_wantReturn = wantReturn; }

    std::string GetText() const { return m_text; }
    void SetText(const std::string &textCp932);
    // A paste taken only when the result fits the byte limit.
    void Paste();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    std::string SelectionReplacedBy(const QString &inserted, int &start) const;

    int m_byteLimit = 0;
    bool m_imeOff = false;
    bool m_wantReturn = false;
    std::string m_text;
};
