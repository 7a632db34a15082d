// Formula elements: construction, copying and the equation markup parser.
#include "viewer/typeset/CRKEquation.h"

#include "platform/sjis/Sjis.h"
#include "viewer/report/Helpers.h"

#include <cstring>

namespace {

CRKElementList CloneList(const CRKElementList &list)
{
    CRKElementList copy;
    // With the room reserved, emplace_back cannot reallocate and throw while the fresh clone is
    // still a bare pointer without an owner.
    copy.reserve(list.size());
    for (const auto &e : list)
        copy.emplace_back(e->Clone());
    return copy;
}

// Needs pos <= text.size(): the subtraction below is unsigned and would wrap to a huge length.
bool StartsWith(const std::string &text, size_t pos, const char *prefix)
{
    const size_t n = std::strlen(prefix);
    return text.size() - pos >= n && text.compare(pos, n, prefix) == 0;
}

// Offset of the first of the given bytes at or after from, stepping over
// double-byte characters; npos when there is none.
size_t FindAny(const std::string &text, size_t from, const char *bytes)
{
    size_t i = from;
    while (i < text.size()) {
        // The second byte of a Shift-JIS character can have the value of "@", "^", "_", "{" or
        // "}", so it must not be tested as markup.
        if (IsLeadByte(text, i)) {
            i += 2;
            continue;
        }
        // strchr also finds the terminating zero of bytes, so a zero byte in text has to be ruled
        // out separately.
        if (std::strchr(bytes, text[i]) != nullptr && text[i] != '\0')
            return i;
        ++i;
    }
    return std::string::npos;
}

// Drops everything up to and including the next "{"; nothing without one.
void DropToBrace(std::string &text)
{
    const size_t p = FindAny(text, 0, "{");
    if (p != std::string::npos)
        text.erase(0, p + 1);
}

// One operand: drop up to the next "{", then a group up to its ";" or "}".
void ParseOperand(std::string &text, CRKEquation &group)
{
    // When no "{" is left, the group simply parses from where text stands.
    DropToBrace(text);
    group.Parse(text);
}

// The elements of a group parsed from text at the given size and face.
CRKElementList ParseList(std::string &text, int size, const std::string &face)
{
    // The group only serves the parsing; its elements outlive it in the returned list.
    CRKEquation group(size, face);
    group.Parse(text);
    return group.TakeElements();
}

// The name includes its "@". No entry has code 0, which leaves 0 free to mean "no match" in
// MatchEquationSymbol.
struct SymbolName {
    const char *name;
    unsigned char code;
};

// Longer names first, so the longest name that starts the text wins.
constexpr SymbolName kSymbols[] = {
    {"@Leftrightarrow", 0xDB}, {"@leftrightarrow", 0xAB}, {"@diamondsuit", 0xA8}, {"@Rightarrow", 0xDE},
    {"@rightarrow", 0xAE},     {"@heartsuit", 0xA9},      {"@spadesuit", 0xAA},   {"@copyright", 0xD3},
    {"@Copyright", 0xE3},      {"@trademark", 0xD4},      {"@Trademark", 0xE4},   {"@Leftarrow", 0xDC},
    {"@leftarrow", 0xAC},      {"@Downarrow", 0xDF},      {"@downarrow", 0xAF},   {"@vartheta", 0x4A},
    {"@varsigma", 0x56},       {"@subseteq", 0xCD},       {"@supseteq", 0xCA},    {"@clubsuit", 0xA7},
    {"@Epsilon", 0x45},        {"@Omicron", 0x4F},        {"@Upsilon", 0x55},     {"@epsilon", 0x65},
    {"@omicron", 0x6F},        {"@upsilon", 0x75},        {"@diamond", 0xE0},     {"@partial", 0xB6},
    {"@Uparrow", 0xDD},        {"@uparrow", 0xAD},        {"@Lambda", 0x4C},      {"@varphi", 0x6A},
    {"@lambda", 0x6C},         {"@bullet", 0xB7},         {"@otimes", 0xC4},      {"@subset", 0xCC},
    {"@supset", 0xC9},         {"@approx", 0xBB},         {"@propto", 0xB5},      {"@forall", 0x22},
    {"@exists", 0x24},         {"@regist", 0xD2},         {"@Regist", 0xE2},      {"@return", 0xBF},
    {"@Alpha", 0x41},          {"@Delta", 0x44},          {"@Gamma", 0x47},       {"@Kappa", 0x4B},
    {"@Theta", 0x51},          {"@Sigma", 0x53},          {"@Omega", 0x57},       {"@alpha", 0x61},
    {"@delta", 0x64},          {"@gamma", 0x67},          {"@kappa", 0x6B},       {"@theta", 0x71},
    {"@sigma", 0x73},          {"@varpi", 0x76},          {"@omega", 0x77},       {"@times", 0xB4},
    {"@wedge", 0xD9},          {"@oplus", 0xC5},          {"@notin", 0xCF},       {"@equiv", 0xBA},
    {"@aleph", 0xC0},          {"@infty", 0xA5},          {"@prime", 0xA2},       {"@nabla", 0xD1},
    {"@sharp", 0x23},          {"@Beta", 0x42},           {"@Iota", 0x49},        {"@Zeta", 0x5A},
    {"@beta", 0x62},           {"@iota", 0x69},           {"@zeta", 0x7A},        {"@cdot", 0xD7},
    {"@cong", 0x40},           {"@perp", 0x5E},           {"@surd", 0xD6},        {"@Chi", 0x43},
    {"@Phi", 0x46},            {"@Eta", 0x48},            {"@Rho", 0x52},         {"@Tau", 0x54},
    {"@Psi", 0x59},            {"@chi", 0x63},            {"@phi", 0x66},         {"@eta", 0x68},
    {"@rho", 0x72},            {"@tau", 0x74},            {"@psi", 0x79},         {"@div", 0xB8},
    {"@ast", 0x2A},            {"@cap", 0xC7},            {"@cup", 0xC8},         {"@vee", 0xDA},
    {"@neq", 0xB9},            {"@neg", 0xD8},            {"@Mu", 0x4D},          {"@Nu", 0x4E},
    {"@Pi", 0x50},             {"@Xi", 0x58},             {"@mu", 0x6D},          {"@nu", 0x6E},
    {"@pi", 0x70},             {"@xi", 0x78},             {"@pm", 0xB1},          {"@le", 0xA3},
    {"@ge", 0xB3},             {"@in", 0xCE},             {"@ni", 0x27},          {"@Im", 0xC1},
    {"@Re", 0xC2},             {"@wp", 0xC3},
};
static_assert(std::size(kSymbols) == 114);

// Pairs a bracket mark with the delimiter code that ParseAt stores in the group.
struct Mark {
    const char *text;
    int code;
};
// A bar looks the same on both sides, so its marks carry an l or r to tell opening from closing.
constexpr Mark kOpenMarks[] = {{"@[", EQ_DELIM_BRACKET}, {"@{", EQ_DELIM_BRACE}, {"@(", EQ_DELIM_PAREN}, {"@l|", EQ_DELIM_BAR}};
constexpr Mark kCloseMarks[] = {{"@]", EQ_DELIM_BRACKET}, {"@}", EQ_DELIM_BRACE}, {"@)", EQ_DELIM_PAREN}, {"@r|", EQ_DELIM_BAR}};

// ParseAt keeps this mark as a text element, and the matrix parser recognises a row break by
// comparing a cell's first text with it.
const char kRowBreak[] = "@cr";

// Groups nest through operands, scripts, cells and bracket pairs; past this
// depth the rest of a group's text stays text, so that a hostile line cannot
// exhaust the stack in parsing, measuring or drawing.
constexpr int kMaxNesting = 200;
// Number of NestingScope objects alive, shared by all groups, so it counts the depth across
// operands, scripts and cells alike.
int g_nesting = 0;

// Counts one level for as long as it lives, so the level is given back on every way out of Parse,
// exceptions included. A copy would decrement without having incremented, hence no copying.
class NestingScope {
public:
    NestingScope() { ++g_nesting; }
    ~NestingScope() { --g_nesting; }
    NestingScope(const NestingScope &) = delete;
    NestingScope &operator=(const NestingScope &) = delete;
    // The 200th level still parses; the 201st is too deep.
    bool tooDeep() const { return g_nesting > kMaxNesting; }
};

} // namespace

