// The input dialogs in the running program: each opens from its command on
// the sample design, shows the records, stores what is typed, refuses what
// its checks refuse, and walks the chain with Next.
#include "support/GridTyping.h"
#include "support/MarloRun.h"

#include "calc/model/CDesignFile.h"
#include "calc/model/MarloCommands.h"
#include "calc/ui/CColorGrid.h"
#include "calc/ui/CDlgAllow.h"
#include "calc/ui/CDlgBox.h"
#include "calc/ui/CDlgCalcCondition.h"
#include "calc/ui/CDlgCase.h"
#include "calc/ui/CDlgOverload.h"
#include "calc/ui/CDlgShape.h"
#include "calc/ui/CDlgStatus.h"
#include "calc/ui/CDlgSubgradeReaction.h"
#include "calc/ui/CDlgWater.h"
#include "calc/ui/CEnterComboList.h"
#include "calc/ui/CGridList.h"
#include "calc/ui/CEnterNum.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

using marlotest::MarloRun;
using marlotest::runModal;

namespace {

using platform::sjis::sj;

// Finds a button by its object name, which is the control id in decimal. The tests use 1 for OK, 2
// for Cancel, 1058 for Next and 1059 for Prev. The result is null when the dialog has no such
// button, and the callers use it without a check.
QPushButton *button(QDialog &dialog, int id)
{
    return dialog.findChild<QPushButton *>(QString::number(id));
}

// The dialog as the user sees it; kept under MARLO_GRAB_DIR when set.
void grab(QDialog &dialog, const std::string &name)
{
    // Lets pending layout and paint events run first, so that the picture shows the finished
    // dialog. The picture is taken on every call, and the environment variable decides just
    // whether it is saved.
    QApplication::processEvents();
    const QImage image = dialog.grab().toImage();
    EXPECT_FALSE(image.isNull());
    if (const char *dir = std::getenv("MARLO_GRAB_DIR")) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromStdString(name) + ".png");
    }
}

// Shorthand for plain ASCII text. The text is read as Latin-1, so Japanese input has to go to
// marlotest::typeInCell directly as a QString.
void typeInCell(CColorGrid &grid, int column, int row, const char *text)
{
    marlotest::typeInCell(grid, column, row, QString::fromLatin1(text));
}

// Whether the user can enter the control: a numeric field closed with
// EnableInput looks disabled and takes no focus; other controls are disabled.
bool open(QWidget *control)
{
    if (auto *field = qobject_cast<CEnterNum *>(control))
        return field->focusPolicy() != Qt::NoFocus;
    return control->isEnabled();
}

// Types over a field's value as the user does: a click into it, Home and
// Shift+End to take the whole value, then the keys.
void typeInField(CEnterNum &field, const char *text)
{
    QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, field.rect().center());
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClick(&field, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(&field, QString::fromLatin1(text));
}

// Leaving a field as Tab does: the field and its dialog take what was typed
// when the field loses the focus, which is sent to it here, so that nothing
// waits for the window to become active.
void leaveField(CEnterNum &field)
{
    // sendEvent delivers the event before it returns, so the event can live on the stack. The
    // processEvents call then runs whatever the handlers have posted.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&field, &out);
    QApplication::processEvents();
}

// Turns the input records into a byte string, so that two designs can be compared with one
// equality test. It covers what Serialize writes and nothing else. Working on a copy lets callers
// pass a const record and leaves the document alone.
std::string storedInput(const CInputData &input)
{
    platform::Archive ar;
    CInputData copy = input;
    copy.Serialize(ar);
    return std::string(ar.bytes().begin(), ar.bytes().end());
}

// Gives each test its own running program on its own copy of the sample design, so that tests may
// edit and save freely. Members are destroyed in reverse order: run goes first, while the sink and
// its guard still stand, and messages shown during closing are therefore still recorded instead of
// opening a box.
class InputDialogs : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // Deletes the file this variable names, so that nothing an earlier test left there reaches
        // the program started below. The variable must be set, because its value goes to
        // std::remove as it is.
        std::remove(std::getenv("ORVIN_REGISTRY_USER"));
        folder = QString::fromStdString(TestPaths::freshFolder("dialogs"));
        design = folder + QStringLiteral("/sample.mld");
        ASSERT_TRUE(QFile::copy(marlotest::sampleDesign(), design));
        // QFile::copy takes over the permissions of the source. If the sample is read-only the
        // copy would be too, and the test that saves the design needs to write it.
        QFile::setPermissions(design, QFile::ReadOwner | QFile::WriteOwner);
        run = std::make_unique<MarloRun>(QStringList{design});
        ASSERT_TRUE(run->started);
    }

    // Triggers a menu command and runs the action on the modal dialog it opens. trigger() blocks
    // until that dialog closes, so the action has to close it. When the command is disabled the
    // assertion leaves this helper but not the test, and the action does not run.
    void command(int id, const std::function<void(QDialog &)> &action)
    {
        ASSERT_TRUE(run->frame().IsCommandEnabled(id)) << id;
        runModal([&] { run->frame().CommandAction(id)->trigger(); }, action);
    }

    // The sink must be declared before the guard that takes its address. Both exist before SetUp
    // starts the program, so messages from its start are recorded as well.
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard{&sink};
    QString folder;
    QString design;
    std::unique_ptr<MarloRun> run;
};

}

