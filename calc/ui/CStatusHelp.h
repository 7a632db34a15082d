// Help text of a control, shown by the dialog's status bar while the
// control has the focus.
#pragma once

#include <string>

class CStatusHelp
{
public:
    CStatusHelp();
    virtual ~CStatusHelp();

    // A text (CP932) sets the help; null clears it and keeps the stored text.
    virtual void SetHelpText(const char *text);
    // The stored text while one is set, else null.
    virtual const char *GetHelpText() const;

    void SetHelpText(const std::string &text) { SetHelpText(text.c_str()); }

protected:
    int m_hasText;
    std::string m_helpText;
};
