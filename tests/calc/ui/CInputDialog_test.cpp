/*
 * Runs the input dialogs modally: an action is queued before the dialog opens, clicks its buttons
 * from inside the modal loop, and the results are read after it closes. ChainDialog is a small
 * dialog whose OnOK can refuse and whose preview counts its drawings, while RecordingPoster stands
 * in as the current command poster and keeps the ids that Next and Prev post. The unit dialog is
 * run the same way, with its status bar timer stepped by hand. The poster has to exist before a
 * dialog posts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <vector>

#include "calc/model/CCommandPoster.h"
#include "calc/model/MarloCommands.h"
#include "calc/ui/CDlgUnit.h"
#include "calc/ui/CEnterNum.h"
#include "calc/ui/CInputDialog.h"
#include "platform/dc/DrawDc.h"
#include "platform/dc/FontFaces.h"
#include "platform/sjis/Sjis.h"

namespace {

// The constructor installs the object as the current poster and the destructor sets the current
// one to null, not back to an earlier one, so two of these must not be nested.
struct RecordingPoster : CCommandPoster {
    std::vector<int> posted;
    RecordingPoster() { SetCurrent(this); }
    ~RecordingPoster() override { SetCurrent(nullptr); }
    void PostCommand(int id) override { posted.push_back(id); }
};

// Runs the dialog modally; the action runs once it is shown. A dialog left
// open is closed after five seconds so that a failing test never blocks.
int runModal(CInputDialog &dialog, const std::function<void()> &action)
{
    // DoModal blocks, so the action is queued first and runs from the modal event loop. With the
    // dialog as context, both timers are dropped when it is destroyed, so its captured reference
    // is not used after its end.
    QTimer::singleShot(0, &dialog, action);
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(QDialog::Rejected); });
    return dialog.DoModal();
}

QPushButton *button(QDialog &dialog, int id)
{
    // Buttons are found by object name, which is the command id in decimal. An unknown id gives
    // null, and the callers dereference the result at once.
    return dialog.findChild<QPushButton *>(QString::number(id));
}

// A chain dialog with an accept switch and a preview that counts its drawings.
class ChainDialog : public CInputDialog
{
public:
    explicit ChainDialog(int command) : CInputDialog(command) {}
    bool accepting = true;
    int drawings = 0;
    int oks = 0;
    using CInputDialog::InvalidatePreview;

protected:
    bool OnInitDialog() override
    {
        SetDialogFont(u8"ＭＳ ゴシック", 9);
        SetDialogSize(200, 100);
        CreatePreview(1100, DialogRect(4, 4, 80, 60));
        CreateCommonButtons(4, 80);
        return true;
    }
    void OnOK() override
    {
        // Counted before the switch is looked at, so a refused attempt shows in oks too. Without
        // the base call the dialog stays open.
        ++oks;
        if (accepting)
            CInputDialog::OnOK();
    }
    void DrawPreview(platform::dc::DrawDc &dc, const platform::dc::Rect &rect) override
    {
        ++drawings;
        // An 8 by 8 square from offset 2 to 10: it covers pixel (5, 5) but not (20, 20), the two
        // pixels the preview test reads.
        dc.fillSolidRect({rect.left + 2, rect.top + 2, rect.left + 10, rect.top + 10}, platform::dc::rgb(0, 0, 0));
    }
};

}

TEST(InputDialog, RangePromptUsesTheFieldFormatForBothNumbers)
{
    // The lower bound is 0 printed with the same format, so %3.0f pads it to three columns: two
    // blanks and a 0.
    EXPECT_EQ(CInputDialog::RangePrompt("%3.0f", 999),
              platform::sjis::fromUtf8(u8"  0～999の範囲で入力してください。"));
    EXPECT_EQ(CInputDialog::RangePrompt("%6.3f", 99.999),
              platform::sjis::fromUtf8(u8" 0.000～99.999の範囲で入力してください。"));
    CEnterNum field;
    CInputDialog::SetRangeHelp(field, "%5.2f", 9.99);
    ASSERT_NE(field.GetHelpText(), nullptr);
    EXPECT_EQ(std::string(field.GetHelpText()), platform::sjis::fromUtf8(u8" 0.00～ 9.99の範囲で入力してください。"));
}

TEST(InputDialog, NextAndPrevStoreAndPostTheNeighbour)
{
    RecordingPoster poster;
    struct Case {
        int command;
        int button;
        int posted;
    };
    const Case cases[] = {
        {marlocmd::InputWater, CInputDialog::IdNext, marlocmd::InputSubgradeReaction},
        {marlocmd::InputWater, CInputDialog::IdPrev, marlocmd::InputOverload},
        {marlocmd::InputShape, CInputDialog::IdNext, marlocmd::InputStatus},
        {marlocmd::InputCase, CInputDialog::IdPrev, marlocmd::InputCalcCondition},
    };
    for (const Case &c : cases) {
        poster.posted.clear();
        ChainDialog dialog(c.command);
        const int result = runModal(dialog, [&] { button(dialog, c.button)->click(); });
        EXPECT_EQ(result, CInputDialog::IDOK);
        EXPECT_EQ(dialog.oks, 1);
        EXPECT_EQ(poster.posted, std::vector<int>{c.posted});
    }
}

TEST(InputDialog, ChainEndsAreGreyedAndARefusedOkPostsNothing)
{
    RecordingPoster poster;
    {
        ChainDialog first(marlocmd::InputShape);
        runModal(first, [&] {
            EXPECT_FALSE(button(first, CInputDialog::IdPrev)->isEnabled());
            EXPECT_TRUE(button(first, CInputDialog::IdNext)->isEnabled());
            first.reject();
        });
        ChainDialog last(marlocmd::InputCase);
        runModal(last, [&] {
            EXPECT_FALSE(button(last, CInputDialog::IdNext)->isEnabled());
            last.reject();
        });
    }
    ChainDialog refusing(marlocmd::InputShape);
    refusing.accepting = false;
    const int result = runModal(refusing, [&] {
        // Next goes through OnOK first. As that refuses, nothing is posted and the modal loop goes
        // on, so Cancel has to end it.
        button(refusing, CInputDialog::IdNext)->click();
        EXPECT_TRUE(refusing.isVisible());
        button(refusing, CInputDialog::IdCancel)->click();
    });
    EXPECT_EQ(result, CInputDialog::IDCANCEL);
    EXPECT_EQ(refusing.oks, 1);
    EXPECT_TRUE(poster.posted.empty());
}

TEST(InputDialog, PreviewIsDrawnOnceUntilInvalidated)
{
    ChainDialog dialog(marlocmd::InputWater);
    runModal(dialog, [&] {
        QApplication::processEvents();
        EXPECT_TRUE(dialog.Preview()->isVisible());
        // repaint() paints at once, without waiting for the event loop. Both calls are served from
        // the cached picture, so the count stays at 1.
        dialog.Preview()->repaint();
        dialog.Preview()->repaint();
        EXPECT_EQ(dialog.drawings, 1);
        // A failing ASSERT leaves only this lambda, so reject() would be skipped and the
        // five-second timer would close the dialog.
        ASSERT_NE(dialog.PreviewCache(), nullptr);
        EXPECT_EQ(dialog.PreviewCache()->pixel(5, 5), qRgb(0, 0, 0));
        EXPECT_EQ(dialog.PreviewCache()->pixel(20, 20), qRgb(255, 255, 255));
        dialog.InvalidatePreview();
        EXPECT_EQ(dialog.PreviewCache(), nullptr);
        dialog.Preview()->repaint();
        EXPECT_EQ(dialog.drawings, 2);
        dialog.reject();
    });
}

TEST(UnitDialog, ShowsTheChoiceHelpsAndReturnsTheNewSystem)
{
    platform::dc::installFaceSubstitutions();
    CDlgUnit dialog;
    dialog.m_unitSystem = 1;
    const int result = runModal(dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(u8"単位系設定"));
        EXPECT_TRUE(dialog.ConventionalButton()->isChecked());
        // The application's focus widget belongs to the active window, so the dialog is activated
        // before setFocus. OnTimer is then called directly, which updates the pane for the focused
        // button without waiting for a timer tick.
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        dialog.ConventionalButton()->setFocus();
        dialog.StatusBar().OnTimer();
        EXPECT_EQ(dialog.StatusBar().GetPaneText(), platform::sjis::fromUtf8(u8"従来単位に設定します。"));
        button(dialog, CInputDialog::IdOk)->setFocus();
        dialog.StatusBar().OnTimer();
        EXPECT_EQ(dialog.StatusBar().GetPaneText(),
                  platform::sjis::fromUtf8(u8"データを保存してウィンドウを閉じます。[Enter] [ Space ] key"));
        dialog.SiButton()->click();
        dialog.SiButton()->setFocus();
        dialog.StatusBar().OnTimer();
        EXPECT_EQ(dialog.StatusBar().GetPaneText(), platform::sjis::fromUtf8(u8"SI単位に設定します。"));
        dialog.grab().save("/tmp/m20_unit_dialog.png");
        button(dialog, CInputDialog::IdOk)->click();
    });
    EXPECT_EQ(result, CInputDialog::IDOK);
    EXPECT_EQ(dialog.m_unitSystem, 0);

    CDlgUnit cancelled;
    cancelled.m_unitSystem = 0;
    EXPECT_EQ(runModal(cancelled, [&] {
                  cancelled.ConventionalButton()->click();
                  button(cancelled, CInputDialog::IdCancel)->click();
              }),
              CInputDialog::IDCANCEL);
}
