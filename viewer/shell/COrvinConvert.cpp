/*
 * Carries the convert command from the menu to a finished file. OnConvert insists on a saved
 * report, fills the export dialog from LoadOptions, and sends the chosen path to the PDF export or
 * to the Word converter. SaveOptions runs once the export has been carried out, before its outcome
 * is reported, and the result is opened last. The options are split over two stores, the
 * application profile and the user store, and either may be absent.
 */
#include "viewer/shell/COrvinConvert.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/CDlgFileExport.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"

#include "platform/distiller/Distiller.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/shell/Shell.h"
#include "platform/sjis/Sjis.h"
#include "platform/wordconv/WordConverter.h"

#include <QAction>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

using platform::sjis::sj;

const std::string kSection = "Convert";

platform::MsgAnswer ask(const std::string &text, platform::MsgButtons buttons, platform::MsgIcon icon)
{
    return platform::messageSink().show(text, "Orvin", buttons, icon);
}

}

COrvinConvert::COrvinConvert(COrvinApp &app, CMainFrame &frame, COrvinPrintCommands &printing)
    : m_app(app), m_frame(frame), m_pdf(app, frame, printing)
{
}

void COrvinConvert::Install()
{
    // The handlers hold this object's address, so it must live as long as the frame can run or
    // update the command.
    m_frame.SetCommandHandler(OrvinCommand::Convert, [this] { OnConvert(); });
    m_frame.SetCommandUpdate(OrvinCommand::Convert, [this] { return OnUpdateConvert(); });
}

void COrvinConvert::InstallPrompt()
{
    if (QAction *action = m_frame.CommandAction(OrvinCommand::Convert))
        action->setStatusTip(QString::fromUtf8("他のファイル形式にエクスポートします。"));
}

bool COrvinConvert::OnUpdateConvert() const
{
    const COrvinDoc *doc = m_app.Document();
    // The search for a PDF printer comes last, so it is made only for a loaded report and when the
    // converter option is off.
    return doc && doc->IsLoaded() && (m_app.Options().m_bConverter || platform::distiller::findPdfPrinter() != 0);
}

COrvinConvert::Stored COrvinConvert::LoadOptions() const
{
    // A store that is absent leaves the defaults of Stored in place for its part.
    Stored stored;
    if (const IProfile *profile = m_app.Stores().m_appProfile.get()) {
        stored.fileType = profile->GetInt(kSection, "FileType", ExportSpecifics::kWord);
        stored.showFile = profile->GetInt(kSection, "KickFile", 1) == 1;
        // The store holds a level and the dialog a list index that runs the other way: level 3 is
        // index 0, level 0 is index 3. The clamp keeps a stray value inside the list, so 7 gives
        // -4 and then 0.
        stored.specifics.headingIndex = std::clamp(3 - profile->GetInt(kSection, "HeadLineLevel", 3), 0, 3);
    }
    if (const IProfile *store = m_app.Stores().m_userStore.get()) {
        // Only the three lowest bits are kept, so a stored 9 is read as 1.
        stored.specifics.cellOption = store->GetInt(kSection, "CellOption", 0) & 7;
        stored.specifics.cellSpace = std::clamp(store->GetInt(kSection, "CellSpace", 20), 0, 200);
        stored.specifics.spreadRightMargin = store->GetInt(kSection, "SpreadRightMargin", 0) != 0;
        stored.specifics.ignoreNewPage = store->GetInt(kSection, "IgnoreNewPage", 0) == 1;
    }
    // The file type is held twice; this copy makes both agree before the dialog sees them.
    stored.specifics.fileType = stored.fileType;
    return stored;
}

void COrvinConvert::SaveOptions(const Stored &options)
{
    if (IProfile *profile = m_app.Stores().m_appProfile.get()) {
        profile->WriteInt(kSection, "FileType", options.fileType);
        profile->WriteInt(kSection, "KickFile", options.showFile ? 1 : 0);
        // The inverse of the reading in LoadOptions: index 1 is written as level 2. Both must
        // change together.
        profile->WriteInt(kSection, "HeadLineLevel", 3 - options.specifics.headingIndex);
    }
    if (IProfile *store = m_app.Stores().m_userStore.get()) {
        store->WriteInt(kSection, "CellOption", options.specifics.cellOption);
        store->WriteInt(kSection, "CellSpace", options.specifics.cellSpace);
        store->WriteInt(kSection, "SpreadRightMargin", options.specifics.spreadRightMargin ? 1 : 0);
        store->WriteInt(kSection, "IgnoreNewPage", options.specifics.ignoreNewPage ? 1 : 0);
    }
}

