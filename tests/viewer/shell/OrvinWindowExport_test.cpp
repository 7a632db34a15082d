// The convert command in the running viewer: the export save dialog and its
// options with their stored values, the PDF export with its progress window
// (pages, document information and bookmarks checked with qpdf and
// poppler-utils), and the Word export without its converter.
#include "OrvinPdfTools.h"
#include "OrvinWindowTest.h"
#include "support/PathStandIn.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/report/CTitleManager.h"
#include "viewer/shell/CDistillerDlg.h"
#include "viewer/shell/CDlgFileExport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace orvintest;

namespace {

// A bookmark read back from the written PDF, cut down to the three values that are compared with
// the headings the program collected: title, level and page.
struct Outline {
    QString title;
    int level;
    int page;
};

// Goes depth first and puts a parent before its kids, so the flat list has the order in which the
// headings stand in the report. The nesting depth becomes the level: an item passed in at level 1
// with one kid gives two entries, levels 1 and 2. The list is appended to, so the caller hands in
// an empty one.
void flatten(const QJsonArray &items, int level, std::vector<Outline> &out)
{
    for (const auto &value : items) {
        const QJsonObject item = value.toObject();
        // A bookmark without a page number gets 0. Pages count from 1 here, so such an entry stays
        // in the list and fails the page comparison instead of dropping out unseen.
        out.push_back({item["title"].toString(), level, item["destpageposfrom1"].toInt(0)});
        flatten(item["kids"].toArray(), level + 1, out);
    }
}

// A test starts the sample, puts its answer into runFileDialog and then calls convert(). The hook
// has to stand before convert(), because the dialog is answered while the command is being
// triggered.
class OrvinWindowExport : public OrvinWindowTest {
protected:
    // The sample report copied into the test's folder, opened.
    void startSample()
    {
        const std::string report = writeReport("sample.OUT", TestPaths::readBytes(TEST_EXAMPLES_DIR "/sample.OUT"));
        // ASSERT macros return from the function they stand in, which is why these helpers are
        // void.
        ASSERT_TRUE(start({report}));
        ASSERT_TRUE(app().Document()->IsLoaded());
    }

    void convert()
    {
        // The enabled state is checked two lines below, so it is first brought up to date with the
        // document just loaded.
        frame().UpdateCommandStates();
        QAction *action = frame().CommandAction(OrvinCommand::Convert);
        ASSERT_TRUE(action && action->isEnabled());
        action->trigger();
        QApplication::processEvents();
    }

    // Answers the save dialog with a file of that type in the report folder.
    void answerWith(const std::string &name, int fileType, int headingIndex = -1)
    {
        program->Convert().runFileDialog = [this, name, fileType, headingIndex](CDlgFileExport &dialog) {
            // The file type goes first, since the options dialog enables its fields by the type
            // selected at that moment.
            dialog.SelectFileType(fileType);
            if (headingIndex >= 0) {
                // Has to be set before the click on the options button, which is what runs it.
                dialog.runOptions = [headingIndex](CDlgExportSpecifics &options) {
                    options.Headings()->setCurrentIndex(headingIndex);
                    return int(QDialog::Accepted);
                };
                dialog.OptionsButton()->click();
            }
            // The name may hold folders below the report folder, as in "no/such/folder/out.pdf",
            // which makes the export fail on writing.
            dialog.selectFile(QString::fromStdString(reportFolder + "/" + name));
            return int(QDialog::Accepted);
        };
    }

    // The desktop's opener, looked up on PATH as the program does.
    PathStandIn opener{"xdg-open"};
};

}

