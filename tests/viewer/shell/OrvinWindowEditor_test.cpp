// The source editor, saving and the close question, driven through the
// main frame as a user reaches them.
#include "OrvinWindowTest.h"

#include "ArchiveTools.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/report/CEditViewManager.h"
#include "viewer/shell/CDlgNewPageInsert.h"
#include "viewer/shell/CDlgRkFile.h"
#include "viewer/shell/CFind.h"
#include "viewer/shell/OrvinModal.h"
#include "viewer/shell/CRkEditView.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QLineEdit>
#include <QUrl>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <filesystem>

using namespace orvintest;

namespace {

// Answers the save dialog: a path and a filter (1 compressed, 2 source), or Cancel.
class SaveAnswer : public IRkFileDialogRunner {
public:
    bool Run(CDlgRkFile &dialog) override
    {
        ++asked;
        proposed = dialog.GetPathName();
        folder = dialog.GetInitialFolder();
        if (path.empty())
            return false;
        dialog.SetPathName(path);
        dialog.SetFilterIndex(filter);
        return true;
    }
    std::string path;
    int filter = 2;
    int asked = 0;
    std::string proposed;
    std::string folder;
};

class OrvinWindowEditor : public OrvinWindowTest {
protected:
    void SetUp() override
    {
        OrvinWindowTest::SetUp();
        SetRkFileDialogRunner(&answer);
        source = sj(u8"@Title;Section=1;Text=第1章\r\n本文の一行目\r\n@f;\r\n@Title;Section=1;Text=第2章\r\n二ページ目\r\n");
        report = writeReport("report.OUT", source);
    }
    void TearDown() override
    {
        SetRkFileDialogRunner(nullptr);
        OrvinWindowTest::TearDown();
    }

    CRkEditView &editor() { return *frame().EditView(); }
    COrvinDoc &doc() { return *app().Document(); }

    // Shows the source tab, as a click on it does.
    void showSourceTab()
    {
        frame().TabWindow()->SetActiveTab(1);
        QApplication::processEvents();
    }

    // Types at the start of a source line, as the user would: one key
    // event per character (a line feed is the Return key).
    void typeAtLine(int line, const QString &text)
    {
        editor().GoToSourceLine(line);
        editor().setFocus();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('\n')) {
                QTest::keyClick(&editor(), Qt::Key_Return);
                continue;
            }
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, &editor(), Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
            i += n - 1;
        }
    }

    bool pageShows(const std::string &cp932)
    {
        for (const std::string &line : doc().GetPageLines())
            if (line.find(cp932) != std::string::npos)
                return true;
        return false;
    }

    std::string bytesOf(const std::string &cp932Path) { return TestPaths::readBytes(platform::path::toOsName(cp932Path)); }

    SaveAnswer answer;
    std::string source;
    std::string report;
};

}

