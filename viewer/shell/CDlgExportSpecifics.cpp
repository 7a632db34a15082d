/*
 * Edits export options on a private copy. The constructor stores the given values, builds the
 * controls and lets OnInitDialog load them and grey out what the file type does not use. Values()
 * reads the controls back over the stored copy, so the file type, which has no control, passes
 * through unchanged. The caller's struct is not touched; it has to fetch Values() after the dialog
 * is accepted.
 */
#include "viewer/shell/CDlgExportSpecifics.h"

#include "platform/sjis/Sjis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using platform::sjis::qs;

}

CDlgExportSpecifics::CDlgExportSpecifics(const ExportSpecifics &values, QWidget *parent)
    : QDialog(parent), m_values(values)
{
    setWindowTitle(qs("オプション"));
    auto *grid = new QGridLayout;
    m_headingLabel = new QLabel(qs("見出し"), this);
    m_headings = new QComboBox(this);
    m_headings->addItems({qs("ﾚﾍﾞﾙ3まで"), qs("ﾚﾍﾞﾙ2まで"), qs("ﾚﾍﾞﾙ1まで"), qs("なし")});
    grid->addWidget(m_headingLabel, 0, 0);
    grid->addWidget(m_headings, 0, 1, 1, 2);
    m_ignoreNewPage = new QCheckBox(qs("改ページを無視する"), this);
    grid->addWidget(m_ignoreNewPage, 1, 0, 1, 3);
    m_spreadRightMargin = new QCheckBox(qs("右マージン位置を広げる"), this);
    grid->addWidget(m_spreadRightMargin, 2, 0, 1, 3);
    m_cellSpaceLabel = new QLabel(qs("表のセル間隔"), this);
    m_cellSpace = new QSpinBox(this);
    m_twipLabel = new QLabel(qs("twip"), this);
    grid->addWidget(m_cellSpaceLabel, 3, 0);
    grid->addWidget(m_cellSpace, 3, 1);
    grid->addWidget(m_twipLabel, 3, 2);
    m_cellLabel = new QLabel(qs("表のセル内容（文字列）がセル幅を超える場合、"), this);
    grid->addWidget(m_cellLabel, 4, 0, 1, 3);
    m_shareCells = new QCheckBox(qs("セルを共有する"), this);
    m_widenCell = new QCheckBox(qs("セル幅を広げる"), this);
    m_cutText = new QCheckBox(qs("文字列を切り取る"), this);
    grid->addWidget(m_shareCells, 5, 0, 1, 3);
    grid->addWidget(m_widenCell, 6, 0, 1, 3);
    grid->addWidget(m_cutText, 7, 0, 1, 3);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(qs("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(qs("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // This has to come last, since it dereferences the controls created above.
    OnInitDialog();
}

void CDlgExportSpecifics::OnInitDialog()
{
    // The range must be set before the value: a spin box clamps to its current range, 0 to 99 by
    // default, so 150 set first would become 99.
    m_cellSpace->setRange(0, 200);
    // Keeps the index on one of the four entries: 7 becomes 3 and -1 becomes 0, where an unclamped
    // -1 would leave nothing selected.
    m_headings->setCurrentIndex(std::clamp(m_values.headingIndex, 0, 3));
    m_ignoreNewPage->setChecked(m_values.ignoreNewPage);
    m_spreadRightMargin->setChecked(m_values.spreadRightMargin);
    m_cellSpace->setValue(m_values.cellSpace);
    // The three bits are independent: a cellOption of 5 ticks share (1) and cut (4) and leaves
    // widen (2) clear.
    m_shareCells->setChecked(m_values.cellOption & 1);
    m_widenCell->setChecked(m_values.cellOption & 2);
    m_cutText->setChecked(m_values.cellOption & 4);

    // PDF disables the nine Word controls, Word disables the heading list, and any other type
    // leaves everything enabled. Disabled controls keep their values and Values() still reads
    // them, so the other format's settings survive.
    const bool pdf = m_values.fileType == ExportSpecifics::kPdf;
    const bool word = m_values.fileType == ExportSpecifics::kWord;
    for (QWidget *w : std::initializer_list<QWidget *>{m_ignoreNewPage, m_spreadRightMargin, m_cellSpaceLabel,
                                                        m_cellSpace, m_twipLabel, m_cellLabel, m_shareCells,
                                                        m_widenCell, m_cutText})
        w->setEnabled(!pdf);
    m_headingLabel->setEnabled(!word);
    m_headings->setEnabled(!word);
}

// Takes one bit, 1, 2 or 4; anything else, including a combination such as 3, gives null.
QCheckBox *CDlgExportSpecifics::CellCheck(int bit) const
{
    return bit == 1 ? m_shareCells : bit == 2 ? m_widenCell : bit == 4 ? m_cutText : nullptr;
}

ExportSpecifics CDlgExportSpecifics::Values() const
{
    ExportSpecifics v = m_values;
    v.headingIndex = m_headings->currentIndex();
    v.ignoreNewPage = m_ignoreNewPage->isChecked();
    v.spreadRightMargin = m_spreadRightMargin->isChecked();
    v.cellSpace = m_cellSpace->value();
    // Rebuilds the mask from the boxes alone, so bits above 4 in the given value are not carried
    // over: 9 comes back as 1 if nothing is changed.
    v.cellOption = (m_shareCells->isChecked() ? 1 : 0) | (m_widenCell->isChecked() ? 2 : 0)
        | (m_cutText->isChecked() ? 4 : 0);
    return v;
}
