/*
 * Checks the input fields of the dialogs: what they accept while typing and pasting, how they
 * print and range-check a value, and how Enter and Esc act on the surrounding dialog. Small
 * helpers send key and focus events straight to a widget, so most tests need no visible window.
 * The numeric field is set up with a printf format and a range; the format drives both the typing
 * filter and the printed text, the range the validity and the text colour. The combo's edit part
 * follows the same rules, while the string field limits bytes instead.
 */
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <clocale>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "calc/model/CUnitString.h"
#include "calc/ui/CEnterCombo.h"
#include "calc/ui/CEnterComboList.h"
#include "calc/ui/CEnterNum.h"
#include "calc/ui/CEnterString.h"
#include "platform/sjis/Sjis.h"
#include "platform/dc/DcTypes.h"
#include "platform/msgbox/MessageBox.h"

namespace {

using platform::dc::rgb;

// The event goes to w whether or not it has the focus, and has been handled when the call returns.
// The text argument carries the character; key alone names the key.
void sendKey(QWidget *w, int key, const QString &text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &release);
}

void typeText(QWidget *w, const std::string &chars)
{
    for (char c : chars) {
        // Characters other than digits, point and minus all use the code of the A key. The real
        // character is in the event's text.
        int key = c >= '0' && c <= '9' ? Qt::Key_0 + (c - '0') : (c == '.' ? Qt::Key_Period : (c == '-' ? Qt::Key_Minus : Qt::Key_A));
        sendKey(w, key, QString(QChar::fromLatin1(c)));
    }
}

// What the field displays, as opposed to StoredText(), the copy the field keeps itself. Tests
// compare both where they must agree.
std::string shown(const QLineEdit &e)
{
    return e.text().toStdString();
}

// Simulates leaving the field without moving the real focus, so a field outside any shown window
// can be tested.
void focusOut(QWidget *w, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent out(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(w, &out);
}

// A dialog with three fields and an OK button, shown and active.
struct Dialog {
    QDialog dialog;
    CEnterNum *first;
    CEnterNum *second;
    QPushButton *ok;
    // The widgets are children of the dialog, which deletes them. They are created in the order
    // Tab visits them: first, second, OK.
    Dialog()
    {
        auto *layout = new QVBoxLayout(&dialog);
        first = new CEnterNum(&dialog);
        second = new CEnterNum(&dialog);
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(ok);
        dialog.show();
        // A widget receives the focus only in the active window, so the dialog is activated first.
        // Running the event loop then lets the pending show and focus events arrive before a test
        // begins.
        QApplication::setActiveWindow(&dialog);
        first->setFocus();
        QApplication::processEvents();
    }
};

}

// The digits allowed before the point are the width less the decimals and the point: "%5.3f"
// leaves 5 - 3 - 1 = 1, "%6.2f" leaves 3. A refused character is dropped and typing goes on, so
// "12.34" in "%3.1f" loses the 2 and the 4 and ends as "1.3".
TEST(CEnterNum, TypingFollowsTheFormat)
{
    struct Case {
        const char *format;
        bool decimal;
        double min, max;
        const char *typed;
        const char *expected;
    };
    const Case cases[] = {
        {"%5.3f", true, 0, 99.999, "12", "1"},          // one digit before the point
        {"%5.3f", true, 0, 99.999, "1.2345", "1.234"},  // three decimals at most
        {"%5.3f", true, 0, 99.999, "-1", "1"},          // no sign with a minimum of 0
        {"%5.3f", true, -9, 9, "-1.5", "-1.5"},         // sign allowed with a negative minimum
        {"%5.3f", true, 0, 9, "1..2", "1.2"},           // a second point is refused
        {"%3.1f", true, 0, 9.9, "12.34", "1.3"},
        {"%2d", false, 0, 99, "100", "10"},
        {"%2d", false, 0, 99, "1.5", "15"},             // no point in a whole number
        {"%3d", false, 0, 999, "a1b2", "12"},           // letters are refused
        {"%3d", false, -99, 999, "1-2", "12"},          // a sign only in front
        {"%6.2f", true, 0, 9999.99, "123.456", "123.45"},
        {"%d", false, 0, 100000, "123456", "123456"},   // width 99 without one in the format
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " typed " + c.typed);
        CEnterNum field;
        if (c.decimal)
            field.SetDouble(0, c.format, c.min, c.max);
        else
            field.SetInt(0, c.format, int(c.min), int(c.max));
        // Setup has printed a 0 into the field. It is cleared through the line edit's setText and
        // the field's own SetText, so that the result consists of typed characters only.
        field.setText(QString());
        field.SetText("", false);
        typeText(&field, c.typed);
        EXPECT_EQ(shown(field), c.expected);
        EXPECT_EQ(field.StoredText(), c.expected);
    }
}

