// Drop-down combo box whose edit part is a numeric field.
#pragma once

#include <QComboBox>
#include <string>

#include "calc/ui/CStatusHelp.h"

class CEnterNum;

class CEnterCombo : public QComboBox, public CStatusHelp
{
    Q_OBJECT
public:
    explicit CEnterCombo(QWidget *parent = nullptr);
    ~CEnterCombo() override;

    // Makes the edit part a numeric field set up with the value, and
    // selects the list entry with exactly the field's text when there is one.
    void Setup(int value, const std::string &format, int minimum, int maximum);
    // The combo's text as a whole number.
    int GetInt();

    CEnterNum *GetEdit() const { return m_pEdit; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Owned through the combo box, which deletes its edit part with itself.
    CEnterNum *m_pEdit = nullptr;
    int m_editKind = 0;
};