const std::string &DefaultEquationFace()
{
    // Converted once, on first use, so it is ready even when a group with the default face is
    // built during static initialisation.
    static const std::string face = platform::sjis::fromUtf8(u8"ＭＳ 明朝");
    return face;
}

int EquationSmallSize(int size)
{
    // For example 24 gives 14 (14.4 truncated), and a script inside that script gets 8 (8.4
    // truncated).
    return static_cast<int>(size * 0.6);
}

// Takes the first table entry that fits, so the table order decides: "@infty" is found before
// "@in". A name needs no separator after it: "@pix" matches "@pi" with length 3 and leaves the "x"
// to the caller.
unsigned char MatchEquationSymbol(const std::string &text, size_t pos, size_t &length)
{
    for (const SymbolName &s : kSymbols) {
        if (StartsWith(text, pos, s.name)) {
            length = std::strlen(s.name);
            return s.code;
        }
    }
    length = 0;
    return 0;
}

//----- scripts

CRKEquationAlign::CRKEquationAlign(int size, std::string faceName)
    : m_faceName(std::move(faceName)), m_size(size)
{
}

// Defined here because deleting the list elements needs the complete CRKEquationCore, which the
// header defines only after this class.
CRKEquationAlign::~CRKEquationAlign() = default;

CRKEquationAlign::CRKEquationAlign(const CRKEquationAlign &other)
    : m_faceName(other.m_faceName), m_size(other.m_size), m_superscripts(CloneList(other.m_superscripts)),
      m_subscripts(CloneList(other.m_subscripts))
{
}