TEST_F(OrvinWindowEditor, SourceTabShowsTheLayoutsInputAndEditsReachTheLayout)
{
    ASSERT_TRUE(start({report}));
    showSourceTab();
    ASSERT_TRUE(editor().isVisible());
    EXPECT_TRUE(editor().isEnabled());
    // The preprocessed source, line for line the file the layout read.
    EXPECT_EQ(editor().TextCp932(), bytesOf(app().Paths().m_layoutSourcePath));
    EXPECT_EQ(editor().GetLine(1), sj(u8"本文の一行目"));
    EXPECT_FALSE(doc().IsModified());
    EXPECT_FALSE(frame().CommandAction(OrvinCommand::FileSave)->isEnabled());

    typeAtLine(1, qs(u8"追記した行\n"));
    EXPECT_EQ(editor().GetLine(1), sj(u8"追記した行"));
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(doc().GetTitle(), "report.OUT *");
    EXPECT_TRUE(frame().windowTitle().startsWith(qs(u8"report.OUT *")));
    EXPECT_TRUE(editor().ChangedSinceLayout());
    EXPECT_TRUE(frame().EditorHasUnsavedEdits());
    frame().UpdateCommandStates();
    EXPECT_TRUE(frame().CommandAction(OrvinCommand::FileSave)->isEnabled());
    // The line map moved with the line break, typed in the middle of line
    // 1: only the later lines shift (the page break, laid-out line 3).
    EXPECT_EQ(app().LineMap()->GetSourceLine(2), 1);
    EXPECT_EQ(app().LineMap()->GetSourceLine(3), 3);
    grabWidget(frame(), "editor-tab");

    // Laying out again from the editor's text shows the new line on page 1.
    EXPECT_FALSE(pageShows(sj(u8"追記した行")));
    ASSERT_TRUE(doc().Refresh(false));
    EXPECT_TRUE(pageShows(sj(u8"追記した行")));
    EXPECT_FALSE(editor().ChangedSinceLayout());
    EXPECT_EQ(bytesOf(app().Paths().m_layoutSourcePath), editor().TextCp932());
    // The report file itself is untouched until it is saved.
    EXPECT_EQ(bytesOf(report), source);
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(OrvinWindowEditor, CharactersCp932LacksAreRefusedWithAMessage)
{
    ASSERT_TRUE(start({report}));
    showSourceTab();
    const std::string before = editor().TextCp932();

    // A Hangul syllable typed and an emoji pasted: neither goes in.
    typeAtLine(0, QString::fromUtf8("\xED\x95\x9C"));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_NE(sink.entries[0].text.find("U+D55C"), std::string::npos);
    QApplication::clipboard()->setText(QString::fromUtf8("ok \xF0\x9F\x98\x80"));
    ASSERT_TRUE(frame().OnCmdMsg(OrvinCommand::EditPaste));
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_NE(sink.entries[1].text.find("U+1F600"), std::string::npos);
    EXPECT_EQ(editor().TextCp932(), before);
    EXPECT_FALSE(doc().IsModified());

    // Japanese text pastes as plain text, line ends and all.
    QApplication::clipboard()->setText(qs(u8"貼り付け①\r\n次の行"));
    editor().GoToSourceLine(1);
    ASSERT_TRUE(frame().OnCmdMsg(OrvinCommand::EditPaste));
    EXPECT_EQ(editor().GetLine(1), sj(u8"貼り付け①"));
    EXPECT_EQ(editor().GetLine(2), sj(u8"次の行本文の一行目"));
    EXPECT_EQ(sink.entries.size(), 2u);

    // A wave dash typed goes in as CP932 reads it back.
    typeAtLine(0, QString(QChar(0x301C)));
    EXPECT_EQ(editor().document()->firstBlock().text().at(0), QChar(0xFF5E));
    EXPECT_EQ(editor().GetLine(0).substr(0, 2), "\x81\x60");
}

TEST_F(OrvinWindowEditor, SaveAsSourceAndAsCompressedReportReopenWithTheText)
{
    ASSERT_TRUE(start({report}));
    showSourceTab();
    typeAtLine(1, qs(u8"保存する行\n"));

    // As a report source: the editor's text, CR LF, reopened from the file.
    const std::string plain = platform::path::fromOsName(reportFolder + "/saved.OUT");
    answer.path = plain;
    answer.filter = 2;
    ASSERT_TRUE(runCommand(OrvinCommand::FileSaveAs));
    EXPECT_TRUE(sink.entries.empty());
    const std::string written = bytesOf(plain);
    EXPECT_NE(written.find(sj(u8"\r\n保存する行\r\n本文の一行目\r\n")), std::string::npos);
    EXPECT_EQ(app().Paths().m_documentPath, plain);
    EXPECT_EQ(doc().GetTitle(), "saved.OUT");
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(editor().GetLine(1), sj(u8"保存する行"));
    EXPECT_FALSE(frame().EditorHasUnsavedEdits());
    EXPECT_EQ(bytesOf(report), source);

    // As a compressed report: packed, reopened from the archive.
    typeAtLine(0, qs(u8"@Title;Section=1;Text=序\n"));
    const std::string packed = platform::path::fromOsName(reportFolder + "/saved.RKB");
    answer.path = packed;
    answer.filter = 1;
    ASSERT_TRUE(runCommand(OrvinCommand::FileSaveAs));
    EXPECT_TRUE(sink.entries.empty());
    ASSERT_TRUE(std::filesystem::exists(platform::path::toOsName(packed)));
    EXPECT_EQ(bytesOf(packed).substr(2, 3), "-lh");
    EXPECT_TRUE(app().Unlha().IsExtracted());
    EXPECT_EQ(app().Paths().m_documentPath, packed);
    EXPECT_EQ(editor().GetLine(0), sj(u8"@Title;Section=1;Text=序"));
    EXPECT_EQ(editor().GetLine(2), sj(u8"保存する行"));
    EXPECT_FALSE(doc().IsModified());

    // Opening the plain copy again finds its text.
    ASSERT_TRUE(app().OpenDocumentFile(plain));
    EXPECT_EQ(editor().GetLine(1), sj(u8"保存する行"));
    EXPECT_EQ(editor().GetLine(0), sj(u8"@Title;Section=1;Text=第1章"));
}

TEST_F(OrvinWindowEditor, TheCloseQuestionAnsweredEachWay)
{
    const std::string other = writeReport("other.OUT", "other report\r\n");
    ASSERT_TRUE(start({report}));
    showSourceTab();
    typeAtLine(0, qs(u8"編集\n"));

    // Cancel: the report stays with its edits.
    sink.answers.push_back(platform::MsgAnswer::Cancel);
    EXPECT_FALSE(app().OpenDocumentFile(other));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"編集されているドキュメントを保存しますか？"));
    EXPECT_EQ(sink.entries[0].buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(app().Paths().m_documentPath, report);
    EXPECT_EQ(editor().GetLine(0), sj(u8"編集"));
    EXPECT_TRUE(doc().IsModified());

    // Yes, then Cancel in the save dialog: still kept.
    sink.answers.push_back(platform::MsgAnswer::Yes);
    answer.path.clear();
    EXPECT_FALSE(app().OpenDocumentFile(other));
    EXPECT_EQ(app().Paths().m_documentPath, report);
    EXPECT_EQ(answer.asked, 1);

    // Yes and a source name: saved there, then the other report opens.
    const std::string kept = platform::path::fromOsName(reportFolder + "/kept.OUT");
    sink.answers.push_back(platform::MsgAnswer::Yes);
    answer.path = kept;
    answer.filter = 2;
    EXPECT_TRUE(app().OpenDocumentFile(other));
    EXPECT_EQ(bytesOf(kept).rfind(sj(u8"編集\r\n@Title;"), 0), 0u);
    EXPECT_EQ(app().Paths().m_documentPath, other);
    EXPECT_EQ(editor().GetLine(0), "other report");

    // No: the edits go, the file stays as it was.
    typeAtLine(0, qs(u8"捨てる"));
    sink.answers.push_back(platform::MsgAnswer::No);
    EXPECT_TRUE(app().OpenDocumentFile(report));
    EXPECT_EQ(bytesOf(other), "other report\r\n");
    EXPECT_EQ(editor().GetLine(0), sj(u8"@Title;Section=1;Text=第1章"));

    // Closing the window asks too; Cancel keeps it open.
    typeAtLine(0, qs(u8"x"));
    const size_t asked = sink.entries.size();
    sink.answers.push_back(platform::MsgAnswer::Cancel);
    frame().close();
    EXPECT_EQ(sink.entries.size(), asked + 1);
    EXPECT_TRUE(frame().isVisible());
    sink.answers.push_back(platform::MsgAnswer::No);
    frame().close();
    EXPECT_FALSE(frame().isVisible());
    EXPECT_EQ(bytesOf(report), source);
}

