// Marlo as a user starts it: the application and frame built as main
// builds them, driven through the frame's commands and dialogs.
#include "support/GridTyping.h"
#include "support/MarloRun.h"

#include "calc/model/CCommandPoster.h"
#include "calc/model/MarloCommands.h"
#include "calc/ui/CAboutDlg.h"
#include "calc/ui/CDlgPageView1.h"
#include "calc/ui/CDlgPageView2.h"
#include "calc/ui/CDlgUnit.h"
#include "calc/ui/CDlgShape.h"
#include "calc/ui/CDlgView.h"
#include "calc/ui/CDlgWater.h"
#include "calc/ui/CMarloView.h"
#include "calc/ui/CPropertySheetTab.h"
#include "platform/dc/DcTypes.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/shell/FileTypes.h"
#include "platform/sjis/Sjis.h"
#include "support/PrivateDesktop.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QThread>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <csignal>
#include <sys/types.h>

using marlotest::MarloRun;
using marlotest::runModal;

namespace {

using platform::sjis::qs;
using platform::sjis::sj;

// The grid hands out its text in the program's own encoding. Going through QString gives UTF-8, so
// the result compares directly with the plain string literals in the tests.
std::string cellText(const CColorGrid &grid, int column, int row)
{
    return platform::sjis::toQString(grid.CellText(column, row)).toStdString();
}

// A command without an action counts as disabled, so EXPECT_FALSE on this helper does not tell a
// greyed command from one the frame does not know.
bool enabled(CMainFrame &frame, int command)
{
    QAction *action = frame.CommandAction(command);
    return action && action->isEnabled();
}

// Each test works on its own copy of the sample design in a fresh folder, with message boxes
// recorded in the sink instead of shown. Tests script the sink's answers and read back its
// entries, and many clear the entries first so that they count only the messages of the step under
// test.
class MarloProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings kept by an earlier test must not reach this one: the sample test, for example,
        // expects exactly one recent file. The result is ignored because the file may not exist
        // yet. The variable has to be set before the tests run.
        std::remove(std::getenv("ORVIN_REGISTRY_USER"));
        folder = QString::fromStdString(TestPaths::freshFolder("marlo"));
        design = folder + QStringLiteral("/sample.mld");
        // QFile::copy does not overwrite, so this relies on the folder being fresh. Tests save
        // over the copy, which leaves the shared sample as it was.
        ASSERT_TRUE(QFile::copy(marlotest::sampleDesign(), design));
    }

    // Declared before the guard, which takes its address: members are destroyed in reverse order,
    // so the sink is still alive when the guard goes.
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard{&sink};
    QString folder;
    QString design;
};

}