// Clones both lists, so two elements never share script elements.
CRKEquationAlign &CRKEquationAlign::operator=(const CRKEquationAlign &other)
{
    if (this != &other) {
        m_faceName = other.m_faceName;
        m_size = other.m_size;
        m_superscripts = CloneList(other.m_superscripts);
        m_subscripts = CloneList(other.m_subscripts);
    }
    return *this;
}

//----- element base

CRKEquationCore::CRKEquationCore(int type, int size, std::string faceName)
    : m_type(type), m_faceName(std::move(faceName)), m_size(size), m_scripts(EquationSmallSize(size), m_faceName)
{
}

CRKEquationCore::~CRKEquationCore() = default;

// Changes only the element's own size. The scripts keep the size worked out at construction, and
// so do the operands of types that do not override this.
void CRKEquationCore::SetSize(int size)
{
    m_size = size;
}

void CRKEquationCore::Parse(std::string &)
{
}

//----- group

CRKEquation::CRKEquation(int size, std::string faceName) : CRKEquationCore(EQ_GROUP, size, std::move(faceName))
{
}

CRKEquation::~CRKEquation() = default;

CRKEquation::CRKEquation(const CRKEquation &other)
    : CRKEquationCore(other), m_elements(CloneList(other.m_elements)), m_leftDelimiter(other.m_leftDelimiter),
      m_rightDelimiter(other.m_rightDelimiter)
{
}

// The base class deletes its assignment, so its fields are copied here one by one; a field added
// to CRKEquationCore must be added here too.
CRKEquation &CRKEquation::operator=(const CRKEquation &other)
{
    if (this != &other) {
        m_type = other.m_type;
        m_faceName = other.m_faceName;
        m_size = other.m_size;
        m_scripts = other.m_scripts;
        m_elements = CloneList(other.m_elements);
        m_leftDelimiter = other.m_leftDelimiter;
        m_rightDelimiter = other.m_rightDelimiter;
    }
    return *this;
}

// Passes the size on to the direct elements; nested groups pass it further through their own
// override.
void CRKEquation::SetSize(int size)
{
    m_size = size;
    for (auto &e : m_elements)
        e->SetSize(size);
}