// Without a width in the format the limits are wide: 99 characters and, for decimals, 10 places.
// These steer the typing only; the value is still printed by the format itself, so "%.2f" shows
// 1.50 although Decimals() is 10.
TEST(CEnterNum, WidthAndDecimalsFromTheFormat)
{
    CEnterNum field;
    field.SetDouble(1.5, "%5.3f", 0, 9);
    EXPECT_EQ(field.Width(), 5);
    EXPECT_EQ(field.Decimals(), 3);
    EXPECT_EQ(shown(field), "1.500");
    field.SetDouble(1.5, "%.2f", 0, 9);
    EXPECT_EQ(field.Width(), 99);
    EXPECT_EQ(field.Decimals(), 10);
    EXPECT_EQ(shown(field), "1.50");
    field.SetInt(7, "%3d", 0, 999);
    EXPECT_EQ(field.Width(), 3);
    EXPECT_EQ(field.Decimals(), 0);
    EXPECT_EQ(shown(field), "7"); // leading blanks removed
    field.SetInt(7, "%d", 0, 999);
    EXPECT_EQ(field.Width(), 99);
}

// The first call is valid and the next three are refused, one message each. A refused call must
// leave type, format, and text from the earlier setup in place, which the last three checks
// confirm.
TEST(CEnterNum, WrongFormatsAreRefusedWithAMessage)
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    CEnterNum field;
    field.SetInt(5, "%3d", 0, 9);
    field.SetInt(5, "%5.2f", 0, 9);
    field.SetDouble(5, "%3d", 0, 9);
    field.SetInt(5, "%s%d", 0, 9); // a second conversion would read a missing argument
    ASSERT_EQ(sink.entries.size(), 3u);
    EXPECT_EQ(sink.entries[0].text, "format error (int)");
    EXPECT_EQ(sink.entries[1].text, "format error (double)");
    EXPECT_EQ(sink.entries[2].text, "format error (int)");
    EXPECT_EQ(field.Type(), 1);
    EXPECT_EQ(field.Format(), "%3d");
    EXPECT_EQ(shown(field), "5");
}

// On leaving, the number at the start of the text is read, the rest is ignored, and the value is
// printed again. Text without a leading number counts as 0, and the format does the rounding, so
// 12.6 in "%4.0f" becomes 13.
TEST(CEnterNum, LeavingTheFieldWritesTheValueInItsFormat)
{
    struct Case {
        const char *format;
        bool decimal;
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"%5.3f", true, "3", "3.000"},
        {"%5.3f", true, "1.234", "1.234"},
        {"%6.3f", true, "", "0.000"},
        {"%6.3f", true, "abc", "0.000"},
        {"%6.3f", true, "2.5xyz", "2.500"},
        {"%4.0f", true, "12.6", "13"},
        {"%3d", false, "", "0"},
        {"%3d", false, "42abc", "42"},
        {"%3d", false, "-7", "-7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " '" + c.text + "'");
        CEnterNum field;
        if (c.decimal)
            field.SetDouble(0, c.format, 0, 9999);
        else
            field.SetInt(0, c.format, -99, 999);
        field.setText(QString::fromLatin1(c.text));
        focusOut(&field);
        EXPECT_EQ(shown(field), c.expected);
        EXPECT_EQ(field.StoredText(), c.expected);
    }
}

TEST(CEnterNum, OutOfRangeValuesAreRed)
{
    // The lowest byte of a colour value is red, so 255 is full red.
    const platform::dc::ColorRef red = 255;
    const platform::dc::ColorRef normal = platform::dc::sysColorWindowText();
    CEnterNum field;
    field.SetInt(12, "%2d", 1, 9);
    EXPECT_FALSE(field.IsValid());
    EXPECT_EQ(field.CurrentTextColor(), red);
    field.SetIntValue(5, true);
    EXPECT_TRUE(field.IsValid());
    EXPECT_EQ(field.CurrentTextColor(), normal);
    field.setText(QStringLiteral("0"));
    // The getter reads the text put in by setText; the verdict and colour are checked after it.
    EXPECT_EQ(field.GetInt(), 0);
    EXPECT_EQ(field.CurrentTextColor(), red);

    // Decimal ranges allow 1e-10 either side.
    CEnterNum dbl;
    dbl.SetDouble(9.99, "%4.2f", 0, 9.99);
    EXPECT_TRUE(dbl.IsValid());
    // A value set from code is printed first and judged as printed: 9.991 becomes 9.99, which is
    // the maximum. The same number entered as text keeps its third decimal and is out of range.
    dbl.SetDoubleValue(9.991, true);
    EXPECT_EQ(shown(dbl), "9.99"); // printed in the format, still in range
    dbl.setText(QStringLiteral("9.991"));
    dbl.GetDouble();
    EXPECT_FALSE(dbl.IsValid());
    // This is -1e-11, ten times smaller than the tolerance of 1e-10, so it still passes for a
    // minimum of 0.
    dbl.setText(QStringLiteral("-0.00000000001"));
    dbl.GetDouble();
    EXPECT_TRUE(dbl.IsValid());

    // A field not set up is always valid.
    CEnterNum plain;
    plain.setText(QStringLiteral("xyz"));
    EXPECT_TRUE(plain.IsValid());
}