TEST_F(MarloProgram, StartsWithoutArgumentsOnANewSiDocument)
{
    MarloRun run;
    ASSERT_TRUE(run.started);
    CMainFrame &frame = run.frame();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.windowTitle(), qs(u8"新規 - Marlo"));
    EXPECT_EQ(frame.UnitPaneText(), qs(u8"SI単位"));
    EXPECT_EQ(frame.CalcPaneText(), qs(u8"未計算"));
    // Nothing has been calculated yet, so the two commands that need results are off, while
    // calculating and changing units are possible from the start.
    EXPECT_FALSE(enabled(frame, marlocmd::ReportOutput));
    EXPECT_FALSE(enabled(frame, marlocmd::ResultView));
    EXPECT_TRUE(enabled(frame, marlocmd::Calculate));
    EXPECT_TRUE(enabled(frame, marlocmd::UnitSystem));
    // Every input dialog of the chain is open to the user.
    for (int command : marlocmd::InputChain)
        EXPECT_TRUE(enabled(frame, command)) << command;
    // Tool bar: New, Open, Save, report, About.
    QStringList tools;
    // Each action's object name is its command number and separators are written as a bar, so one
    // string comparison covers which tools there are, their order and their grouping.
    for (QAction *action : frame.ToolBar()->actions())
        tools << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    EXPECT_EQ(tools.join(QLatin1Char(' ')), QStringLiteral("57600 57601 57603 | 32779 | 57664"));
    // No manual beside the program: only the About item.
    ASSERT_EQ(frame.HelpMenu()->actions().size(), 1);
    EXPECT_EQ(frame.HelpMenu()->actions()[0]->text(), qs(u8"ﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    // A disabled command does nothing, posted or chosen.
    EXPECT_FALSE(frame.OnCommand(marlocmd::ReportOutput));

    frame.resize(640, 400);
    // The picture is for looking at only. The result of the save is not checked, so a missing
    // picture does not fail the test.
    frame.grab().save(QStringLiteral("/tmp/m20_main_window.png"));
}

TEST_F(MarloProgram, SampleCalculatesAndTheResultPagesShowTheChecks)
{
    MarloRun run({design});
    ASSERT_TRUE(run.started);
    CMainFrame &frame = run.frame();
    EXPECT_EQ(frame.windowTitle(), qs(u8"sample.mld - Marlo"));
    EXPECT_EQ(frame.CalcPaneText(), qs(u8"未計算"));
    ASSERT_EQ(run.app.RecentFiles().size(), 1);

    frame.CommandAction(marlocmd::Calculate)->trigger();
    // ASSERT rather than EXPECT, because back() on an empty list is undefined.
    ASSERT_FALSE(sink.entries.empty());
    EXPECT_EQ(sink.entries.back().text, sj(u8"計算が正常に終了しました。"));
    EXPECT_EQ(frame.CalcPaneText(), qs(u8"計算済"));
    // Calculating counts as a change to the document because the results are saved with it: a
    // calculated design that is saved and opened again comes up as calculated.
    EXPECT_TRUE(run.doc().IsModified());
    ASSERT_TRUE(enabled(frame, marlocmd::ResultView));
    EXPECT_TRUE(enabled(frame, marlocmd::ReportOutput));

    // Set inside the dialog handler and checked after it. An ASSERT in the handler leaves only the
    // handler, and if no dialog came up none of its checks would run; the flag turns that case
    // into a failure.
    bool shown = false;
    // The first callable issues the command that opens the dialog, the second receives the open
    // dialog. The handler has to close it at its end, or the command would not return.
    runModal([&] { frame.CommandAction(marlocmd::ResultView)->trigger(); },
             [&](QDialog &dialog) {
                 auto *view = qobject_cast<CDlgView *>(&dialog);
                 ASSERT_NE(view, nullptr);
                 shown = true;
                 EXPECT_EQ(view->windowTitle(), qs(u8"計算結果表示"));
                 ASSERT_EQ(view->Tab()->GetPageCount(), 2);
                 EXPECT_EQ(view->Tab()->TabBar()->tabText(0), qs(u8"安定計算"));
                 EXPECT_EQ(view->Tab()->TabBar()->tabText(1), qs(u8"応力度計算"));

                 const CColorGrid &stable = view->StabilityPage()->Grid();
                 // One heading row and six cases: the normal cases are in rows 1 to 3 and the
                 // seismic ones in rows 4 to 6, which is why the group names are looked up in rows
                 // 1 and 4.
                 EXPECT_EQ(stable.GetRows(), 7);
                 EXPECT_EQ(stable.GetColumns(), 6);
                 EXPECT_EQ(cellText(stable, 0, 1), "常　時");
                 EXPECT_EQ(cellText(stable, 0, 4), "地震時");
                 EXPECT_EQ(cellText(stable, 1, 1), "常時1");
                 EXPECT_EQ(cellText(stable, 4, 0), "地盤反力(kN/m^2)\nQ_m_a_x    Q_a");
                 // A check cell shows the value, the relation that holds and the limit. Here the
                 // value has to stay below its limit, in the next column above it, so the sign
                 // alone does not tell a pass from a failure.
                 EXPECT_EQ(cellText(stable, 2, 1), "0.060 < 0.667");
                 EXPECT_EQ(cellText(stable, 3, 1), "2.552 > 1.5");
                 EXPECT_EQ(cellText(stable, 5, 1), "OK");
                 // Seismic case 3 slides: Fs 1.187 below 1.2.
                 EXPECT_EQ(cellText(stable, 3, 6), "1.187 < 1.2");
                 // Only the cell of the failed check turns red. Column 2 of the same row passes
                 // and keeps its colour, yet the verdict of the whole row is OUT.
                 EXPECT_EQ(stable.GetCellTextColor(3, 6), platform::dc::rgb(255, 0, 0));
                 EXPECT_NE(stable.GetCellTextColor(2, 6), platform::dc::rgb(255, 0, 0));
                 EXPECT_EQ(cellText(stable, 5, 6), "OUT");
                 EXPECT_EQ(stable.IsReadOnly(), 1);

                 // Box joint only and a toe: three sections per case.
                 const CColorGrid &stress = view->StressPage()->Grid();
                 // A heading row plus three section rows for each of the six cases, 19 in all.
                 // Case 1 therefore takes rows 1 to 3, with the section names in column 2.
                 EXPECT_EQ(stress.GetRows(), 1 + 6 * 3);
                 EXPECT_EQ(cellText(stress, 2, 1), "たて壁");
                 EXPECT_EQ(cellText(stress, 2, 2), "つま先");
                 EXPECT_EQ(cellText(stress, 2, 3), "かかと");
                 EXPECT_EQ(cellText(stress, 1, 1), "常時1");
                 // The case name is one merged cell over the three section rows of its case, so
                 // its height is measured from three rows and not from one.
                 EXPECT_EQ(stress.GetSpanHeight(1, 1), stress.GetRowHeight(1) * 3 + 2);
                 EXPECT_EQ(cellText(stress, 3, 0), "圧縮応力度\n(N/mm^2)\nσ_c    σ_c_a");
                 EXPECT_EQ(cellText(stress, 6, 1), "OK");

                 // Grabbing the view renders the page that is current, so each page is selected
                 // before its picture is taken.
                 view->Tab()->SetCurPage(0);
                 view->grab().save(QStringLiteral("/tmp/m20_result_stability.png"));
                 view->Tab()->SetCurPage(1);
                 view->grab().save(QStringLiteral("/tmp/m20_result_stress.png"));
                 // The dialogs name their buttons by number. "1" is the one that ends a dialog
                 // with its input accepted, as the unit, shape and water tests rely on.
                 dialog.findChild<QPushButton *>(QStringLiteral("1"))->click();
             });
    EXPECT_TRUE(shown);
}

TEST_F(MarloProgram, UnitDialogSwitchesTheSystemThroughTheOptionsMenu)
{
    MarloRun run({design});
    ASSERT_TRUE(run.started);
    CMainFrame &frame = run.frame();
    // Calculated first, so that the switch of units has results to throw away. Without this the
    // "not calculated" pane and the disabled report command below would prove nothing.
    frame.CommandAction(marlocmd::Calculate)->trigger();
    // Drops the message of the calculation, so that the count below covers the unit dialog alone.
    sink.entries.clear();
    runModal([&] { frame.CommandAction(marlocmd::UnitSystem)->trigger(); },
             [&](QDialog &dialog) {
                 auto *unit = qobject_cast<CDlgUnit *>(&dialog);
                 ASSERT_NE(unit, nullptr);
                 // The sample is an SI design. If this did not hold, the click on the conventional
                 // button would change nothing and the test would lose its point.
                 EXPECT_TRUE(unit->SiButton()->isChecked());
                 unit->ConventionalButton()->click();
                 unit->findChild<QPushButton *>(QStringLiteral("1"))->click();
             });
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text,
              sj(u8"単位系に関わるデータをクリアしました。\n\n入力データを確認し、再計算してください。"));
    EXPECT_EQ(frame.UnitPaneText(), qs(u8"従来単位"));
    EXPECT_EQ(frame.CalcPaneText(), qs(u8"未計算"));
    EXPECT_FALSE(enabled(frame, marlocmd::ReportOutput));
    // Reads the document itself, because the status pane alone would not show that the input data
    // carries values of the conventional system.
    EXPECT_DOUBLE_EQ(run.doc().m_inputData.m_weight.m_gammaC, 2.5);
}