void CRKEquation::Add(const CRKEquationCore &element)
{
    m_elements.emplace_back(element.Clone());
}

void CRKEquation::Add(std::unique_ptr<CRKEquationCore> element)
{
    m_elements.push_back(std::move(element));
}

// Moves the pointers without cloning, so addresses of the elements stay valid. ParseList and the
// matrix use it to lift elements out of a group.
CRKElementList CRKEquation::TakeElements()
{
    CRKElementList list = std::move(m_elements);
    m_elements.clear();
    return list;
}

void CRKEquation::RemoveAll()
{
    m_elements.clear();
}

std::string CRKEquation::GetText() const
{
    std::string text;
    for (const auto &e : m_elements)
        text += e->GetText();
    return text;
}

// The text element takes the size and face of this group. An empty text is allowed and serves as
// the base for scripts that have nothing before them.
void CRKEquation::AddText(std::string text)
{
    Add(std::make_unique<CRKEquationString>(m_size, m_faceName, std::move(text)));
}

// Cuts text again and again at its first control byte: what stands before it becomes a text
// element, and the byte decides what follows. Whatever is used is erased from the front, so on
// return text holds only what comes after this group, and the caller carries on from there.
void CRKEquation::Parse(std::string &text)
{
    // Empty input still gives one empty text element. An operand "{}" gives none, because its "}"
    // is found at offset 0 and ends the group at once.
    if (text.empty()) {
        AddText({});
        return;
    }
    const NestingScope nesting;
    // The whole rest goes into one text element, closing marks included, so the enclosing groups
    // find text empty and end as well.
    if (nesting.tooDeep()) {
        AddText(std::move(text));
        text.clear();
        return;
    }
    while (!text.empty()) {
        const size_t p = FindAny(text, 0, "@;}^_");
        if (p == std::string::npos) {
            AddText(std::move(text));
            text.clear();
            return;
        }
        const char c = text[p];
        if (c == '^' || c == '_') {
            // A script mark counts only with "{" right behind it. In "x^2@pi" the whole string,
            // "@pi" included, becomes one text element.
            if (p + 1 >= text.size() || text[p + 1] != '{') {
                // Not a script: the rest of the line is plain text.
                AddText(std::move(text));
                text.clear();
                return;
            }
            // Scripts belong to the last element, so the text before the mark must be added first.
            // In "x^{2}_{1}" the "_" is found at offset 0 and its list goes to the same "x"; with
            // no element at all an empty text becomes the base.
            if (p > 0)
                AddText(text.substr(0, p));
            else if (m_elements.empty())
                AddText({});
            // Removes the text before the mark, the mark and its "{"; ParseList then consumes up
            // to the closing "}".
            text.erase(0, p + 2);
            CRKEquationAlign &scripts = m_elements.back()->GetScripts();
            CRKElementList list = ParseList(text, scripts.GetSize(), scripts.GetFaceName());
            // A second script of the same kind on one element replaces the first: "x^{a}^{b}"
            // keeps b.
            if (c == '^')
                scripts.SetSuperscripts(std::move(list));
            else
                scripts.SetSubscripts(std::move(list));
            continue;
        }
        if (p > 0)
            AddText(text.substr(0, p));
        text.erase(0, p);
        // Both bytes end the group and are consumed, so the caller can read the next operand
        // straight away. "a;b" leaves "b" in text.
        if (c == ';' || c == '}') {
            text.erase(0, 1);
            return;
        }
        if (!ParseAt(text))
            return;
    }
}

