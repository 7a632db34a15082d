// Settings templates (".RKT"): the report settings and the forced page
// breaks ("@f;" lines) of a report, saved to a file and applied to another
// report or to the same one later. The document holds one CRkTemplateDoc.
// Texts and paths are CP932.
#pragma once

#include "viewer/report/IProfile.h"
#include "viewer/report/ReportSettings.h"

#include <array>
#include <string>
#include <vector>

// The source editor as the template sees it: lines without their line ends.
class IRkTemplateEditor {
public:
    virtual int GetLineCount() const = 0;
    // Line by 0-based index.
    virtual std::string GetLine(int index) const = 0;
    // Deletes the line with its line end.
    virtual void DeleteLine(int index) = 0;
    // Puts "@f;" and a line end at the start of the 0-based line as an
    // undoable edit; index == GetLineCount() appends.
    virtual void InsertPageBreak(int index) = 0;
    virtual ~IRkTemplateEditor() = default;
};

// Editor over a vector of CP932 lines (the work copy of the source).
class RkTemplateLines : public IRkTemplateEditor {
public:
    explicit RkTemplateLines(std::vector<std::string> &lines) : m_lines(lines) {}
    int GetLineCount() const override { return static_cast<int>(m_lines.size()); }
    std::string GetLine(int index) const override { return m_lines.at(static_cast<size_t>(index)); }
    void DeleteLine(int index) override { m_lines.erase(m_lines.begin() + index); }
    void InsertPageBreak(int index) override { m_lines.insert(m_lines.begin() + index, "@f;"); }

private:
    std::vector<std::string> &m_lines;
};

// The standard view's margins (millimetres).
class IRkTemplateView {
public:
    virtual MarginSettings GetMargins() const = 0;
    virtual void SetMargins(const MarginSettings &margins) = 0;
    virtual ~IRkTemplateView() = default;
};

// Where settings are read from and applied to.
struct RkTemplateTarget {
    ReportSettings *settings = nullptr;
    IProfile *userStore = nullptr;
    IProfile *appProfile = nullptr; // may be null
};

class CRkTemplateDoc {
public:
    static constexpr int kSectionCount = 10;
    using SectionTexts = std::array<std::string, kSectionCount>;

    CRkTemplateDoc() = default;
    explicit CRkTemplateDoc(const RkTemplateTarget &target) : m_target(target) {}
    // Without a target set, the application's report settings and stores.
    void SetTarget(const RkTemplateTarget &target) { m_target = target; }

    void SetSourceName(const std::string &path);
    const std::string &CurrentSourceName() const { return m_currentSourceName; }

    bool SaveTemplate(const std::string &path, const IRkTemplateView &view, const IRkTemplateEditor &editor);
    bool LoadTemplate(const std::string &path);
    bool MatchesSource(const IRkTemplateEditor &editor) const;
    void SaveCurrentState(const IRkTemplateView &view, const IRkTemplateEditor &editor);
    // The loaded template, or the state saved before the last application.
    enum class Which { Template = 1, Saved = 2 };
    void ApplyState(Which which, IRkTemplateView &view, IRkTemplateEditor &editor);

    // The ten section texts built from the current settings.
    SectionTexts BuildSectionTexts(const IRkTemplateView &view) const;
    // Applies ten section texts by position.
    void ApplySectionTexts(const SectionTexts &texts, IRkTemplateView &view);
    // 1-based numbers of the lines beginning with "@f;", ascending.
    static std::vector<int> PageBreakLines(const IRkTemplateEditor &editor);
    static void RemovePageBreaks(IRkTemplateEditor &editor);
    static void InsertPageBreaks(IRkTemplateEditor &editor, std::vector<int> lines);
    // The bytes of a template file.
    std::string Serialize(const IRkTemplateView &view, const IRkTemplateEditor &editor) const;
    // The identification string this program writes.
    static std::string Identification();

    bool m_applyPageBreaks = false;
    bool m_applySettings = false;

    std::vector<int> m_savedPageBreaks;
    std::vector<std::string> m_savedSettings;
    std::vector<int> m_templatePageBreaks;
    std::vector<std::string> m_templateSettings;
    std::string m_templateSourceName;
    int m_templateSourceLineCount = 0;

private:
    RkTemplateTarget target() const;

    RkTemplateTarget m_target;
    std::string m_currentSourceName;
    // A set is present from its load or capture until it is applied.
    bool m_hasTemplate = false;
    bool m_hasSaved = false;
};
