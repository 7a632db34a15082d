/*
 * Decides which settings template a report gets and which parts of it are applied. OnInitDialog
 * proposes a file from the template folder, OnBrowse replaces it with the user's choice, and OnOK
 * loads it once more and settles the flags for the caller. The public file name and two flags are
 * shared with the window, which must copy its check boxes in before OnBrowse or OnOK and show the
 * values again afterwards. The free functions find and store the folder that links one use of the
 * dialog to the next.
 */
#include "viewer/shell/CTemplateApp.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"

#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

using platform::sjis::fromUtf8;

using platform::sjis::sj;

// ASCII letters upper-cased, double-byte characters left as they are.
std::string Upper(const std::string &s)
{
    std::string out = s;
    for (size_t i = 0; i < out.size();) {
        // Stepping by whole characters matters because the second byte of a double-byte character
        // can have the same value as a letter from a to z, and changing it would give another
        // character.
        const size_t n = platform::sjis::charLength(out, i);
        if (n == 1 && out[i] >= 'a' && out[i] <= 'z')
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
        i += n;
    }
    return out;
}

bool EndsWithSeparator(const std::string &folder)
{
    // The test for empty is needed: size() - 1 would wrap to npos, which is also the "no
    // separator" answer, and an empty folder would seem to end with one.
    return !folder.empty() && platform::path::lastSeparator(folder) == folder.size() - 1;
}

std::string FolderOf(const std::string &path)
{
    // The separator stays in the result: "C:/t/a.RKT" gives "C:/t/", and a bare "a.RKT" gives an
    // empty string.
    const size_t sep = platform::path::lastSeparator(path);
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

void Show(const std::string &text, platform::MsgIcon icon)
{
    platform::messageSink().show(text, "Orvin", platform::MsgButtons::Ok, icon);
}

} // namespace

std::string TemplateFolder(const IProfile *appProfile, const std::string &fallbackFolder)
{
    // A missing profile and an empty entry are treated alike, and both go on to the documents
    // folder.
    if (appProfile) {
        std::string folder = appProfile->GetString("Folder", "Template", "");
        if (!folder.empty())
            return folder;
    }
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty()) {
        std::string folder = platform::path::fromOsName(docs.toStdString());
        if (!EndsWithSeparator(folder))
            folder += '/';
        return folder;
    }
    return fallbackFolder;
}

std::string TemplateSaveProposal(const IProfile *appProfile, const std::string &reportBaseName,
                                 const std::string &reportFolder)
{
    std::string folder = TemplateFolder(appProfile, reportFolder);
    if (!folder.empty() && !EndsWithSeparator(folder))
        folder += '/';
    return folder + reportBaseName + ".RKT";
}

void RememberTemplateFolder(IProfile *appProfile, const std::string &path)
{
    const std::string folder = FolderOf(path);
    // A path without a folder leaves the remembered entry as it was instead of blanking it.
    if (appProfile && !folder.empty())
        appProfile->WriteString("Folder", std::string("Template"), folder);
}

CTemplateApp::CTemplateApp(CRkTemplateDoc &doc, const IRkTemplateEditor &editor, ITemplateAppUi &ui,
                           IProfile *appProfile)
    : m_doc(doc), m_editor(editor), m_ui(ui), m_appProfile(appProfile)
{
}