TEST_F(OrvinWindowExport, FirstRunDialogsShowTheDefaultsAndTheOptionsFollowTheFileType)
{
    startSample();
    // Each start value is the opposite of what is expected, or out of range, so a hook that does
    // not run makes the test fail instead of passing by accident.
    bool wordSelected = false, showTicked = false;
    bool headingsOnForWord = true, checksOnForWord = false;
    bool headingsOnForPdf = false, checksOffForPdf = false, spaceOffForPdf = false;
    int headingIndex = -1, cellSpace = -1, cellChecks = -1;
    QString okText, title;
    // The dialogs are only looked at here: values are copied into the locals and checked after
    // convert(), when the dialogs are gone. Capturing by reference works because the command ends
    // before the locals do.
    program->Convert().runFileDialog = [&](CDlgFileExport &dialog) {
        dialog.show();
        QApplication::processEvents();
        grabWidget(dialog, "export-dialog");
        wordSelected = dialog.FileType() == ExportSpecifics::kWord;
        showTicked = dialog.ShowCheck()->isChecked();
        title = dialog.windowTitle();
        okText = dialog.labelText(QFileDialog::Accept);
        dialog.runOptions = [&](CDlgExportSpecifics &options) {
            options.show();
            QApplication::processEvents();
            grabWidget(options, "export-options-word");
            headingsOnForWord = options.Headings()->isEnabled();
            checksOnForWord = options.IgnoreNewPage()->isEnabled() && options.CellCheck(4)->isEnabled();
            headingIndex = options.Headings()->currentIndex();
            cellSpace = options.CellSpace()->value();
            // Adds the three ticks as 0 or 1, so 0 means none is ticked; the start value -1 tells
            // that apart from a dialog that was not opened.
            cellChecks = int(options.CellCheck(1)->isChecked()) + options.CellCheck(2)->isChecked()
                + options.CellCheck(4)->isChecked();
            return int(QDialog::Rejected);
        };
        dialog.OptionsButton()->click();
        dialog.SelectFileType(ExportSpecifics::kPdf);
        // Replaces the first hook before the second click, so the same button now reports the PDF
        // state. Headings go from disabled to enabled, while the cell and page fields go the other
        // way.
        dialog.runOptions = [&](CDlgExportSpecifics &options) {
            options.show();
            QApplication::processEvents();
            grabWidget(options, "export-options-pdf");
            headingsOnForPdf = options.Headings()->isEnabled();
            checksOffForPdf = !options.IgnoreNewPage()->isEnabled() && !options.SpreadRightMargin()->isEnabled()
                && !options.CellCheck(1)->isEnabled() && !options.CellCheck(2)->isEnabled()
                && !options.CellCheck(4)->isEnabled();
            spaceOffForPdf = !options.CellSpace()->isEnabled();
            return int(QDialog::Rejected);
        };
        dialog.OptionsButton()->click();
        return int(QDialog::Rejected);
    };
    convert();
    EXPECT_EQ(title, qs(u8"コンバート"));
    EXPECT_EQ(okText, qs(u8"コンバート"));
    EXPECT_TRUE(wordSelected);
    EXPECT_TRUE(showTicked);
    EXPECT_FALSE(headingsOnForWord);
    EXPECT_TRUE(checksOnForWord);
    EXPECT_EQ(headingIndex, 0);
    EXPECT_EQ(cellSpace, 20);
    EXPECT_EQ(cellChecks, 0);
    EXPECT_TRUE(headingsOnForPdf);
    EXPECT_TRUE(checksOffForPdf);
    EXPECT_TRUE(spaceOffForPdf);
    // Cancelled: nothing stored, nothing opened.
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("Convert", "FileType", -7), -7);
    EXPECT_TRUE(opener.arguments().empty());
}