TEST_F(MarloProgram, SaveAsReopenNewAndTheCloseQuestion)
{
    // Declared outside the inner block because both runs need the path: the first saves to it, the
    // second opens it.
    const QString saved = folder + QStringLiteral("/second.mld");
    {
        MarloRun run({design});
        ASSERT_TRUE(run.started);
        CMainFrame &frame = run.frame();
        // Stands in for the file dialog. It also checks the request, which must be for saving and
        // propose the present file name, and then answers with the new path.
        run.app.SetFileChooser([&](bool save, const QString &proposed) {
            EXPECT_TRUE(save);
            EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("sample.mld"));
            return saved;
        });
        // Leaves the document modified and calculated, so the cleared flag after Save As is a real
        // change and the saved file holds results for the second run to find.
        frame.CommandAction(marlocmd::Calculate)->trigger();
        frame.CommandAction(marloframe::FileSaveAs)->trigger();
        EXPECT_FALSE(run.doc().IsModified());
        EXPECT_EQ(frame.windowTitle(), qs(u8"second.mld - Marlo"));
        EXPECT_EQ(run.app.RecentFiles().value(0), QFileInfo(saved).absoluteFilePath());

        // A change, then New: the close question; Cancel keeps the document.
        run.doc().SetModifiedFlag(true);
        sink.entries.clear();
        // The sink plays the user: the next question is answered with Cancel. The title still
        // naming second.mld shows that New was given up and not only that the question came.
        sink.answers = {platform::MsgAnswer::Cancel};
        frame.CommandAction(marloframe::FileNew)->trigger();
        ASSERT_EQ(sink.entries.size(), 1u);
        EXPECT_EQ(sink.entries[0].text, sj(u8"second.mld への変更を保存しますか?"));
        EXPECT_EQ(sink.entries[0].buttons, platform::MsgButtons::YesNoCancel);
        EXPECT_EQ(frame.windowTitle(), qs(u8"second.mld - Marlo"));
        // No drops the change without saving, and this time New goes through. The document is back
        // in the state a start without arguments gives.
        sink.answers = {platform::MsgAnswer::No};
        frame.CommandAction(marloframe::FileNew)->trigger();
        EXPECT_EQ(frame.windowTitle(), qs(u8"新規 - Marlo"));
        EXPECT_EQ(frame.UnitPaneText(), qs(u8"SI単位"));
    }
    // The next start finds the saved file, calculated, in the recent files.
    MarloRun again({saved});
    // The first run has ended with its block, so what this one knows comes from the saved file and
    // the stored settings, not from memory.
    ASSERT_TRUE(again.started);
    EXPECT_EQ(again.frame().CalcPaneText(), qs(u8"計算済"));
    EXPECT_TRUE(enabled(again.frame(), marlocmd::ReportOutput));
    ASSERT_GE(again.app.RecentFiles().size(), 1);
    EXPECT_EQ(again.app.RecentFiles()[0], QFileInfo(saved).absoluteFilePath());
    // The recent file is found by its text among all actions of the frame. The first entry has the
    // mnemonic 1 followed by the absolute path.
    bool listed = false;
    for (QAction *action : again.frame().findChildren<QAction *>())
        listed = listed || action->text() == QStringLiteral("&1 ") + QFileInfo(saved).absoluteFilePath();
    EXPECT_TRUE(listed);
}

TEST_F(MarloProgram, AFileThatCannotBeOpenedEndsTheStart)
{
    const QString damaged = folder + QStringLiteral("/damaged.mld");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a design");
    // Closing writes the buffered bytes out, so the program finds the whole text when it opens the
    // file.
    file.close();
    MarloRun run({damaged});
    EXPECT_FALSE(run.started);
    // A start that fails must tell the user why. The wording is left open here; only the
    // newer-format case below fixes its text.
    EXPECT_FALSE(sink.entries.empty());
    MarloRun missing({folder + QStringLiteral("/missing.mld")});
    EXPECT_FALSE(missing.started);
    // A newer format: its message, then the program ends.
    sink.entries.clear();
    const QString newer = folder + QStringLiteral("/newer.mld");
    // The length is given because a string built from the literal alone would stop at the first
    // zero byte and hold just "3". With 6 it holds the character 3 and five zero bytes.
    TestPaths::writeBytes(newer.toStdString(), std::string("3\0\0\0\0\0", 6));
    MarloRun refused({newer});
    EXPECT_FALSE(refused.started);
    // Exactly one entry: the refusal of a newer format must not be followed by a second, general
    // message about a file that cannot be opened.
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"このファイルは新しいバージョンで作成されました。\n読み込みを中止します。"));
}

TEST_F(MarloProgram, AboutBoxShowsProductVersionAndNotice)
{
    MarloRun run;
    ASSERT_TRUE(run.started);
    runModal([&] { run.frame().CommandAction(marloframe::AppAbout)->trigger(); },
             [&](QDialog &dialog) {
                 auto *about = qobject_cast<CAboutDlg *>(&dialog);
                 ASSERT_NE(about, nullptr);
                 EXPECT_EQ(about->windowTitle(), qs(u8"バージョン情報"));
                 // Only the beginning is compared, so a new version number does not break the
                 // test.
                 EXPECT_TRUE(about->ProductLine().startsWith(QStringLiteral("Marlo Version ")));
                 EXPECT_FALSE(about->LegalNotice().isEmpty());
                 // The program's own icon, as on its window.
                 auto *icon = about->findChild<QLabel *>(QStringLiteral("icon"));
                 ASSERT_NE(icon, nullptr);
                 // Images of different pixel formats compare as unequal even when they look the
                 // same, so the window's icon is first converted to the format of the label's
                 // picture.
                 EXPECT_EQ(icon->pixmap().toImage(),
                           run.frame().windowIcon().pixmap(32, 32).toImage().convertToFormat(icon->pixmap().toImage().format()));
                 about->grab().save(QStringLiteral("/tmp/marlo_about.png"));
                 dialog.accept();
             });
    EXPECT_EQ(run.frame().windowIcon().availableSizes().last(), QSize(128, 128));
}

