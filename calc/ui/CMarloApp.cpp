/*
 * Builds the document, the dialog runner and the frame at start-up, then carries out the file
 * commands on that one document. Opening and saving end alike: the document reads or writes the
 * file, the path goes to the head of the recent list, and the frame's title follows. A new
 * document, an opened file and a save all need InitInstance first, because they use m_doc without
 * a null check. The recent list lives in memory and is written to the registry at each change.
 */
#include "calc/ui/CMarloApp.h"

#include "calc/model/CMarloDoc.h"
#include "calc/model/ModelTexts.h"
#include "calc/ui/CAboutDlg.h"
#include "calc/ui/CMainFrame.h"
#include "calc/ui/CMarloDialogRunner.h"
#include "calc/ui/MarloIcon.h"
#include "calc/ui/MarloTexts.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/registry/Registry.h"
#include "platform/sjis/Sjis.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

using marlotexts::q;

namespace {

// Not an owner: the constructor sets it and the destructor clears it.
CMarloApp *g_app = nullptr;

constexpr const char *kRecentSection = "Recent File List";

// Reading only opens the key, so loading the list asks for no new key; writing creates it.
platform::registry::Key recentKey(bool write)
{
    const std::string path = std::string(marlotexts::kRegistryKey) + "\\" + kRecentSection;
    return write ? platform::registry::Key::create(platform::registry::Hive::CurrentUser, path)
                 : platform::registry::Key::open(platform::registry::Hive::CurrentUser, path);
}

}

CMarloApp::CMarloApp()
{
    g_app = this;
    // applicationDirPath needs an application object, so "./" stands in when none exists. Both
    // forms end with a slash, because callers append file names directly.
    m_programFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                                   : QStringLiteral("./");
}

CMarloApp::~CMarloApp()
{
    // The frame and its view go before the document they show.
    m_frame.reset();
    // When a second object was built later, the pointer is already that one's and must stay.
    if (g_app == this)
        g_app = nullptr;
}

CMarloApp *CMarloApp::Instance()
{
    return g_app;
}

void CMarloApp::SetProgramFolder(const QString &folder)
{
    // "C:/Marlo" is stored as "C:/Marlo/", while "C:/Marlo/" is kept as it is.
    m_programFolder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

platform::shell::StartResult CMarloApp::StartProcess(const std::string &program,
                                                     const std::vector<std::string> &arguments,
                                                     const std::string &workingFolder) const
{
    if (m_starter)
        return m_starter(program, arguments, workingFolder);
    return platform::shell::startDetached(program, arguments, workingFolder);
}

//----- start-up and end

bool CMarloApp::InitInstance(const QStringList &arguments)
{
    LoadQtTranslations(QLocale::system());
    // The program's icon for its windows and its About box.
    QApplication::setWindowIcon(MarloIcon());
    // Settings under the application's registry key; four recent files.
    LoadStdProfileSettings(4);

    // The single-document template: document, frame and view.
    m_doc = std::make_unique<CMarloDoc>();
    m_runner = std::make_unique<CMarloDialogRunner>();
    m_doc->SetDialogRunner(m_runner.get());
    // The frame keeps references to this object and the document, so both must outlive it.
    m_frame = std::make_unique<CMainFrame>(*this, *m_doc);
    if (!m_frame->OnCreate())
        return false;
    // The runner was built before the frame and had no owner until now; its dialogs need this to
    // open over the main window.
    m_runner->SetOwner(m_frame.get());

    // The command line: no argument makes a new document, a file name opens it.
    QString file;
    // Starts at 1 to skip the program's name and takes the first argument without a leading dash.
    // With "marlo -x a b" the file is "a", and "b" is ignored.
    for (int i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(QLatin1Char('-'))) {
            file = arguments[i];
            break;
        }
    }
    if (file.isEmpty())
        m_doc->OnNewDocument();
    else if (!OpenDocumentFile(file))
        return false;

    // OnNewDocument was called directly above, without the title update that OpenDocumentFile
    // does, so both paths get it here.
    m_frame->UpdateTitle();
    m_frame->show();
    m_frame->UpdateCommands();
    return true;
}

int CMarloApp::ExitInstance()
{
    return 0;
}

bool CMarloApp::IsSIUnits() const
{
    // Unit system 0 is SI. Without a document the answer is false.
    return m_doc && m_doc->m_inputData.m_unitSystem == 0;
}

//----- file commands

QString CMarloApp::ChooseFile(bool save, const QString &proposed) const
{
    if (m_fileChooser)
        return m_fileChooser(save, proposed);
    const QString filter = q(marlotexts::kFileFilter);
    // Null until the frame exists, which gives the file dialog no parent.
    QWidget *owner = m_frame.get();
    return save ? QFileDialog::getSaveFileName(owner, QString(), proposed, filter)
                : QFileDialog::getOpenFileName(owner, QString(), proposed, filter);
}