void CTemplateApp::OnInitDialog(const std::string &reportBaseName, const std::string &reportFolder)
{
    // All state from an earlier use is reset, so the object can be initialised again for another
    // report.
    m_fileName.clear();
    m_applySettings = m_applyPageBreaks = false;
    m_browsed = false;
    m_templateFolder = TemplateFolder(m_appProfile, reportFolder);
    // Without a usable folder the file name stays empty and both flags stay off, so OnOK refuses
    // until the user picks something.
    if (m_templateFolder.empty() || !platform::path::isFolder(m_templateFolder))
        return;

    // The first proposal in name order, so the choice does not depend on the file system.
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &entry :
         std::filesystem::directory_iterator(platform::path::resolveOsName(m_templateFolder), ec)) {
        if (entry.is_regular_file(ec))
            names.push_back(platform::path::fromOsName(entry.path().filename().string()));
    }
    // The order is by the bytes of the names as spelled, so "Sales2.RKT" comes before "sales.rkt".
    std::sort(names.begin(), names.end());
    const std::string base = Upper(reportBaseName);
    for (const std::string &name : names) {
        const std::string upper = Upper(name);
        // The base name is a prefix, not the whole name: "sales" accepts both "Sales.RKT" and
        // "sales2.rkt". The length test keeps prefix and extension from overlapping, so base
        // "A.RKT" does not accept the file "A.RKT" (5 bytes, 9 needed).
        if (upper.size() >= base.size() + 4 && upper.compare(0, base.size(), base) == 0 &&
            upper.compare(upper.size() - 4, 4, ".RKT") == 0) {
            m_fileName = m_templateFolder + (EndsWithSeparator(m_templateFolder) ? "" : "/") + name;
            m_applySettings = true;
            // Page breaks are preselected only for a template that loads and matches the source;
            // if loading fails, the file is still proposed with its settings ticked.
            if (m_doc.LoadTemplate(m_fileName) && m_doc.MatchesSource(m_editor))
                m_applyPageBreaks = true;
            return;
        }
    }
}

void CTemplateApp::LoadAndCheck()
{
    m_ui.BeginWait(sj(u8"ソースチェック中..."));
    // The match is tested only after a successful load, since it works on what m_doc has just
    // read.
    m_applyPageBreaks = m_doc.LoadTemplate(m_fileName) && m_doc.MatchesSource(m_editor);
    m_ui.EndWait();
}

void CTemplateApp::OnBrowse()
{
    std::string initial;
    if (!m_browsed) {
        initial = m_templateFolder;
        // The size test keeps a root folder such as "/" from becoming empty.
        if (EndsWithSeparator(initial) && initial.size() > 1)
            initial.pop_back();
    }
    const std::optional<std::string> chosen =
        m_ui.ChooseFile(sj(u8"設定の選択"), initial, "RKT",
                        sj(u8"Orvinテンプレートファイル(*.RKT)|*.RKT|すべてのファイル(*.*)|*.*||"));
    // Set before the cancel test, so even a cancelled dialog counts as the first use and later
    // calls pass an empty folder.
    m_browsed = true;
    if (!chosen)
        return;
    m_applySettings = true;
    m_applyPageBreaks = false;
    // The name must be in place before LoadAndCheck, which reads it and recomputes the page-break
    // flag.
    m_fileName = *chosen;
    m_templateFolder = FolderOf(*chosen);
    LoadAndCheck();
}

bool CTemplateApp::OnOK()
{
    if (!m_applySettings && !m_applyPageBreaks) {
        Show(sj(u8"適用項目を選択してください"), platform::MsgIcon::Warning);
        return false;
    }
    // Loading again makes m_doc hold the file named now and catches one that has disappeared or
    // changed since it was checked.
    if (m_fileName.empty() || !m_doc.LoadTemplate(m_fileName)) {
        Show(sj(u8"設定保存ファイルへの操作が失敗したので適用できません。設定保存ファイルを選択し直してください"),
             platform::MsgIcon::Warning);
        return false;
    }
    // Reached with a mismatch when the user ticked page breaks by hand, because the automatic
    // check leaves them off in that case.
    if (m_applyPageBreaks && !m_doc.MatchesSource(m_editor)) {
        const std::string question = sj(u8"この文書に改ページ位置を適用すると、不適当な位置に改ページが\n"
                                          u8"入ってしまう可能性があります。なお、適用後に現在の状態に戻すことができます。\n"
                                          u8"改ページ位置を適用しますか");
        switch (platform::messageSink().show(question, "Orvin", platform::MsgButtons::YesNoCancel,
                                             platform::MsgIcon::Question)) {
        case platform::MsgAnswer::Yes:
            break;
        case platform::MsgAnswer::No:
            // "No" drops the page breaks but still closes the dialog, so callers must read the
            // flags after OnOK has returned.
            m_applyPageBreaks = false;
            break;
        default:
            return false;
        }
    }
    // The folder is remembered only for an accepted template; browsing followed by cancel does not
    // change the profile.
    RememberTemplateFolder(m_appProfile, m_fileName);
    return true;
}