// The viewer's start is recorded instead of made (a test cannot watch a
// second program's window); the recorded command line is then opened by the
// viewer's own start-up and layout in the check program.
TEST_F(MarloProgram, ReportCommandStartsTheBuiltViewer_StartRecordedAndOpenedByTheViewerCheck)
{
    // The command is run up to the moment of starting the viewer. The recorded program and
    // argument then go to a separate check program, whose text output is counted against the
    // figures named in the report.
    MarloRun run({design});
    ASSERT_TRUE(run.started);
    CMainFrame &frame = run.frame();
    std::string program;
    std::vector<std::string> arguments;
    std::string working;
    // Takes the place of the real start. It must report success, or the command would treat the
    // viewer as not started and the test for an empty message list would fail.
    run.app.SetProcessStarter([&](const std::string &p, const std::vector<std::string> &a, const std::string &w) {
        program = p;
        arguments = a;
        working = w;
        platform::shell::StartResult result;
        result.started = true;
        return result;
    });
    frame.CommandAction(marlocmd::Calculate)->trigger();
    sink.entries.clear();
    frame.CommandAction(marlocmd::ReportOutput)->trigger();
    EXPECT_TRUE(sink.entries.empty());
    ASSERT_FALSE(program.empty());
    // Canonical paths resolve links and relative parts, so two spellings of the same file compare
    // as equal.
    EXPECT_EQ(QFileInfo(QString::fromStdString(program)).canonicalFilePath(),
              QFileInfo(marlotest::buildFolder() + QStringLiteral("Orvin")).canonicalFilePath());
    EXPECT_EQ(QFileInfo(QString::fromStdString(working)).canonicalFilePath(),
              QFileInfo(marlotest::buildFolder()).canonicalFilePath());
    ASSERT_EQ(arguments.size(), 1u);
    const QFileInfo report(QString::fromStdString(arguments[0]));
    // The report takes its name from the design: sample.mld gives sample.out. The picture and the
    // settings file checked next lie in the same folder.
    EXPECT_EQ(report.fileName(), QStringLiteral("sample.out"));
    EXPECT_TRUE(report.dir().exists(QStringLiteral("Graph.bmp")));
    EXPECT_TRUE(report.dir().exists(QStringLiteral("Orvin.ini")));
    // The view keeps the path in the program's own form. It has to go through the same conversion
    // as the argument before the two can be compared.
    EXPECT_EQ(platform::path::toOsName(run.frame().View()->LastReportPath()), arguments[0]);

    // Figures the report names.
    const std::string source = TestPaths::readBytes(arguments[0]);
    int figureLines = 0;
    // Each search begins one character after the last hit, otherwise the same hit would be found
    // for ever.
    for (size_t at = source.find("@Grap="); at != std::string::npos; at = source.find("@Grap=", at + 1))
        ++figureLines;
    // Guards the comparison further down: with no figure in the report, zero drawn would equal
    // zero named and the test would pass without having seen a figure.
    EXPECT_GT(figureLines, 0);

    QProcess check;
    check.start(QStringLiteral(ORVIN_REPORT_CHECK), {QString::fromStdString(program), report.filePath()});
    // Waits up to two minutes. The result is also false when the check program could not be
    // started, so the exit code is read only after a real end.
    ASSERT_TRUE(check.waitForFinished(120000));
    ASSERT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    int pages = 0;
    int contents = 0;
    int drawn = 0;
    QStringList placeholders;
    // The first word of a line says what it reports. An empty line, such as the one after the
    // final newline, still splits into one empty word, so words[0] exists and no branch takes it.
    // A missing number reads as 0 through value() and then fails its comparison.
    for (const QString &line : QString::fromUtf8(check.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words[0] == QStringLiteral("pages"))
            pages = words.value(1).toInt();
        else if (words[0] == QStringLiteral("contents")) {
            ++contents;
            EXPECT_GT(words.value(2).toInt(), 0) << line.toStdString();
        } else if (words[0] == QStringLiteral("figure")) {
            // Anything but "drawn" counts as not drawn. The whole line is kept, so the failure
            // message shows which figure it was.
            if (words.value(2) == QStringLiteral("drawn"))
                ++drawn;
            else
                placeholders << line;
        }
    }
    EXPECT_GT(pages, 3);
    EXPECT_GT(contents, 3);
    // Each figure named in the report source has to be drawn once. With the empty placeholder list
    // this rules out lost figures as well as ones replaced by a substitute.
    EXPECT_EQ(drawn, figureLines);
    EXPECT_TRUE(placeholders.isEmpty()) << placeholders.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MarloProgram, AFailedCheckOpensTheDialogItNames)
{
    MarloRun run;
    ASSERT_TRUE(run.started);
    CMainFrame &frame = run.frame();
    // A failed check posts the next command through the current poster, so the frame has to be
    // registered there. The cast yields the address of the base part, which is what Current()
    // returns.
    EXPECT_EQ(CCommandPoster::Current(), static_cast<CCommandPoster *>(&frame));
    // A new document has no section: the check names the shape dialog.
    frame.CommandAction(marlocmd::Calculate)->trigger();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"形状入力が不完全です"));
    EXPECT_EQ(frame.CalcPaneText(), qs(u8"未計算"));
    bool opened = false;
    // The posted command opens a modal dialog from within processEvents, which does not return
    // until the dialog closes. A timer still fires in the dialog's own event loop, so it can
    // identify the dialog and close it from there.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Noted before the dialog is closed. A different modal window would be closed too, but
            // leaves the flag false and so fails the test.
            opened = qobject_cast<CDlgShape *>(modal) != nullptr;
            modal->close();
        }
    });
    watch.start(5);
    // The number of rounds is fixed, so the test ends with a failure instead of hanging when no
    // dialog comes.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    watch.stop();
    EXPECT_TRUE(opened);
}