TEST_F(OrvinWindowEditor, AFailedSaveSaysSoAndKeepsTheReportAndItsMark)
{
    ASSERT_TRUE(start({report}));
    showSourceTab();
    typeAtLine(0, qs(u8"失われない行\n"));

    // The report's folder can no longer take files: Save fails.
    const std::string moved = reportFolder + "-moved";
    std::filesystem::rename(reportFolder, moved);
    TestPaths::writeBytes(reportFolder, "not a folder");
    ASSERT_TRUE(runCommand(OrvinCommand::FileSave));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_NE(sink.entries[0].text.find(sj(u8"作成または開くことができません")), std::string::npos);
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(doc().GetTitle(), "report.OUT *");
    EXPECT_TRUE(frame().EditorHasUnsavedEdits());
    EXPECT_EQ(editor().GetLine(0), sj(u8"失われない行"));
    // The old file is whole.
    EXPECT_EQ(TestPaths::readBytes(moved + "/report.OUT"), source);
    std::filesystem::remove(reportFolder);
    std::filesystem::rename(moved, reportFolder);

    // With the folder back the same command writes the text.
    ASSERT_TRUE(runCommand(OrvinCommand::FileSave));
    EXPECT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(bytesOf(report).rfind(sj(u8"失われない行\r\n@Title;"), 0), 0u);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(doc().GetTitle(), "report.OUT");
}

