// The About box: the program's icon, its product name and version, the
// legal notice and the maker's address as plain text.
#pragma once

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
    ~CAboutDlg() override;

    int DoModal();
    // Fills the statics from the version block; false when it cannot be read.
    bool OnInitDialog();

    QString ProductLine() const;
    QString LegalNotice() const;

private:
    QLabel *m_product = nullptr; // static 1108
    QLabel *m_legal = nullptr;   // static 1109
    QLabel *m_address = nullptr; // static 1057
};
