#include "viewer/layout/SourcePreprocessor.h"

#include "viewer/report/Helpers.h"
#include "viewer/report/SourceLanguage.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "platform/util/Text.h"

namespace {

const std::string kRule = "////////////////////////////////////////////";

const std::string &cannotRunText()
{
    static const std::string text = platform::sjis::fromUtf8("実行できない命令は");
    return text;
}

const std::string &cannotOpenText()
{
    static const std::string text = platform::sjis::fromUtf8("というファイルが開けません");
    return text;
}

bool hasLineEnd(const std::string &line)
{
    return !line.empty() && line.back() == '\n';
}

bool isSep(char c)
{
    return c == '\\' || c == '/';
}

// The last byte is a separator of its own, not the trail of 表 or ソ.
bool endsWithSeparator(const std::string &text)
{
    if (text.empty() || !isSep(text.back()))
        return false;
    size_t i = 0, last = 0;
    while (i < text.size()) {
        last = i;
        i += IsLeadByte(text, i) ? 2 : 1;
    }
    return last == text.size() - 1;
}

}

SourcePreprocessor::SourcePreprocessor(ContentsList &contents) : m_contents(contents) {}

bool SourcePreprocessor::PreprocessSource(const std::string &sourcePath)
{
    SourceLineReader source;
    if (!source.open(sourcePath))
        return false;
    m_preprocessedName = m_env.preprocessedName;
    ResetContentsList(m_contents, 500);
    m_contents.used = 0;
    if (m_preprocessedName.empty())
        return true;

    TextLineWriter out;
    // When the work file cannot be written the headings are still
    // collected; the broken file is removed afterwards so that the layout
    // falls back on the report source itself.
    out.create(m_preprocessedName);
    FortranState state;
    std::string line;
    while (source.readLine(line)) {
        const std::string asRead = line;
        const bool ended = hasLineEnd(line);
        if (m_env.fortran)
            ApplyCarriageControl(line, ended, state, out);
        if (StartsWith(line, "@Title;"))
            AddTitleToContents(line, m_contents.used);
        if (!m_env.fortran)
            NormalizePageBreak(line);
        if (line.size() < 6) {
            out.write(line);
            continue;
        }
        const bool add = StartsWith(line, "@ADD");
        if (!add && !StartsWith(line, "@Insert=")) {
            out.write(line);
            continue;
        }
        std::string name = line.substr(add ? 5 : 8);
        if (!m_env.fortran && hasLineEnd(name))
            name.pop_back();
        ResolveIncludePath(name);
        // A received report reads no file outside its own folder: the line
        // stays as it is, and packing it again takes nothing from outside.
        if (m_env.compressedReportOpen && !platform::path::isInside(name, m_env.sourceFolder)) {
            out.write(asRead);
            continue;
        }

        SourceLineReader include;
        if (!include.open(name)) {
            out.write(kRule + "\n\n");
            out.write(cannotRunText() + asRead + (hasLineEnd(asRead) ? "" : "\n"));
            out.write(name + cannotOpenText() + "\n\n\n");
            out.write(kRule + "\n");
            continue;
        }
        CopyInclude(include, state, out);
        if (add)
            out.write(m_env.fortran ? "\n@f;" : "@f;\n");
    }
    if (m_env.fortran)
        out.write("\n");
    if (!out.close())
        platform::path::removeFile(m_preprocessedName);
    return true;
}

void SourcePreprocessor::CopyInclude(SourceLineReader &include, FortranState &state, TextLineWriter &out)
{
    const bool outerContinuing = state.continuing;
    state.continuing = false;
    std::string line;
    bool lastEnded = true;
    while (include.readLine(line)) {
        const bool ended = hasLineEnd(line);
        if (m_env.fortran)
            ApplyCarriageControl(line, ended, state, out);
        else
            NormalizePageBreak(line);
        out.write(line);
        lastEnded = ended;
        if (StartsWith(line, "@Title;"))
            AddTitleToContents(line, m_contents.used);
    }
    // An include whose last line has no line end must not run into the
    // page break or the next source line.
    if (!m_env.fortran && !lastEnded)
        out.write("\n");
    state.continuing = outerContinuing;
}