TEST_F(OrvinWindowEditor, SelectedTextAndTheEditorsMenu)
{
    ASSERT_TRUE(start({report}));
    showSourceTab();
    frame().UpdateCommandStates();
    EXPECT_FALSE(frame().CommandAction(OrvinCommand::FileSaveSelectedText)->isEnabled());
    QTextCursor cursor(editor().document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
    editor().setTextCursor(cursor);

    QMenu *menu = editor().ContextMenu();
    emit menu->aboutToShow();
    std::vector<QString> texts;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            texts.push_back(action->text());
    const std::vector<QString> expected = {qs(u8"元に戻す(&U)"), qs(u8"切り取り(&T)"), qs(u8"コピー(&C)"),
                                           qs(u8"貼り付け(&P)"), qs(u8"削除(&D)"),     qs(u8"全て選択(&L)"),
                                           qs(u8"選択テキストの保存(&S)")};
    EXPECT_EQ(texts, expected);
    EXPECT_FALSE(menu->actions().front()->isEnabled()); // nothing to undo
    QAction *saveSelection = menu->actions().back();
    EXPECT_TRUE(saveSelection->isEnabled());
    menu->popup(editor().mapToGlobal(QPoint(20, 20)));
    grabWidget(*menu, "editor-menu");
    menu->hide();

    const std::string part = platform::path::fromOsName(reportFolder + "/part.txt");
    answer.path = part;
    saveSelection->trigger();
    EXPECT_EQ(answer.proposed, platform::path::fromOsName(reportFolder + "/report.RKB"));
    EXPECT_EQ(bytesOf(part), sj(u8"本文の一行目\r\n"));
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(OrvinWindowEditor, PageBreakOperationsOfTheEditor)
{
    const std::string text = sj(u8"@Contents;\r\n@f;\r\nA\r\n@f;\r\nB\r\n1\r\n@f;Current=10;\r\n1x\r\n@f;\r\n@TitlePage_Begin;\r\n@TitlePage_End;\r\n");
    ASSERT_TRUE(start({writeReport("breaks.OUT", text)}));
    const int lines = editor().GetLineCount();
    editor().RemoveAllPageBreaks();
    // The bound breaks stay; the others become empty lines.
    EXPECT_EQ(editor().GetLineCount(), lines);
    EXPECT_EQ(editor().GetLine(1), "@f;");
    EXPECT_EQ(editor().GetLine(3), "");
    EXPECT_EQ(editor().GetLine(6), "");
    EXPECT_EQ(editor().GetLine(8), "@f;");
    // A lone "1" was turned into "@f;" by the preprocessor and went too.
    EXPECT_EQ(editor().GetLine(5), "");
    EXPECT_FALSE(editor().DeletePageBreak(7)); // "1x" is text
    EXPECT_TRUE(editor().DeletePageBreak(8));
    EXPECT_EQ(editor().GetLineCount(), lines - 1);
    EXPECT_EQ(editor().GetLine(8), "@TitlePage_Begin;");
    editor().InsertPageBreak(2);
    EXPECT_EQ(editor().GetLine(2), "@f;");
    EXPECT_EQ(editor().GetLine(3), "A");
    editor().document()->undo();
    EXPECT_EQ(editor().GetLine(2), "A");
}

TEST_F(OrvinWindowEditor, TimeLinesAreStampedWhenSaved)
{
    const std::string text = "@Time;Format=%Y;\r\n@Time;Switch=1;\r\n@Time;IniSaveData=99;\r\nbody\r\n";
    const std::string path = writeReport("time.OUT", text);
    ASSERT_TRUE(start({path}));
    editor().StampTimeLines();
    const std::string year = std::to_string(QDateTime::currentDateTime().date().year());
    EXPECT_EQ(editor().GetLine(0), "@Time;Format=%Y;IniSaveData=" + year + ";");
    EXPECT_EQ(editor().GetLine(1), "@Time;Switch=1;");
    EXPECT_EQ(editor().GetLine(2), "@Time;IniSaveData=99;");
}

TEST_F(OrvinWindowEditor, FindInTheSourceTabAndBeepWhenNothingIsFound)
{
    ASSERT_TRUE(start({report}));
    showSourceTab();
    editor().moveCursor(QTextCursor::Start);
    auto driver = std::make_unique<ScopedModalDialogDriver>([](QDialog &dialog) {
        auto &find = dynamic_cast<CFind &>(dialog);
        find.show();
        grabWidget(find, "editor-find-dialog");
        find.TextField()->setText(QStringLiteral("title"));
        find.accept();
        return find.result();
    });
    // The frame gives the find command to the editor while its tab is active.
    ASSERT_TRUE(runCommand(OrvinCommand::EditFind));
    driver.reset();
    EXPECT_EQ(editor().textCursor().selectedText(), QStringLiteral("Title"));
    EXPECT_EQ(editor().textCursor().blockNumber(), 0);
    ASSERT_TRUE(runCommand(OrvinCommand::FindDown));
    EXPECT_EQ(editor().textCursor().blockNumber(), 3);
    EXPECT_EQ(editor().NotFoundCount(), 0);
    ASSERT_TRUE(runCommand(OrvinCommand::FindDown));
    EXPECT_EQ(editor().NotFoundCount(), 1);
    EXPECT_EQ(editor().textCursor().blockNumber(), 3);
    ASSERT_TRUE(runCommand(OrvinCommand::FindUp));
    EXPECT_EQ(editor().textCursor().blockNumber(), 0);
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(OrvinWindowEditor, AFileDroppedOnTheEditorIsOpened)
{
    const std::string other = writeReport("dropped.OUT", "dropped report\r\n");
    ASSERT_TRUE(start({report}));
    showSourceTab();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(platform::path::toOsName(other)))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor().viewport(), &enter);
    QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor().viewport(), &move);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor().viewport(), &drop);
    QApplication::processEvents();
    EXPECT_EQ(app().Paths().m_documentPath, other);
    EXPECT_EQ(editor().GetLine(0), "dropped report");
    EXPECT_EQ(bytesOf(report), source);
}

TEST_F(OrvinWindowEditor, FiguresGoIntoTheCompressedReportUnderTheirBareNames)
{
    std::filesystem::create_directories(reportFolder + "/figs");
    std::filesystem::copy_file(TEST_FIXTURES_DIR "/dxf/r12_ansi932_crlf.dxf", reportFolder + "/figs/plan.dxf");
    const std::string path = writeReport("figure.OUT", "text\r\n@Grap=figs/plan.dxf;Width=3;\r\nmore\r\n");
    ASSERT_TRUE(start({path}));
    const std::string packed = platform::path::fromOsName(reportFolder + "/figure.RKB");
    answer.path = packed;
    answer.filter = 1;
    ASSERT_TRUE(runCommand(OrvinCommand::FileSaveAs));
    EXPECT_TRUE(sink.entries.empty());
    // Reopened from the archive: the figure lies in the extraction folder
    // and the source names it without a folder.
    ASSERT_TRUE(app().Unlha().IsExtracted());
    EXPECT_TRUE(platform::path::isPlainFile(app().Unlha().GetExtractionFolder() + "/plan.dxf"));
    EXPECT_EQ(editor().GetLine(1), "@Grap=plan.dxf;Width=3;");
}

