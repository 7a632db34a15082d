// The convert command's save dialog "コンバート": the file name, the file
// type (Word or PDF), the check "終了後ファイルを表示する" and the button
// "オプション..." that opens the export options.
#pragma once

#include "viewer/shell/CDlgExportSpecifics.h"

#include <QFileDialog>

#include <functional>
#include <string>

class QCheckBox;
class QPushButton;

class CDlgFileExport : public QFileDialog {
    Q_OBJECT

public:
    // File name and folder as the system names them (UTF-8).
    CDlgFileExport(const QString &fileName, const QString &folder, QWidget *parent);

    // 11 for the Word filter, 13 for the PDF filter, -1 for another.
    int FileType() const;
    void SelectFileType(int fileType);

    ExportSpecifics m_specifics;
    bool m_bShowFile = true;

    QCheckBox *ShowCheck() const { return m_show; }
    QPushButton *OptionsButton() const { return m_options; }
    // Runs the options dialog (exec by default); tests answer it instead.
    std::function<int(CDlgExportSpecifics &)> runOptions;
    // The chosen path (UTF-8).
    QString ChosenPath() const;

    void done(int result) override;

private:
    void OnOptions();

    QCheckBox *m_show = nullptr;
    QPushButton *m_options = nullptr;
};
