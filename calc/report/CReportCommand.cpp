/*
 * Produces the printed report and opens it in a viewer program. Run creates a fresh temporary
 * folder, has COutOrvin write the report there from copies of the input and results, adds a
 * picture and the viewer's settings, then looks for the viewer and starts it. The folder must
 * exist before anything is written, and the report before the viewer search, which needs its path.
 * Access to folders, file associations and process start goes through the Environment object, so
 * another one can be passed in. Failures that end a run show a message and return their own
 * Outcome.
 */
#include "calc/report/CReportCommand.h"

#include "calc/model/CCalcData.h"
#include "calc/model/CInputData.h"
#include "calc/model/CUnitString.h"
#include "calc/report/COrvinFile.h"
#include "calc/report/COutOrvin.h"
#include "calc/report/ReportPrint.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/registry/Registry.h"
#include "platform/shell/FileTypes.h"
#include "platform/sjis/Sjis.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

#include <cstdio>

namespace {

using reportprint::J;

// QString::fromStdString reads UTF-8, so the code page 932 name has to be converted first.
QString osName(const std::string &cp932)
{
    return QString::fromStdString(platform::path::toOsName(cp932));
}

// Only A to Z change, whatever the locale, so bytes of two-byte characters pass through unaltered.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void showMessage(const std::string &text, const std::string &caption, platform::MsgIcon icon)
{
    platform::messageSink().show(text, caption, platform::MsgButtons::Ok, icon);
}

}

//----- environment

std::string CReportCommand::Environment::ProgramFolder()
{
    return COrvinFile::GetProgramFolder();
}

std::string CReportCommand::Environment::TempFolder()
{
    return platform::path::tempFolder();
}

platform::shell::Association CReportCommand::Environment::AssociatedProgram(const std::string &reportOsPath)
{
    namespace shell = platform::shell;
    // A report name without an extension is answered as having no association, without asking the
    // desktop. FindViewer then reports the viewer as missing.
    if (QFileInfo(QString::fromStdString(reportOsPath)).suffix().isEmpty())
        return {shell::Lookup::NoAssociation, {}, 0};
    // Never the desktop's program for plain text, which the report also is.
    return shell::entryProgram(shell::kViewerDesktopId, {shell::kViewerSourceType, shell::kViewerBinaryType});
}

platform::shell::StartResult CReportCommand::Environment::Start(const std::string &program,
                                                                const std::vector<std::string> &arguments,
                                                                const std::string &workingFolder)
{
    return platform::shell::startDetached(program, arguments, workingFolder);
}

//----- command

CReportCommand::CReportCommand(Environment *environment) : m_environment(environment ? environment : &m_system)
{
}

CReportCommand::~CReportCommand() = default;

// Replaces a closing .mld in any letter case by .out, so "Wall.MLD" becomes "Wall.out". A title
// with another ending, or shorter than four bytes, is returned unchanged.
std::string CReportCommand::ReportName(const std::string &title)
{
    if (title.size() >= 4) {
        // The last four bytes must start on a character of their own.
        size_t pos = 0;
        // Walking by whole characters shows whether the cut falls between two of them. In a
        // six-byte title whose second and third bytes form one character, pos goes 0, 1, 3 and
        // passes the cut at 2, so the title is kept as it is.
        while (pos < title.size() - 4)
            pos += platform::sjis::charLength(title, pos);
        if (pos == title.size() - 4) {
            static const char ext[] = ".mld";
            bool same = true;
            for (size_t i = 0; i < 4; ++i)
                same = same && lower(title[pos + i]) == ext[i];
            if (same)
                return title.substr(0, pos) + ".out";
        }
    }
    return title;
}