TEST_F(OrvinWindowEditor, BytesShiftJisCannotReadAreReportedAtLoad)
{
    // Line 2 ends in a lone lead byte; 0xFD is no Shift-JIS byte at all.
    ASSERT_TRUE(start({writeReport("bad.OUT", "fine\r\nbroken \x81\r\n\xFD\r\n")}));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text.rfind(sj(u8"ソースの 2 行目に"), 0), 0u);
    EXPECT_EQ(editor().GetLine(0), "fine");
}

TEST_F(OrvinWindowEditor, UnreadableBytesAreReportedOnceWithTheirFirstLine)
{
    // Lines cut by the 64 KiB blocks the check reads.
    const std::string block(65535, 'a');
    const struct {
        std::string bytes;
        int line; // 0: nothing to report
    } cases[] = {
        {block + "\r\n\x82\xA0\r\n", 0},             // a CR LF across the block end
        {block + "\x82\xA0\r\n", 0},                   // a character across it
        {block.substr(1) + "\x81\r\nok\r\n", 1},        // a lead byte, then a CR LF across it
        {block.substr(1) + "\x81\rx\r\n", 1},           // a lead byte, then a lone CR across it
        {block + "\n\xFD", 2},
        {"fine\r\n\x82\xA0\r\n", 0},              // a hiragana reads back
        {"a\rb\r\n", 0},                             // a carriage return inside a line stays
        {"one\r\ntwo\r\n\xFD\r\n", 3},             // no Shift-JIS byte
        {"one\r\n\x81\r\n", 2},                     // a lead byte before the line end
        {"one\r\ntwo \xEE\xEF\r\n", 2},            // a code written back as another one
        {"one\n\x81\rx\n", 2},                       // a lead byte before a lone carriage return
        {"end \x81", 1},                              // a lead byte at the end of the file
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.size() > 40 ? c.bytes.substr(c.bytes.size() - 20) : c.bytes);
        sink.entries.clear();
        ASSERT_TRUE(start({writeReport("bytes.OUT", c.bytes)}));
        showSourceTab();
        ASSERT_EQ(sink.entries.size(), c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_EQ(sink.entries[0].text.rfind(sj(u8"ソースの ") + std::to_string(c.line) + sj(u8" 行目に"), 0), 0u);
        }
    }
}

TEST_F(OrvinWindowEditor, TheTextIsReadWhenTheSourceTabIsFirstShown)
{
    ASSERT_TRUE(start({report}));
    // The first page is shown without the editor's text, and the commands'
    // states do not need it.
    frame().UpdateCommandStates();
    EXPECT_TRUE(editor().document()->isEmpty());
    showSourceTab();
    EXPECT_EQ(editor().TextCp932(), bytesOf(app().Paths().m_layoutSourcePath));
    EXPECT_EQ(editor().textCursor().blockNumber(), 0);
    EXPECT_FALSE(editor().document()->isUndoAvailable());
    EXPECT_FALSE(doc().IsModified());
    // A second open takes the new report's text the same way.
    const std::string other = writeReport("other.OUT", "other report\r\n");
    frame().TabWindow()->SetActiveTab(0);
    QApplication::processEvents();
    ASSERT_TRUE(app().OpenDocumentFile(other));
    EXPECT_EQ(editor().GetLine(0), "other report");
    EXPECT_FALSE(doc().IsModified());
}

namespace {

class FontAnswer : public IRkFontDialogRunner {
public:
    bool Run(QFont &font, QWidget *parent) override
    {
        QFontDialog dialog(font, parent);
        dialog.show();
        grabWidget(dialog, "editor-font-dialog");
        offered = font;
        font.setFamily(QStringLiteral("IPAGothic"));
        font.setPointSize(12);
        font.setBold(true);
        return true;
    }
    QFont offered;
};

}

TEST_F(OrvinWindowEditor, TheSourceFontIsChosenAndKeptInTheProfile)
{
    ASSERT_TRUE(start({report}));
    FontAnswer font;
    SetRkFontDialogRunner(&font);
    ASSERT_TRUE(runCommand(OrvinCommand::SourceViewFont));
    SetRkFontDialogRunner(nullptr);
    EXPECT_DOUBLE_EQ(font.offered.pointSizeF(), 10.0); // 200 twips
    EXPECT_EQ(app().Stores().m_appProfile->GetString("Source", "FontName", ""), "IPAGothic");
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("Source", "FontHeight", 0), 240);
    EXPECT_EQ(app().Stores().m_appProfile->GetInt("Source", "FontStyle", 0), 0x40000001);
    EXPECT_TRUE(editor().font().bold());
    EXPECT_DOUBLE_EQ(editor().font().pointSizeF(), 12.0);
}

