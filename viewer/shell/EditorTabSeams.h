// What the page view, the jump pane and the tab window need of the source
// editor in the "ソース" tab. The editor's view implements it; without an
// editor the frame has no "ソース" tab and the commands that change the
// source through it stay unusable.
#pragma once

#include <limits>
#include <string>
#include <vector>

// The most characters the source editor holds: its text positions are ints.
inline constexpr long long kEditorCapacity = std::numeric_limits<int>::max();

class IRkEditorTab {
public:
    virtual ~IRkEditorTab() = default;
    // Caret to the source line of laid-out line n (through the line map),
    // scrolled into view.
    virtual void GoToLaidOutLine(int laidOutLine) = 0;
    // Caret to the start of source line n (from 0), scrolled into view.
    virtual void GoToSourceLine(int sourceLine) = 0;
    // The source line of a laid-out line in the map of the first layout
    // after the open, -1 outside it.
    virtual int GetSnapshotSourceLine(int laidOutLine) const = 0;
    // The text into the work copies that the next layout reads; false,
    // after telling the user, when they could not be written.
    virtual bool SaveToWorkCopies() = 0;

    //----- page breaks

    // The number of characters of the text (at most kEditorCapacity).
    virtual int GetTextLength() const = 0;
    // The lines of the text, without their line ends.
    virtual std::vector<std::string> GetLines() const = 0;
    // A line "@f;" inserted before source line n.
    virtual void InsertPageBreak(int sourceLine) = 0;
    // Deletes the page-break line that laid-out line n came from; false
    // when it is no page-break line.
    virtual bool DeletePageBreakAtLaidOutLine(int laidOutLine) = 0;
    // Every page-break line emptied.
    virtual void RemoveAllPageBreaks() = 0;
};