// Text starts with "@". False when a closing mark ended this group.
bool CRKEquation::ParseAt(std::string &text)
{
    // The subgroup parses until it meets a closing mark, which sets its own right delimiter. In
    // "@(a@)b" it takes "a@)" and this group goes on with "b". If ";" or "}" ends it first, it has
    // no right delimiter.
    for (const Mark &m : kOpenMarks) {
        if (StartsWith(text, 0, m.text)) {
            text.erase(0, std::strlen(m.text));
            auto group = std::make_unique<CRKEquation>(m_size, m_faceName);
            group->SetLeftDelimiter(m.code);
            group->Parse(text);
            Add(std::move(group));
            return true;
        }
    }
    // The mark is not compared with the left delimiter, so "@(a@]" gives a parenthesis on the left
    // and a bracket on the right.
    for (const Mark &m : kCloseMarks) {
        if (StartsWith(text, 0, m.text)) {
            text.erase(0, std::strlen(m.text));
            m_rightDelimiter = m.code;
            return false;
        }
    }
    // Keywords are tried before the symbol table, where "@in" would otherwise match the start of
    // "@int".
    std::unique_ptr<CRKEquationCore> element;
    size_t keyword = 0;
    if (StartsWith(text, 0, "@frac")) {
        element = std::make_unique<CRKEquationFrac>(m_size, m_faceName);
        keyword = 5;
    } else if (StartsWith(text, 0, "@int")) {
        element = std::make_unique<CRKEquationIntegral>(m_size, m_faceName);
        keyword = 4;
    } else if (StartsWith(text, 0, "@matrix")) {
        element = std::make_unique<CRKEquationMatrix>(m_size, m_faceName);
        keyword = 7;
    } else if (StartsWith(text, 0, "@sqrt")) {
        element = std::make_unique<CRKEquationSqrt>(m_size, m_faceName);
        keyword = 5;
    } else if (StartsWith(text, 0, "@sum")) {
        element = std::make_unique<CRKEquationSum>(m_size, m_faceName);
        keyword = 4;
    } else if (StartsWith(text, 0, "@dind")) {
        text.erase(0, 5);
        // Like a single script mark, the pair needs an element to hang on.
        if (m_elements.empty())
            AddText({});
        CRKEquationAlign &scripts = m_elements.back()->GetScripts();
        // Reads "{superscript;subscript}": the first ParseList stops after ";", so the second
        // starts right at the subscript and stops after "}". Both lists of the element are
        // replaced.
        DropToBrace(text);
        CRKElementList super = ParseList(text, scripts.GetSize(), scripts.GetFaceName());
        CRKElementList sub = ParseList(text, scripts.GetSize(), scripts.GetFaceName());
        scripts.SetSuperscripts(std::move(super));
        scripts.SetSubscripts(std::move(sub));
        return true;
    } else if (StartsWith(text, 0, "@exp")) {
        auto root = std::make_unique<CRKEquationSqrt>(m_size, m_faceName);
        // Must be set before Parse runs, since the root reads its index operand only when this
        // flag is on.
        root->SetHasIndex(true);
        element = std::move(root);
        keyword = 4;
    } else if (StartsWith(text, 0, kRowBreak)) {
        // Outside a matrix the mark simply remains as the text "@cr".
        text.erase(0, 3);
        AddText(kRowBreak);
        return true;
    }
    if (element) {
        // The element expects text to start at its operands, so the keyword goes first.
        text.erase(0, keyword);
        element->Parse(text);
        Add(std::move(element));
        return true;
    }

    size_t length = 0;
    // This match only tests for a symbol; the sign's own Parse matches again and removes the name
    // from text.
    if (MatchEquationSymbol(text, 0, length) != 0) {
        auto sign = std::make_unique<CRKEquationSign>(m_size, m_faceName);
        sign->Parse(text);
        Add(std::move(sign));
        return true;
    }
    // An unknown name stays text up to the next "@".
    const size_t next = FindAny(text, 1, "@");
    // The search began at offset 1 to pass this name's own "@", so at least one byte is used up
    // and the loop in Parse moves on. Only another "@" ends the text: ";", "}" and script marks
    // before it are taken in as well.
    if (next == std::string::npos) {
        AddText(std::move(text));
        text.clear();
    } else {
        AddText(text.substr(0, next));
        text.erase(0, next);
    }
    return true;
}

//----- text

CRKEquationString::CRKEquationString(int size, std::string faceName, std::string text)
    : CRKEquationCore(EQ_TEXT, size, std::move(faceName)), m_text(std::move(text))
{
}