void CMarloApp::OnFileNew()
{
    // Goes on for an unmodified document, after a successful save or after No; otherwise the
    // document stays as it was.
    if (!SaveModified())
        return;
    m_doc->OnNewDocument();
    if (m_frame)
        m_frame->UpdateTitle();
}

void CMarloApp::OnFileOpen()
{
    // The file is chosen before the save question, so cancelling here asks nothing.
    const QString path = ChooseFile(false, QString());
    if (path.isEmpty())
        return;
    OpenDocumentFile(path);
}

bool CMarloApp::OpenDocumentFile(const QString &path)
{
    if (m_doc->IsModified() && !SaveModified())
        return false;
    // The absolute form lets a recent entry still work after the working folder changes.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A file that fails to open does not enter the recent list.
    if (!m_doc->OnOpenDocument(absolute))
        return false;
    AddToRecentFileList(absolute);
    if (m_frame)
        m_frame->UpdateTitle();
    return true;
}

// An empty path means "ask for one"; OnFileSaveAs passes that on purpose, OnFileSave when the
// document has no path yet.
bool CMarloApp::DoSave(const QString &given)
{
    QString path = given;
    if (path.isEmpty()) {
        QString proposed = m_doc->GetPathName();
        if (proposed.isEmpty())
            proposed = platform::sjis::toQString(m_doc->GetTitle()) + q(marlotexts::kExtension);
        path = ChooseFile(true, proposed);
        if (path.isEmpty())
            return false;
        // Only a chosen name is completed: "wall" gets the extension, "wall.txt" keeps its own.
        if (QFileInfo(path).suffix().isEmpty())
            path += q(marlotexts::kExtension);
    }
    if (!m_doc->OnSaveDocument(path))
        return false;
    AddToRecentFileList(QFileInfo(path).absoluteFilePath());
    if (m_frame)
        m_frame->UpdateTitle();
    return true;
}

bool CMarloApp::OnFileSave()
{
    return DoSave(m_doc->GetPathName());
}

bool CMarloApp::OnFileSaveAs()
{
    return DoSave(QString());
}

bool CMarloApp::SaveModified()
{
    if (!m_doc || !m_doc->IsModified())
        return true;
    std::string text = platform::sjis::literal(marlotexts::kAskToSave);
    // The title replaces the first "%s" as plain text, so percent signs in a title do no harm.
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, m_doc->GetTitle());
    switch (platform::messageSink().show(text, modeltexts::caption(), platform::MsgButtons::YesNoCancel,
                                         platform::MsgIcon::Warning)) {
    // Cancelling the file dialog or a failed write returns false, which stops the caller as Cancel
    // does.
    case platform::MsgAnswer::Yes:
        return OnFileSave();
    case platform::MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

void CMarloApp::OnAppAbout()
{
    CAboutDlg dialog(m_frame.get());
    dialog.DoModal();
}

//----- recent files

void CMarloApp::LoadStdProfileSettings(int count)
{
    // This limit also governs how many slots AddToRecentFileList writes.
    m_recentMax = count;
    m_recentFiles.clear();
    const platform::registry::Key key = recentKey(false);
    if (!key.isValid())
        return;
    for (int i = 1; i <= m_recentMax; ++i) {
        // Value names count from 1. Gaps close up: with only File1 and File3 stored, the list
        // holds two entries.
        const auto value = key.queryString("File" + std::to_string(i));
        if (value && !value->empty())
            m_recentFiles.push_back(QString::fromStdString(platform::path::toOsName(*value)));
    }
}

void CMarloApp::AddToRecentFileList(const QString &path)
{
    if (path.isEmpty() || m_recentMax <= 0)
        return;
    // Removing first keeps a path from appearing twice. With a limit of 4, adding C to A, B, C, D
    // gives C, A, B, D; adding E to that gives E, C, A, B.
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > m_recentMax)
        m_recentFiles.removeLast();
    const platform::registry::Key key = recentKey(true);
    // Rewrites every slot. With two files, File1 and File2 are set and File3 and File4 deleted, so
    // no old entry returns at the next start.
    for (int i = 0; i < m_recentMax; ++i) {
        const std::string name = "File" + std::to_string(i + 1);
        if (i < m_recentFiles.size())
            key.setString(name, platform::path::fromOsName(m_recentFiles[i].toStdString()));
        else
            key.deleteValue(name);
    }
    if (m_frame)
        m_frame->UpdateRecentFiles();
}