// Exports twice with the same program: first with heading index 0, which is stored as level 3,
// then with index 3, which is stored as level 0 and writes no bookmarks. The second run also shows
// that the first one's settings are read again.
TEST_F(OrvinWindowExport, PdfExportWritesPagesInformationAndBookmarksOfTheHeadings)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils or qpdf is not installed";
    startSample();
    // Shares its base name with out.pdf, so a cleanup that went by name would take it along.
    TestPaths::writeBytes(reportFolder + "/out.log", "not the export's");
    answerWith("out.pdf", ExportSpecifics::kPdf, 0);
    std::vector<int> percents;
    std::vector<QString> statuses, pages;
    // The three lists grow together, one entry per progress report, so equal indexes belong to the
    // same moment.
    program->Convert().PdfExport().onProgress = [&](CDistillerDlg &progress) {
        percents.push_back(progress.Progress());
        statuses.push_back(progress.Status());
        pages.push_back(progress.PageText());
        if (percents.size() == 2)
            grabWidget(progress, "export-progress");
    };
    convert();
    EXPECT_TRUE(sink.entries.empty()) << (sink.entries.empty() ? "" : sink.entries[0].text);

    const std::string pdf = reportFolder + "/out.pdf";
    keepForLooking(pdf, "export.pdf");
    const int pageCount = app().Document()->GetPageTables().PageCount();
    ASSERT_EQ(pdfPageCount(pdf), pageCount);
    EXPECT_EQ(pdfInfoField(pdf, "Title"), "sample");
    EXPECT_FALSE(pdfInfoField(pdf, "ModDate").isEmpty());
    EXPECT_TRUE(pdfText(pdf, 1).contains(qs(u8"擁壁の設計計算書")));

    // The bookmarks are the headings: titles, levels and pages.
    const std::vector<CPDFBookmark> headings = CollectPdfBookmarks(*app().TitleManager(), 3);
    ASSERT_GE(headings.size(), 6u);
    std::vector<Outline> outlines;
    flatten(qpdfJson(pdf)["outlines"].toArray(), 1, outlines);
    // Stops here on a mismatch, because the loop below reads both lists with one index.
    ASSERT_EQ(outlines.size(), headings.size());
    for (size_t i = 0; i < headings.size(); ++i) {
        EXPECT_EQ(outlines[i].title, platform::sjis::toQString(headings[i].title)) << i;
        EXPECT_EQ(outlines[i].level, headings[i].level) << i;
        EXPECT_EQ(outlines[i].page, headings[i].page) << i;
    }
    // The expected values above come from the program's own title manager. These fixed texts also
    // pin down the numbering, and the minimum of six headings keeps the indexes 1 and 3 in range.
    EXPECT_EQ(outlines[1].title, qs(u8"1 設計条件"));
    EXPECT_EQ(outlines[3].title, qs(u8"1-1-1 鉄筋"));
    EXPECT_EQ(outlines[3].level, 3);

    // The progress window followed the pages, then the writing.
    ASSERT_GE(percents.size(), size_t(pageCount) + 2);
    EXPECT_EQ(statuses.front(), qs(u8"変換中"));
    EXPECT_TRUE(std::find(pages.begin(), pages.end(), qs(u8"%1 頁").arg(pageCount)) != pages.end());
    // The last report is left out of the ordering. With 3 pages and 5 reports, indexes 0 to 3 must
    // not fall and index 3 must be 100.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end() - 1));
    EXPECT_EQ(percents[percents.size() - 2], 100);

    // Afterwards: the work files are gone, a file the export did not make
    // stays, the options are stored and the PDF is opened.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(program->Convert().PdfExport().LastWorkFolder())));
    EXPECT_EQ(TestPaths::readBytes(reportFolder + "/out.log"), "not the export's");
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("Convert", "FileType", 0), 13);
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("Convert", "HeadLineLevel", 0), 3);
    // The opener's arguments may arrive some time after convert() returns, hence the wait of up to
    // 30 seconds before they are compared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opener.arguments().empty(); }, 30000));
    EXPECT_EQ(opener.arguments(), (std::vector<std::string>{pdf}));

    // Next time the PDF filter comes first; without headings no bookmarks.
    int typeShown = 0;
    // Reads the type before touching anything and does not select one, so plain.pdf is written as
    // a PDF purely because of the stored choice.
    program->Convert().runFileDialog = [&](CDlgFileExport &dialog) {
        typeShown = dialog.FileType();
        dialog.runOptions = [](CDlgExportSpecifics &options) {
            options.Headings()->setCurrentIndex(3);
            return int(QDialog::Accepted);
        };
        dialog.OptionsButton()->click();
        dialog.selectFile(QString::fromStdString(reportFolder + "/plain.pdf"));
        return int(QDialog::Accepted);
    };
    convert();
    EXPECT_EQ(typeShown, 13);
    EXPECT_EQ(pdfPageCount(reportFolder + "/plain.pdf"), pageCount);
    EXPECT_TRUE(qpdfJson(reportFolder + "/plain.pdf")["outlines"].toArray().isEmpty());
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("Convert", "HeadLineLevel", -1), 0);
}

// The folder in the chosen path does not exist, so the export gets as far as writing its result
// and must then report once, open nothing and still remove its work folder.
TEST_F(OrvinWindowExport, AFailedPdfExportSaysWhatFailedAndNothingIsOpened)
{
    startSample();
    answerWith("no/such/folder/out.pdf", ExportSpecifics::kPdf);
    convert();
    ASSERT_EQ(sink.entries.size(), 1u);
    const QString output = QString::fromStdString(reportFolder + "/no/such/folder/out.pdf");
    const QString message = platform::sjis::toQString(sink.entries[0].text);
    EXPECT_TRUE(message.startsWith(qs(u8"PDF 変換に失敗しました。\n\nPDF ファイル ") + output
                                   + qs(u8" を書き込めませんでした。\n")))
        << message.toStdString();
    // The system's reason at most as the last line; no work file is named.
    EXPECT_TRUE(message.section('\n', -1).startsWith('(')) << message.toStdString();
    EXPECT_FALSE(message.contains("OrvinPdf")) << message.toStdString();
    EXPECT_TRUE(opener.arguments().empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(program->Convert().PdfExport().LastWorkFolder())));
}

