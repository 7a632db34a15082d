// The export options dialog "オプション": heading levels for PDF, and the
// Word export's page-break, margin and table-cell choices.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

// The options, one value per control.
struct ExportSpecifics {
    static constexpr int kWord = 11;
    static constexpr int kPdf = 13;
    int headingIndex = 0; // 0 "ﾚﾍﾞﾙ3まで" .. 3 "なし"
    bool ignoreNewPage = false;
    bool spreadRightMargin = false;
    int cellSpace = 20; // twips, 0..200
    int cellOption = 0; // 1 share cells, 2 widen the cell, 4 cut the text
    int fileType = kWord; // 11 Word, 13 PDF, -1 other
};

class CDlgExportSpecifics : public QDialog {
    Q_OBJECT

public:
    CDlgExportSpecifics(const ExportSpecifics &values, QWidget *parent);

    // The values as the controls hold them.
    ExportSpecifics Values() const;

    QComboBox *Headings() const { return m_headings; }
    QCheckBox *IgnoreNewPage() const { return m_ignoreNewPage; }
    QCheckBox *SpreadRightMargin() const { return m_spreadRightMargin; }
    QSpinBox *CellSpace() const { return m_cellSpace; }
    QCheckBox *CellCheck(int bit) const;

private:
    void OnInitDialog();

    ExportSpecifics m_values;
    QLabel *m_headingLabel = nullptr;
    QComboBox *m_headings = nullptr;
    QCheckBox *m_ignoreNewPage = nullptr;
    QCheckBox *m_spreadRightMargin = nullptr;
    QLabel *m_cellSpaceLabel = nullptr;
    QSpinBox *m_cellSpace = nullptr;
    QLabel *m_twipLabel = nullptr;
    QLabel *m_cellLabel = nullptr;
    QCheckBox *m_shareCells = nullptr;
    QCheckBox *m_widenCell = nullptr;
    QCheckBox *m_cutText = nullptr;
};