// Every dialog opens from its command, in both unit systems, and OK
// without an edit gives back exactly the records it was given.
TEST_F(InputDialogs, EveryDialogOpensAndOkWithoutEditsChangesNothing)
{
    // The eight dialogs in the order in which Next walks through them.
    const int chain[8] = {marlocmd::InputShape,  marlocmd::InputStatus,           marlocmd::InputOverload,
                          marlocmd::InputWater,  marlocmd::InputSubgradeReaction, marlocmd::InputAllow,
                          marlocmd::InputCalcCondition, marlocmd::InputCase};
    // The first pass runs in the units the program starts with, the second after a switch to
    // conventional units. The second pass works on the document as the first one left it.
    for (int units = 0; units < 2; ++units) {
        if (units == 1) {
            runModal([&] { run->frame().CommandAction(marlocmd::UnitSystem)->trigger(); },
                     [&](QDialog &dialog) {
                         dialog.findChild<QAbstractButton *>(QStringLiteral("1001"))->click();
                         button(dialog, 1)->click();
                     });
        }
        // The case grid stores 0 for the water pressure and uplift of a
        // case without a water level (their cells are closed); every other
        // value comes back as it was.
        CInputData expected = run->doc().m_inputData;
        for (CCondition &c : expected.m_condition)
            if (c.m_waterCase == 0)
                c.m_waterPressure = c.m_uplift = 0;
        const std::string before = storedInput(expected);
        // The modified flag should end up set if it was set before, or if zeroing the closed water
        // cells changes the stored bytes. In a design where those cells already hold 0, the eight
        // OKs must leave the flag as it was.
        const bool modified = run->doc().IsModified() || before != storedInput(run->doc().m_inputData);
        for (int id : chain) {
            // Proves that the action ran. Without it, a command that opened no dialog would leave
            // the document unchanged and pass the comparison below.
            bool shown = false;
            command(id, [&](QDialog &dialog) {
                shown = true;
                grab(dialog, "dialog-" + std::to_string(id) + (units ? "-conventional" : "-si"));
                button(dialog, 1)->click();
            });
            EXPECT_TRUE(shown) << id;
        }
        // Compared once after all eight dialogs, so a value altered by one of them shows up here
        // whichever it was.
        EXPECT_EQ(storedInput(run->doc().m_inputData), before) << units;
        EXPECT_EQ(run->doc().IsModified(), modified);
    }
    EXPECT_EQ(sink.entries.size(), 1u); // the unit change's notice only
}

TEST_F(InputDialogs, ShapeSumsRefusesAnIncompleteSectionAndNextOpensTheNextDialog)
{
    std::vector<int> opened;
    command(marlocmd::InputShape, [&](QDialog &d) {
        auto &dialog = static_cast<CDlgShape &>(d);
        CColorGrid &grid = *dialog.Grid();
        // Rows 2 and 3 are parts of the height and row 1 shows their sum: 3 and 0.5 give 3.500.
        // Row 1 must follow as soon as a part has been entered.
        typeInCell(grid, 3, 2, "3");
        typeInCell(grid, 3, 3, "0.5");
        EXPECT_EQ(grid.CellText(3, 1), "3.500");
        // Shape is the first dialog of the chain, so it has no Prev.
        EXPECT_EQ(button(dialog, 1059)->isEnabled(), false);
        typeInCell(grid, 3, 7, "0");
        // Counting from here keeps messages from the start of the program or from earlier typing
        // out of the check.
        const size_t messages = sink.entries.size();
        button(dialog, 1058)->click();
        ASSERT_EQ(sink.entries.size(), messages + 1);
        EXPECT_EQ(sink.entries.back().text, sj(u8"たて壁厚を入力してください"));
        EXPECT_EQ(sink.entries.back().icon, platform::MsgIcon::Error);
        EXPECT_TRUE(dialog.isVisible());
        // A refused Next must not mark the dialog as accepted, even though the button was pressed.
        EXPECT_EQ(dialog.m_accepted, 0);
        // Once the wall thickness in row 7 is given, the same button goes through, stores the
        // values and closes the dialog.
        typeInCell(grid, 3, 7, "0.6");
        button(dialog, 1058)->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_DOUBLE_EQ(run->doc().m_inputData.m_shape.m_H2, 3.0);
    EXPECT_DOUBLE_EQ(run->doc().m_inputData.m_shape.m_b3, 0.6);
    EXPECT_TRUE(run->doc().IsModified());
    // Next posted the materials dialog's command; it opens next.
    bool statusOpened = false;
    // Next posts the command instead of running it, so the events have to be processed here before
    // the second dialog appears. The action rejects that dialog; otherwise its modal loop would
    // hold up the test.
    runModal([] { QApplication::processEvents(); QApplication::processEvents(); },
             [&](QDialog &d) {
                 statusOpened = qobject_cast<CDlgStatus *>(&d) != nullptr;
                 d.reject();
             });
    EXPECT_TRUE(statusOpened);
}

// Enter moves to the next cell with its value selected: the digits typed
// there replace it. Shift+Tab and Tab leave the grid to the neighbouring
// controls and come back into it.
TEST_F(InputDialogs, DigitsTypedAfterEnterReplaceTheValueAndTabLeavesTheGridBothWays)
{
    command(marlocmd::InputShape, [&](QDialog &d) {
        auto &dialog = static_cast<CDlgShape &>(d);
        CColorGrid &grid = *dialog.Grid();
        // The focus may be on the grid itself or on an editor inside it, and both count as being
        // in the grid. dialog.focusWidget() is asked rather than the application, because it also
        // answers when the window is not active.
        auto inGrid = [&] {
            QWidget *focus = dialog.focusWidget();
            return focus == &grid || (focus && grid.isAncestorOf(focus));
        };
        typeInCell(grid, 3, 2, "3");
        int c = 0, r = 0;
        grid.GetCurrentCell(c, r);
        // Enter after the value in row 2 must have moved on to row 3, since the next keys are sent
        // without choosing a cell.
        ASSERT_EQ(r, 3);
        // The receiver is asked for again before each batch of keys, because moving to another
        // cell can shift the focus between the grid and its editor.
        QTest::keyClicks(dialog.focusWidget(), QStringLiteral("0.5"));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(grid.CellText(3, 3), "0.500");
        EXPECT_EQ(grid.CellText(3, 1), "3.500");
        // Enter passed the closed base width; then Down, and the digits.
        QTest::keyClicks(dialog.focusWidget(), QStringLiteral("1.25"));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Down);
        QTest::keyClicks(dialog.focusWidget(), QStringLiteral("0.2"));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Up);
        // Row 4 is the closed one. Enter in row 3 therefore lands in row 5, which takes 1.25, and
        // Down leads to row 6, which takes 0.2. Up ends the edit of row 6, so that its text can be
        // read.
        EXPECT_EQ(grid.CellText(3, 5), "1.250");
        EXPECT_EQ(grid.CellText(3, 6), "0.200");

        ASSERT_TRUE(inGrid());
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_FALSE(inGrid());
        QWidget *before = dialog.focusWidget();
        QTest::keyClick(before, Qt::Key_Tab);
        EXPECT_TRUE(inGrid());
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        EXPECT_FALSE(inGrid());
        // Tab has to come out on the far side of the grid. Landing on the control that Shift+Tab
        // reached would mean that the focus turned back instead of passing through.
        EXPECT_NE(dialog.focusWidget(), before);
        button(dialog, 1)->click();
    });
    EXPECT_DOUBLE_EQ(run->doc().m_inputData.m_shape.m_H2, 3.0);
    EXPECT_DOUBLE_EQ(run->doc().m_inputData.m_shape.m_C, 0.5);
    EXPECT_DOUBLE_EQ(run->doc().m_inputData.m_shape.m_b1, 1.25);
    EXPECT_DOUBLE_EQ(run->doc().m_inputData.m_shape.m_b2, 0.2);
}

