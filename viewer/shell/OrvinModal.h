// Modal dialogs of the viewer's windows run through one function, so that a
// driver can take the place of the user: it gets the dialog shown and
// answers for it (window tests fill fields and press buttons there).
#pragma once

#include <QDialog>

#include <functional>

// Shows the dialog modally; with a driver installed, the dialog is shown
// without its own event loop and the driver's result is returned.
int RunModalDialog(QDialog &dialog);

using ModalDialogDriver = std::function<int(QDialog &)>;

// Installs a driver for its lifetime (the previous one comes back after).
class ScopedModalDialogDriver {
public:
    explicit ScopedModalDialogDriver(ModalDialogDriver driver);
    ~ScopedModalDialogDriver();
    ScopedModalDialogDriver(const ScopedModalDialogDriver &) = delete;
    ScopedModalDialogDriver &operator=(const ScopedModalDialogDriver &) = delete;

private:
    ModalDialogDriver m_previous;
};
