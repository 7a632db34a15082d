/*
 * Runs a dialog through Qt's exec or through the driver held in one shared static, which scoped
 * drivers swap, so they must end in reverse order of creation.
 */
#include "viewer/shell/OrvinModal.h"

#include <QApplication>

namespace {

ModalDialogDriver &driver()
{
    static ModalDialogDriver current;
    return current;
}

}

int RunModalDialog(QDialog &dialog)
{
    if (!driver())
        return dialog.exec();
    // A copy: the driver may open further dialogs.
    const ModalDialogDriver run = driver();
    dialog.setModal(true);
    dialog.show();
    // Delivers the pending show and paint events, so the driver meets a dialog that is laid out.
    QApplication::processEvents();
    const int result = run(dialog);
    dialog.hide();
    return result;
}

ScopedModalDialogDriver::ScopedModalDialogDriver(ModalDialogDriver next) : m_previous(std::move(driver()))
{
    driver() = std::move(next);
}

ScopedModalDialogDriver::~ScopedModalDialogDriver()
{
    driver() = std::move(m_previous);
}