// A load name takes 20 half-width characters, that is 20 bytes: a
// full-width character counts twice.
TEST_F(InputDialogs, NamesAreLimitedInHalfWidthCharacters)
{
    command(marlocmd::InputOverload, [&](QDialog &d) {
        CColorGrid &grid = *static_cast<CDlgOverload &>(d).Grid();
        // Twelve full-width characters make 24 bytes, so the name is cut after the tenth, at
        // exactly 20 bytes. The cast is needed because a u8 literal consists of char8_t, while
        // fromUtf8 is given char here.
        marlotest::typeInCell(grid, 2, 1, QString::fromUtf8(reinterpret_cast<const char *>(u8"あいうえおかきくけこさし")));
        // Twenty-five letters of one byte each; the 20 up to T remain.
        marlotest::typeInCell(grid, 2, 2, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
        // Two letters, two half-width kana of one byte each and two full-width characters make 2 +
        // 2 + 4 = 8 bytes, so this name is kept whole.
        marlotest::typeInCell(grid, 2, 3, QString::fromUtf8(reinterpret_cast<const char *>(u8"ABｶﾅ全角")));
        button(d, 1)->click();
    });
    const COverLoad *loads = run->doc().m_inputData.m_overLoad;
    // Grid row 1 holds loads[0], so each row number is one more than the array index.
    EXPECT_EQ(loads[0].m_name, sj(u8"あいうえおかきくけこ"));
    EXPECT_EQ(loads[1].m_name, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(loads[2].m_name, sj(u8"ABｶﾅ全角"));
}

// The choice list of a cell (a case's water level) keeps a blank pixel row
// between its items and between the items and its frame.
TEST_F(InputDialogs, ChoiceListItemsDoNotTouchEachOtherOrTheFrame)
{
    command(marlocmd::InputCase, [&](QDialog &d) {
        CColorGrid &grid = *static_cast<CDlgCase &>(d).Grid();
        // The list belongs to the current cell, so the click has to come before Alt+Down opens it.
        marlotest::clickCell(grid, 6, 1);
        QTest::keyClick(d.focusWidget(), Qt::Key_Down, Qt::AltModifier);
        CGridList *list = grid.GetOpenList();
        ASSERT_NE(list, nullptr);
        const QImage image = list->grab().toImage();
        grab(d, "dialog-case-list");
        const int h = list->GetItemHeight();
        // Row 0 is the frame; the first and last rows of every item that is
        // not highlighted stay free of ink.
        auto inkInRow = [&](int y) {
            // Two columns at each side are left out, because the vertical lines of the frame would
            // count as ink in every row.
            for (int x = 2; x < image.width() - 2; ++x)
                if (qGray(image.pixel(x, y)) < 160)
                    return true;
            return false;
        };
        // With one item highlighted and skipped, three items leave at least two to check.
        ASSERT_GE(list->GetCount(), 3);
        for (int item = 0; item < list->GetCount(); ++item) {
            // The highlight fills the whole item, so its edge rows are dark without any text
            // touching them.
            if (item == list->GetCurSel())
                continue;
            // Below the frame in row 0, item n covers rows 1 + n * h to (n + 1) * h. With h = 16,
            // item 1 runs from row 17 to row 32, and these two rows must be blank.
            EXPECT_FALSE(inkInRow(1 + item * h)) << item;
            EXPECT_FALSE(inkInRow(item * h + h)) << item;
        }
        // Guards against an empty picture: if no text were drawn at all, the blank-row checks
        // above would pass too. Rows 2 to h - 1 lie inside the first item.
        bool inked = false;
        for (int y = 2; y < h; ++y)
            inked = inked || inkInRow(y);
        EXPECT_TRUE(inked);
        // Escape closes the list first, so that the Cancel button then acts on the dialog alone.
        QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
        button(d, 2)->click();
    });
}

// The unit "m" in the 9-point grids reads as the letter: its ink shows
// three separate stems across its middle row and bottom row, and it stays
// centred in its cell within half an em as the grid measured it.
TEST_F(InputDialogs, TheUnitMetreIsLegibleInTheNinePointGrids)
{
    struct Case {
        int command;
        const char *name;
    };
    for (Case c : {Case{marlocmd::InputShape, "shape"}, Case{marlocmd::InputWater, "water"}}) {
        command(c.command, [&](QDialog &d) {
            CColorGrid *grid = d.findChild<CColorGrid *>();
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->font().pointSize(), 9);
            // QFontInfo gives the size of the font really in use, in pixels. At 96 dpi, 9 points
            // are 12 pixels, and the widest ink allowed below is then (12 + 1) / 2 = 6 pixels.
            const int em = QFontInfo(grid->font()).pixelSize();
            grab(d, std::string("dialog-") + c.name + "-units");
            const QImage image = grid->grab().toImage();
            int cells = 0;
            for (int row = 0; row < grid->GetRows(); ++row)
                for (int column = 0; column < grid->GetColumns(); ++column) {
                    if (grid->CellText(column, row) != "m")
                        continue;
                    // Inside the grid lines.
                    const QRect area = marlotest::cellArea(*grid, column, row).adjusted(2, 2, -2, -2);
                    // Cells with no room left inside their lines cannot show a letter and are not
                    // counted.
                    if (area.isEmpty())
                        continue;
                    ++cells;
                    // Starts as a null rectangle, which a union ignores, and grows by each dark
                    // pixel to the bounding box of the letter.
                    QRect ink;
                    for (int y = area.top(); y <= area.bottom(); ++y)
                        for (int x = area.left(); x <= area.right(); ++x)
                            if (qGray(image.pixel(x, y)) < 128)
                                ink |= QRect(x, y, 1, 1);
                    ASSERT_FALSE(ink.isEmpty()) << c.name << " " << column << "," << row;
                    // Counts the runs of dark pixels in one row. A run starts at a dark pixel
                    // whose left neighbour is light, or at the left edge of the ink. The pattern
                    // dark, light, dark, light, dark gives 3, while stems that have run together
                    // give fewer.
                    auto stems = [&](int y) {
                        int runs = 0;
                        for (int x = ink.left(); x <= ink.right(); ++x)
                            runs += qGray(image.pixel(x, y)) < 128 && (x == ink.left() || qGray(image.pixel(x - 1, y)) >= 128);
                        return runs;
                    };
                    EXPECT_EQ(stems(ink.center().y()), 3) << c.name << " " << column << "," << row;
                    EXPECT_EQ(stems(ink.bottom()), 3) << c.name << " " << column << "," << row;
                    EXPECT_LE(ink.width(), (em + 1) / 2) << c.name;
                    // The centres are whole pixels and each may be rounded, so a small offset is
                    // allowed.
                    EXPECT_LE(std::abs(ink.center().x() - area.center().x()), 2) << c.name;
                }
            // If no cell with the unit were found, none of the checks above would have run and the
            // test would pass without having tested anything.
            EXPECT_GT(cells, 0) << c.name;
            button(d, 2)->click();
        });
    }
}

TEST_F(InputDialogs, WaterMethodSwitchShowsTheStoredRowsAndOkStoresTheMode)
{
    // A reference into the document, so the checks after the dialog has closed see what OK stored
    // there.
    CWater &water = run->doc().m_inputData.m_water;
    // The stored mode and the combo index run opposite ways: mode 0 is shown as index 1, and index
    // 0 is stored as mode 1.
    water.m_mode = 0;
    water.m_level[5][1] = 1.25; // Hw1 of case 2
    command(marlocmd::InputWater, [&](QDialog &d) {
        auto &dialog = static_cast<CDlgWater &>(d);
        EXPECT_EQ(dialog.MethodCombo()->currentIndex(), 1);
        CColorGrid &grid = *dialog.Grid();
        EXPECT_EQ(grid.CellText(4, 1), "1.250");
        // Typed but not confirmed with OK. Switching the method and back fills the grid from the
        // stored values again, so 2.5 gives way to 1.250, and the stored level is still 1.25 at
        // the end.
        typeInCell(grid, 4, 1, "2.5");
        dialog.MethodCombo()->setCurrentIndex(0);
        grab(dialog, "dialog-water-residual");
        dialog.MethodCombo()->setCurrentIndex(1);
        EXPECT_EQ(grid.CellText(4, 1), "1.250");
        // Leaves the dialog on the method it did not start with, so that a changed mode proves
        // that OK stored the choice.
        dialog.MethodCombo()->setCurrentIndex(0);
        button(dialog, 1)->click();
    });
    EXPECT_EQ(water.m_mode, 1);
    EXPECT_DOUBLE_EQ(water.m_level[5][1], 1.25);
}

TEST_F(InputDialogs, MaterialsOpenTheSoilFieldsTheMethodsNeed)
{
    command(marlocmd::InputStatus, [&](QDialog &d) {
        auto &dialog = static_cast<CDlgStatus &>(d);
        auto combo = [&](int id) { return static_cast<CEnterComboList *>(dialog.Control(id)); };
        auto opened = [&](int id) { return open(dialog.Control(id)); };
        struct Case {
            int normal, seismic, source;
            // Whether each field should be open: k0 for 1023, sourceOpen for 1105, omega for 1026,
            // and c for both 1106 and 1107.
            bool k0, sourceOpen, omega, c;
        };
        // The second and third rows differ just in the source, and moving it from 1 to 0 opens
        // omega. The first row also has source 0 but keeps omega closed, because its methods do
        // not use it. In the last row omega is open although the source is 1, so the source alone
        // does not decide.
        const Case cases[] = {{2, 1, 0, false, false, false, true},
                              {1, 1, 1, false, true, false, false},
                              {1, 1, 0, false, true, true, false},
                              {2, 0, 1, true, true, true, true}};
        for (const Case &c : cases) {
            // All three are set before anything is checked, because the open fields depend on the
            // combination. Setting an index from code also works on a combo that is closed to the
            // user.
            combo(1060)->setCurrentIndex(c.normal);
            combo(1061)->setCurrentIndex(c.seismic);
            combo(1105)->setCurrentIndex(c.source);
            EXPECT_EQ(opened(1023), c.k0) << c.normal << c.seismic << c.source;
            EXPECT_EQ(opened(1105), c.sourceOpen) << c.normal << c.seismic << c.source;
            EXPECT_EQ(opened(1026), c.omega) << c.normal << c.seismic << c.source;
            EXPECT_EQ(opened(1106), c.c) << c.normal << c.seismic << c.source;
            EXPECT_EQ(opened(1107), c.c) << c.normal << c.seismic << c.source;
        }
        // A spacing outside the list is stored as typed.
        auto *spacing = dialog.findChild<QComboBox *>(QStringLiteral("1070"));
        // Selects the old text so that the typed 200 replaces it instead of being added to it.
        spacing->lineEdit()->selectAll();
        QTest::keyClicks(spacing->lineEdit(), QStringLiteral("200"));
        button(dialog, 1)->click();
    });
    EXPECT_EQ(run->doc().m_inputData.m_rodData[0].m_spacing, 200);
    // The last case of the loop left the normal method at index 2, and this is the value OK
    // stores.
    EXPECT_EQ(run->doc().m_inputData.m_soilData.m_normalMethod, 2);
}

TEST_F(InputDialogs, SurchargeCountsGreyRowsAndBringTheirValuesBack)
{
    // A reference to the whole array of six loads, not a copy, so writing loads[4] changes the
    // document before the dialog opens.
    COverLoad (&loads)[6] = run->doc().m_inputData.m_overLoad;
    run->doc().m_inputData.m_loadCount[1] = 3;
    loads[4].m_q = 12.5;
    command(marlocmd::InputOverload, [&](QDialog &d) {
        auto &dialog = static_cast<CDlgOverload &>(d);
        CColorGrid &grid = *dialog.Grid();
        typeInField(*dialog.CountField(1), "1");
        leaveField(*dialog.CountField(1));
        // Kind 4 is a closed cell. Row 5 holds loads[4], which a count of 1 no longer includes.
        EXPECT_EQ(grid.GetCellKind(3, 5), 4);
        typeInField(*dialog.CountField(1), "4");
        leaveField(*dialog.CountField(1));
        // 4 is more than the field accepts, so leaving it puts back the last valid count, 1, and
        // not the highest one allowed.
        EXPECT_EQ(dialog.CountField(1)->GetInt(), 1);
        typeInField(*dialog.CountField(1), "3");
        leaveField(*dialog.CountField(1));
        // Closing a row hides its value but does not erase it: with the count back at 3, row 5
        // shows the 12.5 set at the start.
        EXPECT_EQ(grid.GetCellDouble(3, 5), 12.5);
        EXPECT_EQ(grid.GetCellKind(6, 1), 4); // a normal load has no live-load cell
        button(dialog, 1)->click();
    });
    EXPECT_EQ(run->doc().m_inputData.m_loadCount[1], 3);
}

TEST_F(InputDialogs, BoxRefusesAVoidAsWideAsTheBoxAndPointsAtItsRow)
{
    // Method 2 is set before the dialog opens, because it is what opens the box button and closes
    // field 1111.
    run->doc().m_inputData.m_subgradeReaction.m_method = 2;
    // m_f1 equals m_f, 2.0 each, which is the limit that must already be refused. m_g1 is below
    // m_g, so that pair gives no cause for a message of its own.
    CBoxShape box;
    box.m_type = 0;
    box.m_f = 2.0;
    box.m_f1 = 2.0;
    box.m_g = 2.0;
    box.m_g1 = 1.0;
    command(marlocmd::InputSubgradeReaction, [&](QDialog &d) {
        auto &dialog = static_cast<CDlgSubgradeReaction &>(d);
        EXPECT_TRUE(dialog.BoxButton()->isEnabled());
        EXPECT_FALSE(open(dialog.ReactionField(1111)));
        // Placed straight into the dialog, which spares typing the values. This has to happen
        // before the click, since the box dialog opens with what is stored here.
        dialog.m_boxShape = box;
        // The box dialog opens on top of the reaction dialog, so a second runModal is nested in
        // the first. The inner dialog must be closed before the outer one can be cancelled.
        runModal([&] { dialog.BoxButton()->click(); },
                 [&](QDialog &b) {
                     auto &boxDialog = static_cast<CDlgBox &>(b);
                     grab(boxDialog, "dialog-box");
                     button(boxDialog, 1)->click();
                     EXPECT_EQ(sink.entries.back().text, sj(u8"中空幅が不正です。"));
                     // After the refusal the current cell should have moved to the row at fault,
                     // so that the user can correct it at once.
                     int column = 0, row = 0;
                     boxDialog.Grid()->GetCurrentCell(column, row);
                     EXPECT_EQ(row, 2);
                     EXPECT_TRUE(boxDialog.isVisible());
                     boxDialog.reject();
                 });
        button(dialog, 2)->click();
    });
    EXPECT_EQ(run->doc().m_inputData.m_subgradeReaction.m_method, 2);
}

TEST_F(InputDialogs, AllowableStressesFollowTheConcreteStrength)
{
    CAllow &allow = run->doc().m_inputData.m_allow;
    // 24 is the second entry of the strength list, hence index 1 below. Index 3 is stored as 30.
    allow.m_sigmaCk = 24;
    allow.m_sigmaCaNormal = 8;
    allow.m_sigmaCaSeismic = 11;
    allow.m_tauSeismic = 0.58;
    command(marlocmd::InputAllow, [&](QDialog &d) {
        auto &dialog = static_cast<CDlgAllow &>(d);
        EXPECT_EQ(dialog.StrengthCombo()->currentIndex(), 1);
        dialog.StrengthCombo()->setCurrentIndex(3);
        // Choosing 30 raises field 1045 from 8 to 10, while 1046 shows 11.0, the value
        // m_sigmaCaSeismic was given above. The first is also checked in the document after OK.
        EXPECT_EQ(dialog.Field(1045)->GetDouble(), 10.0);
        EXPECT_EQ(dialog.Field(1048)->GetDouble(), 0.67);
        EXPECT_EQ(dialog.Field(1046)->GetDouble(), 11.0);
        // Clearing the check closes field 1041 and is stored as m_checkStability 0.
        dialog.CheckBox()->setChecked(false);
        EXPECT_FALSE(open(dialog.Field(1041)));
        button(dialog, 1)->click();
    });
    EXPECT_EQ(allow.m_sigmaCk, 30);
    EXPECT_EQ(allow.m_sigmaCaNormal, 10);
    EXPECT_EQ(allow.m_checkStability, 0);
}

TEST_F(InputDialogs, CaseWaterChoiceClosesAndReopensWaterPressureAndUplift)
{
    CCondition &first = run->doc().m_inputData.m_condition[0];
    // Starts with a water level chosen, so that the cells depending on it are open, and with one
    // of them on and the other off to tell them apart.
    first.m_waterCase = 1;
    first.m_waterPressure = 1;
    first.m_uplift = 0;
    command(marlocmd::InputCase, [&](QDialog &d) {
        auto &dialog = static_cast<CDlgCase &>(d);
        CColorGrid &grid = *dialog.Grid();
        EXPECT_EQ(grid.CellText(7, 1), sj(u8"○"));
        EXPECT_EQ(grid.CellText(9, 1), sj(u8"×"));
        grid.SetCurrentCell(6, 1);
        grid.SelectListItem(6, 1, 0);
        // The end-of-edit handler is called directly, as the item was chosen from code and not by
        // a user's edit. The dialog has to react to the choice before its cells are read.
        grid.m_pfnEndEdit(&grid);
        EXPECT_EQ(grid.GetCellKind(7, 1), 4);
        grid.SelectListItem(6, 1, 2);
        grid.m_pfnEndEdit(&grid);
        // The choice made before the water level was taken away comes back with the new one;
        // closing the cell did not reset it.
        EXPECT_EQ(grid.CellText(7, 1), sj(u8"○"));
        EXPECT_EQ(grid.CellText(8, 1), sj(u8"×"));
        // The case dialog is the last of the chain, so there is no Next.
        EXPECT_FALSE(button(dialog, 1058)->isEnabled());
        button(dialog, 1)->click();
    });
    // List item 2 is stored as water case 2, and item 0 stands for no water level.
    EXPECT_EQ(first.m_waterCase, 2);
    EXPECT_EQ(first.m_waterPressure, 1);
}

namespace {

// Answers every modal dialog that opens while the command runs and the
// posted commands after it, each once, with the next action; the chain
// ends when every action has run.
void walk(const std::function<void()> &command, const std::vector<std::function<void(QDialog &)>> &actions)
{
    size_t next = 0;
    QTimer poll;
    poll.setInterval(10);
    // The timer also fires inside the modal loop of a dialog. That is how the actions reach a
    // dialog while command() below is still blocked by it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("walked").toBool() || next >= actions.size())
            return;
        // The mark keeps later ticks from running a second action on a dialog that is still open,
        // for instance while it is closing.
        dialog->setProperty("walked", true);
        // A dialog that its action leaves open is rejected after five seconds, so that a failed
        // check cannot hang the run. The dialog is the context object, so the call is dropped if
        // it has been destroyed by then.
        QTimer::singleShot(5000, dialog, [dialog] { dialog->done(QDialog::Rejected); });
        actions[next++](*dialog);
    });
    poll.start();
    command();
    // Dialogs opened by posted commands appear from processEvents, which returns once they are
    // closed. The limit of 500 rounds ends the wait when an expected dialog does not come, and the
    // count below then reports it.
    for (int i = 0; i < 500 && next < actions.size(); ++i) {
        QApplication::processEvents();
        QTest::qWait(1);
    }
    poll.stop();
    EXPECT_EQ(next, actions.size());
}

