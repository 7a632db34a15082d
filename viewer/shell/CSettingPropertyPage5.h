// The heading page "見出し" of the page setup sheet: numbering and indent of
// the three heading levels and the depth of the table of contents. It reads
// and writes the application's report settings itself, checks the number
// format typed, and keeps the start number in its level's number style.
#pragma once

#include "viewer/shell/SettingsPageKit.h"

class IProfile;
class QComboBox;
class QToolButton;
class ReportSettings;

class CSettingPropertyPage5 : public settingskit::SheetPage {
public:
    // settings: the application's report settings, read at OnInitDialog and
    // written at OnOK; factory: the store "規定値に戻す" reads.
    CSettingPropertyPage5(ReportSettings &settings, const IProfile *factory, QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnOK() override;
    void OnDefaults();

    // The format rule: "&n" names level n (1 to level, each once), "&&"
    // stands for "&".
    static bool IsValidFormat(const std::string &formatCp932, int level);
    // The number styles in the order of the list, as the settings keep
    // them (Style).
    enum class NumberStyle { Digits = 0, UpperLetters = 1, LowerLetters = 2, Circled = 3 };
    // The largest start number of a number style.
    static int StyleLimit(int style);
    // The start number a text gives in a style; 0 when unreadable.
    static int ParseNumber(const QString &text, int style);

    // The page's working values per level (index 0 to 2).
    struct Level {
        int indent = 3;
        int style = 0;
        int startNum = 1;
        std::string text;
    };
    Level m_levels[3];
    int m_levelShown = 1;
    int m_contentsDepth = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowLevel(int level);
    void StoreLevelShown();
    void ShowStartNumber(int n);
    void OnLevelChanged(int index);
    void OnStyleChanged(int index);
    void OnStartNumberEdited();
    void StepStartNumber(int delta);
    void StepIndent(int delta);
    bool CheckFormat();

    ReportSettings &m_settings;
    const IProfile *m_factory;
    QComboBox *m_level = nullptr;
    QLineEdit *m_indent = nullptr;
    QToolButton *m_indentUp = nullptr;
    QToolButton *m_indentDown = nullptr;
    QComboBox *m_style = nullptr;
    QLineEdit *m_startNum = nullptr;
    QLineEdit *m_text = nullptr;
    QComboBox *m_contents = nullptr;
    QString m_acceptedStartText;
    bool m_filtering = false;
    bool m_changingLevel = false;
};