void SourcePreprocessor::ApplyCarriageControl(std::string &line, bool hasLineEnd, FortranState &state,
                                              TextLineWriter &out)
{
    std::string body = hasLineEnd ? line.substr(0, line.size() - 1) : line;
    if (state.continuing) {
        // The rest of a line longer than the read buffer: more text of the
        // same output line, no carriage-control byte.
        state.continuing = !hasLineEnd;
        line = body;
        return;
    }
    state.continuing = !hasLineEnd;
    if (body.empty()) {
        // An empty line: its first byte is the line end, an "other" byte.
        out.write("\n");
        state.emptyText = false;
        line.clear();
        return;
    }
    const char control = body[0];
    const std::string text = body.substr(1);
    switch (control) {
    case ' ':
        out.write("\n");
        break;
    case '0':
        out.write("\n\n");
        break;
    case '1':
        out.write(state.emptyText ? "@f;\n" : "\n@f;\n");
        break;
    case '+':
        break;
    default:
        out.write("\n");
        state.emptyText = false;
        line = body;
        return;
    }
    state.emptyText = control == '1' && text.empty();
    line = text;
}

void SourcePreprocessor::AddTitleToContents(const std::string &line, int &used)
{
    static const LineKeys contentsKeys = {"Section", "Text"};
    const KeyedLine keys(line, contentsKeys);
    int level = 1;
    keys.GetInt("Section", level);
    if (level >= 4 - m_env.contentsDepth)
        return;
    // The list holds levels 1 to 3; a "Section" below 1 counts as level 1.
    if (level < 1)
        level = 1;
    std::string text = " ";
    keys.Get("Text", text);
    if (used < 0)
        used = 0;
    if (static_cast<size_t>(used) < m_contents.items.size()) {
        m_contents.items[static_cast<size_t>(used)].text = std::move(text);
        m_contents.items[static_cast<size_t>(used)].level = level;
    } else {
        m_contents.items.push_back({std::move(text), level, 0});
    }
    ++used;
}

void SourcePreprocessor::NormalizePageBreak(std::string &line)
{
    if (line == "1\n") {
        line = "@f;\n";
        return;
    }
    if (line.find('\f') == std::string::npos)
        return;
    std::string s = line;
    for (size_t at; (at = s.find("\f\r \r")) != std::string::npos;)
        s.replace(at, 4, "\f");
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\f') {
            if (i == 0)
                out += "@f;\n";
            else if (s[i - 1] != '\f')
                out += "\n@f;\n";
            else
                out += "@f;\n";
        } else if (c == '\n' && i > 0 && s[i - 1] == '\f' && i + 1 == s.size()) {
            // the line end right behind a final form feed is already written
        } else {
            out += c;
        }
    }
    line = out;
}

void SourcePreprocessor::ResolveIncludePath(std::string &name) const
{
    if (name.size() <= 2 || platform::path::exists(name))
        return;

    // Relative to the source folder, climbing one folder per ".\" or "..\".
    std::string t(platform::util::trim(name, " "));
    std::string folder = m_env.sourceFolder;
    while (!t.empty() && t[0] == '.') {
        if (t.size() < 2 || !isSep(t[1])) {
            t.erase(0, 1);
            continue;
        }
        t.erase(0, 2);
        const size_t sep = platform::path::lastSeparator(folder);
        if (sep == std::string::npos) {
            t = name;
            break;
        }
        folder.erase(sep);
    }
    const std::string joined = (!t.empty() && isSep(t[0])) ? folder + t : folder + "\\" + t;
    if (platform::path::isPlainFile(joined)) {
        name = joined;
        return;
    }

    // The drive map: a line "E=D:\Figures" lets "E\x.dxf" mean "D:\Figures\x.dxf".
    std::string mapFile = m_env.settingsFolder.empty() ? std::string() : m_env.settingsFolder + "Orvin.grp";
    if (m_env.compressedReportOpen || mapFile.empty() || !platform::path::isPlainFile(mapFile))
        mapFile = m_env.graphicMapFile;
    SourceLineReader map(kSourceBufferSize - 2);
    if (!mapFile.empty() && map.open(mapFile)) {
        std::string line;
        while (map.readLine(line)) {
            if (line.size() <= 1 || line[0] != name[0])
                continue;
            std::string value;
            if (name[1] != ':' && GetParam(line, std::string(1, name[0]), value)) {
                const bool nameHasSep = isSep(name[1]);
                if (!endsWithSeparator(value) && !nameHasSep)
                    value += '\\';
                else if (endsWithSeparator(value) && nameHasSep)
                    value.pop_back();
                name = value + name.substr(1);
            }
            break;
        }
    }

    // Beside the settings file.
    const bool driveName = name.size() >= 3 && name.compare(1, 2, ":\\") == 0;
    if (!driveName && platform::path::lastSeparator(m_env.settingsFilePath) != std::string::npos) {
        std::string rest = name;
        if (!rest.empty() && isSep(rest[0]))
            rest.erase(0, 1);
        const std::string candidate = GetFolderPart(m_env.settingsFilePath) + "\\" + rest;
        if (platform::path::exists(candidate))
            name = candidate;
    }
}
