/*
 * Drives the started viewer through its live Qt actions and checks the menus, command states,
 * about box and tool bar against fixed expectations. Each test calls start() before it touches
 * frame(), then works on the actions themselves, reading their data() as command ids. Menus and
 * tool bar buttons are read in display order, so the order of entries counts as much as their
 * texts. Command tests go in through the menu action, the tool bar button or OnCmdMsg and look at
 * the resulting state or at a counter.
 */
#include "OrvinWindowTest.h"

#include "platform/version/Version.h"
#include "viewer/shell/CAboutDlg.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/OrvinModal.h"
#include "viewer/shell/ToolBarIcons.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace orvintest;

namespace {

class OrvinWindowMenus : public OrvinWindowTest {};

// A menu's entries: the command id, 0 for a separator, 1 for a submenu.
std::vector<std::pair<unsigned, QString>> entries(QMenu *menu)
{
    // The separator test comes first, then the submenu test, since neither kind is identified by a
    // command id. The ids 0 and 1 therefore must not be used for real commands.
    std::vector<std::pair<unsigned, QString>> out;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            out.emplace_back(0, QString());
        else if (action->menu())
            out.emplace_back(1, action->text());
        else
            out.emplace_back(action->data().toUInt(), action->text());
    }
    return out;
}

}

