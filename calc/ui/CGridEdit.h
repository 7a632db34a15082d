// One of the grid's three in-place editors: a line edit that filters typed
// and pasted text by the cell's edit format and hands navigation keys back
// to its grid.
#pragma once

#include <QLineEdit>
#include <string>

class CGrid;

class CGridEdit : public QLineEdit {
    Q_OBJECT
public:
    CGridEdit(CGrid *grid, Qt::Alignment alignment);

    // Stores a printf-style format without "%": the kind ('d', 'f', 's')
    // and the length limit come from it.
    void SetFormat(const std::string &format);
    const std::string &GetFormat() const { return m_format; }
    char GetKind() const { return m_kind; }
    int GetMaxLength() const { return m_maxLength; }
    // 1 when the text is acceptable for the format.
    int IsValidText(const std::string &text) const;

    // Text and selection helpers in CP932 bytes.
    std::string GetText() const;
    void SetTextSelectAll(const std::string &text);
    // Paste of a CP932 text through the format filter (the clipboard path).
    bool PasteText(const std::string &text);

    int m_typed = 0;
    int m_row = -1;
    int m_column = -1;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // A typed character; true when it was handled here (accepted or dropped).
    bool FilterChar(QKeyEvent *event);
    // Text with the selection replaced by insert.
    std::string Replaced(const std::string &insert) const;

    CGrid *m_grid;
    char m_kind = 's';
    int m_maxLength = 0;
    std::string m_format;
};
