// The edited source copy: page-break marks inside "@Hyou_Begin;" tables and
// text groups are left out before the layout reads the source.
#include "viewer/layout/COrvinView.h"

#include "viewer/report/Helpers.h"
#include "viewer/report/SourceLanguage.h"

namespace {

// The two block states, each changed on its own line before it is judged.
struct BlockState {
    bool table = false;
    bool group = false;

    // Both pairs of marks are looked at on every line, so a table inside a text group leaves the
    // group state alone. A begin line already counts as inside, an end line as outside.
    void update(const std::string &line)
    {
        if (StartsWith(line, "@Hyou_Begin;"))
            table = true;
        else if (StartsWith(line, "@Chart_End"))
            table = false;
        if (StartsWith(line, "@Text_Begin;"))
            group = true;
        else if (StartsWith(line, "@Text_End"))
            group = false;
    }
    bool inside() const { return table || group; }
};

bool isPageBreakLine(const std::string &line)
{
    // The "1" must be the whole line with its line end; a form feed counts wherever it stands in
    // the line.
    return line.find('\f') != std::string::npos || line == "1\n" || StartsWith(line, "@f;");
}

}

bool HasBreakInsideBlock(const std::string &path)
{
    SourceLineReader reader;
    if (!reader.open(path))
        return false;
    BlockState state;
    std::string line;
    while (reader.readLine(line)) {
        state.update(line);
        if (state.inside() && isPageBreakLine(line))
            return true;
    }
    return false;
}

// Drops only the marks inside a block; those outside are copied and still end pages. If the input
// cannot be opened, no output is created.
void WriteEditedCopy(const std::string &inputPath, const std::string &outputPath)
{
    SourceLineReader reader;
    if (!reader.open(inputPath))
        return;
    TextLineWriter writer;
    if (!writer.create(outputPath))
        return;
    BlockState state;
    std::string line;
    while (reader.readLine(line)) {
        state.update(line);
        if (state.inside() && isPageBreakLine(line))
            continue;
        writer.write(line);
    }
    writer.close();
}

bool CanInsertPageBreak(const std::vector<std::string> &editorLines, int n)
{
    if (n >= 1 && n - 1 < int(editorLines.size())) {
        std::string previous = editorLines[n - 1].substr(0, 5120);
        if (StartsWith(previous, "@Grap"))
            return false;
    }
    BlockState state;
    for (int i = 0; i < n && i < int(editorLines.size()); ++i)
        state.update(editorLines[i] + "\n");
    return !state.inside();
}