TEST_F(OrvinWindowExport, ATemporaryFolderThatTakesNoWorkFilesIsNamed)
{
    startSample();
    answerWith("out.pdf", ExportSpecifics::kPdf);
    const QByteArray saved = qgetenv("TMPDIR");
    // The parent is freshly made but "gone" is not, so no file can be created in it.
    const std::string gone = TestPaths::freshFolder("tmp") + "/gone";
    qputenv("TMPDIR", QByteArray::fromStdString(gone));
    convert();
    // Restored before the first ASSERT, which could otherwise leave the test with the variable
    // still changed.
    qputenv("TMPDIR", saved);
    ASSERT_EQ(sink.entries.size(), 1u);
    const QString message = platform::sjis::toQString(sink.entries[0].text);
    EXPECT_TRUE(message.startsWith(qs(u8"PDF 変換に失敗しました。\n\n一時フォルダ ") + QString::fromStdString(gone)
                                   + qs(u8" に作業ファイルを作成できません。\n")))
        << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(reportFolder + "/out.pdf")));
    EXPECT_TRUE(opener.arguments().empty());
}

// The dialog is accepted here, unlike in the cancelled case, and yet nothing may be stored: the
// command ends at the message.
TEST_F(OrvinWindowExport, WordExportSaysTheConverterIsNotInstalledAndKeepsTheOptions)
{
    startSample();
    answerWith("out.doc", ExportSpecifics::kWord);
    convert();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"「Orvin Wordコンバータ」がインストールされていないため実行できません。\n"
                                        u8"(「Orvin Wordコンバータ」は、別途購入する必要があります。)"));
    EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::Error);
    // -7 is just the fallback handed to GetInt; getting it back means the entry was not written.
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("Convert", "FileType", -7), -7);
    EXPECT_TRUE(opener.arguments().empty());
}

// The question comes before the save dialog, so answering No must leave the dialog counter at 0.
TEST_F(OrvinWindowExport, AnUnsavedReportIsSavedFirstOrNotConverted)
{
    startSample();
    app().Document()->SetModifiedFlag(true);
    int dialogs = 0;
    program->Convert().runFileDialog = [&](CDlgFileExport &) {
        ++dialogs;
        return int(QDialog::Rejected);
    };
    // The answer is laid in before the command runs, as the message box takes it while convert()
    // is still busy.
    sink.answers = {platform::MsgAnswer::No};
    convert();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"コンバートするには、文書を保存する必要があります。\n文書を保存して続行しますか？"));
    EXPECT_EQ(dialogs, 0);
}

TEST_F(OrvinWindowExport, TheCommandsPromptShowsInTheStatusBar)
{
    startSample();
    QAction *action = frame().CommandAction(OrvinCommand::Convert);
    ASSERT_NE(action, nullptr);
    // The menu is looked up by the action it holds, so the test does not depend on the menu's
    // title or position.
    QMenu *file = nullptr;
    for (QAction *menu : frame().menuBar()->actions())
        if (menu->menu() && menu->menu()->actions().contains(action))
            file = menu->menu();
    ASSERT_NE(file, nullptr);
    frame().UpdateCommandStates();
    // popup() returns at once, where exec() would block until the menu closes and the mouse could
    // not be moved.
    file->popup(frame().mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    // Hovering makes Qt send the action's status tip to the window. The point is in the menu's own
    // coordinates.
    QTest::mouseMove(file, file->actionGeometry(action).center());
    QApplication::processEvents();
    EXPECT_EQ(frame().statusBar()->currentMessage(), qs(u8"他のファイル形式にエクスポートします。"));
    grabWidget(*frame().statusBar(), "export-prompt");
    file->hide();
}

TEST_F(OrvinWindowExport, TheDialogStartsInTheDocumentsFolderWhenTheSettingsCameFromTheCommandLine)
{
    const std::string documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    ASSERT_FALSE(documents.empty());
    // The documents folder need not exist on a test machine, and a file dialog cannot start in a
    // missing folder.
    QDir().mkpath(QString::fromStdString(documents));
    const std::string report = writeReport("sample.OUT", TestPaths::readBytes(TEST_EXAMPLES_DIR "/sample.OUT"));
    // The folder follows "-ini" directly, within the same argument.
    const std::string ini = "-ini" + platform::path::fromOsName(TestPaths::freshFolder("ini"));
    // The report is the same in both cases; the settings argument alone moves the start folder
    // from the report's folder to the documents folder.
    const struct {
        std::vector<std::string> arguments;
        std::string folder;
    } cases[] = {
        {{ini, report}, documents},
        {{report}, reportFolder},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(start(c.arguments));
        QString shown;
        program->Convert().runFileDialog = [&](CDlgFileExport &dialog) {
            shown = dialog.directory().absolutePath();
            return int(QDialog::Rejected);
        };
        convert();
        // Both sides go through absolutePath(), so a difference in spelling alone does not count.
        EXPECT_EQ(shown.toStdString(), QDir(QString::fromStdString(c.folder)).absolutePath().toStdString())
            << c.arguments[0];
    }
}