// Returns the path of a newly created folder, or an empty string on failure. Run treats the empty
// string as the end of the attempt.
std::string CReportCommand::MakeReportFolder(const std::string &tempFolder)
{
    std::string base = tempFolder;
    // The empty test comes first because size() - 1 would wrap around on an empty string.
    if (base.empty() || !platform::path::isSeparator(base, base.size() - 1))
        base += '/';
    char digits[16];
    for (int attempt = 0; attempt < 256; ++attempt) {
        // bounded excludes its limit, so the value is at most FFFF. It is not padded: 0x1A2F gives
        // "Mar1A2F.tmp" and 0x2F gives "Mar2F.tmp".
        std::snprintf(digits, sizeof digits, "%X", QRandomGenerator::global()->bounded(0x10000u) & 0xFFFF);
        const std::string folder = base + "Mar" + digits + ".tmp";
        // Creating the folder is the test of uniqueness: it fails when the name exists.
        if (platform::path::createFolder(folder))
            return folder;
        // A name collision is worth another try, but without the parent folder each further
        // attempt would fail as well.
        if (!platform::path::isFolder(tempFolder))
            break;
    }
    return std::string();
}

// The text is built on the first call and shared afterwards. It uses bare line feeds;
// WriteViewerSettings turns them into CR LF.
const std::string &CReportCommand::ViewerSettingsText()
{
    static const std::string text = J(u8"[Page]\n"
                                      u8"Line=80\nWidth=132\nTab=4\nDy=0\nDx=0\nDmyPagePrint=0\nStartPage=1\n"
                                      u8"[ﾍｯﾀﾞ]\n"
                                      u8"Text=Page ( &PAGE )\nMode=2\nDy=-2\nDx=0\nFlag=0\nStartPage=1\nEndPage=-1\n"
                                      u8"[ﾌｯﾀ]\n"
                                      u8"Text=\"\"\nMode=0\nDy=2\nDx=0\nFlag=0\nStartPage=1\nEndPage=-1\n"
                                      u8"[Section1]\n"
                                      u8"Style=0\nStartNum=1\nText=\"&1\"\n"
                                      u8"[Section2]\n"
                                      u8"Indent=3\nStyle=0\nStartNum=1\nText=\"&1-&2\"\n"
                                      u8"[Section3]\n"
                                      u8"Indent=3\nStyle=0\nStartNum=1\nText=\"&1-&2-&3\"\n"
                                      u8"[Frame]\n"
                                      u8"Switch=0\nTop=15\nBottom=15\nRight=15\nLeft=20\nBorderStyle=0\n"
                                      u8"BorderWidth=0.75\nStartPage=1\nEndPage=-1\nRotate=0\n"
                                      u8"[Logo]\n"
                                      u8"Switch=0\nBitmapFile=\"\"\nDy=0\nDx=0\nWidth=65\nHeight=7\nAlign=1\nValign=2\n"
                                      u8"StartPage=1\nEndPage=-1\n"
                                      u8"[DXF]\n"
                                      u8"Color1=1\nColor2=3\nColor3=2\nColor4=4\nColor5=5\nColor6=6\nColor7=0\nDrawMode=2\n"
                                      u8"[ﾏｰｼﾞﾝ]\n"
                                      u8"Up=20\nDown=15\nLeft=20\nRight=15\nRotate=0\n");
    return text;
}

bool CReportCommand::WriteViewerSettings(const std::string &folder)
{
    // Binary mode keeps the C library from translating line ends, since the loop below adds the
    // carriage returns itself.
    std::FILE *file = platform::path::openFile(COrvinFile::AddBackslash(folder) + "Orvin.ini", "wb");
    if (!file)
        return false;
    std::string bytes;
    // Going byte by byte works because a line feed byte never occurs inside a two-byte character
    // of code page 932.
    for (char c : ViewerSettingsText()) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its own result
    // counts too, because buffered data may fail only when it is flushed.
    return std::fclose(file) == 0 && written;
}

