/*
 * Builds the filter text and proposed name for saving a report, then hands the dialog state to a
 * runner that asks the user. DoModal picks the runner set through SetRkFileDialogRunner, or a Qt
 * file dialog when none is set. The runner reads the filter, title, folder and name, calls
 * OnTypeChange when the filter changes, and on acceptance writes back the path and filter index.
 * Names are kept in the program's own encoding and converted only at the Qt boundary.
 */
#include "viewer/shell/CDlgRkFile.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/report/Helpers.h"
#include "viewer/shell/OrvinModal.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

using platform::sjis::fromUtf8;

namespace {

// Shared by every CDlgRkFile and not owned: the runner must stay alive until it is replaced or set
// back to null.
IRkFileDialogRunner *g_runner = nullptr;

// The desktop's save dialog with the filters of the kind.
class DesktopRunner : public IRkFileDialogRunner {
public:
    bool Run(CDlgRkFile &dialog) override
    {
        // Without a QApplication no widget can be created, so the call ends as a Cancel would.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return false;
        QFileDialog box;
        box.setAcceptMode(QFileDialog::AcceptSave);
        box.setOption(QFileDialog::DontConfirmOverwrite, false);
        box.setDefaultSuffix(QString::fromStdString(dialog.GetDefaultExtension()));
        if (!dialog.GetTitle().empty())
            box.setWindowTitle(platform::sjis::toQString(dialog.GetTitle()));
        // "name|pattern|name|pattern||" into "name (pattern)" entries.
        QStringList parts = platform::sjis::toQString(dialog.GetFilter()).split('|', Qt::SkipEmptyParts);
        QStringList filters;
        // Parts come in pairs of name and pattern. The Both filter splits into four parts and
        // gives two entries; both names already end in ")" and are used unchanged.
        for (int i = 0; i + 1 < parts.size(); i += 2)
            filters << (parts[i].endsWith(')') ? parts[i] : parts[i] + " (" + parts[i + 1] + ")");
        box.setNameFilters(filters);
        if (!dialog.GetInitialFolder().empty())
            box.setDirectory(QString::fromStdString(platform::path::toOsName(dialog.GetInitialFolder())));
        box.selectFile(QString::fromStdString(platform::path::toOsName(dialog.GetPathName())));
        // The captures by reference hold because the box, the filters and the dialog all outlive
        // the modal loop. Positions are turned into numbers from 1, so the second entry, at
        // position 1, reaches OnTypeChange as 2.
        QObject::connect(&box, &QFileDialog::filterSelected, &box, [&](const QString &filter) {
            const int index = static_cast<int>(filters.indexOf(filter)) + 1;
            const std::string file = dialog.OnTypeChange(index);
            box.setDefaultSuffix(QString::fromStdString(dialog.GetDefaultExtension()));
            box.selectFile(QString::fromStdString(platform::path::toOsName(file)));
        });
        if (RunModalDialog(box) != QDialog::Accepted || box.selectedFiles().isEmpty())
            return false;
        // Reached only on acceptance, but extension changes made through OnTypeChange are already
        // in the dialog by then, even when the user cancels.
        dialog.SetPathName(platform::path::fromOsName(box.selectedFiles().front().toStdString()));
        dialog.SetFilterIndex(static_cast<int>(filters.indexOf(box.selectedNameFilter())) + 1);
        return true;
    }
};

}

void SetRkFileDialogRunner(IRkFileDialogRunner *runner)
{
    g_runner = runner;
}

CDlgRkFile::CDlgRkFile(const std::string &fileName, const std::string &folder, Kind kind)
    : m_folder(folder), m_kind(kind)
{
    const std::string binary = fromUtf8(u8"Orvinバイナリ(*.RKB)|*.RKB|");
    const std::string source = fromUtf8(u8"Orvinソース(*.OUT)|*.OUT|");
    if (kind == Kind::Compressed)
        m_filter = binary + "|";
    else if (kind == Kind::Source)
        m_filter = source + "|";
    else
        m_filter = binary + source + "|";
    m_pathName = WithExtension(fileName, kind == Kind::Source ? "OUT" : "RKB");
}

std::string CDlgRkFile::WithExtension(const std::string &name, const std::string &extension)
{
    // Only a "." of the file part counts: a folder's is not an extension.
    const size_t separator = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    // "a.b/list" has its last dot at 1 and its separator at 3, so it becomes "a.b/list.RKB";
    // "list.txt" becomes "list.RKB".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return name + "." + extension;
    return name.substr(0, dot + 1) + extension;
}

std::string CDlgRkFile::OnTypeChange(int filterIndex)
{
    // The filter number counts the filters offered: a kind with one filter
    // offers only its own.
    std::string extension = filterIndex == 2 ? "OUT" : "RKB";
    if (m_kind == Kind::Source)
        extension = "OUT";
    else if (m_kind == Kind::Compressed)
        extension = "RKB";
    m_filterIndex = filterIndex;
    // The stored name keeps its folder; just the file part is returned, for the name field.
    m_pathName = WithExtension(m_pathName, extension);
    m_defaultExtension = extension;
    return GetFilePart(m_pathName);
}

bool CDlgRkFile::DoModal()
{
    static DesktopRunner desktop;
    IRkFileDialogRunner &runner = g_runner ? *g_runner : desktop;
    return runner.Run(*this);
}
