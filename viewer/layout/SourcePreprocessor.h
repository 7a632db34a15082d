// The source preprocessor run at every document open: copies the report
// source into the preprocessed source, expanding includes, applying
// FORTRAN carriage control, turning page-break marks into "@f;" lines and
// collecting "@Title;" headings into the contents list.
#pragma once

#include "viewer/layout/ContentsList.h"

#include <string>

class SourceLineReader;
class TextLineWriter;

class SourcePreprocessor {
public:
    // What the preprocessor takes from the application object and the
    // settings; the document fills it before each run.
    struct Environment {
        std::string preprocessedName; // the "rka" work file; empty: write nothing
        bool fortran = false;         // the fortran option of the command line
        int contentsDepth = 0;        // 0 levels 1-3, 1 levels 1-2, 2 level 1
        std::string sourceFolder;     // folder of the report shown, no final separator
        std::string settingsFolder;   // with its final separator ("Orvin.grp" is here)
        bool compressedReportOpen = false;
        std::string graphicMapFile;   // user store FilePath/Graphic; empty: none
        std::string settingsFilePath; // the report settings file; empty: none
    };

    explicit SourcePreprocessor(ContentsList &contents);

    Environment &environment() { return m_env; }
    const Environment &environment() const { return m_env; }
    // The preprocessed-source name remembered by the last run.
    const std::string &preprocessedName() const { return m_preprocessedName; }

    // False when the report source cannot be opened (nothing else happens).
    bool PreprocessSource(const std::string &sourcePath);
    // Adds the heading of one "@Title;" line to the contents list.
    void AddTitleToContents(const std::string &line, int &used);
    // Rewrites the page-break marks of one line (with its line end).
    static void NormalizePageBreak(std::string &line);
    // Replaces a file name by a usable path when one is found.
    void ResolveIncludePath(std::string &name) const;

private:
    struct FortranState {
        bool emptyText = false;    // the last line was a "1" with no text
        bool continuing = false;   // the last piece had no line end
    };
    // Applies carriage control to line, writing the line advance first.
    static void ApplyCarriageControl(std::string &line, bool hasLineEnd, FortranState &state,
                                     TextLineWriter &out);
    void CopyInclude(SourceLineReader &include, FortranState &state, TextLineWriter &out);

    ContentsList &m_contents;
    Environment m_env;
    std::string m_preprocessedName;
};