TEST_F(OrvinWindowEditor, WithoutAReportTheSourceTabTakesNoInput)
{
    ASSERT_TRUE(start({}));
    showSourceTab();
    EXPECT_TRUE(editor().isVisible());
    EXPECT_FALSE(editor().isEnabled());
    EXPECT_EQ(editor().GetTextLength(), 0);
    frame().UpdateCommandStates();
    for (unsigned command : {OrvinCommand::FileSave, OrvinCommand::FileSaveAs, OrvinCommand::FileSendMail,
                             OrvinCommand::LoadSettings, OrvinCommand::SaveSettings})
        EXPECT_FALSE(frame().CommandAction(command)->isEnabled()) << command;
    ASSERT_TRUE(app().OpenDocumentFile(report));
    showSourceTab();
    EXPECT_TRUE(editor().isEnabled());
}

TEST_F(OrvinWindowEditor, InputMethodTextAndGoingToALine)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(start({writeReport("long.OUT", text)}));
    showSourceTab();
    editor().resize(400, 200);

    // A composed text is committed when CP932 holds it, refused otherwise.
    editor().GoToSourceLine(0);
    QInputMethodEvent composed(QString(), {});
    composed.setCommitString(qs(u8"漢字"));
    QApplication::sendEvent(&editor(), &composed);
    EXPECT_EQ(editor().GetLine(0), sj(u8"漢字line 0"));
    QInputMethodEvent refused(QString(), {});
    refused.setCommitString(QString::fromUtf8("\xE2\x82\xA9")); // the won sign
    QApplication::sendEvent(&editor(), &refused);
    EXPECT_EQ(editor().GetLine(0), sj(u8"漢字line 0"));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_NE(sink.entries[0].text.find("U+20A9"), std::string::npos);

    // Going to a line puts it fourth from the top.
    editor().GoToSourceLine(120);
    EXPECT_EQ(editor().textCursor().blockNumber(), 120);
    EXPECT_EQ(editor().verticalScrollBar()->value(), 117);
    // A laid-out line goes through the line map.
    editor().GoToLaidOutLine(51);
    EXPECT_EQ(editor().textCursor().blockNumber(), 50);
}

