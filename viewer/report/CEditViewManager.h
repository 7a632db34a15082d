// The source editor's line map: for every laid-out text line of the last
// layout, the source line it came from. Laid-out lines count from 1 across
// all pages, source lines from 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CEditViewManager {
public:
    CEditViewManager();
    virtual ~CEditViewManager();

    // Rebuilds the map from the file about to be laid out; a file that
    // cannot be read leaves the map as it was.
    void BuildLineMap(const std::string &pathCp932);
    // Copies the entries (not the end entry) into the snapshot.
    void SnapshotLineMap();

    // Entry n - 1 for 1 <= n <= count + 1 (count + 1: the number of source
    // lines), else -1.
    int GetSourceLine(int n) const;
    // Snapshot entry n - 1 for 1 <= n <= snapshot count, else -1.
    int GetSnapshotSourceLine(int n) const;

    // Keep the map in step with lines the editor inserted (delta > 0) or
    // removed (delta < 0); caretLine is the caret's line, atLineStart
    // whether it stood at the start of its line before the change.
    void ShiftForInsertedLines(int delta, int caretLine, bool atLineStart);
    void ShiftForRemovedLines(int delta, int caretLine, bool atLineStart);

    int count() const { return m_count; }
    int snapshotCount() const { return m_snapshotCount; }

private:
    void setEntry(int index, int32_t sourceLine);
    void shiftFrom(int threshold, int delta);

    std::vector<int32_t> m_map;
    int m_count = 0;
    std::vector<int32_t> m_snapshot;
    int m_snapshotCount = 0;
};
