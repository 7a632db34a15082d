// The window of the dialog "設定の読み込み": the template file under
// "設定保存ファイル" with its "..." button, the choices "ページ設定" and
// "改ページ位置" under "適用項目", OK and "キャンセル". The rules are
// CTemplateApp's; this class shows them and answers its UI calls.
#pragma once

#include "viewer/shell/CTemplateApp.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class IOrvinAppFrame;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CTemplateAppDialog : public QDialog, public ITemplateAppUi {
    Q_OBJECT

public:
    CTemplateAppDialog(CRkTemplateDoc &doc, const IRkTemplateEditor &editor, IProfile *appProfile,
                       IOrvinAppFrame *frame, QWidget *parent = nullptr);

    // The proposal for the open report (name without folder and extension).
    void OnInitDialog(const std::string &reportBaseName, const std::string &reportFolder);
    void accept() override;

    const CTemplateApp &Rules() const { return m_rules; }
    QLineEdit *FileEdit() const { return m_file; }
    QCheckBox *SettingsCheck() const { return m_settings; }
    QCheckBox *PageBreakCheck() const { return m_pageBreaks; }
    QPushButton *BrowseButton() const { return m_browse; }

    // The file-open dialog of "..." (tests answer it; empty: the desktop's).
    using FileChooser = std::function<std::optional<std::string>(const std::string &initialFolder)>;
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    //----- ITemplateAppUi
    std::optional<std::string> ChooseFile(const std::string &titleCp932, const std::string &initialFolder,
                                          const std::string &defaultExtension,
                                          const std::string &filterCp932) override;
    void BeginWait(const std::string &statusTextCp932) override;
    void EndWait() override;

private:
    void ShowRules();
    void TakeChecks();

    CTemplateApp m_rules;
    IOrvinAppFrame *m_frame;
    QLineEdit *m_file = nullptr;
    QCheckBox *m_settings = nullptr;
    QCheckBox *m_pageBreaks = nullptr;
    QPushButton *m_browse = nullptr;
    FileChooser m_chooser;
};
