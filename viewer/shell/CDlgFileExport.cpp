/*
 * Extends Qt's file dialog with a check box and an options button. The selected name filter
 * decides the file type: FileType() derives it, and the default suffix and the options dialog
 * follow it. Option values stay in m_specifics and the tick in m_bShowFile, where the caller can
 * read them after the dialog closes.
 */
#include "viewer/shell/CDlgFileExport.h"

#include "platform/sjis/Sjis.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

namespace {

using platform::sjis::qs;

// FileType() recognises a filter by comparing its whole text, so the list and the comparison must
// share these constants.
const char *const kWordFilter = "MS-Word 文書(*.doc)";
const char *const kPdfFilter = "Adobe PDF ファイル(*.pdf)";

}

CDlgFileExport::CDlgFileExport(const QString &fileName, const QString &folder, QWidget *parent)
    : QFileDialog(parent, qs("コンバート"), folder)
{
    // The extra controls need Qt's own dialog.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setLabelText(QFileDialog::Accept, qs("コンバート"));
    setNameFilters({qs(kWordFilter), qs(kPdfFilter)});
    setDefaultSuffix(QStringLiteral("doc"));
    selectFile(fileName);

    m_show = new QCheckBox(qs("終了後ファイルを表示する"), this);
    m_options = new QPushButton(qs("オプション..."), this);
    // Adds a new row below the dialog's existing ones; the cast guards against a layout that is
    // not a grid.
    if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(m_show, row, 0, 1, 2);
        grid->addWidget(m_options, row, 2);
    }
    connect(m_options, &QPushButton::clicked, this, &CDlgFileExport::OnOptions);
    // This signal reports the user's own choice of filter, so SelectFileType sets the suffix
    // itself.
    connect(this, &QFileDialog::filterSelected, this, [this] {
        setDefaultSuffix(FileType() == ExportSpecifics::kPdf ? QStringLiteral("pdf") : QStringLiteral("doc"));
    });
    m_show->setChecked(m_bShowFile);
}

int CDlgFileExport::FileType() const
{
    const QString filter = selectedNameFilter();
    if (filter == qs(kWordFilter))
        return ExportSpecifics::kWord;
    if (filter == qs(kPdfFilter))
        return ExportSpecifics::kPdf;
    return -1;
}

void CDlgFileExport::SelectFileType(int fileType)
{
    selectNameFilter(qs(fileType == ExportSpecifics::kPdf ? kPdfFilter : kWordFilter));
    setDefaultSuffix(fileType == ExportSpecifics::kPdf ? QStringLiteral("pdf") : QStringLiteral("doc"));
    // The constructor could see only the default of m_bShowFile; a caller that changes it calls
    // this method afterwards to update the box.
    m_show->setChecked(m_bShowFile);
}

QString CDlgFileExport::ChosenPath() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

void CDlgFileExport::OnOptions()
{
    // Editing a copy leaves m_specifics as it was on cancel. The type is taken afresh from the
    // filter, which may have changed since the last visit.
    ExportSpecifics values = m_specifics;
    values.fileType = FileType();
    CDlgExportSpecifics dialog(values, this);
    const int result = runOptions ? runOptions(dialog) : dialog.exec();
    if (result == QDialog::Accepted)
        m_specifics = dialog.Values();
}

void CDlgFileExport::done(int result)
{
    // Stored before the base class ends the dialog, on cancel as well as on accept.
    m_bShowFile = m_show->isChecked();
    QFileDialog::done(result);
}