// The return value tells only whether a converter could be created. A conversion that ran and
// failed still returns true, with its code in resultCode, and the caller reports it.
bool COrvinConvert::WordExport(const std::string &, const ExportSpecifics &, int &resultCode)
{
    resultCode = 0;
    std::unique_ptr<platform::wordconv::WordConverter> converter =
        platform::wordconv::createWordConverter("ZaVurizazer.Main.1");
    if (!converter) {
        ask(sj(u8"「Orvin Wordコンバータ」がインストールされていないため実行できません。\n"
               u8"(「Orvin Wordコンバータ」は、別途購入する必要があります。)"),
            platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return false;
    }
    // A converter on this system would get the calls of its interface here.
    resultCode = converter->Convert();
    return true;
}

void COrvinConvert::OnConvert()
{
    COrvinDoc *doc = m_app.Document();
    if (!doc || !doc->IsLoaded())
        return;
    // 1. A saved report.
    while (doc->IsModified()) {
        // The question returns as long as the report stays modified, for instance after a save
        // that did not go through; any answer but yes ends the command.
        if (ask(sj(u8"コンバートするには、文書を保存する必要があります。\n文書を保存して続行しますか？"),
                platform::MsgButtons::YesNo, platform::MsgIcon::Question)
            != platform::MsgAnswer::Yes)
            return;
        // Without this test a disabled save command would leave the report modified and the
        // question would come back after each yes.
        if (!m_frame.IsCommandEnabled(OrvinCommand::FileSave))
            return;
        m_frame.OnCmdMsg(OrvinCommand::FileSave);
    }

    // 2-3. The dialog with the name up to its first "." and the stored options.
    const QFileInfo document(QString::fromStdString(platform::path::toOsName(doc->GetPathName())));
    QString name = document.fileName();
    if (const int dot = name.indexOf('.'); dot >= 0)
        name = name.left(dot);
    CDlgFileExport dialog(name, QString::fromStdString(platform::path::toOsName(doc->SaveFolder())), &m_frame);
    Stored stored = LoadOptions();
    dialog.m_specifics = stored.specifics;
    dialog.m_bShowFile = stored.showFile;
    dialog.SelectFileType(stored.fileType);

    // 4. The dialog.
    const int result = runFileDialog ? runFileDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    // This is the name in the system's encoding. The PDF export gets it converted by fromOsName,
    // while xdg-open at the end takes it as it is.
    const std::string output = dialog.ChosenPath().toStdString();
    if (output.empty())
        return;
    stored.specifics = dialog.m_specifics;
    stored.showFile = dialog.m_bShowFile;

    // 5. The export.
    int resultCode = 0;
    // The two outcomes belong to different branches: resultCode is set only by the Word export and
    // pdfError is passed only to the PDF export, so a PDF run always passes the check on
    // resultCode.
    std::string pdfError;
    const int fileType = dialog.FileType();
    if (fileType == ExportSpecifics::kPdf) {
        // The heading index is turned back into a level here, index 1 to level 2. A false return
        // ends the command with the stored options untouched; a failure told through pdfError goes
        // on, so the options are saved before it is shown.
        if (!m_pdf.ExportPdf(platform::path::fromOsName(output), 3 - stored.specifics.headingIndex, pdfError))
            return;
        stored.fileType = ExportSpecifics::kPdf;
    } else {
        // WordExport has already told the user why it could not start, so nothing more is shown
        // and the options stay as stored.
        if (!WordExport(output, stored.specifics, resultCode))
            return;
        stored.fileType = ExportSpecifics::kWord;
    }

    // 6. The options.
    SaveOptions(stored);

    // 7-8. The outcome.
    if (resultCode != 0) {
        std::string text;
        switch (resultCode) {
        case 1: text = sj(u8"システムエラー"); break;
        case 2: text = sj(u8"メモリが足りません。"); break;
        case 21:
            text = sj(u8"ファイルを開くことができません。\n変換先ファイルが使用中でないか確認してください。");
            break;
        default: {
            char buffer[128];
            // The temporary string behind c_str() lives until the call is over. A code without its
            // own text, such as 5, appears as a number in the message.
            std::snprintf(buffer, sizeof buffer, sj(u8"変換に失敗しました。(エラーコード : %d)").c_str(), resultCode);
            text = buffer;
        }
        }
        ask(text, platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    if (!pdfError.empty()) {
        // The error text is joined to the message without conversion, so it has to arrive in the
        // same encoding, CP932.
        ask(sj(u8"PDF 変換に失敗しました。\n\n") + pdfError, platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        // No PDF was made: there is nothing to show.
        return;
    }

    // 9. The result.
    if (stored.showFile && !platform::shell::startDetached("xdg-open", {output}, {}).started)
        ask(sj(u8"ファイルを表示するプログラム xdg-open を起動できません。"), platform::MsgButtons::Ok,
            platform::MsgIcon::Warning);
}
