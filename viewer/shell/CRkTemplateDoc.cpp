/*
 * Turns a report's settings and its "@f;" page-break lines into one binary byte string, writes it
 * as a template file, reads it back and applies it to a report. Settings travel as ten section
 * texts whose lines are matched by position, so BuildSectionTexts and ApplySectionTexts must keep
 * the same order. Saving runs from the editor, view, settings and stores through Serialize to the
 * file; loading fills the template members, which ApplyState then puts into effect. To allow going
 * back, SaveCurrentState has to run before the template is applied. A set, loaded or captured, is
 * spent by one ApplyState.
 */
#include "viewer/shell/CRkTemplateDoc.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/report/Helpers.h"
#include "viewer/shell/COrvinApp.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <system_error>

namespace {

using platform::sjis::fromUtf8;

// Gives the CP932 form of a UTF-8 literal, converted on first use in each thread. Pass only arrays
// with static storage: the address is the key, so a reused address would return another text. The
// reference lasts until the thread ends.
const std::string &S(const char8_t *utf8Key)
{
    // Converted literals keyed by address; a deque keeps earlier references valid.
    static thread_local std::deque<std::pair<const char8_t *, std::string>> cache;
    for (const auto &e : cache)
        if (e.first == utf8Key)
            return e.second;
    cache.emplace_back(utf8Key, fromUtf8(reinterpret_cast<const char *>(utf8Key)));
    return cache.back().second;
}

const char8_t kHeaderSection[] = u8"ﾍｯﾀﾞ";
const char8_t kFooterSection[] = u8"ﾌｯﾀ";
const char8_t kMarginSection[] = u8"ﾏｰｼﾞﾝ";
const char8_t kDefaultFace[] = u8"ＭＳ 明朝";
const char8_t kSaveFailed[] = u8"設定の保存に失敗しました。";

const char kPageTag[] = "[Page Message]";
const char kNameTag[] = "[Source Doc Name]";
const char kCountTag[] = "[Source Doc LineCount]";
const char kIdFirstLine[] = "[Orvin Template ID]";
// Length of "[Orvin Template ID]" without its terminator, so the version lines after it in the
// identification take no part in the check at loading.
constexpr size_t kIdCompareLength = 19;

// A line shorter than three characters just compares unequal, and a line with more text after
// "@f;" still counts as a page break.
bool IsPageBreakLine(const std::string &line) { return line.compare(0, 3, "@f;") == 0; }

//----- archive form

void PutInt(std::string &out, std::int32_t v)
{
    // Going through unsigned keeps the shifts well defined for negative values. The low byte goes
    // first, so 300 is written as 2C 01 00 00.
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Writes a length prefix that grows with the text, then the bytes. Up to 254 the prefix is one
// byte; a length of 300 gives FF 2C 01. From 0xFFFE on it is three FF bytes and a 32-bit length,
// because GetString takes 0xFFFE in the 16-bit field for a wide string and 0xFFFF for the sign of
// the 32-bit form.
void PutString(std::string &out, const std::string &s)
{
    const size_t n = s.size();
    if (n < 255) {
        out.push_back(static_cast<char>(n));
    } else if (n < 0xFFFE) {
        out.push_back('\xFF');
        out.push_back(static_cast<char>(n & 0xFF));
        out.push_back(static_cast<char>((n >> 8) & 0xFF));
    } else {
        out.append("\xFF\xFF\xFF", 3);
        PutInt(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
    }
    out += s;
}

// Bounds-checked cursor over the bytes that PutInt and PutString produce. It keeps a reference, so
// the buffer must outlive it. After a failed GetString the position may already have moved, so the
// caller has to give up instead of trying again.
class Reader {
public:
    explicit Reader(const std::string &bytes) : m_bytes(bytes) {}
    size_t remaining() const { return m_bytes.size() - m_pos; }
    bool GetU32(std::uint32_t &v)
    {
        if (remaining() < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[m_pos + i])) << (8 * i);
        m_pos += 4;
        return true;
    }
    // Leaves v as it was when fewer than four bytes remain.
    bool GetInt(int &v)
    {
        std::uint32_t u = 0;
        if (!GetU32(u))
            return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool GetString(std::string &s)
    {
        if (remaining() < 1)
            return false;
        std::uint64_t n = static_cast<unsigned char>(m_bytes[m_pos++]);
        if (n == 0xFF) {
            if (remaining() < 2)
                return false;
            n = static_cast<unsigned char>(m_bytes[m_pos]) | (static_cast<unsigned char>(m_bytes[m_pos + 1]) << 8);
            m_pos += 2;
            if (n == 0xFFFE)
                return false; // a wide string: not written by this program
            if (n == 0xFFFF) {
                std::uint32_t u = 0;
                if (!GetU32(u))
                    return false;
                n = u;
            }
        }
        // Checked before the assign: a damaged length would otherwise give a silently shortened
        // text and push m_pos past the end, where remaining() wraps round to a huge number.
        if (n > remaining())
            return false;
        s.assign(m_bytes, m_pos, static_cast<size_t>(n));
        m_pos += static_cast<size_t>(n);
        return true;
    }

private:
    const std::string &m_bytes;
    size_t m_pos = 0;
};

//----- section texts

void AddLine(std::string &text, const std::string &key, const std::string &value)
{
    text += key;
    text += '=';
    text += value;
    text += '\n';
}

void AddLine(std::string &text, const std::string &key, int value) { AddLine(text, key, std::to_string(value)); }

// Lines of a section text by position: empty lines skipped, missing ones empty.
class SectionLines {
public:
    explicit SectionLines(const std::string &text)
    {
        size_t pos = 0;
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            // Without a final '\n', end is the text size and pos then moves one past it, which
            // ends the loop.
            if (end > pos)
                m_lines.push_back(text.substr(pos, end - pos));
            pos = end + 1;
        }
    }
    // Steps over a line such as "[Page]"; its content is not checked.
    void Skip() { ++m_next; }
    // Takes what follows the first '=', so a value may contain '=' itself: "Text=a=b" gives "a=b".
    // The key is not looked at, and a line without '=' is returned whole.
    std::string Value()
    {
        if (m_next >= m_lines.size()) {
            ++m_next;
            return {};
        }
        const std::string &line = m_lines[m_next++];
        const size_t eq = line.find('=');
        return eq == std::string::npos ? line : line.substr(eq + 1);
    }
    // from_chars accepts neither leading blanks nor '+', so they are skipped by hand. A value of "
    // +15" gives 15 and "12mm" gives 12; an empty, non-numeric or out-of-range value gives 0.
    int Int()
    {
        const std::string v = Value();
        size_t i = 0;
        while (i < v.size() && (v[i] == ' ' || v[i] == '\t'))
            ++i;
        if (i < v.size() && v[i] == '+')
            ++i;
        int n = 0;
        if (std::from_chars(v.data() + i, v.data() + v.size(), n).ec != std::errc())
            return 0;
        return n;
    }
    bool Flag() { return Int() != 0; }

private:
    std::vector<std::string> m_lines;
    size_t m_next = 0;
};

// The rotate value comes in apart from hf because it is kept in the user store.
void AddHeaderFooter(std::string &t, const HeaderFooterSettings &hf, int rotate)
{
    AddLine(t, "Text", hf.Text);
    AddLine(t, "Mode", hf.Mode);
    AddLine(t, "Dy", hf.Dy);
    AddLine(t, "Dx", hf.Dx);
    AddLine(t, "Flag", hf.Flag);
    AddLine(t, "StartPage", hf.StartPage);
    AddLine(t, "EndPage", hf.EndPage);
    AddLine(t, "Rotate", rotate);
}

// Expects the heading line to be skipped already. The reads must follow AddHeaderFooter line for
// line, since a swapped pair would exchange values without any error.
void ReadHeaderFooter(SectionLines &l, HeaderFooterSettings &hf, int &rotate)
{
    hf.Text = l.Value();
    hf.Mode = l.Int();
    hf.Dy = l.Int();
    hf.Dx = l.Int();
    hf.Flag = l.Int();
    hf.StartPage = l.Int();
    hf.EndPage = l.Int();
    rotate = l.Int();
}

// A vector too short for i gives default options, so a template can be built before pagelayout has
// been filled.
PageLayoutOption LayoutOption(const ReportSettings &s, size_t i)
{
    return i < s.pagelayout.size() ? s.pagelayout[i] : PageLayoutOption{};
}

bool ReadFile(const std::string &path, std::string &bytes)
{
    std::FILE *f = platform::path::openFile(path, "rb");
    if (!f)
        return false;
    bytes.clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    // fread returns 0 at the end of the file and on an error alike, so only ferror tells a
    // complete read from a broken one.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Errors end up in ec and are dropped, so a file whose permissions can't be changed is noticed
// only when it is opened for writing. Setting takes write permission from owner, group and others;
// clearing gives it back to the owner alone.
void SetReadOnly(const std::string &osName, bool readOnly)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (readOnly)
        fs::permissions(osName, write, fs::perm_options::remove, ec);
    else
        fs::permissions(osName, fs::perms::owner_write, fs::perm_options::add, ec);
}

} // namespace

// Completes a copy of m_target from the application, so m_target stays as set and the application
// is asked again at the next call. A target with both settings and userStore is returned as it is,
// and a null appProfile then stays null.
RkTemplateTarget CRkTemplateDoc::target() const
{
    RkTemplateTarget t = m_target;
    if ((!t.settings || !t.userStore) && COrvinApp::Instance()) {
        COrvinApp *app = COrvinApp::Instance();
        if (!t.settings)
            t.settings = &app->Settings();
        if (!t.userStore)
            t.userStore = app->Stores().m_userStore.get();
        if (!t.appProfile)
            t.appProfile = app->Stores().m_appProfile.get();
    }
    return t;
}

// Keeps the bare name that MatchesSource compares: a path ending in "report.v2.src" gives
// "report".
void CRkTemplateDoc::SetSourceName(const std::string &path)
{
    const size_t sep = platform::path::lastSeparator(path);
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    // The first "." ends the name; a trail byte never equals '.'.
    const size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    m_currentSourceName = name;
}

std::string CRkTemplateDoc::Identification()
{
    // The version is only recorded in the file. Zeros stand in when none is found, so the line is
    // not left empty.
    std::string version = GetFileVersionString("Orvin.exe");
    if (version.empty())
        version = "0, 0, 0, 0";
    return std::string(kIdFirstLine) + "\nOrvin Template File 99-07-20\nTemplate File Version\n1.00\nOrvin Version\n" +
           version + "\n";
}

// The numbers count the break lines themselves: for A, @f;, B, @f;, C the result is 2 and 4.
std::vector<int> CRkTemplateDoc::PageBreakLines(const IRkTemplateEditor &editor)
{
    std::vector<int> lines;
    const int count = editor.GetLineCount();
    for (int i = 0; i < count; ++i)
        if (IsPageBreakLine(editor.GetLine(i)))
            lines.push_back(i + 1);
    return lines;
}

void CRkTemplateDoc::RemovePageBreaks(IRkTemplateEditor &editor)
{
    // Runs from the last line up, so a deletion moves only lines that were already looked at.
    for (int i = editor.GetLineCount() - 1; i >= 0; --i)
        if (IsPageBreakLine(editor.GetLine(i)))
            editor.DeleteLine(i);
}

// Expects a source whose own breaks are already removed. Ascending order makes each number right
// when its turn comes: 2 and 4 on A, B, C insert at index 1, giving A, @f;, B, C, and then at
// index 3, giving A, @f;, B, @f;, C.
void CRkTemplateDoc::InsertPageBreaks(IRkTemplateEditor &editor, std::vector<int> lines)
{
    std::sort(lines.begin(), lines.end());
    for (int k : lines) {
        if (k < 1)
            continue; // not a line of any source
        // A number past the end (a template from a longer source) appends.
        editor.InsertPageBreak(std::min(k - 1, editor.GetLineCount()));
    }
}

// Collects values from three places: the font and the Rotate values from the user store, the
// margins from the view and the rest from the report settings. Without settings or a store,
// defaults fill in, so ten complete texts come out either way.
CRkTemplateDoc::SectionTexts CRkTemplateDoc::BuildSectionTexts(const IRkTemplateView &view) const
{
    const RkTemplateTarget tg = target();
    static const ReportSettings defaults;
    const ReportSettings &s = tg.settings ? *tg.settings : defaults;
    const IProfile *store = tg.userStore;
    auto storeInt = [&](const std::string &section, const std::string &key, int fallback) {
        return store ? store->GetInt(section, key, fallback) : fallback;
    };
    auto rotate = [&](const std::string &section) { return storeInt(section, "Rotate", 0); };

    SectionTexts t;
    std::string &font = t[0];
    font = "[Font]\n";
    AddLine(font, "Height", storeInt("Font", "Height", 15));
    AddLine(font, "Width", storeInt("Font", "Width", 0));
    AddLine(font, "Escapement", storeInt("Font", "Escapement", 0));
    AddLine(font, "Weight", storeInt("Font", "Weight", 400));
    AddLine(font, "Italic", storeInt("Font", "Italic", 0));
    AddLine(font, "OutPrecision", storeInt("Font", "OutPrecision", 0));
    AddLine(font, "FaceName", store ? store->GetString("Font", "FaceName", S(kDefaultFace)) : S(kDefaultFace));

    std::string &page = t[1];
    page = "[Page]\n";
    AddLine(page, "Line", s.page.Line);
    AddLine(page, "Width", s.page.Width);
    AddLine(page, "Tab", s.page.Tab);
    AddLine(page, "Dy", s.page.Dy);
    AddLine(page, "Dx", s.page.Dx);
    AddLine(page, "DmyPagePrint", s.page.DmyPagePrint);
    AddLine(page, "StartPage", s.page.StartPage);

    t[2] = "[" + S(kHeaderSection) + "]\n";
    AddHeaderFooter(t[2], s.header, rotate(S(kHeaderSection)));
    t[3] = "[" + S(kFooterSection) + "]\n";
    AddHeaderFooter(t[3], s.footer, rotate(S(kFooterSection)));

    // The three heading levels share one text, each opening with its own "[SectionN]" line.
    std::string &sec = t[4];
    for (int level = 0; level < 3; ++level) {
        sec += "[Section" + std::to_string(level + 1) + "]\n";
        const HeadingNumberSettings &h = s.heading[level];
        // The first level has no Indent line; ApplySectionTexts makes the same exception, which
        // keeps the later lines in step.
        if (level > 0)
            AddLine(sec, "Indent", h.Indent);
        AddLine(sec, "Style", h.Style);
        AddLine(sec, "StartNum", h.StartNum);
        AddLine(sec, "Text", h.Text);
    }

    std::string &frame = t[5];
    frame = "[Frame]\n";
    AddLine(frame, "Switch", s.frame.Switch ? 1 : 0);
    AddLine(frame, "Top", s.frame.Top);
    AddLine(frame, "Bottom", s.frame.Bottom);
    AddLine(frame, "Right", s.frame.Right);
    AddLine(frame, "Left", s.frame.Left);
    AddLine(frame, "BorderStyle", s.frame.BorderStyle);
    AddLine(frame, "BorderWidth", s.frame.BorderWidth);
    AddLine(frame, "StartPage", s.frame.StartPage);
    AddLine(frame, "EndPage", s.frame.EndPage);
    AddLine(frame, "Rotate", rotate("Frame"));

    std::string &logo = t[6];
    logo = "[Logo]\n";
    AddLine(logo, "Switch", s.logo.Switch ? 1 : 0);
    AddLine(logo, "BitmapFile", s.logo.BitmapFile);
    AddLine(logo, "Dy", s.logo.Dy);
    AddLine(logo, "Dx", s.logo.Dx);
    AddLine(logo, "Width", s.logo.Width);
    AddLine(logo, "Height", s.logo.Height);
    AddLine(logo, "Align", s.logo.Align);
    AddLine(logo, "Valign", s.logo.Valign);
    AddLine(logo, "StartPage", s.logo.StartPage);
    AddLine(logo, "EndPage", s.logo.EndPage);
    AddLine(logo, "Rotate", rotate("Logo"));

    std::string &dxf = t[7];
    dxf = "[DXF]\n";
    // ApplySectionTexts reads one line for each element of Color, so this count and the array's
    // size must agree or DrawMode would be read from the wrong line.
    for (int i = 0; i < 7; ++i)
        AddLine(dxf, "Color" + std::to_string(i + 1), s.dxf.Color[i]);
    AddLine(dxf, "DrawMode", s.dxf.DrawMode);

    const MarginSettings m = view.GetMargins();
    std::string &margin = t[8];
    margin = "[" + S(kMarginSection) + "]\n";
    AddLine(margin, "Up", m.Up);
    AddLine(margin, "Down", m.Down);
    AddLine(margin, "Left", m.Left);
    AddLine(margin, "Right_", m.Right_);
    AddLine(margin, "Rotate", rotate(S(kMarginSection)));

    std::string &layout = t[9];
    layout = "[Layout]\n";
    // Entry 0 of pagelayout holds the chart options and entry 1 the figure options.
    AddLine(layout, "ReduceChart", LayoutOption(s, 0).reduce);
    AddLine(layout, "ChartScale", LayoutOption(s, 0).scale);
    AddLine(layout, "ReduceFigure", LayoutOption(s, 1).reduce);
    AddLine(layout, "FigureScale", LayoutOption(s, 1).scale);
    return t;
}

// Does nothing unless both settings and a user store are there. Since values are taken by
// position, a missing line gives 0 or an empty text; it does not keep the current value.
void CRkTemplateDoc::ApplySectionTexts(const SectionTexts &texts, IRkTemplateView &view)
{
    const RkTemplateTarget tg = target();
    if (!tg.settings || !tg.userStore)
        return;
    ReportSettings &s = *tg.settings;
    IProfile &store = *tg.userStore;

    {
        SectionLines l(texts[0]);
        l.Skip();
        // The list repeats the order of the [Font] lines in BuildSectionTexts. These keys name the
        // store entries to write and are not compared with the lines read.
        for (const char *key : {"Height", "Width", "Escapement", "Weight", "Italic", "OutPrecision"})
            store.WriteInt("Font", key, l.Int());
        store.WriteString("Font", std::string("FaceName"), l.Value());
    }
    {
        SectionLines l(texts[1]);
        l.Skip();
        s.page.Line = l.Int();
        s.page.Width = l.Int();
        s.page.Tab = l.Int();
        s.page.Dy = l.Int();
        s.page.Dx = l.Int();
        s.page.DmyPagePrint = l.Int();
        s.page.StartPage = l.Int();
    }
    // Texts 2 and 3 are the header and the footer. Their Rotate value goes straight to the store,
    // under the section it was read from.
    for (int i = 0; i < 2; ++i) {
        SectionLines l(texts[2 + i]);
        l.Skip();
        int rotate = 0;
        ReadHeaderFooter(l, i == 0 ? s.header : s.footer, rotate);
        store.WriteInt(S(i == 0 ? kHeaderSection : kFooterSection), "Rotate", rotate);
    }
    {
        SectionLines l(texts[4]);
        for (int level = 0; level < 3; ++level) {
            l.Skip();
            HeadingNumberSettings &h = s.heading[level];
            if (level > 0)
                h.Indent = l.Int();
            h.Style = l.Int();
            h.StartNum = l.Int();
            h.Text = l.Value();
        }
    }
    {
        SectionLines l(texts[5]);
        l.Skip();
        s.frame.Switch = l.Flag();
        s.frame.Top = l.Int();
        s.frame.Bottom = l.Int();
        s.frame.Right = l.Int();
        s.frame.Left = l.Int();
        s.frame.BorderStyle = l.Int();
        s.frame.BorderWidth = l.Value();
        s.frame.StartPage = l.Int();
        s.frame.EndPage = l.Int();
        store.WriteInt("Frame", "Rotate", l.Int());
    }
    {
        SectionLines l(texts[6]);
        l.Skip();
        s.logo.Switch = l.Flag();
        s.logo.BitmapFile = l.Value();
        s.logo.Dy = l.Int();
        s.logo.Dx = l.Int();
        s.logo.Width = l.Int();
        s.logo.Height = l.Int();
        s.logo.Align = l.Int();
        s.logo.Valign = l.Int();
        s.logo.StartPage = l.Int();
        s.logo.EndPage = l.Int();
        store.WriteInt("Logo", "Rotate", l.Int());
    }
    {
        SectionLines l(texts[7]);
        l.Skip();
        for (int &c : s.dxf.Color)
            c = l.Int();
        s.dxf.DrawMode = l.Int();
    }
    {
        SectionLines l(texts[8]);
        l.Skip();
        // The margins are not put into s, so they are handed to the view and written to the store
        // right here.
        MarginSettings m;
        m.Up = l.Int();
        m.Down = l.Int();
        m.Left = l.Int();
        m.Right_ = l.Int();
        const int rotate = l.Int();
        view.SetMargins(m);
        const std::string &sec = S(kMarginSection);
        store.WriteInt(sec, "Up", m.Up);
        store.WriteInt(sec, "Down", m.Down);
        store.WriteInt(sec, "Left", m.Left);
        store.WriteInt(sec, "Right_", m.Right_);
        store.WriteInt(sec, "Rotate", rotate);
    }
    {
        SectionLines l(texts[9]);
        l.Skip();
        // Entries 0 and 1 are assigned below and must exist; a longer vector keeps its further
        // entries.
        if (s.pagelayout.size() < 2)
            s.pagelayout.resize(2);
        s.pagelayout[0].reduce = l.Int();
        s.pagelayout[0].scale = l.Int();
        s.pagelayout[1].reduce = l.Int();
        s.pagelayout[1].scale = l.Int();
        store.WriteInt("Layout", "ReduceChart", s.pagelayout[0].reduce);
        store.WriteInt("Layout", "ChartScale", s.pagelayout[0].scale);
        store.WriteInt("Layout", "ReduceFigure", s.pagelayout[1].reduce);
        store.WriteInt("Layout", "FigureScale", s.pagelayout[1].scale);
    }
    // Comes last, when every section has been put into s.
    s.SaveReportSettings(store, tg.appProfile);
}

// The order is fixed: identification, page tag, break count and numbers, ten section texts, then
// the source name and the line count, each after its tag. LoadTemplate reads the same sequence, so
// a change here needs the same change there.
std::string CRkTemplateDoc::Serialize(const IRkTemplateView &view, const IRkTemplateEditor &editor) const
{
    std::string out;
    PutString(out, Identification());
    PutString(out, kPageTag);
    const std::vector<int> breaks = PageBreakLines(editor);
    PutInt(out, static_cast<std::int32_t>(breaks.size()));
    for (int k : breaks)
        PutInt(out, k);
    for (const std::string &text : BuildSectionTexts(view))
        PutString(out, text);
    PutString(out, kNameTag);
    PutString(out, m_currentSourceName);
    PutString(out, kCountTag);
    // Breaks are left out of the count: 7 lines with 2 breaks are stored as 5, a number that stays
    // the same when breaks are added or removed.
    PutInt(out, editor.GetLineCount() - static_cast<int>(breaks.size()));
    return out;
}

// Builds all the bytes before the file is touched and leaves the finished file read-only. On
// failure the user gets a message and the result is false.
bool CRkTemplateDoc::SaveTemplate(const std::string &path, const IRkTemplateView &view,
                                  const IRkTemplateEditor &editor)
{
    const std::string bytes = Serialize(view, editor);
    const std::string osName = platform::path::resolveOsName(path);
    // An earlier save left the file read-only, which would make opening it for writing fail.
    if (platform::path::exists(path))
        SetReadOnly(osName, false);
    std::FILE *f = platform::path::openFile(path, "wb");
    bool ok = f != nullptr;
    if (f) {
        // A short write or a failing close is a failed save too.
        ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // fclose stands first in the condition so that it runs even after a short write; buffered
        // data may fail to reach the disk only at this point.
        ok = std::fclose(f) == 0 && ok;
        // Opening with "wb" has already emptied the file, so what is there now is a fragment and
        // is removed.
        if (!ok)
            platform::path::removeFile(path);
    }
    if (!ok) {
        platform::messageSink().show(S(kSaveFailed), "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    SetReadOnly(osName, true);
    return true;
}

// Drops the earlier template first, so after a failed load ApplyState has nothing to apply. The
// first part that can't be read ends the load.
bool CRkTemplateDoc::LoadTemplate(const std::string &path)
{
    m_templatePageBreaks.clear();
    m_templateSettings.clear();
    m_hasTemplate = false;

    std::string bytes;
    if (!ReadFile(path, bytes))
        return false;
    Reader r(bytes);
    std::string id;
    if (!r.GetString(id) || id.size() < kIdCompareLength || id.compare(0, kIdCompareLength, kIdFirstLine) != 0)
        return false;
    std::string tag;
    if (!r.GetString(tag) || tag != kPageTag)
        return false;
    int n = 0;
    // The count is checked against the bytes left before the vector is sized, so a damaged count
    // can't ask for a huge allocation. The product is formed in 64 bits, where it can't overflow;
    // 1000 breaks need 4000 bytes.
    if (!r.GetInt(n) || n < 0 || static_cast<std::uint64_t>(n) * 4 > r.remaining())
        return false;
    std::vector<int> breaks(static_cast<size_t>(n));
    for (int &k : breaks)
        if (!r.GetInt(k))
            return false;
    std::vector<std::string> settings(kSectionCount);
    for (std::string &text : settings)
        if (!r.GetString(text))
            return false;
    std::string name;
    int lineCount = 0;
    if (!r.GetString(tag) || !r.GetString(name) || !r.GetString(tag) || !r.GetInt(lineCount))
        return false;

    // Kept only when every part was read, so a damaged file leaves nothing half-loaded.
    m_templatePageBreaks = std::move(breaks);
    m_templateSettings = std::move(settings);
    m_templateSourceName = std::move(name);
    m_templateSourceLineCount = lineCount;
    m_hasTemplate = true;
    return true;
}

// Compares the bare name and the number of lines other than page breaks, the same count that
// Serialize stores; the text itself is not compared. SetSourceName must have been called for the
// current source first.
bool CRkTemplateDoc::MatchesSource(const IRkTemplateEditor &editor) const
{
    if (m_templateSourceName != m_currentSourceName)
        return false;
    const int count = editor.GetLineCount();
    int plain = 0;
    for (int i = 0; i < count; ++i)
        if (!IsPageBreakLine(editor.GetLine(i)))
            ++plain;
    return plain == m_templateSourceLineCount;
}

// Captures only the parts whose apply flag is on, so set the flags before the call and keep them
// unchanged until this state is applied again.
void CRkTemplateDoc::SaveCurrentState(const IRkTemplateView &view, const IRkTemplateEditor &editor)
{
    m_savedPageBreaks.clear();
    m_savedSettings.clear();
    // Set even when the source has no breaks: going back then still has to remove the breaks that
    // the template put in.
    m_hasSaved = true;
    if (m_applyPageBreaks)
        m_savedPageBreaks = PageBreakLines(editor);
    if (m_applySettings) {
        const SectionTexts texts = BuildSectionTexts(view);
        m_savedSettings.assign(texts.begin(), texts.end());
    }
}

// Puts one of the two sets into effect. The breaks of the set replace those in the source; the two
// are not merged.
void CRkTemplateDoc::ApplyState(Which which, IRkTemplateView &view, IRkTemplateEditor &editor)
{
    const bool fromTemplate = which == Which::Template;
    std::vector<int> &breaks = fromTemplate ? m_templatePageBreaks : m_savedPageBreaks;
    std::vector<std::string> &settings = fromTemplate ? m_templateSettings : m_savedSettings;
    // An emptied set (already applied, or never loaded) changes nothing.
    bool &present = fromTemplate ? m_hasTemplate : m_hasSaved;
    // An empty break list can't serve as the sign of a missing set, because a loaded template
    // without breaks still removes those of the source. The flag is therefore read here and
    // cleared for the next call.
    const bool hasSet = present;
    present = false;
    if (m_applyPageBreaks && hasSet) {
        RemovePageBreaks(editor);
        InsertPageBreaks(editor, breaks);
    }
    // The size test does the work of hasSet for the settings: a set that was used, not loaded or
    // captured without settings is empty. It also keeps the copy within the ten-element array.
    if (m_applySettings && settings.size() == kSectionCount) {
        SectionTexts texts;
        std::copy(settings.begin(), settings.end(), texts.begin());
        ApplySectionTexts(texts, view);
    }
    // Both lists go, even one whose flag was off, so a template must be loaded again before a
    // second application.
    breaks.clear();
    settings.clear();
}
