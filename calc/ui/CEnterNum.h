// Numeric edit field: knows its printf format and range, lets through only
// what can form a number of that format, shows out-of-range values in red,
// writes the value back in its format when the focus leaves, and turns
// Enter into Tab.
#pragma once

#include <QLineEdit>
#include <string>

#include "calc/ui/CStatusHelp.h"
#include "platform/dc/DcTypes.h"

class QComboBox;
class QDialog;

class CEnterNum : public QLineEdit, public CStatusHelp
{
    Q_OBJECT
public:
    explicit CEnterNum(QWidget *parent = nullptr);
    ~CEnterNum() override;

    // Whole-number field; a format without "%" or "d" is refused with a
    // message and changes nothing.
    void SetInt(int value, const std::string &format, int minimum, int maximum);
    // Decimal field; a format without "%" or "f" is refused likewise.
    void SetDouble(double value, const std::string &format, double minimum, double maximum);
    void Setup(int value, const std::string &format, int minimum, int maximum, int clearOnDelete);

    // Leading blanks removed; stored (and shown with the flag) when it differs.
    void SetText(const std::string &text, bool show);
    void SetIntValue(int value, bool show);
    void SetIntValue(int value);
    void SetDoubleValue(double value, bool show);

    // The window text taken as the stored text, converted (0 when it is
    // not a number).
    int GetInt();
    double GetDouble();
    // The stored text lies inside the range; true when not set up.
    bool IsValid() const;
    // Returns the previous state.
    int EnableInput(int enable);

    // WM_PASTE: the clipboard text replacing the selection, refused when
    // the value would leave the range.
    void Paste();
    // The text colour the field is painted with now.
    platform::dc::ColorRef CurrentTextColor() const;
    platform::dc::ColorRef CurrentBackColor() const;

    const std::string &StoredText() const { return m_text; }
    // 0 not set up, 1 whole number, 2 decimal number.
    int Type() const { return int(m_type); }
    int Width() const { return m_width; }
    int Decimals() const { return m_decimals; }
    const std::string &Format() const { return m_format; }

    // Printf of one number in the C locale; leading blanks kept.
    static std::string FormatInt(const std::string &format, int value);
    static std::string FormatDouble(const std::string &format, double value);
    // The number at the start of a text (atoi and atof, C locale).
    static int ToInt(const std::string &text);
    static double ToDouble(const std::string &text);
    // A format holding exactly one conversion of the given letter.
    static bool IsSingleConversion(const std::string &format, char conversion);

protected:
    virtual QWidget *FindParentDialog() const;
    virtual QDialog *FindCancelTarget(int &answer) const;
    virtual QComboBox *GetDroppedCombo() const;
    virtual bool IsInDialog(int controlId) const;
    virtual int GetTextLimit(char ch, int minus, int &fixed) const;
    virtual bool IsDoubleInRange(double value, double minimum, double maximum) const;
    virtual bool IsIntInRange(int value, int minimum, int maximum) const;

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // WM_CHAR of one printable character; true when it went in.
    bool TypeChar(char ch);
    void Reformat();
    void TakeWindowText();
    void ShowStored();
    void UpdateColors();
    std::string WindowText() const;

    int m_decimals = 0;
    int m_width = 99;
    int m_intMin = 0;
    int m_intMax = 0;
    double m_dblMin = 0.0;
    double m_dblMax = 0.0;
    std::string m_text;
    std::string m_format;
    enum class ValueType { None = 0, Int = 1, Double = 2 };
    ValueType m_type = ValueType::None;
    int m_clearOnDelete = 0;
    platform::dc::ColorRef m_normalColor;
    platform::dc::ColorRef m_disabledColor;
    platform::dc::ColorRef m_errorColor = 255;
    platform::dc::ColorRef m_windowBrush;
    platform::dc::ColorRef m_faceBrush;
    int m_enabled = 1;
    // The key Enter is turned into: Tab (VK_TAB).
    static constexpr int kTabKey = 9;
    int m_enterKey = kTabKey;
};
