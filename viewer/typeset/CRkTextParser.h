// The inline text markup parser: turns one marked-up text into a text box
// of paragraphs of runs, after applying the symbol substitutions of the
// symbol file and expanding the rotated-text shorthand. Texts are CP932.
//
// The parse state, the command and colour tables, the error list and the
// group stacks are class-wide: one parse at a time, on the UI thread.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "platform/dc/DcTypes.h"
#include "viewer/report/CFormatedFont.h"
#include "viewer/report/CParaFormat.h"
#include "viewer/typeset/CTextbox.h"

namespace platform::dc {
class MeasureDc;
class DrawDc;
}

//----- error list

struct CErrInfo {
    int code = 0;
    int line = 0;
    int column = 0;
    std::string text; // "エラー %d : %s", CP932
};

class CErrManager {
public:
    virtual ~CErrManager() = default;
    // Formats the code's message with the argument and appends the entry.
    void AddError(int code, int line, int column, const std::string &argument);
    void Clear() { m_errors.clear(); }
    const std::vector<CErrInfo> &GetErrors() const { return m_errors; }
    int GetCount() const { return int(m_errors.size()); }

protected:
    // Message formats by code (CP932, one "%s" at most); index 0 is empty.
    std::vector<std::string> m_formats;

private:
    std::vector<CErrInfo> m_errors;
};

// The markup parser's messages: 1 unknown command, 2 unbalanced braces,
// 3 missing value, 4 value out of range.
class CRkErrManager : public CErrManager {
public:
    CRkErrManager();
};

//----- group stacks

template <typename T>
class CStack {
public:
    void Push(const T &value) { m_items.push_back(value); }
    void Pop() { if (!m_items.empty()) m_items.pop_back(); }
    const T &Top() const { return m_items.back(); }
    bool IsEmpty() const { return m_items.empty(); }
    int GetCount() const { return int(m_items.size()); }
    void RemoveAll() { m_items.clear(); }

private:
    std::list<T> m_items;
};

//----- the parser

class CRkTextParser {
public:
    struct CSymbol {
        std::string find;
        std::string replacement;
    };

    // The symbol file's name in the settings folder.
    static const char *const kSymbolFileName; // "Orvin.syb"

    CRkTextParser();
    CRkTextParser(const CRkTextParser &) = delete;
    CRkTextParser &operator=(const CRkTextParser &) = delete;
    virtual ~CRkTextParser();

    // A new text box of the text; the caller owns and deletes it. The
    // context (may be null) serves unit conversion only.
    CTextbox *Parse(platform::dc::MeasureDc *dc, const std::string &text);

    // Replaces the symbol table from a symbol file (CP932 path); false,
    // with an empty table, on any file error.
    bool LoadSymbols(const std::string &path);
    // The symbol file of a settings folder (with its trailing separator);
    // an empty folder takes the helper host's settings folder.
    bool LoadSymbolsFromFolder(const std::string &settingsFolder = {});
    const std::vector<CSymbol> &GetSymbols() const { return m_symbols; }

    // The value after key and one more character, up to the next ";";
    // empty without the key or the ";".
    static std::string GetKeyValue(const std::string &line, const std::string &key);
    // The last parse's errors.
    static const CErrManager &GetErrorManager();

    //----- the text rewrites done before scanning (exposed for tests)

    std::string ReplaceSymbols(const std::string &text) const;
    // "@RFont{angle,text}" to "{@Rotate=angle;text}"; the text unchanged
    // when a "," or "}" is missing.
    static std::string ExpandRFont(const std::string &text);

    // Every parse starts from copies of these; callers assign them.
    CFormatedFont defaultFont;
    CParaFormat defaultPara;

private:
    std::vector<CSymbol> m_symbols;
};

//----- the application's parser and marked-up text drawing

// The parser the application owns; DrawMarkupText and the page code use
// it. Without one installed, a parser of the process (no symbols) serves.
void SetAppTextParser(CRkTextParser *parser);
CRkTextParser &AppTextParser();

// Gives the application's parser the format as its default character
// format (it keeps it), parses the text measured on measureDc (dc when
// null), draws the box with its top-left corner at (x, y) and deletes it.
void DrawMarkupText(platform::dc::DrawDc &dc, int x, int y, const std::string &text, const CFormatedFont &format,
                    platform::dc::MeasureDc *measureDc = nullptr);