// The calculated data as bytes, for the same kind of comparison as storedInput() makes for the
// input. It serialises the document's own data, not a copy.
std::string results(CMarloDoc &doc)
{
    platform::Archive ar;
    doc.m_calcData.Serialize(ar);
    return std::string(ar.bytes().begin(), ar.bytes().end());
}

}

// A design typed through the whole chain, one value in each dialog and
// Next to the following one, is saved, found again when the file is
// reopened, and calculates as the same design read from the file does.
TEST_F(InputDialogs, ADesignEnteredThroughTheChainIsSavedReopenedAndCalculatesAlike)
{
    auto next = [](QDialog &dialog) { button(dialog, 1058)->click(); };
    auto field = [](QDialog &dialog, int id) { return dialog.findChild<CEnterNum *>(QString::number(id)); };
    std::vector<std::string> titles;
    // Titles are kept in Shift-JIS, the encoding sj() gives, so that they can be compared with the
    // expected list directly.
    auto title = [&](QDialog &dialog) { titles.push_back(platform::sjis::fromQString(dialog.windowTitle())); };
    // One action for each dialog, in chain order. The casts rely on that order, because each
    // action takes its dialog for the class due at that place. Seven actions end with Next and the
    // last with OK, which finishes the chain.
    walk([&] { run->frame().CommandAction(marlocmd::InputShape)->trigger(); },
         {[&](QDialog &d) {
              title(d);
              typeInCell(*static_cast<CDlgShape &>(d).Grid(), 3, 2, "4.2");
              next(d);
          },
          [&](QDialog &d) {
              title(d);
              typeInField(*field(d, 1004), "23.8");
              next(d);
          },
          [&](QDialog &d) {
              title(d);
              typeInCell(*static_cast<CDlgOverload &>(d).Grid(), 3, 1, "11.5");
              next(d);
          },
          [&](QDialog &d) {
              title(d);
              typeInCell(*static_cast<CDlgWater &>(d).Grid(), 5, 2, "0.85");
              next(d);
          },
          [&](QDialog &d) {
              title(d);
              next(d);
          },
          [&](QDialog &d) {
              title(d);
              typeInField(*field(d, 1040), "1.4");
              next(d);
          },
          [&](QDialog &d) {
              title(d);
              typeInField(*field(d, 1101), "0.25");
              next(d);
          },
          [&](QDialog &d) {
              title(d);
              EXPECT_FALSE(button(d, 1058)->isEnabled());
              typeInCell(*static_cast<CDlgCase &>(d).Grid(), 2, 1, "CASE-A");
              button(d, 1)->click();
          }});
    const std::vector<std::string> chain = {sj(u8"形状寸法"), sj(u8"諸元"), sj(u8"載荷重"), sj(u8"水位"),
                                            sj(u8"地盤反力"), sj(u8"安全率・許容応力度"), sj(u8"計算条件"),
                                            sj(u8"検討ケース")};
    // Shows that the chain opened every dialog once and in this order, before the stored values
    // are looked at.
    EXPECT_EQ(titles, chain);
    const CInputData &typed = run->doc().m_inputData;
    EXPECT_DOUBLE_EQ(typed.m_shape.m_H2, 4.2);
    EXPECT_DOUBLE_EQ(typed.m_weight.m_gammaC, 23.8);
    EXPECT_DOUBLE_EQ(typed.m_overLoad[0].m_q, 11.5);
    // Column 5 of the water grid goes to a different level array in each mode: [2] in mode 1, [4]
    // otherwise. The sample decides the mode, so the test allows for both. Row 2 is the second
    // index.
    EXPECT_DOUBLE_EQ(typed.m_water.m_mode == 1 ? typed.m_water.m_level[2][2] : typed.m_water.m_level[4][2], 0.85);
    EXPECT_DOUBLE_EQ(typed.m_allow.m_fsSeismic, 1.4);
    EXPECT_DOUBLE_EQ(typed.m_calcCondition.m_sectionHeight, 0.25);
    EXPECT_EQ(typed.m_condition[0].m_name, "CASE-A");
    EXPECT_TRUE(run->doc().IsModified());

    // Saving comes before the calculation, so the file holds the typed input alone and the
    // reopened design has to be calculated anew.
    run->frame().CommandAction(marloframe::FileSave)->trigger();
    EXPECT_FALSE(run->doc().IsModified());
    const std::string entered = storedInput(run->doc().m_inputData);
    run->frame().CommandAction(marlocmd::Calculate)->trigger();
    ASSERT_TRUE(run->doc().IsCalculated());
    const std::string calculated = results(run->doc());
    // Ends the first program before the second one opens the same file. Both byte strings are
    // copies, so they outlive its document.
    run.reset();

    // A fresh program that knows just the saved file. Equal input bytes show that nothing was lost
    // in saving, and equal results that the calculation needs nothing beyond it.
    MarloRun again({design});
    ASSERT_TRUE(again.started);
    EXPECT_EQ(storedInput(again.doc().m_inputData), entered);
    again.frame().CommandAction(marlocmd::Calculate)->trigger();
    ASSERT_TRUE(again.doc().IsCalculated());
    EXPECT_EQ(results(again.doc()), calculated);
}

