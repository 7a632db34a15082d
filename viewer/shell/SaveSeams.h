// What saving, sending and the sticky notes need of the source editor and
// the jump pane. The main frame's panes implement them; without them the
// document saves the preprocessed source as it is and keeps no notes.
#pragma once

#include <string>
#include <vector>

class IRkSourceEditor {
public:
    virtual ~IRkSourceEditor() = default;
    // Updates the time lines of the text before a save.
    virtual void StampTimeLines() = 0;
    // Saves the text into the work copies (preprocessed source and edited
    // copy); false, after telling the user, when they could not be written.
    virtual bool SaveToWorkCopies() = 0;
    // Writes the whole text, or the selection, as plain text; false when the
    // file cannot be written.
    virtual bool WriteText(const std::string &path) = 0;
    virtual bool WriteSelectedText(const std::string &path) = 0;
    virtual bool HasSelection() const = 0;
    // Scans the "@Title;" lines into the contents list.
    virtual void ScanTitles() = 0;
    // The text changed since the last layout; cleared by a refresh.
    virtual bool ChangedSinceLayout() const = 0;
    virtual void ClearChangedSinceLayout() = 0;
    // Quoted full paths of the files the text refers to, each followed by a
    // blank (the text may be saved with the references cut to bare names).
    virtual std::string CollectReferencedFiles() = 0;
    // What the last collection left out: for a report opened from a
    // compressed report, the files its text refers to outside the
    // extraction folder (their references stay as written).
    virtual std::vector<std::string> ReferencesLeftOut() const { return {}; }
};

// The jump pane's sticky-note list: decimal page texts in list order.
class IStickyNoteList {
public:
    virtual ~IStickyNoteList() = default;
    virtual std::vector<std::string> StickyTexts() const = 0;
    virtual void AddSticky(const std::string &text) = 0;
};