TEST_F(OrvinWindowEditor, CtrlSInTheEditorSavesTheSource)
{
    ASSERT_TRUE(start({report}));
    showSourceTab();
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    typeAtLine(0, qs(u8"鍵で保存\n"));
    frame().UpdateCommandStates();
    QTest::keyClick(&editor(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(bytesOf(report).rfind(sj(u8"鍵で保存\r\n@Title;"), 0), 0u);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(answer.asked, 0); // no dialog for a plain report
}

TEST_F(OrvinWindowEditor, PageBreakCommandsChangeTheSourceInTheEditor)
{
    ASSERT_TRUE(start({report}));
    ASSERT_EQ(doc().GetPageTables().PageCount(), 2);
    // From the page view: every page break goes, the text keeps its lines.
    const int lines = editor().GetLineCount();
    ASSERT_TRUE(runCommand(OrvinCommand::DeleteAllPageBreaks));
    EXPECT_EQ(editor().GetLineCount(), lines);
    EXPECT_EQ(editor().GetLine(2), "");
    EXPECT_EQ(doc().GetPageTables().PageCount(), 1);
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(bytesOf(app().Paths().m_layoutSourcePath), editor().TextCp932());
    // The source tab follows the page view to its first line.
    showSourceTab();
    EXPECT_EQ(editor().textCursor().blockNumber(), 0);
    editor().document()->undo();
    EXPECT_EQ(editor().GetLine(2), "@f;");
}

TEST_F(OrvinWindowEditor, ACarriageReturnInsideALineStaysWhereItWas)
{
    const std::string text = "a\rb\r\nnext\r\n";
    const std::string path = writeReport("cr.OUT", text);
    ASSERT_TRUE(start({path}));
    // One line for the editor as for the layout, and written back as read.
    EXPECT_EQ(editor().GetLine(0), "a\rb");
    EXPECT_EQ(editor().GetLine(1), "next");
    EXPECT_TRUE(sink.entries.empty());
    typeAtLine(1, QStringLiteral("n"));
    ASSERT_TRUE(runCommand(OrvinCommand::FileSave));
    EXPECT_EQ(bytesOf(path), "a\rb\r\nnnext\r\n");
}

TEST_F(OrvinWindowEditor, AWorkCopyThatCannotBeWrittenStopsACompressedSave)
{
    ASSERT_TRUE(start({report}));
    showSourceTab();
    typeAtLine(0, qs(u8"新しい行\n"));
    // The work copy's name is taken by a folder: nothing can be written there.
    const std::string work = platform::path::toOsName(app().Paths().m_layoutSourcePath);
    std::filesystem::remove(work);
    std::filesystem::create_directory(work);
    const std::string packed = platform::path::fromOsName(reportFolder + "/never.RKB");
    answer.path = packed;
    answer.filter = 1;
    ASSERT_TRUE(runCommand(OrvinCommand::FileSaveAs));
    ASSERT_FALSE(sink.entries.empty());
    EXPECT_NE(sink.entries[0].text.find(sj(u8"作業ファイル")), std::string::npos);
    // No archive without the edits in it; the report keeps its mark.
    EXPECT_FALSE(std::filesystem::exists(platform::path::toOsName(packed)));
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(app().Paths().m_documentPath, report);
    EXPECT_EQ(editor().GetLine(0), sj(u8"新しい行"));
    std::filesystem::remove(work);
}

TEST_F(OrvinWindowEditor, TheSaveDialogOffersBothFormsAndTheChosenOneIsWritten)
{
    ASSERT_TRUE(start({report}));
    SetRkFileDialogRunner(nullptr); // the program's own dialog
    const std::string path = reportFolder + "/chosen.OUT";
    QStringList filters;
    QString proposed, renamed;
    ScopedModalDialogDriver driver([&](QDialog &dialog) {
        auto &box = dynamic_cast<QFileDialog &>(dialog);
        grabWidget(box, "save-as-dialog");
        filters = box.nameFilters();
        proposed = box.selectedFiles().value(0);
        // The source form: the proposed name follows it.
        box.selectNameFilter(filters.value(1));
        QApplication::processEvents();
        renamed = box.selectedFiles().value(0);
        // The name typed into the dialog's name field.
        auto *name = box.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return int(QDialog::Rejected);
        name->setText(QStringLiteral("chosen.OUT"));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(runCommand(OrvinCommand::FileSaveAs));
    EXPECT_EQ(filters, (QStringList{qs(u8"Orvinバイナリ(*.RKB)"), qs(u8"Orvinソース(*.OUT)")}));
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/report.RKB"))) << proposed.toStdString();
    EXPECT_TRUE(renamed.endsWith(QStringLiteral("/report.OUT"))) << renamed.toStdString();
    EXPECT_EQ(TestPaths::readBytes(path), source);
    EXPECT_EQ(app().Paths().m_documentPath, platform::path::fromOsName(path));
    EXPECT_TRUE(sink.entries.empty());
}

// A save cut off by a kill leaves its packed file and the archiver's
// temporary beside the report; the next save of the same report removes
// them and leaves nothing of its own.
TEST_F(OrvinWindowEditor, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    TestPaths::writeBytes(reportFolder + "/saved.RKB.lzh", "half an archive");
    TestPaths::writeBytes(reportFolder + "/.unlha-Ab12Cd", "half an archive");
    ASSERT_TRUE(start({report}));
    answer.path = platform::path::fromOsName(reportFolder + "/saved.RKB");
    answer.filter = 1;
    ASSERT_TRUE(runCommand(OrvinCommand::FileSaveAs));
    EXPECT_TRUE(sink.entries.empty());
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(reportFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"report.OUT", "saved.RKB"}));
    EXPECT_EQ(bytesOf(answer.path).substr(2, 3), "-lh");
}

namespace {

// The member names of an archive, sorted.
std::vector<std::string> sortedMembers(const std::string &archive)
{
    std::vector<std::string> names = archivetest::members(archive);
    std::sort(names.begin(), names.end());
    return names;
}

}

// A received compressed report whose source and settings name files outside
// it (by full path): saving it again packs none of them, the references stay
// as they were written, nothing of an outside file's text goes in, and the
// user is told which files were left out.
TEST_F(OrvinWindowEditor, AReceivedArchivePacksNothingFromOutsideItsFolder)
{
    const std::string secrets = TestPaths::freshFolder("private");
    TestPaths::writeBytes(secrets + "/private.txt", "the private text\r\n");
    TestPaths::writeBytes(secrets + "/insert.txt", "an inserted private line\r\n");
    TestPaths::writeBytes(secrets + "/logo.png", "a private picture");
    const std::string grap = "@Grap=" + secrets + "/private.txt;Width=3;";
    const std::string insert = "@Insert=" + secrets + "/insert.txt";
    const std::string received = TestPaths::freshFolder("received");
    TestPaths::writeBytes(received + "/hostile.out", "first line\r\n" + grap + "\r\n" + insert + "\r\n@Grap=plan.dxf;Width=3;\r\n");
    std::filesystem::copy_file(TEST_FIXTURES_DIR "/dxf/r12_ansi932_crlf.dxf", received + "/plan.dxf");
    TestPaths::writeBytes(received + "/Orvin.ini", "[Logo]\r\nBitmapFile=" + secrets + "/logo.png\r\n");
    const std::string archive = platform::path::fromOsName(reportFolder + "/hostile.RKB");
    archivetest::runArchiver("a \"" + archive + "\" \"" + received + "/hostile.out\" \"" + received + "/plan.dxf\" \"" + received
             + "/Orvin.ini\" -n");

    ASSERT_TRUE(start({archive}));
    ASSERT_TRUE(app().Unlha().IsExtracted());
    // The outside file was not read into the report.
    EXPECT_EQ(editor().GetLine(2), insert);
    EXPECT_FALSE(pageShows("an inserted private line"));
    showSourceTab();
    typeAtLine(0, qs(u8"編集\n"));
    ASSERT_TRUE(runCommand(OrvinCommand::FileSave));
    ASSERT_EQ(sink.entries.size(), 1u);
    const std::string &said = sink.entries[0].text;
    EXPECT_EQ(said.rfind(sj(u8"次のファイルは圧縮レポートの展開フォルダの外にあるため"), 0), 0u) << said;
    for (const char *name : {"/private.txt", "/insert.txt", "/logo.png"})
        EXPECT_NE(said.find(secrets + name), std::string::npos) << name;
    EXPECT_FALSE(doc().IsModified());

    // The report, its settings, its sticky notes and the figure that came
    // with it; nothing else.
    const std::vector<std::string> packed = sortedMembers(archive);
    ASSERT_EQ(packed.size(), 5u) << ::testing::PrintToString(packed);
    EXPECT_EQ(packed[0], "Orvin.ini");
    EXPECT_EQ(packed[1], "Orvin.org");
    EXPECT_EQ(packed[2].rfind("RKF", 0), 0u) << packed[2];
    EXPECT_EQ(packed[3], "plan.dxf");
    EXPECT_EQ(packed[4].substr(packed[4].size() - 4), ".out");
    const std::string unpacked = TestPaths::freshFolder("unpacked");
    archivetest::runArchiver("e \"" + archive + "\" \"" + unpacked + "/\" -n");
    const std::string packedSource = TestPaths::readBytes(unpacked + "/" + packed[4]);
    EXPECT_NE(packedSource.find(grap + "\r\n"), std::string::npos) << packedSource;
    EXPECT_NE(packedSource.find(insert + "\r\n"), std::string::npos) << packedSource;
    EXPECT_NE(packedSource.find("@Grap=plan.dxf;"), std::string::npos) << packedSource;
    EXPECT_EQ(packedSource.find("private line"), std::string::npos) << packedSource;
    EXPECT_NE(TestPaths::readBytes(unpacked + "/Orvin.ini").find("BitmapFile=" + secrets + "/logo.png"),
              std::string::npos);
}

// A report the user opened as a plain source keeps the full-path rule: the
// file it names goes into the archive under its bare name.
TEST_F(OrvinWindowEditor, APlainReportPacksTheFilesItNamesByFullPath)
{
    const std::string elsewhere = TestPaths::freshFolder("elsewhere");
    TestPaths::writeBytes(elsewhere + "/notes.txt", "the user's own text\r\n");
    const std::string path = writeReport("own.OUT", "text\r\n@Grap=" + elsewhere + "/notes.txt;Width=3;\r\n");
    ASSERT_TRUE(start({path}));
    answer.path = platform::path::fromOsName(reportFolder + "/own.RKB");
    answer.filter = 1;
    ASSERT_TRUE(runCommand(OrvinCommand::FileSaveAs));
    EXPECT_TRUE(sink.entries.empty());
    const std::vector<std::string> packed = sortedMembers(answer.path);
    EXPECT_NE(std::find(packed.begin(), packed.end(), "notes.txt"), packed.end());
}

TEST_F(OrvinWindowEditor, APageBreakGoesIntoAReportOfTheSizeTheCalculationWrites)
{
    // About 90,000 characters, most of one page after another.
    std::string big;
    for (int i = 0; i < 3000; ++i)
        big += "line " + std::to_string(i) + " of a long calculation report text\r\n";
    ASSERT_GT(big.size(), 65536u);
    ASSERT_TRUE(start({writeReport("big.OUT", big)}));
    ASSERT_GT(editor().GetTextLength(), 65536);
    const int before = doc().GetPageTables().PageCount();
    ScopedModalDialogDriver driver([&](QDialog &dialog) {
        auto *box = dynamic_cast<CDlgNewPageInsert *>(&dialog);
        if (!box)
            return int(QDialog::Rejected);
        QTest::keyClicks(box->LineField(), QStringLiteral("10"));
        QTest::mouseClick(box->OkButton(), Qt::LeftButton);
        return dialog.result();
    });
    ASSERT_TRUE(runCommand(OrvinCommand::InsertPageBreak));
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_EQ(editor().GetLine(9), "@f;");
    EXPECT_EQ(doc().GetPageTables().PageCount(), before + 1);
}

TEST_F(OrvinWindowEditor, SaveAsOfTheCommandLinesReportStartsInTheDocumentsFolderWhenThereIsOne)
{
    const std::string settings = TestPaths::freshFolder("settings");
    ASSERT_TRUE(start({"-ini" + platform::path::fromOsName(settings), report}));
    // No documents folder in this home: the report's own folder.
    const std::string documents = std::string(std::getenv("HOME")) + "/Documents";
    std::filesystem::remove_all(documents);
    ASSERT_TRUE(runCommand(OrvinCommand::FileSaveAs));
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(answer.folder, platform::path::fromOsName(reportFolder) + "/");
    std::filesystem::create_directories(documents);
    ASSERT_TRUE(runCommand(OrvinCommand::FileSaveAs));
    EXPECT_EQ(answer.folder, platform::path::fromOsName(documents) + "/");
    std::filesystem::remove_all(documents);
    EXPECT_TRUE(sink.entries.empty());
}
