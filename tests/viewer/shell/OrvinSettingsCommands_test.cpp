// The standard view's font, the factory settings and the printer setup
// through the running program's menus.
#include "OrvinWindowTest.h"

#include "platform/print/Printer.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/report/ReportSettings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <filesystem>

using namespace orvintest;

namespace {

class OrvinSettingsCommands : public OrvinWindowTest {
protected:
    // The base class is set up before the program starts. Each test of this fixture thus begins
    // with sample.OUT open, and a failed start is fatal, so the test body is not run.
    void SetUp() override
    {
        OrvinWindowTest::SetUp();
        ASSERT_TRUE(start({platform::path::fromOsName(TEST_EXAMPLES_DIR "/sample.OUT")}));
    }

    // Triggers the command as its menu entry does. A disabled QAction ignores trigger(), so that
    // case is reported here. The assertion leaves this function, not the calling test.
    void trigger(unsigned command)
    {
        QAction *action = frame().CommandAction(command);
        ASSERT_TRUE(action && action->isEnabled()) << command;
        action->trigger();
    }

    IProfile &user() { return *app().Stores().m_userStore; }
};

}

TEST_F(OrvinSettingsCommands, StandardViewFontWritesTheChosenFontToTheFontSection)
{
    // Thirty short lines fit on one page with the font in the settings; the single page asserted
    // below is the starting point for the page count at the end.
    std::string text;
    for (int i = 1; i <= 30; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(app().OpenDocumentFile(writeReport("lines.OUT", text)));
    ASSERT_EQ(app().Document()->GetPageTables().PageCount(), 1);
    // These are filled in by the callback and read after the dialog has closed. shown proves that
    // the callback ran at all, since without a dialog its checks would be skipped silently.
    bool shown = false;
    QString chosen;
    bool italic = false;
    int weight = 0;
    // The answer is set up before the command is triggered, because the modal dialog holds
    // trigger() until it is closed.
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFontDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        grabWidget(*dialog, "standard-view-font");
        // It opens on the Font section's size: 15 hundredths of an inch.
        EXPECT_NEAR(dialog->currentFont().pointSizeF(), 10.8, 0.5);
        // A face other than the one the dialog opened on.
        chosen = dialog->currentFont().family() == QStringLiteral("DejaVu Sans") ? QStringLiteral("IPAGothic")
                                                                                 : QStringLiteral("DejaVu Sans");
        QFont font(chosen);
        font.setPointSize(72);
        dialog->setCurrentFont(font);
        // The face's own styles decide what the dialog settles on.
        italic = dialog->currentFont().italic();
        // Read back from the dialog instead of assumed, since setCurrentFont may settle on another
        // style than the one asked for; the stored weight is compared with this value.
        weight = dialog->currentFont().weight();
        dialog->accept();
    });
    trigger(OrvinCommand::StandardViewFont);
    ASSERT_TRUE(shown);
    // Loaded from the user store, so the checks below are about what was written and not about
    // values in memory.
    const FontSettings font = ReportSettings::LoadFont(user());
    EXPECT_EQ(font.Height, 100); // 72 points in hundredths of an inch
    EXPECT_EQ(font.Weight, weight);
    EXPECT_EQ(font.Italic, italic ? 1 : 0);
    EXPECT_EQ(font.OutPrecision, 3);
    EXPECT_EQ(font.FaceName, chosen.toStdString());
    // Laid out again with an inch a line: ten lines to a page.
    EXPECT_EQ(app().Document()->GetPageTables().PageCount(), 3);
}

