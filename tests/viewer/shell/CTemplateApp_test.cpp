/*
 * Checks the logic of the dialog that picks and applies a template, with the file chooser and wait
 * display replaced by ScriptedUi and message boxes answered by the recording sink. OnInitDialog
 * proposes a template that fits the report name, OnBrowse loads the chosen one, and OnOK checks
 * the choice before accepting it. Each dialog works on the shared CRkTemplateDoc, so the source
 * name has to be set there before the dialog compares sources. That comparison decides whether
 * page breaks are ticked or questioned.
 */
#include "viewer/shell/CTemplateApp.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/report/CProfileIni.h"

#include <gtest/gtest.h>
#include <memory>

using platform::sjis::fromUtf8;

namespace {

// Plays the user: an empty answer means no file was chosen. BeginWait and EndWait raise and lower
// one counter, so a value other than 0 at the end shows an unbalanced pair.
struct ScriptedUi : ITemplateAppUi {
    std::optional<std::string> answer;
    std::vector<std::string> initialFolders;
    std::vector<std::string> statusTexts;
    int waits = 0;
    std::optional<std::string> ChooseFile(const std::string &title, const std::string &initialFolder,
                                          const std::string &ext, const std::string &filter) override
    {
        EXPECT_EQ(title, fromUtf8(u8"設定の選択"));
        EXPECT_EQ(ext, "RKT");
        EXPECT_EQ(filter, fromUtf8(u8"Orvinテンプレートファイル(*.RKT)|*.RKT|すべてのファイル(*.*)|*.*||"));
        initialFolders.push_back(initialFolder);
        return answer;
    }
    void BeginWait(const std::string &text) override
    {
        statusTexts.push_back(text);
        ++waits;
    }
    void EndWait() override { --waits; }
};

class TemplateAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestPaths::freshFolder("rkta");
        app = std::make_unique<CProfileIni>(folder + "/app.ini");
        store = std::make_unique<CProfileIni>(folder + "/user.ini");
        doc.SetTarget({&settings, store.get(), nullptr});
        platform::setMessageSink(&sink);
        // The folder holds one readable template and one cut short, so the tests can reach both
        // the success and the failure path.
        TestPaths::writeBytes(folder + "/report_a.rkt",
                              TestPaths::readBytes(TestPaths::fixture("templates/other_version.RKT")));
        TestPaths::writeBytes(folder + "/other.RKT",
                              TestPaths::readBytes(TestPaths::fixture("templates/truncated.RKT")));
        app->WriteString("Folder", std::string("Template"), folder + "/");
    }
    void TearDown() override { platform::setMessageSink(nullptr); }

    std::string folder;
    std::unique_ptr<CProfileIni> app, store;
    ReportSettings settings;
    CRkTemplateDoc doc;
    platform::RecordingMessageSink sink;
    ScriptedUi ui;
    std::vector<std::string> source{"a", "b", "c", "d"};
    // Has to stay below source: members are initialised in the order they are declared, and this
    // one works on that vector.
    RkTemplateLines lines{source};
};

TEST_F(TemplateAppTest, ProposesMatchingTemplateAndTicksPageBreaksWhenSourceMatches)
{
    doc.SetSourceName("other.OUT");
    CTemplateApp dlg(doc, lines, ui, app.get());
    dlg.OnInitDialog("REPORT", folder + "/");
    // The report name is matched against the start of the file name without regard to case, so
    // "REPORT" finds report_a.rkt.
    EXPECT_EQ(dlg.m_fileName, folder + "/report_a.rkt");
    EXPECT_TRUE(dlg.m_applySettings);
    EXPECT_FALSE(dlg.m_applyPageBreaks); // source name differs

    doc.SetSourceName(fromUtf8(u8"表示.OUT"));
    CTemplateApp dlg2(doc, lines, ui, app.get());
    dlg2.OnInitDialog(fromUtf8(u8"report"), folder + "/");
    EXPECT_EQ(dlg2.m_fileName, folder + "/report_a.rkt");
    EXPECT_TRUE(dlg2.m_applyPageBreaks);
    // The same dialog is used again to show that finding no template clears the earlier file name
    // and the settings tick.
    dlg2.OnInitDialog("nothing", folder + "/");
    EXPECT_TRUE(dlg2.m_fileName.empty());
    EXPECT_FALSE(dlg2.m_applySettings);
}

TEST_F(TemplateAppTest, BrowseLoadsAndChecksTheSource)
{
    doc.SetSourceName(fromUtf8(u8"表示.OUT"));
    CTemplateApp dlg(doc, lines, ui, app.get());
    dlg.OnInitDialog("x", folder + "/");
    ui.answer = folder + "/report_a.rkt";
    dlg.OnBrowse();
    dlg.OnBrowse();
    // The first chooser starts in the remembered folder, without its closing slash; the second is
    // given no starting folder.
    EXPECT_EQ(ui.initialFolders, (std::vector<std::string>{folder, ""}));
    EXPECT_TRUE(dlg.m_applySettings);
    EXPECT_TRUE(dlg.m_applyPageBreaks); // 4 plain lines, same name
    EXPECT_EQ(ui.statusTexts.front(), fromUtf8(u8"ソースチェック中..."));
    EXPECT_EQ(ui.waits, 0);
}

TEST_F(TemplateAppTest, OkChecksChoiceFileAndAsksAboutPageBreaks)
{
    doc.SetSourceName("other");
    CTemplateApp dlg(doc, lines, ui, app.get());
    // No file starts with "x", so nothing is proposed or ticked and the first OnOK stops at the
    // missing choice.
    dlg.OnInitDialog("x", folder + "/");
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(sink.entries.back().text, fromUtf8(u8"適用項目を選択してください"));

    dlg.m_applySettings = true;
    dlg.m_fileName = folder + "/other.RKT";
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(sink.entries.back().text,
              fromUtf8(u8"設定保存ファイルへの操作が失敗したので適用できません。設定保存ファイルを選択し直してください"));

    dlg.m_fileName = folder + "/report_a.rkt";
    dlg.m_applyPageBreaks = true;
    // The answers are used in order, one for each question. Cancel keeps the dialog open with the
    // tick in place; No accepts it but drops the page breaks and keeps the settings.
    sink.answers = {platform::MsgAnswer::Cancel, platform::MsgAnswer::No};
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(sink.entries.back().buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(sink.entries.back().text,
              fromUtf8(u8"この文書に改ページ位置を適用すると、不適当な位置に改ページが\n入ってしまう可能性があります。"
                       u8"なお、適用後に現在の状態に戻すことができます。\n改ページ位置を適用しますか"));
    EXPECT_TRUE(dlg.m_applyPageBreaks);
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_FALSE(dlg.m_applyPageBreaks);
    EXPECT_TRUE(dlg.m_applySettings);
    EXPECT_EQ(app->GetString("Folder", "Template", ""), folder + "/");
}

TEST_F(TemplateAppTest, SaveProposalUsesRememberedFolderElseDocuments)
{
    EXPECT_EQ(TemplateSaveProposal(app.get(), "rep", "/r/"), folder + "/rep.RKT");
    // Writing nullopt removes the remembered folder, which forces the fallback.
    app->WriteString("Folder", std::string("Template"), std::nullopt);
    const std::string proposal = TemplateSaveProposal(app.get(), "rep", "/r/");
    // Only the last eight characters, "/rep.RKT", are compared, followed by a check that the
    // remembered folder is no longer used.
    EXPECT_EQ(proposal.substr(proposal.size() - 8), "/rep.RKT");
    EXPECT_NE(proposal, folder + "/rep.RKT");
}

} // namespace