// Each missing dimension of the section or the backfill gets its message
// with the stop icon, keeps the dialog open, and Cancel afterwards leaves
// the design as it was; a wall without toe is accepted.
TEST_F(InputDialogs, ShapeRefusesEachMissingDimensionWithItsMessage)
{
    struct Case {
        int fillType;
        std::vector<std::pair<int, const char *>> cells; // row, typed value
        const char8_t *message;                          // null: accepted
    };
    // Rows 12 to 17 are used with fill type 2, and type 1 uses row 12 alone. The X4 and Y2 cases
    // belong together: 0 with 0.5 is refused, naming the one that is 0, in either direction, while
    // 0 for both is accepted. The last case sets the toe in row 5 to 0.
    const Case cases[] = {{0, {{2, "0"}}, u8"壁高を入力してください"},
                          {0, {{3, "0"}}, u8"底版高を入力してください"},
                          {0, {{7, "0"}}, u8"たて壁厚を入力してください"},
                          {0, {{9, "0"}}, u8"かかと長を入力してください"},
                          {1, {{12, "0"}}, u8"斜面勾配を入力してください"},
                          {2, {{12, "1"}, {13, "1"}, {14, "1"}, {15, "1"}, {16, "0"}, {17, "1"}}, u8"Y1を入力してください"},
                          {2, {{12, "1"}, {13, "1"}, {14, "1"}, {15, "0"}, {16, "1"}, {17, "0.5"}}, u8"X4を入力してください"},
                          {2, {{12, "1"}, {13, "1"}, {14, "1"}, {15, "0.5"}, {16, "1"}, {17, "0"}}, u8"Y2を入力してください"},
                          {2, {{12, "1"}, {13, "1"}, {14, "1"}, {15, "0"}, {16, "1"}, {17, "0"}}, nullptr},
                          {0, {{5, "0"}}, nullptr}};
    for (const Case &c : cases) {
        // Adds the expected message to every failure in this round, converted to UTF-8 so that it
        // can be read in the test output.
        SCOPED_TRACE(c.message ? platform::sjis::toUtf8(sj(c.message)) : std::string("accepted"));
        // Taken anew in each round, since the accepted cases change the document and later rounds
        // start from that.
        const std::string before = storedInput(run->doc().m_inputData);
        sink.entries.clear();
        command(marlocmd::InputShape, [&](QDialog &d) {
            auto &dialog = static_cast<CDlgShape &>(d);
            // The fill type is chosen before typing, because the cells that follow belong to that
            // type.
            dialog.FillTypeCombo()->setCurrentIndex(c.fillType);
            for (const auto &[row, text] : c.cells)
                typeInCell(*dialog.Grid(), 3, row, text);
            button(dialog, 1)->click();
            if (!c.message) {
                // Accepted: OK has closed the dialog by itself, so there is nothing left to
                // cancel.
                EXPECT_TRUE(sink.entries.empty());
                EXPECT_FALSE(dialog.isVisible());
                return;
            }
            // Exactly one message: the checks stop at the first missing dimension instead of
            // listing every one.
            ASSERT_EQ(sink.entries.size(), 1u);
            EXPECT_EQ(sink.entries[0].text, sj(c.message));
            EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::Error);
            EXPECT_TRUE(dialog.isVisible());
            button(dialog, 2)->click();
        });
        // After a refusal and Cancel the bytes must match, so none of the typed values may have
        // reached the document. In the accepted cases they must differ, which shows that OK did
        // store them.
        if (c.message)
            EXPECT_EQ(storedInput(run->doc().m_inputData), before);
        else
            EXPECT_NE(storedInput(run->doc().m_inputData), before);
    }
}

