// One drawable item of the loaded page, and the page's list of them: a
// permanent head owned by the document, the page's head record (kind 11),
// then the page's items in file order.
#pragma once

#include "viewer/report/WorkFile.h"

#include <memory>
#include <string>
#include <vector>

enum PageObjectKind {
    kObjectFontText = 0,  // a text line in its own font
    kObjectTable = 1,
    kObjectDxfFigure = 2,
    kObjectImageFigure = 3,
    kObjectTextbox = 5,
    kObjectLine = 6,
    kObjectBox = 7,
    kObjectCircle = 8,
    kObjectEquation = 9,
    kObjectPageHead = 11, // the page head or a default-font line
    kObjectRuledBlock = 99,
};

// The rules one table row draws (rule modes 1, 3, 4); the first record of
// a rule-mode-4 table holds the top-rule flags.
struct RowRuleRecord {
    RuleFlags flags{};
    int rowLine = 0; // 1-based row line that set it
};

struct PageObject {
    PageObject() = default;
    ~PageObject();
    PageObject(const PageObject &) = delete;
    PageObject &operator=(const PageObject &) = delete;

    int kind = kObjectFontText;
    int lineId = -1;          // 1-based text line of the page it is tied to; -1 none
    int rows = 0;             // text lines taken; -1 a positioned figure
    int underline = 0;
    std::string faceName;
    int height = 0;
    int external = 0;
    int advance = 0;          // text box: viewsize3; equation: fonthaba
    int interval = 0;
    std::string fileName;     // figures: resolved path; equation: the equation line
    int tableIndex = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int boxHeight = 0;
    int outerRuleWidth = 0;
    int innerRuleWidth = 0;
    int borderStyle = 1;
    double borderWidth = 0.75;
    std::string text;         // at most 8191 bytes
    std::vector<RowRuleRecord> ruleRecords;
    int penWidths[7] = {};    // hundredths of a millimetre
    int drawMode = 0;
    int align = 0;
    int verticalAlign = 0;
    // A table's flow mode ("NextPos"); any negative value: the rows are
    // lines of the text flow.
    enum FlowMode : int {
        kFlowPlaced = 0,  // placed; the text flow does not move
        kFlowBelow = 1,   // the text goes on below the table
    };
    int flowMode = kFlowBelow;
    std::string caption;
    std::string captionPosition;
    std::string verticalRuleWidths;
    std::vector<std::string> rowRuleWidths;

    std::unique_ptr<PageObject> next;

    // Stores at most 8191 bytes of text, never cutting a double-byte character.
    void SetText(const std::string &value);
};

class PageObjectList {
public:
    PageObjectList();
    ~PageObjectList();

    // The permanent head; the page's records follow it.
    PageObject &Head() { return m_head; }
    const PageObject *First() const { return m_head.next.get(); }
    // Appends a record after the current tail and returns it.
    PageObject &Append(std::unique_ptr<PageObject> object);
    // Frees every record after the permanent head.
    void FreePageObjects();
    size_t Count() const;

private:
    PageObject m_head;
    PageObject *m_tail;
};

// The loaded page's tables by their index in order of appearance: column
// count, rule mode and column widths. A page holds at most 100 tables of at
// most 99 columns; a table beyond them is not taken.
struct PageTableInfo {
    int columns = 0;
    int ruleMode = 0;
    std::vector<int> widths;
};

class PageTableArrays {
public:
    // The new table's index, or -1 when the page already holds 100 tables
    // or the table has more than 99 columns.
    int Add(const ColumnLine &line);
    int Count() const { return static_cast<int>(m_tables.size()); }
    // Null outside the tables.
    const PageTableInfo *At(int index) const;
    void Clear() { m_tables.clear(); }

private:
    std::vector<PageTableInfo> m_tables;
};

// Deletes every record of the chain and sets the chain to none.
void FreePageObjects(std::unique_ptr<PageObject> &chain);