TEST_F(MarloProgram, ClosingTheWindowAsksAboutAModifiedDocument)
{
    MarloRun run({design});
    ASSERT_TRUE(run.started);
    CMainFrame &frame = run.frame();
    // Makes the document modified, without which closing would ask nothing.
    frame.CommandAction(marlocmd::Calculate)->trigger();
    sink.entries.clear();
    sink.answers = {platform::MsgAnswer::Cancel};
    // close() returns false when the window refuses to close. With Cancel the window must stay and
    // the document keep its changes.
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"sample.mld への変更を保存しますか?"));
    // Yes saves over the file; the window closes.
    sink.answers = {platform::MsgAnswer::Yes};
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(run.doc().IsModified());
    // Opening the design again shows that Yes wrote the results to disk: the copy made in SetUp
    // was not calculated, this one is.
    MarloRun again({design});
    ASSERT_TRUE(again.started);
    EXPECT_EQ(again.frame().CalcPaneText(), qs(u8"計算済"));
}

TEST_F(MarloProgram, ManualBesideTheProgramGetsItsHelpItemAndOpensInTheDesktopsPdfProgram)
{
    // A program folder with the manual, and the desktop's PDF program.
    const QString program = folder + QStringLiteral("/program/");
    ASSERT_TRUE(QDir().mkpath(program));
    // Just enough to be a file of that name. Nothing reads it as a PDF here, because the reader
    // registered below is /bin/true.
    TestPaths::writeBytes((program + QStringLiteral("Marlo.pdf")).toStdString(), "%PDF-1.4\n%%EOF\n");
    // The desktop entry and the default go where a desktop looks for a user's own, so both
    // variables have to be set and name folders the test may write to.
    const QString home = QString::fromLocal8Bit(std::getenv("HOME"));
    const QString config = QString::fromLocal8Bit(std::getenv("XDG_CONFIG_HOME"));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/.local/share/applications")));
    TestPaths::writeBytes((home + QStringLiteral("/.local/share/applications/reader.desktop")).toStdString(),
                          "[Desktop Entry]\nType=Application\nName=Reader\nExec=/bin/true %f\nMimeType=application/pdf;\n");
    TestPaths::writeBytes((config + QStringLiteral("/mimeapps.list")).toStdString(),
                          "[Default Applications]\napplication/pdf=reader.desktop\n");

    // The second argument sets the folder the program counts as its own. The manual is looked for
    // there, which makes the help menu one item longer than in a start without it.
    MarloRun run({}, program);
    ASSERT_TRUE(run.started);
    CMainFrame &frame = run.frame();
    const QList<QAction *> items = frame.HelpMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), qs(u8"Marlo のマニュアルを表示(&M)"));
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("57672"));
    EXPECT_EQ(items[1]->objectName(), QStringLiteral("57664"));
    // The menu is never opened here, so its signal is sent by hand. Whatever the program refreshes
    // when the user opens the menu happens now, before the item's state is read.
    emit frame.HelpMenu()->aboutToShow();
    EXPECT_TRUE(items[0]->isEnabled());

    std::string started;
    std::vector<std::string> arguments;
    run.app.SetProcessStarter([&](const std::string &p, const std::vector<std::string> &a, const std::string &) {
        started = p;
        arguments = a;
        return platform::shell::StartResult{true, 0, 1};
    });
    items[0]->trigger();
    // The program comes from the Exec line of the entry, and its %f has become the path of the
    // manual as the only argument.
    EXPECT_EQ(started, "/bin/true");
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(QFileInfo(QString::fromStdString(arguments[0])).canonicalFilePath(),
              QFileInfo(program + QStringLiteral("Marlo.pdf")).canonicalFilePath());
    // The configuration folder is not part of the fixture's fresh folder, so the default is taken
    // away again before the next test.
    QFile::remove(config + QStringLiteral("/mimeapps.list"));
}