TEST(CEnterNum, LimitsOfBothUnitSystems)
{
    // Upper limit in range, just above it out of range; the lower limit is 0.
    for (bool si : {true, false}) {
        CUnitString units;
        if (si)
            units.SetSI();
        else
            units.SetGravitational();
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE((si ? "SI limit " : "conventional limit ") + std::to_string(i));
            CEnterNum field;
            field.SetDouble(units.m_limit[i], "%.4f", 0, units.m_limit[i]);
            EXPECT_TRUE(field.IsValid());
            // The step of 0.001 is far above the range tolerance and survives printing with four
            // decimals, so the new text really lies beyond the limit.
            field.setText(QString::number(units.m_limit[i] + 0.001, 'f', 4));
            field.GetDouble();
            EXPECT_FALSE(field.IsValid());
            field.setText(QStringLiteral("-0.001"));
            field.GetDouble();
            EXPECT_FALSE(field.IsValid());
        }
    }
    CUnitString si;
    CEnterNum field;
    // A printf width is a minimum: 999.99 takes six characters in "%5.2f" and is shown whole. Only
    // typing is held to the width.
    field.SetDouble(999.99, si.m_format[0], 0, si.m_limit[4]); // "%5.2f"
    EXPECT_EQ(shown(field), "999.99");
    CUnitString gravitational;
    gravitational.SetGravitational();
    field.SetDouble(240, gravitational.m_format[7], 0, 9999); // "%4.0f"
    EXPECT_EQ(shown(field), "240");
}

// German number rules use a decimal comma, which printf and strtod follow. The field must keep to
// the point whatever the locale, so reading "2,25" stops at the comma and gives 2.
TEST(CEnterNum, AGermanLocaleChangesNothing)
{
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    CEnterNum field;
    field.SetDouble(1.5, "%5.3f", 0, 9.999);
    EXPECT_EQ(shown(field), "1.500");
    field.setText(QStringLiteral("2.25"));
    EXPECT_DOUBLE_EQ(field.GetDouble(), 2.25);
    EXPECT_TRUE(field.IsValid());
    field.setText(QStringLiteral("2,25"));
    EXPECT_DOUBLE_EQ(field.GetDouble(), 2.0);
    focusOut(&field);
    EXPECT_EQ(shown(field), "2.000");
    // The locale belongs to the whole process, so later tests would inherit the German one. The
    // checks above do not end the test when they fail, so this line is still reached.
    std::setlocale(LC_ALL, saved.c_str());
}

// A paste is taken whole or not at all: 150 exceeds 99 and leaves the field empty instead of being
// cut to 15. An accepted paste updates the stored text, marks the field as modified and leaves its
// text selected.
TEST(CEnterNum, PasteIsCheckedAgainstTheRange)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    CEnterNum field;
    field.SetInt(0, "%2d", 0, 99);
    field.setText(QString());
    field.GetInt();
    clipboard->setText(QStringLiteral("150"));
    field.Paste();
    EXPECT_EQ(shown(field), "");
    clipboard->setText(QStringLiteral("50"));
    sendKey(&field, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(shown(field), "50");
    EXPECT_EQ(field.StoredText(), "50");
    EXPECT_EQ(field.selectedText(), QStringLiteral("50"));
    EXPECT_TRUE(field.isModified());
    // Into the middle: 5|0 with 9 gives 590, outside the range.
    field.setCursorPosition(1);
    // Placing the cursor has also removed the selection left by the previous paste. Otherwise the
    // 9 would replace the 50 and be in range.
    clipboard->setText(QStringLiteral("9"));
    field.Paste();
    EXPECT_EQ(shown(field), "50");
}

// The last argument of Setup chooses what Delete does. With 1 the whole field is emptied; with 0
// only the character after the cursor goes, so 42 becomes 2.
TEST(CEnterNum, DeleteEmptiesWhenAsked)
{
    CEnterNum field;
    field.Setup(42, "%3d", 0, 999, 1);
    field.setCursorPosition(0);
    sendKey(&field, Qt::Key_Delete);
    EXPECT_EQ(shown(field), "");
    EXPECT_EQ(field.StoredText(), "");

    CEnterNum normal;
    normal.Setup(42, "%3d", 0, 999, 0);
    normal.setCursorPosition(0);
    sendKey(&normal, Qt::Key_Delete);
    EXPECT_EQ(shown(normal), "2");
    EXPECT_EQ(normal.StoredText(), "2");
}