TEST_F(OrvinSettingsCommands, TheFontDialogOpensOnTheFaceTheReportFaceStandsFor)
{
    // "ＭＳ 明朝" (the Font section's default) is drawn with IPA Mincho,
    // whose listed name follows the locale.
    ASSERT_EQ(ReportSettings::LoadFont(user()).FaceName, DefaultFaceName());
    // family is what the dialog reports as its font, listed what its lists have selected. The two
    // can differ when the font is known under another name than the list shows, so both are
    // collected.
    QString family;
    QStringList listed;
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFontDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        grabWidget(*dialog, "standard-view-font-face");
        family = dialog->currentFont().family();
        // The dialog has several lists, so the current entry of each one that has a selection is
        // collected; the family only needs to be among them.
        for (QAbstractItemView *list : dialog->findChildren<QAbstractItemView *>())
            if (list->currentIndex().isValid())
                listed << list->currentIndex().data().toString();
        dialog->reject();
    });
    trigger(OrvinCommand::StandardViewFont);
    EXPECT_TRUE(family == QStringLiteral("IPAMincho") || family == qs(u8"IPA明朝")) << family.toStdString();
    // The face list has it chosen.
    EXPECT_TRUE(listed.contains(family)) << listed.join(QLatin1Char(',')).toStdString();
}