// The viewer really started on the report (the start is only watched to learn
// the process id); it is ended again by that id.
TEST_F(MarloProgram, ReportCommandStartsTheViewerProcessOnTheReport)
{
    MarloRun run({design});
    ASSERT_TRUE(run.started);
    long long pid = 0;
    run.app.SetProcessStarter([&](const std::string &p, const std::vector<std::string> &a, const std::string &w) {
        // The real start with the arguments unchanged. The wrapper only notes the process id,
        // which the rest of the test needs to find and end the viewer.
        const platform::shell::StartResult result = platform::shell::startDetached(p, a, w);
        pid = result.pid;
        return result;
    });
    run.frame().CommandAction(marlocmd::Calculate)->trigger();
    sink.entries.clear();
    run.frame().CommandAction(marlocmd::ReportOutput)->trigger();
    EXPECT_TRUE(sink.entries.empty());
    ASSERT_GT(pid, 0);
    const QString proc = QStringLiteral("/proc/%1/cmdline").arg(pid);
    // The detached start returns before the new process has run its
    // program: until then its command line is still the starter's.
    QList<QByteArray> words;
    // Up to 2000 tries 10 ms apart, at least 20 seconds. The loop ends as soon as the first word
    // names the viewer.
    for (int i = 0; i < 2000; ++i) {
        QFile cmdline(proc);
        // A process that is gone has no entry under /proc any more, so an early end of the viewer
        // fails here at once and not after the full wait.
        ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
        // The arguments in cmdline each end with a zero byte, so the split leaves an empty word at
        // the end. The size check below only makes words[1] readable; that it is the report is
        // shown by its ending.
        words = cmdline.readAll().split('\0');
        if (!words.isEmpty() && QFileInfo(QString::fromUtf8(words[0])).fileName() == QStringLiteral("Orvin"))
            break;
        QThread::msleep(10);
    }
    ASSERT_GE(words.size(), 2);
    EXPECT_EQ(QFileInfo(QString::fromUtf8(words[0])).fileName(), QStringLiteral("Orvin"));
    EXPECT_TRUE(QString::fromUtf8(words[1]).endsWith(QStringLiteral("/sample.out")));
    // It opens the report, which makes its work files in its own folder,
    // and keeps running.
    const QString temp = QDir::tempPath();
    // The process id is part of the folder name and the six question marks match its varying end,
    // so folders of other viewers are not counted.
    const QStringList workFolder{QStringLiteral("Orvin.%1.??????").arg(pid)};
    // Returns 0 until exactly one work folder exists, which lets the wait loop call it from the
    // start. The explicit qsizetype matches the type of size(), as all returns of a lambda without
    // a stated type must agree.
    auto workFiles = [&] {
        const QStringList found = QDir(temp).entryList(workFolder, QDir::Dirs);
        if (found.size() != 1)
            return qsizetype(0);
        return QDir(temp + QLatin1Char('/') + found.front()).entryList({QStringLiteral("rk*")}, QDir::Files).size();
    };
    // The viewer is a separate process, so sleeping is enough and this program need not handle
    // events meanwhile.
    for (int i = 0; i < 2000 && workFiles() < 2; ++i)
        QThread::msleep(10);
    EXPECT_GE(workFiles(), 2);
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    const QByteArray state = stat.readAll();
    // The line reads: id, name in brackets, state. The name may itself contain brackets or blanks,
    // so the last closing bracket is used. In "123 (Orvin) S" it is at index 10 and the state
    // letter two further on, at 12.
    const qsizetype close = state.lastIndexOf(')');
    ASSERT_GT(close, 0);
    // Z marks a process that has ended but has not been collected by its parent. It still has its
    // entry under /proc, so the entry alone would not prove that the viewer runs.
    EXPECT_NE(state.mid(close + 2, 1), QByteArray("Z")) << "the viewer has ended";
    ::kill(pid_t(pid), SIGTERM);
    // It ends through its normal exit, which removes its work folder.
    for (int i = 0; i < 2000 && !QDir(temp).entryList(workFolder, QDir::Dirs).isEmpty(); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(QDir(temp).entryList(workFolder, QDir::Dirs).isEmpty());
}

TEST_F(MarloProgram, ACommandPostedFromADialogRunsAfterItsCommandReturned)
{
    MarloRun run({design});
    ASSERT_TRUE(run.started);
    CMainFrame &frame = run.frame();
    runModal([&] { frame.CommandAction(marlocmd::UnitSystem)->trigger(); },
             [&](QDialog &dialog) {
                 auto *unit = qobject_cast<CDlgUnit *>(&dialog);
                 ASSERT_NE(unit, nullptr);
                 unit->ConventionalButton()->click();
                 // As Next does: store, close, post the next command.
                 unit->findChild<QPushButton *>(QStringLiteral("1"))->click();
                 // Posted while the unit command is still on the stack below this handler. Were it
                 // run at once, the calculation would start inside that command.
                 CCommandPoster::Post(marlocmd::Calculate);
             });
    // Only the message about the cleared data may be there. A second one would mean that the
    // calculation had run before the unit command returned.
    ASSERT_EQ(sink.entries.size(), 1u) << "the posted command waits for the unit command";
    // The posted command needs the event loop, so events are handled until its message arrives,
    // for at most 50 rounds.
    for (int i = 0; i < 50 && sink.entries.size() < 2; ++i) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[0].text,
              sj(u8"単位系に関わるデータをクリアしました。\n\n入力データを確認し、再計算してください。"));
    // The calculation saw the conventional units the unit command stored.
    EXPECT_EQ(run.doc().m_inputData.m_unitSystem, 1);
    EXPECT_EQ(frame.UnitPaneText(), qs(u8"従来単位"));
}

// A design whose results are not numbers (a negative wall thickness) does
// not end as calculated: it says so, and nothing can be shown or reported.
TEST_F(MarloProgram, ResultsThatAreNotNumbersLeaveTheDesignUncalculated)
{
    MarloRun run({design});
    ASSERT_TRUE(run.started);
    CMainFrame &frame = run.frame();
    runModal([&] { frame.CommandAction(marlocmd::InputShape)->trigger(); },
             [&](QDialog &dialog) {
                 // The cast is unchecked and rests on the shape command opening the shape dialog.
                 // Another dialog here would be undefined behaviour, not a failed test.
                 CColorGrid &grid = *static_cast<CDlgShape &>(dialog).Grid();
                 marlotest::typeInCell(grid, 3, 7, QStringLiteral("-0.5")); // b3
                 dialog.findChild<QPushButton *>(QStringLiteral("1"))->click();
             });
    // Makes sure the typed value reached the document. Otherwise the calculation below would run
    // on the ordinary sample and succeed.
    ASSERT_DOUBLE_EQ(run.doc().m_inputData.m_shape.m_b3, -0.5);
    sink.entries.clear();
    frame.CommandAction(marlocmd::Calculate)->trigger();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"計算結果が数値になりませんでした。入力データを確認してください。"));
    EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::Error);
    // A failed calculation leaves the document, the status pane and both commands in agreement:
    // none may suggest that there are results.
    EXPECT_FALSE(run.doc().IsCalculated());
    EXPECT_EQ(frame.CalcPaneText(), qs(u8"未計算"));
    EXPECT_FALSE(enabled(frame, marlocmd::ResultView));
    EXPECT_FALSE(enabled(frame, marlocmd::ReportOutput));
}