// Prev and Next without an edit still open the neighbour, and the design
// is not marked modified; Cancel there keeps it so.
TEST_F(InputDialogs, PrevAndNextWithoutEditsOpenTheNeighbourAndLeaveTheDesignUnmodified)
{
    ASSERT_FALSE(run->doc().IsModified());
    const std::string before = storedInput(run->doc().m_inputData);
    // The water dialog stands in the middle of the chain, so both directions can be tried from it:
    // Next leads to the subgrade reaction, Prev to the surcharge.
    const struct {
        int pressed;
        const char8_t *neighbour;
    } cases[] = {{1058, u8"地盤反力"}, {1059, u8"載荷重"}};
    for (const auto &c : cases) {
        std::string title;
        // walk() is used because the second dialog opens from a posted command after the first has
        // closed. Its second action notes the title and cancels.
        walk([&] { run->frame().CommandAction(marlocmd::InputWater)->trigger(); },
             {[&](QDialog &d) { button(d, c.pressed)->click(); },
              [&](QDialog &d) {
                  title = platform::sjis::fromQString(d.windowTitle());
                  button(d, 2)->click();
              }});
        EXPECT_EQ(title, sj(c.neighbour)) << c.pressed;
        EXPECT_FALSE(run->doc().IsModified()) << c.pressed;
        EXPECT_EQ(storedInput(run->doc().m_inputData), before) << c.pressed;
    }
}