void CRKEquationString::Parse(std::string &text)
{
    m_text = std::move(text);
    // A moved-from string has no defined content, and callers depend on text being empty once it
    // is used up.
    text.clear();
}

//----- sign

CRKEquationSign::CRKEquationSign(int size, std::string faceName, unsigned char symbol)
    : CRKEquationCore(EQ_TEXT, size, std::move(faceName))
{
    // Code 0 means no symbol yet, and then no glyph is measured.
    if (symbol != 0)
        SetSymbol(symbol);
}

// Without a match both text and the current symbol stay as they were.
void CRKEquationSign::Parse(std::string &text)
{
    size_t length = 0;
    const unsigned char code = text.empty() ? 0 : MatchEquationSymbol(text, 0, length);
    if (code != 0) {
        text.erase(0, length);
        SetSymbol(code);
    }
}

//----- fraction

CRKEquationFrac::CRKEquationFrac(int size, std::string faceName)
    : CRKEquationCore(EQ_FRAC, size, faceName), m_numerator(size, faceName), m_denominator(size, faceName)
{
}

// For "{a}{b}" the numerator stops after the first "}", and the denominator then drops to the next
// "{".
void CRKEquationFrac::Parse(std::string &text)
{
    ParseOperand(text, m_numerator);
    ParseOperand(text, m_denominator);
}

std::string CRKEquationFrac::GetText() const
{
    return m_numerator.GetText() + "/" + m_denominator.GetText();
}

//----- integral and sum

CRKEquationLimits::CRKEquationLimits(int type, int size, std::string faceName)
    : CRKEquationCore(type, size, faceName), m_limit0(EquationSmallSize(size), faceName),
      m_limit1(EquationSmallSize(size), faceName), m_body(size, faceName)
{
}

CRKEquationIntegral::CRKEquationIntegral(int size, std::string faceName)
    : CRKEquationLimits(EQ_INTEGRAL, size, std::move(faceName))
{
}

// The upper limit comes first and stops after ";", so the lower one is parsed directly.
// ParseOperand in its place would skip ahead to the "{" of the body and lose the lower limit.
void CRKEquationIntegral::Parse(std::string &text)
{
    ParseOperand(text, m_limit1);
    m_limit0.Parse(text);
    ParseOperand(text, m_body);
}

// The limits are left out of the text.
std::string CRKEquationIntegral::GetText() const
{
    static const std::string sign = platform::sjis::fromUtf8(u8"∫");
    return sign + m_body.GetText();
}

CRKEquationSum::CRKEquationSum(int size, std::string faceName) : CRKEquationLimits(EQ_SUM, size, std::move(faceName))
{
}

// Works like the integral but with the limits in the opposite order: the lower one comes first.
void CRKEquationSum::Parse(std::string &text)
{
    ParseOperand(text, m_limit0);
    m_limit1.Parse(text);
    ParseOperand(text, m_body);
}

std::string CRKEquationSum::GetText() const
{
    static const std::string sign = platform::sjis::fromUtf8(u8"Σ");
    return sign + m_body.GetText();
}

//----- root

CRKEquationSqrt::CRKEquationSqrt(int size, std::string faceName)
    : CRKEquationCore(EQ_SQRT, size, faceName), m_index(EquationSmallSize(size), faceName), m_radicand(size, faceName)
{
}

// The index operand comes before the radicand. Without the flag the first operand is already the
// radicand.
void CRKEquationSqrt::Parse(std::string &text)
{
    if (m_hasIndex)
        ParseOperand(text, m_index);
    ParseOperand(text, m_radicand);
}

std::string CRKEquationSqrt::GetText() const
{
    static const std::string sign = platform::sjis::fromUtf8(u8"√");
    return sign + m_radicand.GetText();
}

//----- matrix

CRKEquationMatrix::CRKEquationMatrix(int size, std::string faceName)
    : CRKEquationCore(EQ_MATRIX, size, faceName), m_cells(size, faceName)
{
}