// Tries three places in order: beside the program, the shared folder named in the registry, then
// the desktop's association for the report. An empty result means either that no program is
// associated, with missing set, or that the lookup failed, with its code in error.
std::string CReportCommand::FindViewer(const std::string &reportOsPath, bool *missing, int *error)
{
    *missing = false;
    *error = 0;
    // The name is appended directly, so ProgramFolder must return a path that ends in a separator.
    const std::string beside = m_environment->ProgramFolder() + "Orvin";
    if (platform::path::isPlainFile(beside))
        return platform::path::toOsName(beside);

    const platform::registry::Key key =
        platform::registry::Key::open(platform::registry::Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
    // An absent key, an absent value or a path without a file there is no error; the search simply
    // moves on to the association.
    if (key.isValid()) {
        if (const auto common = key.queryString("CommonFilesDir")) {
            const std::string shared = *common + "\\QBX\\TALVEN\\Orvin";
            if (platform::path::isPlainFile(shared))
                return platform::path::toOsName(shared);
        }
    }

    const platform::shell::Association association = m_environment->AssociatedProgram(reportOsPath);
    switch (association.result) {
    case platform::shell::Lookup::Found:
        return association.program;
    case platform::shell::Lookup::NoAssociation:
        *missing = true;
        return std::string();
    // missing stays false here, which lets Run tell a failed lookup from an absent viewer.
    case platform::shell::Lookup::Failed:
        break;
    }
    *error = association.error;
    return std::string();
}

CReportCommand::Outcome CReportCommand::Run(const CInputData &input, const CCalcData &results,
                                            const CUnitString &units, const std::string &title,
                                            const std::string &caption)
{
    // Clearing the paths first means that a run that stops early leaves none from the previous run
    // behind.
    m_reportFolder.clear();
    m_reportPath.clear();
    m_viewerPath.clear();
    const std::string writeFailed = J(u8"出力ファイルの作成に失敗しました。");

    COutOrvin report;
    report.m_inputData = input;
    report.m_calcData = results;
    report.m_unitString = units;
    // ToReportForm changes only the report's copy, so the caller's units stay as they were. It has
    // to run before WriteReport, which formats with these units.
    report.m_unitString.ToReportForm();

    m_reportFolder = MakeReportFolder(m_environment->TempFolder());
    if (m_reportFolder.empty()) {
        showMessage(writeFailed, caption, platform::MsgIcon::Error);
        return Outcome::FolderFailed;
    }
    const std::string name = ReportName(title);

    // A missing or uncopied picture is not reported.
    const QString graph = osName(COrvinFile::AddBackslash(m_reportFolder) + "Graph.bmp");
    // QFile::copy does not overwrite, so an existing file has to go first.
    QFile::remove(graph);
    QFile::copy(osName(m_environment->ProgramFolder() + "Graph.bmp"), graph);

    m_reportPath = report.WriteReport(name, m_reportFolder);
    if (m_reportPath.empty()) {
        showMessage(writeFailed, caption, platform::MsgIcon::Error);
        return Outcome::WriteFailed;
    }
    WriteViewerSettings(m_reportFolder);

    // The converted path serves both the association lookup and the viewer's command line.
    const std::string reportOsPath = platform::path::toOsName(m_reportPath);
    bool missing = false;
    int error = 0;
    m_viewerPath = FindViewer(reportOsPath, &missing, &error);
    // The report is already written at this point, and m_reportPath still names it after this
    // return.
    if (missing) {
        showMessage(J(u8"Orvinがみつかりません"), caption, platform::MsgIcon::Warning);
        return Outcome::ViewerMissing;
    }

    platform::shell::StartResult started;
    // An empty path at this point means the lookup failed. Its error code is put into the start
    // result, so both kinds of failure share the message below.
    if (!m_viewerPath.empty())
        started = m_environment->Start(m_viewerPath, {reportOsPath},
                                       platform::path::toOsName(m_environment->ProgramFolder()));
    else
        started.error = error;
    if (!started.started) {
        const std::string text =
            COrvinFile::PrintInts(J(u8"Orvinのプロセス作成に失敗しました。\nエラーコードは%dです。"), &started.error, 1);
        showMessage(text, caption, platform::MsgIcon::Warning);
        return Outcome::StartFailed;
    }
    return Outcome::Started;
}
