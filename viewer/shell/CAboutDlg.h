// The About box "Orvinのバージョン情報": the program's icon and name, the
// maker's lines, the legal notice and the program's version.
#pragma once

#include <QDialog>

#include <string>

class QLabel;

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    // The version shown (static 1087); filled by OnInitDialog.
    std::string m_version;
    // The maker's web page, opened by the web page command too.
    static const char *const kMakerWebPage;

    int DoModal();
    QLabel *VersionLabel() const { return m_versionLabel; }

private:
    void OnInitDialog();
    QLabel *m_versionLabel = nullptr;
};