// Throws away the present cells and makes one empty group for each position, so a position inside
// the matrix has an element even when nothing was set there.
void CRKEquationMatrix::RefillCells()
{
    m_cells.RemoveAll();
    const long count = static_cast<long>(m_rows) * m_columns;
    for (long i = 0; i < count; ++i)
        m_cells.Add(std::make_unique<CRKEquation>(m_size, m_faceName));
}

// A negative count becomes 0. Changing either count empties the whole matrix, so set both before
// filling cells.
void CRKEquationMatrix::SetRows(int rows)
{
    m_rows = rows < 0 ? 0 : rows;
    RefillCells();
}

void CRKEquationMatrix::SetColumns(int columns)
{
    m_columns = columns < 0 ? 0 : columns;
    RefillCells();
}

// Cells lie row by row: with 3 columns, cell (1, 2) is element 1 * 3 + 2 = 5. A group cannot
// replace an element in place, so the list is taken out, changed and added back in the same order.
// A position outside the matrix is ignored.
void CRKEquationMatrix::SetCell(int r, int c, const CRKEquationCore &element)
{
    if (r < 0 || r >= m_rows || c < 0 || c >= m_columns)
        return;
    CRKElementList cells = m_cells.TakeElements();
    cells[static_cast<size_t>(r) * m_columns + c].reset(element.Clone());
    for (auto &cell : cells)
        m_cells.Add(std::move(cell));
}

// The matrix keeps ownership; the pointer ends with the next refill or with the replacement of
// that cell.
CRKEquationCore *CRKEquationMatrix::GetCell(int r, int c) const
{
    if (r < 0 || r >= m_rows || c < 0 || c >= m_columns)
        return nullptr;
    return m_cells.GetAt(r * m_columns + c);
}

// A 2 by 2 matrix of a, b, c, d gives "| a b | c d |"; one without rows gives "|".
std::string CRKEquationMatrix::GetText() const
{
    std::string text;
    for (int r = 0; r < m_rows; ++r) {
        text += "| ";
        for (int c = 0; c < m_columns; ++c)
            text += GetCell(r, c)->GetText() + " ";
    }
    return text + "|";
}

// Collects the cells in one flat list and notes in rowStarts where each row begins, because the
// number of columns is known only at the end. If text runs out before the closing "}", the matrix
// keeps its former rows, columns and cells.
void CRKEquationMatrix::Parse(std::string &text)
{
    DropToBrace(text);
    std::vector<int> rowStarts{0};
    CRKElementList cells;
    while (!text.empty()) {
        // A cell consumes the ";" or "}" that ends it, so the matrix closes only on a "}" standing
        // where a new cell would begin, as in "{a;b;}".
        if (text[0] == '}') {
            text.erase(0, 1);
            // Adds the end of the last row, so that neighbouring entries differ by the length of a
            // row.
            rowStarts.push_back(static_cast<int>(cells.size()));
            int columns = 0;
            // For "{a;b;@cr;c;}" rowStarts is 0, 2, 3, so the rows have 2 and 1 cells, which makes
            // 2 rows of 2 columns and leaves the last position an empty group.
            for (size_t i = 1; i < rowStarts.size(); ++i)
                columns = std::max(columns, rowStarts[i] - rowStarts[i - 1]);
            m_rows = static_cast<int>(rowStarts.size()) - 1;
            m_columns = columns;
            RefillCells();
            CRKElementList grid = m_cells.TakeElements();
            // Shorter rows let the following cells move up.
            for (size_t i = 0; i < grid.size() && i < cells.size(); ++i)
                grid[i] = std::move(cells[i]);
            for (auto &entry : grid) {
                entry->SetSize(m_size);
                m_cells.Add(std::move(entry));
            }
            return;
        }
        auto cell = std::make_unique<CRKEquation>(m_size, m_faceName);
        cell->Parse(text);
        // An empty cell has no elements and GetAt(0) would throw, hence the count test. A break
        // needs its own ";", since the cell that holds it is not kept.
        if (cell->GetCount() > 0 && cell->GetAt(0)->GetText() == kRowBreak)
            rowStarts.push_back(static_cast<int>(cells.size()));
        else
            cells.push_back(std::move(cell));
    }
}