TEST(CEnterNum, EnterMovesOnAndEscCancels)
{
    Dialog d;
    d.first->SetInt(1, "%d", 0, 9);
    d.second->SetInt(2, "%d", 0, 9);
    d.first->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d.first);
    // In a plain dialog Return would press the default button and close it. The field has to
    // consume the key and pass the focus on instead.
    sendKey(d.first, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), d.second);
    EXPECT_TRUE(d.dialog.isVisible()); // the default button was not pressed

    // Focus gained selects the whole text.
    EXPECT_EQ(d.second->selectedText(), QStringLiteral("2"));

    // A disabled field is skipped by Tab and has the button-face background.
    EXPECT_EQ(d.second->EnableInput(0), 1);
    EXPECT_EQ(d.second->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(d.second->CurrentBackColor(), platform::dc::sysColorWindow());
    d.first->setFocus();
    sendKey(d.first, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), d.ok);
    // EnableInput returns the previous state, so enabling a disabled field gives 0.
    EXPECT_EQ(d.second->EnableInput(1), 0);
    EXPECT_EQ(d.second->CurrentBackColor(), platform::dc::sysColorWindow());

    // -1 differs from both standard dialog results, so finding Rejected proves that finished was
    // emitted.
    int result = -1;
    QObject::connect(&d.dialog, &QDialog::finished, [&](int r) { result = r; });
    sendKey(d.first, Qt::Key_Escape);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(d.dialog.isVisible());
}

// Setup looks for the entry equal to the value. When none matches, as with 200, the index is -1
// but the number stays in the edit part and can still be read.
TEST(CEnterCombo, SetupSelectsTheMatchingEntry)
{
    CEnterCombo combo;
    combo.addItem(QStringLiteral("125"));
    combo.addItem(QStringLiteral("250"));
    combo.Setup(250, "%3d", 0, 999);
    ASSERT_NE(combo.GetEdit(), nullptr);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.GetInt(), 250);
    combo.Setup(200, "%3d", 0, 999);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("200"));
    EXPECT_EQ(combo.GetInt(), 200);
    // The edit part filters like any numeric field.
    combo.GetEdit()->setText(QString());
    // Typing starts from an emptied field, and "%3d" stops it after three digits.
    combo.GetEdit()->GetInt();
    typeText(combo.GetEdit(), "12345");
    EXPECT_EQ(combo.currentText(), QStringLiteral("123"));
    EXPECT_EQ(combo.GetInt(), 123);
}

// A drop-down list without numeric input treats Return as the number fields do, handing the focus
// to the next control.
TEST(CEnterComboList, EnterMovesToTheNextControl)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new CEnterComboList(&dialog);
    list->addItem(QStringLiteral("a"));
    auto *next = new CEnterNum(&dialog);
    layout->addWidget(list);
    layout->addWidget(next);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    list->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), list);
    sendKey(list, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), next);
}

// The limit of 4 counts Shift-JIS bytes, where a kana takes two. After "abc" one byte is free,
// enough for D but not for a kana. Pasting is all or nothing: three kana need 6 bytes and are
// refused, two need exactly 4 and are accepted and selected.
TEST(CEnterString, ByteLimitAndPaste)
{
    CEnterString field;
    field.Setup(4, false);
    typeText(&field, "abc");
    EXPECT_EQ(field.GetText(), "abc");
    // One byte left: a double-byte character is refused, a single one taken.
    sendKey(&field, Qt::Key_unknown, QString::fromUtf8(u8"あ"));
    EXPECT_EQ(field.GetText(), "abc");
    sendKey(&field, Qt::Key_D, QStringLiteral("D"), Qt::ShiftModifier);
    EXPECT_EQ(field.GetText(), "abcD");
    sendKey(&field, Qt::Key_E, QStringLiteral("E"), Qt::ShiftModifier);
    EXPECT_EQ(field.GetText(), "abcD");

    field.SetText("");
    QGuiApplication::clipboard()->setText(QString::fromUtf8(u8"あいう"));
    field.Paste();
    EXPECT_EQ(field.GetText(), ""); // six bytes do not fit
    QGuiApplication::clipboard()->setText(QString::fromUtf8(u8"あい"));
    field.Paste();
    EXPECT_EQ(field.GetText(), platform::sjis::fromUtf8(u8"あい"));
    EXPECT_EQ(field.selectedText(), QString::fromUtf8(u8"あい"));
}
