// The viewer's About box "Orvinのバージョン情報": the program's icon and
// name, the maker's lines and the program's own file version.
#pragma once

#include <QDialog>

#include <string>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    // The version text shown (empty until the dialog is initialised).
    std::string m_version;
    QLabel *VersionLabel() const { return m_versionLabel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_versionLabel = nullptr;
};