// Compares titles first, then each menu's entries by position, then the font submenu and the
// shortcuts. A new, moved or renamed entry needs the same change in the tables here.
TEST_F(OrvinWindowMenus, EveryMenuWithItsEntriesInOrder)
{
    ASSERT_TRUE(start({}));
    const QList<QAction *> bar = frame().menuBar()->actions();
    std::vector<QString> titles;
    for (QAction *action : bar)
        titles.push_back(action->text());
    // The texts include the & mnemonics, so a changed access key fails as well as a changed word.
    const std::vector<QString> expectedTitles = {qs(u8"ファイル(&F)"), qs(u8"編集(&E)"),   qs(u8"表示(&V)"),
                                                 qs(u8"ジャンプ(&J)"), qs(u8"設定(&T)"), qs(u8"ヘルプ(&H)")};
    EXPECT_EQ(titles, expectedTitles);

    // One expected entry; text is null for separators, which are then compared by id alone.
    struct Entry {
        unsigned command;
        const char8_t *text;
    };
    // The outer index is the menu's position on the bar, so these rows must stay in the order of
    // expectedTitles. Where a text has a tab, the part after it is what Qt shows in the shortcut
    // column.
    const std::vector<std::vector<Entry>> menus = {
        {{57601, u8"開く(&O)...\tCtrl+O"},
         {32811, u8"再読み込み(&L)"},
         {57603, u8"上書き保存(&S)\tCtrl+S"},
         {57604, u8"名前を付けて保存(&A)..."},
         {57611, u8"選択テキストの保存(&T)..."},
         {0, nullptr},
         {32834, u8"コンバート(&C)..."},
         {0, nullptr},
         {57607, u8"印刷(&P)...\tCtrl+P"},
         {57609, u8"印刷プレビュー(&V)"},
         {57606, u8"プリンタの設定(&R)..."},
         {0, nullptr},
         {57612, u8"送信(&D)"},
         {0, nullptr},
         {1, u8"最近使ったファイル"},
         {0, nullptr},
         {57665, u8"アプリケーションの終了(&X)"}},
        {{57643, u8"元に戻す(&U)\tCtrl+Z"},
         {0, nullptr},
         {57635, u8"切り取り(&T)\tCtrl+X"},
         {57634, u8"コピー(&C)\tCtrl+C"},
         {57637, u8"貼り付け(&P)\tCtrl+V"},
         {57632, u8"削除(&D)\tDel"},
         {57642, u8"全て選択(&L)\tCtrl+A"},
         {0, nullptr},
         {57636, u8"文字列の検索(&F)...\tCtrl+F"},
         {32779, u8"下方向に検索"},
         {32774, u8"上方向に検索"},
         {0, nullptr},
         {32792, u8"改ページの挿入(&I)..."},
         {32791, u8"改ページの削除(&R)"},
         {32796, u8"改ページを付箋位置から削除"},
         {32793, u8"改ページをすべて削除(&A)"}},
        {{59392, u8"ツール バー(&T)"},
         {59393, u8"ステータス バー(&S)"},
         {32772, u8"ツールバーの拡大/縮小"},
         {32788, u8"見出しウィンドウ(&J)"},
         {0, nullptr},
         {32841, u8"ビューの拡大"},
         {32842, u8"ビューの縮小"},
         {32844, u8"100%表示"},
         {0, nullptr},
         {32832, u8"行番号の表示"},
         {32833, u8"改ページ記号の表示"},
         {0, nullptr},
         {32801, u8"表示の更新(&U)"}},
        {{32777, u8"最初のページ(&T)\tHome"},
         {32780, u8"最後のページ(&E)\tEnd"},
         {32782, u8"前のページ(&P)\tPageUp"},
         {32781, u8"次のページﾞ(&N)\tPageDown"},
         {32784, u8"10ページ戻る(&p)\tUp"},
         {32783, u8"10ページ進む(&n)\tDown"},
         {0, nullptr},
         {32785, u8"指定ページにジャンプ(&J)"},
         {0, nullptr},
         {32789, u8"付箋の追加(&A)"}},
        {{1, u8"フォント(&F)"},
         {32786, u8"ページ設定(&P)..."},
         {32790, u8"オプション(&O)..."},
         {0, nullptr},
         {32828, u8"設定の読み込み..."},
         {32830, u8"設定の保存..."},
         {32829, u8"設定を読み込み前に戻す"},
         {32800, u8"設定を規定値に戻す"},
         {0, nullptr},
         {32817, u8"ファイルの関連付け..."}},
        {{32831, u8"Orvinのマニュアル(&P)"},
         {0, nullptr},
         {32836, u8"Wordコンバータのマニュアル(&C)"},
         {32838, u8"Wordコンバータのバージョン情報(&V)..."},
         {0, nullptr},
         {32778, u8"QBXのホームページ(&W)"},
         {0, nullptr},
         {57664, u8"Orvinのバージョン情報 (&A)..."}},
    };
    // An assertion, not an expectation, because the loop below indexes the bar with this table's
    // positions. The cast is needed as QList sizes are signed and vector sizes unsigned.
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(menus.size()));
    for (size_t m = 0; m < menus.size(); ++m) {
        const auto got = entries(bar[static_cast<qsizetype>(m)]->menu());
        ASSERT_EQ(got.size(), menus[m].size()) << m;
        for (size_t i = 0; i < got.size(); ++i) {
            // A failure prints menu and entry counted from zero: 1/3 is the fourth entry of the
            // second menu, command 57634.
            EXPECT_EQ(got[i].first, menus[m][i].command) << m << "/" << i;
            if (menus[m][i].text) {
                EXPECT_EQ(got[i].second, qs(menus[m][i].text)) << m << "/" << i;
            }
        }
    }
    // The table only covers this submenu's title, so its contents are checked here. front() relies
    // on the size check above having found the fifth menu filled; the null check stops the test
    // before entries() would use a missing submenu.
    QMenu *fonts = bar[4]->menu()->actions().front()->menu();
    ASSERT_NE(fonts, nullptr);
    const auto fontEntries = entries(fonts);
    ASSERT_EQ(fontEntries.size(), 2u);
    EXPECT_EQ(fontEntries[0].first, 32776u);
    EXPECT_EQ(fontEntries[0].second, qs(u8"標準ビュー(&N)..."));
    EXPECT_EQ(fontEntries[1].first, 32827u);
    EXPECT_EQ(fontEntries[1].second, qs(u8"ソースビュー(&S)..."));

    // The accelerators that work wherever the focus is.
    EXPECT_EQ(frame().CommandAction(57601)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(frame().CommandAction(57603)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(frame().CommandAction(57607)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(frame().CommandAction(57636)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    grabWidget(*frame().menuBar(), "menus-bar");
    for (qsizetype m = 0; m < bar.size(); ++m) {
        QMenu *menu = bar[m]->menu();
        // popup() returns at once, unlike exec(), so the loop can grab the open menu and hide it
        // before the next one opens.
        menu->popup(QPoint(0, 0));
        grabWidget(*menu, "menu-" + std::to_string(m));
        menu->hide();
    }
}

TEST_F(OrvinWindowMenus, ACommandIsUsableOnlyWithAHandlerAndWhenItsUpdateAllows)
{
    ASSERT_TRUE(start({}));
    QAction *options = frame().CommandAction(OrvinCommand::Options);
    ASSERT_NE(options, nullptr);
    // Taking the handler away must disable the action straight away, with no call to
    // UpdateCommandStates.
    frame().SetCommandHandler(OrvinCommand::Options, nullptr);
    EXPECT_FALSE(options->isEnabled());
    int calls = 0;
    bool allowed = false;
    // Both lambdas hold references, so a later change to allowed changes what the update answers.
    frame().SetCommandHandler(OrvinCommand::Options, [&calls] { ++calls; });
    frame().SetCommandUpdate(OrvinCommand::Options, [&allowed] { return allowed; });
    EXPECT_FALSE(options->isEnabled());
    // OnCmdMsg bypasses the QAction, so it has to consult the update itself: it returns false and
    // the handler does not run.
    EXPECT_FALSE(frame().OnCmdMsg(OrvinCommand::Options));
    EXPECT_EQ(calls, 0);
    allowed = true;
    // Setting allowed tells the frame nothing; the action's state follows once the updates are
    // asked again. This must come before trigger(), which does nothing on a disabled action.
    frame().UpdateCommandStates();
    EXPECT_TRUE(options->isEnabled());
    options->trigger();
    EXPECT_EQ(calls, 1);

    // The tool and status bar entries carry their bar's visibility.
    QAction *statusBarEntry = frame().CommandAction(OrvinCommand::ViewStatusBar);
    EXPECT_TRUE(statusBarEntry->isChecked());
    statusBarEntry->trigger();
    // isHidden() reports the bar's own hidden state, so the result does not depend on whether the
    // parent window is on screen.
    EXPECT_TRUE(frame().statusBar()->isHidden());
    EXPECT_FALSE(statusBarEntry->isChecked());
    frame().CommandAction(OrvinCommand::ViewToolBar)->trigger();
    EXPECT_TRUE(frame().ToolBar()->isHidden());
    EXPECT_FALSE(frame().CommandAction(OrvinCommand::ViewToolBar)->isChecked());
}

TEST_F(OrvinWindowMenus, AboutBoxShowsTheProgramsVersionFromMenuAndToolBar)
{
    ASSERT_TRUE(start({}));
    int shown = 0;
    // Set up before the command is triggered, so that it can answer the about box when it opens.
    // Other dialogs are rejected without being counted.
    ScopedModalDialogDriver driver([&shown](QDialog &dialog) {
        auto *about = dynamic_cast<CAboutDlg *>(&dialog);
        if (!about)
            return int(QDialog::Rejected);
        ++shown;
        EXPECT_EQ(dialog.windowTitle(), qs(u8"Orvinのバージョン情報"));
        EXPECT_EQ(about->VersionLabel()->text().toStdString(), platform::programVersion().text);
        EXPECT_FALSE(about->m_version.empty());
        grabWidget(dialog, "about-box");
        dialog.accept();
        return dialog.result();
    });
    QAction *about = frame().CommandAction(OrvinCommand::AppAbout);
    ASSERT_TRUE(about->isEnabled());
    about->trigger();
    // Clicks the button's widget rather than triggering the action again, so the second box comes
    // by way of the tool bar. Together with the menu action that makes 2.
    QTest::mouseClick(frame().ToolBar()->widgetForAction(about), Qt::LeftButton);
    EXPECT_EQ(shown, 2);
}

TEST_F(OrvinWindowMenus, EveryToolBarButtonIsAPictureOfItsOwnWithItsTextAsToolTip)
{
    ASSERT_TRUE(start({example("sample.OUT")}));
    grabWidget(frame(), "window-first-start");
    QToolBar *bar = frame().ToolBar();
    grabWidget(*bar, "tool-bar-small");
    // Filled in step, one element per button: the action's own icon at the small size, and the
    // built-in icon for the same command at the large size.
    std::vector<std::pair<unsigned, QImage>> shown, builtIn;
    for (QAction *action : bar->actions()) {
        if (action->isSeparator())
            continue;
        const unsigned command = action->data().toUInt();
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
        // Stops here if the action is not shown as a tool button, before the pointer is used.
        ASSERT_NE(button, nullptr) << command;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << command;
        EXPECT_FALSE(action->icon().isNull()) << command;
        EXPECT_FALSE(action->toolTip().isEmpty()) << command;
        // The link button has the tool tip its command names.
        EXPECT_EQ(action->toolTip(), command == OrvinCommand::ViewLink ? qs(u8"ビューのリンク") : action->iconText())
            << command;
        const QImage picture = action->icon().pixmap(16, 15).toImage();
        EXPECT_GT(ink(picture.convertToFormat(QImage::Format_RGB32)) + picture.width(), picture.width()) << command;
        shown.emplace_back(command, picture);
        builtIn.emplace_back(command, BuiltInToolBarIcon(command).pixmap(26, 24).toImage());
    }
    // With 22 buttons the loops below compare 231 pairs in each of the two sets.
    ASSERT_EQ(shown.size(), 22u);
    // No two buttons alike, reload and refresh among them.
    for (const auto *set : {&shown, &builtIn})
        for (size_t i = 0; i < set->size(); ++i)
            for (size_t j = i + 1; j < set->size(); ++j)
                EXPECT_NE((*set)[i].second, (*set)[j].second) << (*set)[i].first << " " << (*set)[j].first;
    // Every button shows its picture, on the small and the large tool bar.
    for (const auto &[command, picture] : builtIn)
        EXPECT_FALSE(picture.isNull()) << command;
    ASSERT_TRUE(runCommand(OrvinCommand::ToolBarSwitch));
    // Lets queued events run before the bar is measured and grabbed at its large size.
    QApplication::processEvents();
    EXPECT_EQ(bar->iconSize(), QSize(26, 24));
    grabWidget(*bar, "tool-bar-large");
    ASSERT_TRUE(runCommand(OrvinCommand::ToolBarSwitch));
}