// In conventional units the fields take the conventional formats, bounds
// and unit texts.
TEST_F(InputDialogs, ConventionalUnitsShowTheirFormatsAndUnits)
{
    // The switch comes first, so that each dialog opened below is built in conventional units.
    runModal([&] { run->frame().CommandAction(marlocmd::UnitSystem)->trigger(); },
             [&](QDialog &dialog) {
                 dialog.findChild<QAbstractButton *>(QStringLiteral("1001"))->click();
                 button(dialog, 1)->click();
             });
    command(marlocmd::InputStatus, [&](QDialog &d) {
        auto *gamma = d.findChild<CEnterNum *>(QStringLiteral("1004"));
        EXPECT_EQ(gamma->text(), QStringLiteral("2.500"));
        // At most 9.999: a second digit before the point is not taken.
        typeInField(*gamma, "12.5");
        // Of the keys 1, 2, point and 5 the 2 is dropped, as 12 would pass the limit, and 1.5 is
        // left.
        EXPECT_DOUBLE_EQ(gamma->GetDouble(), 1.5);
        button(d, 2)->click();
    });
    command(marlocmd::InputOverload, [&](QDialog &d) {
        CColorGrid &grid = *static_cast<CDlgOverload &>(d).Grid();
        EXPECT_EQ(grid.CellText(3, 0), sj(u8"荷重強度\nq (tf/m^2)"));
        // The cell keeps its format without the percent sign: six places in all, three of them
        // decimals, so 1.25 fills them as " 1.250".
        EXPECT_EQ(grid.GetEditFormat(3, 1), "6.3f");
        button(d, 2)->click();
    });
    command(marlocmd::InputAllow, [&](QDialog &d) {
        auto &dialog = static_cast<CDlgAllow &>(d);
        ASSERT_EQ(dialog.StrengthCombo()->count(), 4);
        // The strengths are padded to four characters, hence the leading blank. Index 3, stored as
        // 30 in SI units, reads 300 here.
        EXPECT_EQ(dialog.StrengthCombo()->itemText(0), QStringLiteral(" 210"));
        EXPECT_EQ(dialog.StrengthCombo()->itemText(3), QStringLiteral(" 300"));
        button(d, 2)->click();
    });
}