// A stored result that is not a number (a file written before the check)
// never passes in the result view: it shows "----" in red and "OUT".
TEST_F(MarloProgram, AResultThatIsNotANumberFailsItsCheckInTheResultView)
{
    {
        MarloRun run({design});
        ASSERT_TRUE(run.started);
        run.frame().CommandAction(marlocmd::Calculate)->trigger();
        ASSERT_TRUE(run.doc().IsCalculated());
        CCaseData &first = run.doc().m_calcData.m_caseData[0];
        // Set after a successful calculation, because calculating such values is refused. The
        // document still counts as calculated, as a stored file with bad results would.
        first.m_stable.m_fs = std::nan("");
        first.m_tatekabe[0].m_stress.m_sigmaC = std::numeric_limits<double>::infinity();
        // Saves over the design. The block then ends this run, so the next one gets the values
        // from the file.
        run.frame().CommandAction(marloframe::FileSave)->trigger();
    }
    MarloRun run({design});
    ASSERT_TRUE(run.started);
    // Loading does not reject the file: it counts as calculated and the result view opens. The
    // view therefore has to catch the bad values itself.
    ASSERT_TRUE(enabled(run.frame(), marlocmd::ResultView));
    bool shown = false;
    runModal([&] { run.frame().CommandAction(marlocmd::ResultView)->trigger(); },
             [&](QDialog &dialog) {
                 auto *view = qobject_cast<CDlgView *>(&dialog);
                 ASSERT_NE(view, nullptr);
                 shown = true;
                 const CColorGrid &stable = view->StabilityPage()->Grid();
                 // Comparisons with NaN are false, so a check asking whether the value is below
                 // the limit would let it pass. The cell has to show the failing relation: where
                 // case 1 normally reads "2.552 > 1.5", the sign is turned round.
                 EXPECT_EQ(cellText(stable, 3, 1), "---- < 1.5");
                 EXPECT_EQ(stable.GetCellTextColor(3, 1), platform::dc::rgb(255, 0, 0));
                 EXPECT_EQ(cellText(stable, 5, 1), "OUT");
                 // The next case was left alone and still passes, so one bad value does not spoil
                 // the other rows.
                 EXPECT_EQ(cellText(stable, 5, 2), "OK");
                 const CColorGrid &stress = view->StressPage()->Grid();
                 // Infinity is treated like NaN. Seven characters cover the dashes and the sign,
                 // and the limit after them is left open. A stress has to stay below its limit, so
                 // here the failing sign is the other one.
                 EXPECT_EQ(cellText(stress, 3, 1).substr(0, 7), "---- > ");
                 EXPECT_EQ(cellText(stress, 6, 1), "OUT");
                 dialog.reject();
             });
    EXPECT_TRUE(shown);
}

// With the water levels entered, the check reads the depths the levels give
// now: a low water level above the wall is refused on the first run, and
// the corrected level calculates at once.
TEST_F(MarloProgram, AWaterLevelAboveTheWallIsRefusedAtOnceAndItsCorrectionCalculates)
{
    MarloRun run({design});
    ASSERT_TRUE(run.started);
    CMainFrame &frame = run.frame();
    // A reference into the document, not a copy, so the checks below see what the dialogs and the
    // calculation write.
    const CInputData &in = run.doc().m_inputData;
    // What the test needs of the sample: water entered as levels, a first case that uses level 1,
    // and a wall lower than 5.0, so that the level typed below is above it.
    ASSERT_EQ(in.m_water.m_mode, 1);
    ASSERT_EQ(in.m_condition[0].m_waterCase, 1);
    ASSERT_LT(in.m_shape.m_H1, 5.0);
    // Makes a dialog handler for a given level, so the wrong and the corrected value are entered
    // by the same steps. Only the pointer is captured, which is fine for string literals.
    const auto lowWater = [&](const char *level) {
        return [level](QDialog &dialog) {
            CColorGrid &grid = *static_cast<CDlgWater &>(dialog).Grid();
            marlotest::typeInCell(grid, 3, 1, QString::fromLatin1(level)); // LWL of level 1
            dialog.findChild<QPushButton *>(QStringLiteral("1"))->click();
        };
    };
    runModal([&] { frame.CommandAction(marlocmd::InputWater)->trigger(); }, lowWater("5"));
    ASSERT_DOUBLE_EQ(in.m_water.m_level[CWater::LowWater][0], 5.0);
    sink.entries.clear();
    frame.CommandAction(marlocmd::Calculate)->trigger();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"前面水位が躯体高を超えています。"));
    EXPECT_FALSE(run.doc().IsCalculated());
    // The refused run posted the water dialog: the level is corrected there.
    bool corrected = false;
    // No command is given here. Handling events lets the posted one run, and the dialog it opens
    // goes to the handler.
    runModal([] { QApplication::processEvents(); },
             [&](QDialog &dialog) {
                 corrected = qobject_cast<CDlgWater *>(&dialog) != nullptr;
                 lowWater("1.2")(dialog);
             });
    ASSERT_TRUE(corrected);
    sink.entries.clear();
    frame.CommandAction(marlocmd::Calculate)->trigger();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"計算が正常に終了しました。"));
    EXPECT_TRUE(run.doc().IsCalculated());
    // The front depth follows the level just corrected. A depth left from the refused level would
    // still be 5.0 and show that the check had read old values.
    EXPECT_DOUBLE_EQ(in.m_water.m_level[CWater::FrontDepthNormal][0], 1.2);
}