TEST_F(OrvinSettingsCommands, CancelWritesNothingAndOkKeepsTheReportFaceItStandsFor)
{
    // The whole font section is compared after the cancel, so a change to any field that
    // FontSettings compares would show.
    const FontSettings before = ReportSettings::LoadFont(user());
    whenModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    trigger(OrvinCommand::StandardViewFont);
    EXPECT_EQ(ReportSettings::LoadFont(user()), before);
    whenModal([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    trigger(OrvinCommand::StandardViewFont);
    // Accepting without a change keeps the report's face name instead of the name of the font
    // drawn for it. The height survives the way through points too: 15 hundredths of an inch are
    // 10.8 points, and even 11 points would be 15.3, which rounds to 15.
    EXPECT_EQ(ReportSettings::LoadFont(user()).FaceName, DefaultFaceName());
    EXPECT_EQ(ReportSettings::LoadFont(user()).Height, 15);
}

TEST_F(OrvinSettingsCommands, FactorySettingsAfterYesOnlyAndLayoutValuesAreNotStored)
{
    user().WriteInt(ReportSections::Page(), "Line", 7);
    user().WriteInt(ReportSections::Layout(), "ChartScale", 50);
    app().Settings().page.Line = 7;
    app().StandardView()->m_margins[1] = 40;

    // The answer has to be queued before the command runs, as the question is asked inside
    // trigger(). After No the line count in use must still be 7.
    sink.answers.push_back(platform::MsgAnswer::No);
    trigger(OrvinCommand::DefaultSettings);
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"保存されている設定を、アプリケーションの規定値に戻します。\nよろしいですか？"));
    EXPECT_EQ(sink.entries[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(app().Settings().page.Line, 7);

    sink.answers.push_back(platform::MsgAnswer::Yes);
    trigger(OrvinCommand::DefaultSettings);
    EXPECT_EQ(app().Settings().page.Line, 60);
    // The fallback is 0, so 60 can come only from the store.
    EXPECT_EQ(user().GetInt(ReportSections::Page(), "Line", 0), 60);
    EXPECT_EQ(app().StandardView()->m_margins[1], 15);
    EXPECT_EQ(ReportSettings::LoadMargins(user()), MarginSettings{});
    EXPECT_EQ(ReportSettings::LoadFont(user()).FaceName, DefaultFaceName());
    // The factory's Layout values are in use but not stored.
    EXPECT_EQ(app().Settings().pagelayout[0].scale, 90);
    // Still the 50 written at the start, neither the factory's 90 nor the fallback 0.
    EXPECT_EQ(user().GetInt(ReportSections::Layout(), "ChartScale", 0), 50);
}

TEST_F(OrvinSettingsCommands, PrinterSetupShowsThePrintDialogOfTheSelectedPrinter)
{
    // A printer that writes to a PDF file makes the test independent of the queues on the machine.
    // The source takes ownership of it.
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(QString::fromStdString(reportFolder + "/out.pdf"));
    platform::print::QtPrinterSource source(std::move(pdf));
    // The selection is a plain pointer to a local object. It is cleared after the command, before
    // source goes out of scope.
    platform::print::setSelectedPrinter(&source);
    bool shown = false;
    whenModal([&](QWidget *w) {
        shown = qobject_cast<QPrintDialog *>(w) != nullptr;
        grabWidget(*w, "print-setup");
        static_cast<QDialog *>(w)->accept();
    });
    trigger(OrvinCommand::FilePrintSetup);
    platform::print::setSelectedPrinter(nullptr);
    EXPECT_TRUE(shown);
    // The paper table names this printer afterwards, which shows that accepting the dialog had the
    // papers measured for the selected device.
    EXPECT_EQ(app().Papers().measuredPrinter, source.deviceName());
    EXPECT_TRUE(app().Document()->IsLoaded());
}

TEST(OrvinSettingsWithoutReport, SheetsWorkBeforeAnyReportIsOpen)
{
    // Without the fixture the test builds its own surroundings. The sink and its guard are
    // declared before the program and so are destroyed after it, which keeps the sink in place
    // while the program is taken down.
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    COrvinProgram program;
    ASSERT_TRUE(program.Start({"orvin"}));
    ASSERT_FALSE(program.App().Document()->IsLoaded());
    for (unsigned command : {OrvinCommand::PageSetup, OrvinCommand::Options}) {
        // Set up anew in each round, since each command opens a sheet of its own that needs its
        // own click on OK.
        whenModal([](QWidget *w) { child<QPushButton>(w, "ok")->click(); });
        QAction *action = program.Frame().CommandAction(command);
        ASSERT_TRUE(action && action->isEnabled());
        action->trigger();
    }
    sink.answers.push_back(platform::MsgAnswer::Yes);
    program.Frame().CommandAction(OrvinCommand::DefaultSettings)->trigger();
    EXPECT_FALSE(program.App().Document()->IsLoaded());
    // The single entry is the question about the factory settings, so neither sheet had anything
    // to report without a report open.
    EXPECT_EQ(sink.entries.size(), 1u);
    program.Finish(0);
}

// Factory settings that cannot be written (a full disk; here the settings
// file is a folder, which no rights can write) are reported, in both kinds
// of settings store.
TEST_F(OrvinSettingsCommands, FactorySettingsThatCannotBeWrittenAreReported)
{
    // The path of the file behind the store that is used without -ini. The variable must be set
    // for the run, as a std::string cannot be made from a null pointer.
    const std::string hive = std::getenv("ORVIN_REGISTRY_USER");
    const std::string folder = TestPaths::freshFolder("settings");
    // The first round uses the program started by SetUp; the second replaces it with one that
    // keeps its settings in Orvin.ini.
    for (const bool ini : {false, true}) {
        sink.entries.clear();
        std::string file = hive;
        if (ini) {
            program.reset();
            ASSERT_TRUE(start({"-ini" + platform::path::fromOsName(folder),
                               platform::path::fromOsName(TEST_EXAMPLES_DIR "/sample.OUT")}));
            file = folder + "/Orvin.ini";
        }
        // Clears whatever the start reported, so that entry 0 is the question and entry 1 the
        // error.
        sink.entries.clear();
        // The file has to go before the folder can take its name; create_directory does not
        // replace a file.
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
        sink.answers.push_back(platform::MsgAnswer::Yes);
        trigger(OrvinCommand::DefaultSettings);
        ASSERT_EQ(sink.entries.size(), 2u) << ini;
        const std::string &said = sink.entries[1].text;
        EXPECT_EQ(said.rfind(sj(u8"設定を書き込めませんでした。"), 0), 0u) << ini;
        EXPECT_NE(said.find(platform::path::fromOsName(file)), std::string::npos) << ini << said;
        EXPECT_EQ(sink.entries[1].icon, platform::MsgIcon::Error);
        // The factory values are in use all the same.
        EXPECT_EQ(app().Settings().page.Line, 60);
        // Removes the empty folder again, so that later tests can write their settings under this
        // path.
        std::filesystem::remove(file);
    }
}
