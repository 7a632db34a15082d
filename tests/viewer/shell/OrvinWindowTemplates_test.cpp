// Settings templates through the settings menu of the main frame: save one,
// apply it with the dialog "設定の読み込み", revert.
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/OrvinModal.h"
#include "viewer/shell/CRkEditView.h"
#include "viewer/shell/CTemplateAppDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>
#include <functional>

using namespace orvintest;

namespace {

class OrvinWindowTemplates : public OrvinWindowTest {
protected:
    void SetUp() override
    {
        OrvinWindowTest::SetUp();
        templates = TestPaths::freshFolder("templates");
        // Looks up answer at each dialog, so a test can swap it between commands. While none is
        // set, a dialog is rejected.
        driver = std::make_unique<ScopedModalDialogDriver>(
            [this](QDialog &dialog) { return answer ? answer(dialog) : int(QDialog::Rejected); });
        report = writeReport("report.OUT", sj(u8"@Title;Section=1;Text=第1章\r\n本文\r\n@f;\r\n"
                                                 u8"@Title;Section=1;Text=第2章\r\n二ページ目\r\n"));
    }
    void TearDown() override
    {
        // The driver's callback uses this fixture, so it goes before the base class ends the
        // program.
        driver.reset();
        OrvinWindowTest::TearDown();
    }

    CRkEditView &editor() { return *frame().EditView(); }

    std::function<int(QDialog &)> answer;
    // Declared after answer, so it is also destroyed before it.
    std::unique_ptr<ScopedModalDialogDriver> driver;
    std::string templates;
    std::string report;
};

}

TEST_F(OrvinWindowTemplates, SaveApplyAndRevertSettingsAndPageBreaks)
{
    ASSERT_TRUE(start({report}));
    EXPECT_FALSE(frame().CommandAction(OrvinCommand::RevertSettings)->isEnabled());
    // Goes into the template as 45; the later change to 30 lets the test tell the loaded value
    // from the replaced one.
    app().Settings().page.Line = 45;
    const std::string saved = templates + "/report.RKT";

    // Save: the dialog offers the report's name with ".RKT".
    QString offered;
    answer = [&](QDialog &dialog) {
        auto &box = dynamic_cast<QFileDialog &>(dialog);
        // Read before selectFile puts the test's own path in the dialog. With nothing selected,
        // value(0) gives an empty string and the check below fails.
        offered = box.selectedFiles().value(0);
        grabWidget(box, "template-save-dialog");
        box.selectFile(QString::fromStdString(saved));
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(runCommand(OrvinCommand::SaveSettings));
    EXPECT_TRUE(offered.endsWith(QStringLiteral("/report.RKT"))) << offered.toStdString();
    ASSERT_TRUE(std::filesystem::exists(saved));
    // Compares the 19 characters of the heading from the second byte on; the first byte is left
    // out.
    EXPECT_EQ(TestPaths::readBytes(saved).substr(1, 19), "[Orvin Template ID]");
    EXPECT_EQ(app().Stores().m_appProfile->GetString("Folder", "Template", ""), platform::path::fromOsName(templates) + "/");

    // The report changes: another line count, its page break deleted.
    app().Settings().page.Line = 30;
    ASSERT_TRUE(editor().DeletePageBreak(2));
    ASSERT_TRUE(app().Document()->Refresh(false));
    EXPECT_EQ(app().Document()->GetPageTables().PageCount(), 1);

    // Load: the template of the report is proposed with both choices; OK
    // with neither ticked refuses, then OK with both applies.
    bool proposed = false;
    answer = [&](QDialog &dialog) {
        auto &box = dynamic_cast<CTemplateAppDialog &>(dialog);
        box.show();
        grabWidget(box, "template-load-dialog");
        // Taken before the boxes are cleared below, as it records what the dialog proposes by
        // itself.
        proposed = box.FileEdit()->text().endsWith(QStringLiteral("/report.RKT")) && box.SettingsCheck()->isChecked()
            && box.PageBreakCheck()->isChecked();
        box.SettingsCheck()->setChecked(false);
        box.PageBreakCheck()->setChecked(false);
        box.accept();
        // The refused accept() leaves the result at Rejected and puts one message in the sink,
        // which is counted after the command.
        EXPECT_EQ(box.result(), int(QDialog::Rejected));
        box.SettingsCheck()->setChecked(true);
        box.PageBreakCheck()->setChecked(true);
        box.accept();
        // The second accept() has set the result to Accepted, and the driver hands that back as
        // the dialog's answer.
        return box.result();
    };
    ASSERT_TRUE(runCommand(OrvinCommand::LoadSettings));
    EXPECT_TRUE(proposed);
    // An ASSERT, since the next line indexes the entry.
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, sj(u8"適用項目を選択してください"));
    // The template's 45 has replaced the 30, and its page break splits the report into two pages
    // again.
    EXPECT_EQ(app().Settings().page.Line, 45);
    EXPECT_EQ(editor().GetLine(2), "@f;");
    EXPECT_EQ(app().Document()->GetPageTables().PageCount(), 2);
    EXPECT_TRUE(app().Document()->IsTemplateApplied());

    // Revert: the state before the load, once.
    ASSERT_TRUE(runCommand(OrvinCommand::RevertSettings));
    EXPECT_EQ(app().Settings().page.Line, 30);
    EXPECT_NE(editor().GetLine(2), "@f;");
    EXPECT_EQ(app().Document()->GetPageTables().PageCount(), 1);
    // runCommand gives false for a disabled entry, so one revert uses up the saved state. The
    // message count stays at one.
    EXPECT_FALSE(runCommand(OrvinCommand::RevertSettings));
    EXPECT_EQ(sink.entries.size(), 1u);
}