namespace {

// A stand-in program that writes its arguments, one a line, into the file.
void writeRecorder(const QString &path, const QString &record)
{
    // printf repeats its format for each argument, giving one line per argument. The text goes to
    // a .part file that is then renamed, so appears() never sees a half-written record. The
    // record's path stands in single quotes in the script and must not contain one.
    TestPaths::writeBytes(path.toStdString(),
                          "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toStdString() + ".part'\nmv '" +
                              record.toStdString() + ".part' '" + record.toStdString() + "'\n");
    // The script can be started only with the execute permission, which a newly written file does
    // not have.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Waits (generously) for the file a started program writes.
bool appears(const QString &path)
{
    // About 20 seconds at most. Events are handled between the looks, so the program under test
    // can go on with its own work.
    for (int i = 0; i < 1000 && !QFileInfo::exists(path); ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    return QFileInfo::exists(path);
}

}

// Without the viewer beside the program and without the association the
// viewer writes, the report command says that the viewer is missing; the
// desktop's program for plain text, which the report also is, never starts.
TEST_F(MarloProgram, ReportCommandWithoutAViewerSaysSoAndStartsNoTextEditor)
{
    // Declared before the run and so destroyed after it: the associations written here stay in
    // place as long as the program may look them up.
    PrivateDesktop desktop;
    const QString program = folder + QStringLiteral("/program/");
    ASSERT_TRUE(QDir().mkpath(program));
    const QString editor = folder + QStringLiteral("/editor");
    const QString edited = folder + QStringLiteral("/edited");
    writeRecorder(editor, edited);
    const QString applications = QString::fromStdString(desktop.dataHome) + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    // A complete entry for plain text, so the desktop does have a program that would take the
    // report. Without it, the editor not starting would prove nothing.
    TestPaths::writeBytes((applications + QStringLiteral("/editor.desktop")).toStdString(),
                          "[Desktop Entry]\nType=Application\nName=Editor\nExec=" + editor.toStdString() +
                              " %f\nMimeType=text/plain;\n");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(desktop.configHome)));
    TestPaths::writeBytes(desktop.configHome + "/mimeapps.list", "[Default Applications]\ntext/plain=editor.desktop\n");

    // The program folder is new and empty, so no viewer is found beside the program.
    MarloRun run({design}, program);
    ASSERT_TRUE(run.started);
    run.frame().CommandAction(marlocmd::Calculate)->trigger();
    sink.entries.clear();
    run.frame().CommandAction(marlocmd::ReportOutput)->trigger();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"Orvinがみつかりません"));
    EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::Warning);
    // The recorder would have left this file, had the report been handed to the editor.
    EXPECT_FALSE(QFileInfo::exists(edited));
}

// With the association that the viewer's file-association dialog writes,
// the report command starts the program it names on the report.
TEST_F(MarloProgram, ReportCommandStartsTheViewerTheAssociationNames)
{
    PrivateDesktop desktop;
    const QString program = folder + QStringLiteral("/program/");
    ASSERT_TRUE(QDir().mkpath(program));
    const QString viewer = folder + QStringLiteral("/viewer");
    const QString opened = folder + QStringLiteral("/opened");
    writeRecorder(viewer, opened);
    // Writes the association with the same function the program uses, but names the recorder
    // script as the viewer. The program folder below is empty again, so only the association can
    // lead to it.
    ASSERT_TRUE(platform::shell::writeViewerAssociation(viewer.toStdString(), true, false));

    MarloRun run({design}, program);
    ASSERT_TRUE(run.started);
    run.frame().CommandAction(marlocmd::Calculate)->trigger();
    sink.entries.clear();
    run.frame().CommandAction(marlocmd::ReportOutput)->trigger();
    EXPECT_TRUE(sink.entries.empty());
    ASSERT_TRUE(appears(opened));
    // The record ends with a newline, which leaves an empty last part. Skipping empty parts makes
    // the count equal the number of arguments.
    const QStringList arguments =
        QString::fromStdString(TestPaths::readBytes(opened.toStdString())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(arguments.size(), 1);
    EXPECT_EQ(QFileInfo(arguments[0]).fileName(), QStringLiteral("sample.out"));
    EXPECT_EQ(platform::path::toOsName(run.frame().View()->LastReportPath()), arguments[0].toStdString());
}

// Qt's own texts (the buttons of the save question, the file dialogs) follow
// the user's locale as the viewer's do, and go with the run.
TEST_F(MarloProgram, QtsOwnTextsAreJapaneseInAJapaneseLocale)
{
    // A function and not a stored text, because the translation must be looked up anew after each
    // change of translators.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    const QString english = QStringLiteral("Cancel");
    {
        MarloRun run;
        ASSERT_TRUE(run.started);
        // The start already loads texts for the system's locale, so the first expectation depends
        // on the machine the test runs on.
        const bool japanese = QLocale::system().language() == QLocale::Japanese;
        EXPECT_EQ(cancel(), japanese ? qs(u8"キャンセル") : english);
        // Refused, and the refusal is reported by the result. The Japanese texts loaded next must
        // work after such a failed attempt.
        EXPECT_FALSE(run.app.LoadQtTranslations(QLocale(QLocale::German, QLocale::Germany)));
        ASSERT_TRUE(run.app.LoadQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan)));
        EXPECT_EQ(cancel(), qs(u8"キャンセル"));
        EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Open"));
    }
    // The run has ended with its block and taken its translators along, so the lookup gives back
    // the source text. A translator left behind would change the texts in later tests.
    EXPECT_EQ(cancel(), english);
}

// A save cut off by a kill leaves its temporary beside the design; the next
// save of the same design removes it.
TEST_F(MarloProgram, TheNextSaveRemovesTheTemporaryOfAKilledSave)
{
    // The name a cut-off save leaves: a dot, the file name, another dot and six characters. Only
    // leftovers of this design are meant, which the file name in the middle tells.
    const QString stale = folder + QStringLiteral("/.sample.mld.Ab12Cd");
    QFile half(stale);
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write("half a design");
    half.close();
    MarloRun run({design});
    ASSERT_TRUE(run.started);
    // Set by hand, so that the cleared flag afterwards shows that the save was carried out.
    run.doc().SetModifiedFlag(true);
    run.frame().CommandAction(marloframe::FileSave)->trigger();
    EXPECT_FALSE(run.doc().IsModified());
    EXPECT_FALSE(QFileInfo::exists(stale));
    // Lists the whole folder, with hidden files because the temporary begins with a dot. Neither
    // the old temporary nor one of the new save may remain beside the design.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sample.mld")});
}
