// The viewer's print dialog: the system's print dialog whose selection
// choice prints the pages that carry sticky notes (or the current page),
// with the page range, copies, paper and orientation; print-to-file is not
// offered.
#pragma once

#include "viewer/layout/COrvinPrinter.h"

#include <QPrintDialog>

#include <functional>
#include <string>

class COrvinPrintDialog : public QPrintDialog {
    Q_OBJECT

public:
    // selectionText (CP932) is the selection button's text; empty gives
    // "選択した部分(&S)". The setup-only dialog offers no range.
    COrvinPrintDialog(QPrinter *printer, bool printSetupOnly, const std::string &selectionText, QWidget *parent);

    // The selection button's text as shown (UTF-8 for widgets).
    QString SelectionText() const { return m_selectionText; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OnInitDialog();

    QString m_selectionText;
};

// Shows the print dialog for a print job and turns its answer into the
// print information.
class COrvinPrintDialogRunner : public IPrintDialog {
public:
    explicit COrvinPrintDialogRunner(QWidget *parent) : m_parent(parent) {}

    bool DoPrintDialog(QPrinter &printer, const PrintDialogSetup &setup, OrvinPrintInfo &info) override;

    // Runs the dialog (exec by default); tests answer it instead.
    std::function<int(COrvinPrintDialog &)> exec;

private:
    QWidget *m_parent;
};
