/*
 * Moves the report settings between a profile store, addressed by section and key, and the members
 * of ReportSettings, and copies them from one store to another. Loading clamps geometry and page
 * numbers through layoutbounds, so a later save writes the clamped numbers; the copy works on the
 * two stores alone and applies no clamp. Fonts, margins and rotations have their own load and
 * write pairs, which touch no member. A default stands in up to three places: the structs with the
 * constructor, the load calls and the copy tables. A changed default has to be changed in each of
 * them.
 */
#include "viewer/report/ReportSettings.h"
#include "viewer/report/LayoutBounds.h"

#include "platform/sjis/Sjis.h"

using platform::sjis::fromUtf8;
using platform::sjis::literal;

namespace ReportSections {

// These names are functions rather than constants, so the copy tables can hold pointers to them
// and ask for the text only when a copy runs.
const std::string &Font() { return literal(u8"Font"); }
const std::string &Page() { return literal(u8"Page"); }
const std::string &Header() { return literal(u8"ﾍｯﾀﾞ"); }
const std::string &Footer() { return literal(u8"ﾌｯﾀ"); }
const std::string &Margin() { return literal(u8"ﾏｰｼﾞﾝ"); }
const std::string &Frame() { return literal(u8"Frame"); }
const std::string &Logo() { return literal(u8"Logo"); }
const std::string &Dxf() { return literal(u8"DXF"); }
const std::string &Layout() { return literal(u8"Layout"); }
const std::string &Heading(int level)
{
    static const std::string s[3] = {"Section1", "Section2", "Section3"};
    // Levels outside 1 to 3 fall to the nearest one, so the index stays within the array: 0 gives
    // "Section1", 2 gives index 1, 7 gives "Section3".
    return s[level <= 1 ? 0 : level >= 3 ? 2 : level - 1];
}
const std::string &FilePath() { return literal(u8"FilePath"); }

}

namespace {

using namespace ReportSections;

// In the order of DxfPenSettings::Color, so entry i names the key of Color[i]: entry 0 is
// "Color1". Load and save both rely on this pairing.
const char *const kColorKeys[7] = {"Color1", "Color2", "Color3", "Color4", "Color5", "Color6", "Color7"};
// ArcMode is read from and written to the application profile, apart from the other DXF values,
// which go to the report store.
const char kArcModeSection[] = "DXF";
const char kArcModeKey[] = "ArcMode";

// The one default that differs between header and footer. The constructor, the load and the copy
// all take it from here, so they cannot drift apart.
int headerDy(bool footer)
{
    return footer ? 2 : -2;
}

// Header and footer have the same keys and differ only in the section and the default of "Dy".
// Mode and Flag are taken as stored, with no range applied.
void loadHeaderFooter(const IProfile &store, bool isFooter, HeaderFooterSettings &hf)
{
    const std::string &s = isFooter ? Footer() : Header();
    hf.Text = store.GetString(s, "Text", "");
    hf.Mode = store.GetInt(s, "Mode", 0);
    // Dy and Dx are held as counts here, within 1000 either way, while the page's keys of the same
    // names are held as lengths, within 100000.
    hf.Dy = layoutbounds::Count(store.GetInt(s, "Dy", headerDy(isFooter)));
    hf.Dx = layoutbounds::Count(store.GetInt(s, "Dx", 0));
    hf.Flag = store.GetInt(s, "Flag", 0);
    hf.StartPage = layoutbounds::PageNumber(store.GetInt(s, "StartPage", 1));
    // The page number range reaches below zero, so the default -1 comes through the clamp intact.
    hf.EndPage = layoutbounds::PageNumber(store.GetInt(s, "EndPage", -1));
}

// Writes the same seven keys that loadHeaderFooter reads. "Rotate" lies in the same section but
// belongs to WriteRotates, so it is left alone here.
void saveHeaderFooter(IProfile &store, bool isFooter, const HeaderFooterSettings &hf)
{
    const std::string &s = isFooter ? Footer() : Header();
    store.WriteString(s, std::string("Text"), hf.Text);
    store.WriteInt(s, "Mode", hf.Mode);
    store.WriteInt(s, "Dy", hf.Dy);
    store.WriteInt(s, "Dx", hf.Dx);
    store.WriteInt(s, "Flag", hf.Flag);
    store.WriteInt(s, "StartPage", hf.StartPage);
    store.WriteInt(s, "EndPage", hf.EndPage);
}

//----- the copy table

enum class KeyType { Int, Flag, Text };

// One key for CopyReportSettings. The type decides which default counts: intDefault for Int and,
// as zero or nonzero, for Flag; textDefault for Text. A Text row needs a textDefault that is not
// null, because a string_view is built from it.
struct CopyKey {
    // Null in the header and footer rows, whose section is chosen by the copy loop; calling
    // through it there would crash.
    const std::string &(*section)();
    const char *key;
    KeyType type;
    int intDefault;
    const char *textDefault; // UTF-8
};

// Heading takes a level, so it does not fit the pointer type of CopyKey::section; these three fix
// the level.
const std::string &Section1() { return Heading(1); }
const std::string &Section2() { return Heading(2); }
const std::string &Section3() { return Heading(3); }

// Font, Page, ﾍｯﾀﾞ, ﾌｯﾀ, Frame, Logo, DXF, ﾏｰｼﾞﾝ, Layout, Section1-3.
const CopyKey kCopyKeysBeforeHeader[] = {
    {Font, "Height", KeyType::Int, 15, nullptr},
    {Font, "Width", KeyType::Int, 0, nullptr},
    {Font, "Escapement", KeyType::Int, 0, nullptr},
    {Font, "Weight", KeyType::Int, 400, nullptr},
    {Font, "Italic", KeyType::Int, 0, nullptr},
    {Font, "OutPrecision", KeyType::Int, 3, nullptr},
    {Font, "FaceName", KeyType::Text, 0, "ＭＳ 明朝"},
    {Page, "Line", KeyType::Int, 60, nullptr},
    {Page, "Width", KeyType::Int, 132, nullptr},
    {Page, "Tab", KeyType::Int, 4, nullptr},
    {Page, "Dy", KeyType::Int, 0, nullptr},
    {Page, "Dx", KeyType::Int, 0, nullptr},
    {Page, "DmyPagePrint", KeyType::Flag, 0, nullptr},
    {Page, "StartPage", KeyType::Int, 1, nullptr},
};

// The keys of the header, then the same of the footer (section and the
// default of "Dy" are each one's own).
const CopyKey kHeaderFooterKeys[] = {
    {nullptr, "Text", KeyType::Text, 0, ""},
    {nullptr, "Mode", KeyType::Int, 0, nullptr},
    {nullptr, "Dy", KeyType::Int, 0, nullptr},
    {nullptr, "Dx", KeyType::Int, 0, nullptr},
    {nullptr, "Flag", KeyType::Flag, 0, nullptr},
    {nullptr, "StartPage", KeyType::Int, 1, nullptr},
    {nullptr, "EndPage", KeyType::Int, -1, nullptr},
    {nullptr, "Rotate", KeyType::Flag, 0, nullptr},
};

// Section1 has no "Indent" row, in line with the load and the save. The margin's "Rotate" is an
// Int while the other Rotate keys are Flags, which matches the types in RotateSettings.
const CopyKey kCopyKeysAfterFooter[] = {
    {Frame, "Switch", KeyType::Flag, 0, nullptr},
    {Frame, "Top", KeyType::Int, 15, nullptr},
    {Frame, "Bottom", KeyType::Int, 15, nullptr},
    {Frame, "Right", KeyType::Int, 15, nullptr},
    {Frame, "Left", KeyType::Int, 20, nullptr},
    {Frame, "BorderStyle", KeyType::Int, 0, nullptr},
    {Frame, "BorderWidth", KeyType::Text, 0, "0.75"},
    {Frame, "StartPage", KeyType::Int, 1, nullptr},
    {Frame, "EndPage", KeyType::Int, -1, nullptr},
    {Frame, "Rotate", KeyType::Flag, 0, nullptr},
    {Logo, "Switch", KeyType::Flag, 0, nullptr},
    {Logo, "BitmapFile", KeyType::Text, 0, ""},
    {Logo, "Dy", KeyType::Int, 0, nullptr},
    {Logo, "Dx", KeyType::Int, 0, nullptr},
    {Logo, "Width", KeyType::Int, 100, nullptr},
    {Logo, "Height", KeyType::Int, 10, nullptr},
    {Logo, "Align", KeyType::Int, 1, nullptr},
    {Logo, "Valign", KeyType::Int, 2, nullptr},
    {Logo, "StartPage", KeyType::Int, 1, nullptr},
    {Logo, "EndPage", KeyType::Int, -1, nullptr},
    {Logo, "Rotate", KeyType::Flag, 0, nullptr},
    {Dxf, "Color1", KeyType::Int, 1, nullptr},
    {Dxf, "Color2", KeyType::Int, 3, nullptr},
    {Dxf, "Color3", KeyType::Int, 2, nullptr},
    {Dxf, "Color4", KeyType::Int, 4, nullptr},
    {Dxf, "Color5", KeyType::Int, 5, nullptr},
    {Dxf, "Color6", KeyType::Int, 6, nullptr},
    {Dxf, "Color7", KeyType::Int, 0, nullptr},
    {Dxf, "DrawMode", KeyType::Int, 0, nullptr},
    {Margin, "Up", KeyType::Int, 15, nullptr},
    {Margin, "Down", KeyType::Int, 15, nullptr},
    {Margin, "Left", KeyType::Int, 20, nullptr},
    {Margin, "Right_", KeyType::Int, 20, nullptr},
    {Margin, "Rotate", KeyType::Int, 0, nullptr},
    {Layout, "ReduceChart", KeyType::Flag, 0, nullptr},
    {Layout, "ChartScale", KeyType::Int, 90, nullptr},
    {Layout, "ReduceFigure", KeyType::Flag, 0, nullptr},
    {Layout, "FigureScale", KeyType::Int, 80, nullptr},
    {Section1, "Style", KeyType::Int, 0, nullptr},
    {Section1, "StartNum", KeyType::Int, 1, nullptr},
    {Section1, "Text", KeyType::Text, 0, "&1"},
    {Section2, "Indent", KeyType::Int, 3, nullptr},
    {Section2, "Style", KeyType::Int, 0, nullptr},
    {Section2, "StartNum", KeyType::Int, 1, nullptr},
    {Section2, "Text", KeyType::Text, 0, "&1-&2"},
    {Section3, "Indent", KeyType::Int, 3, nullptr},
    {Section3, "Style", KeyType::Int, 0, nullptr},
    {Section3, "StartNum", KeyType::Int, 1, nullptr},
    {Section3, "Text", KeyType::Text, 0, "&1-&2-&3"},
};

} // namespace

// Converted on the first call and kept, so the returned reference stays valid while the program
// runs.
const std::string &DefaultFaceName()
{
    static const std::string s = fromUtf8(u8"ＭＳ 明朝");
    return s;
}

// The number pattern grows by one part per level: level 2 gives an indent of 3 and "&1-&2". Levels
// below 1 are treated as 1 and those above 3 as 3. StartNum and Style keep the values of the
// struct.
HeadingNumberSettings DefaultHeadingNumber(int level)
{
    HeadingNumberSettings h;
    h.Indent = level <= 1 ? 0 : 3;
    h.Text = level <= 1 ? "&1" : level == 2 ? "&1-&2" : "&1-&2-&3";
    return h;
}

// Gives the object usable defaults before any load. The list is created with two entries because
// the body assigns to both by index.
ReportSettings::ReportSettings() : pagelayout(2)
{
    // HeaderFooterSettings serves both parts and has 0 for Dy, so each part's own default is set
    // here.
    header.Dy = headerDy(false);
    footer.Dy = headerDy(true);
    pagelayout[0] = {0, 90};
    pagelayout[1] = {0, 80};
    for (int i = 0; i < 3; ++i)
        heading[i] = DefaultHeadingNumber(i + 1);
}

// Reads each value with its default, so a key absent from the store resets its member to that
// default rather than keeping what an earlier load left. Members that no key feeds, such as the
// base level of the headings and the report's own frame and logo, are reset in the same pass.
void ReportSettings::LoadReportSettings(const IProfile &store, const IProfile *appProfile)
{
    // Numbers of geometry and page numbers are held by the layout bounds:
    // the store may come with a compressed report.
    // 1. Page.
    page.Line = layoutbounds::Count(store.GetInt(Page(), "Line", 60));
    page.Width = layoutbounds::Count(store.GetInt(Page(), "Width", 132));
    page.Tab = layoutbounds::Count(store.GetInt(Page(), "Tab", 4));
    page.Dy = layoutbounds::Length(store.GetInt(Page(), "Dy", 0));
    page.Dx = layoutbounds::Length(store.GetInt(Page(), "Dx", 0));
    page.DmyPagePrint = store.GetInt(Page(), "DmyPagePrint", 0);
    page.StartPage = layoutbounds::PageNumber(store.GetInt(Page(), "StartPage", 1));
    // These take the members rather than the store's numbers, so the default formats get the
    // clamped values. SaveReportSettings writes page.Dy and page.Dx, not the formats, so code that
    // changes one of a pair has to keep the other in step.
    defaultPara.SetLineSpacing(page.Dy);
    defaultFont.SetCharSpacing(page.Dx);

    // 2. Header and footer.
    loadHeaderFooter(store, false, header);
    loadHeaderFooter(store, true, footer);

    // 3. Headings.
    headingBaseLevel = 1;
    // Only levels 2 and 3 are read; heading[0].Indent is not touched by a load and starts as 0
    // from the constructor.
    heading[1].Indent = layoutbounds::Count(store.GetInt(Heading(2), "Indent", 3));
    heading[2].Indent = layoutbounds::Count(store.GetInt(Heading(3), "Indent", 3));
    for (int i = 0; i < 3; ++i)
        heading[i].Style = store.GetInt(Heading(i + 1), "Style", 0);
    // A start number uses the wide page number range, so numbering may begin far above the 1000 a
    // count allows.
    for (int i = 0; i < 3; ++i)
        heading[i].StartNum = layoutbounds::PageNumber(store.GetInt(Heading(i + 1), "StartNum", 1));
    for (int i = 0; i < 3; ++i)
        heading[i].Text = store.GetString(Heading(i + 1), "Text", DefaultHeadingNumber(i + 1).Text);
    contentsLevelsLeftOut = 0;

    // 4. Layout: exactly two entries.
    pagelayout.resize(2);
    // The first entry is for charts, the second for figures. The flag is turned into 0 or 1
    // because PageLayoutOption keeps it as an int; the scale is a percentage held as a count, so a
    // stored 5000 becomes 1000.
    pagelayout[0] = {store.GetBool(Layout(), "ReduceChart", false) ? 1 : 0, layoutbounds::Count(store.GetInt(Layout(), "ChartScale", 90))};
    pagelayout[1] = {store.GetBool(Layout(), "ReduceFigure", false) ? 1 : 0,
                     layoutbounds::Count(store.GetInt(Layout(), "FigureScale", 80))};

    // 5.
    hasContentsBlock = false;

    // 6. Frame.
    frame.Switch = store.GetBool(Frame(), "Switch", false);
    frame.Top = layoutbounds::Length(store.GetInt(Frame(), "Top", 15));
    frame.Bottom = layoutbounds::Length(store.GetInt(Frame(), "Bottom", 15));
    frame.Right = layoutbounds::Length(store.GetInt(Frame(), "Right", 15));
    frame.Left = layoutbounds::Length(store.GetInt(Frame(), "Left", 20));
    // Taken as stored, with no range applied, like Align and Valign of the logo; code that uses
    // these as an index or a choice has to cope with other numbers.
    frame.BorderStyle = store.GetInt(Frame(), "BorderStyle", 0);
    // Kept as text, so the stored spelling survives a load and a save without rounding.
    frame.BorderWidth = store.GetString(Frame(), "BorderWidth", "0.75");
    frame.StartPage = layoutbounds::PageNumber(store.GetInt(Frame(), "StartPage", 1));
    frame.EndPage = layoutbounds::PageNumber(store.GetInt(Frame(), "EndPage", -1));
    // Drops a frame command left by the report shown before, so the settings just read are in
    // force again. The logo is reset in the same way below.
    reportFrameText.clear();
    reportFrameMode = kDecorationSettings;

    // 7. Logo.
    logo.BitmapFile = store.GetString(Logo(), "BitmapFile", "");
    logo.Switch = store.GetBool(Logo(), "Switch", false);
    logo.Dy = layoutbounds::Length(store.GetInt(Logo(), "Dy", 0));
    logo.Dx = layoutbounds::Length(store.GetInt(Logo(), "Dx", 0));
    logo.Width = layoutbounds::Length(store.GetInt(Logo(), "Width", 100));
    logo.Height = layoutbounds::Length(store.GetInt(Logo(), "Height", 10));
    logo.Align = store.GetInt(Logo(), "Align", LogoSettings::kCentre);
    logo.Valign = store.GetInt(Logo(), "Valign", LogoSettings::kBottom);
    logo.StartPage = layoutbounds::PageNumber(store.GetInt(Logo(), "StartPage", 1));
    logo.EndPage = layoutbounds::PageNumber(store.GetInt(Logo(), "EndPage", -1));
    reportLogoText.clear();
    reportLogoMode = kDecorationSettings;

    // 8. DXF.
    const DxfPenSettings defaults;
    // The defaults come from a fresh DxfPenSettings instead of a second list: a missing "Color2"
    // gives 3 and a missing "Color7" gives 0.
    for (int i = 0; i < 7; ++i)
        dxf.Color[i] = store.GetInt(Dxf(), kColorKeys[i], defaults.Color[i]);
    dxf.DrawMode = store.GetInt(Dxf(), "DrawMode", 0);
    // Without an application profile, ArcMode keeps the value it already has; it is not reset to
    // 0.
    if (appProfile)
        dxf.ArcMode = appProfile->GetInt(kArcModeSection, kArcModeKey, 0);
}

// Writes every key it covers, whether or not the value changed or equals the default. The report's
// own frame and logo commands are not written; frame and logo here are the settings beneath them.
void ReportSettings::SaveReportSettings(IProfile &userStore, IProfile *appProfile) const
{
    IProfile &s = userStore;
    s.WriteInt(Page(), "Line", page.Line);
    s.WriteInt(Page(), "Width", page.Width);
    s.WriteInt(Page(), "Tab", page.Tab);
    s.WriteInt(Page(), "Dy", page.Dy);
    s.WriteInt(Page(), "Dx", page.Dx);
    s.WriteInt(Page(), "DmyPagePrint", page.DmyPagePrint);
    s.WriteInt(Page(), "StartPage", page.StartPage);

    saveHeaderFooter(s, false, header);
    saveHeaderFooter(s, true, footer);

    for (int i = 0; i < 3; ++i) {
        const std::string &sec = Heading(i + 1);
        // Section1 gets no "Indent", because the load would not read it back.
        if (i > 0)
            s.WriteInt(sec, "Indent", heading[i].Indent);
        s.WriteInt(sec, "Style", heading[i].Style);
        s.WriteInt(sec, "StartNum", heading[i].StartNum);
        s.WriteString(sec, std::string("Text"), heading[i].Text);
    }

    s.WriteBool(Frame(), "Switch", frame.Switch);
    s.WriteInt(Frame(), "Top", frame.Top);
    s.WriteInt(Frame(), "Bottom", frame.Bottom);
    s.WriteInt(Frame(), "Right", frame.Right);
    s.WriteInt(Frame(), "Left", frame.Left);
    s.WriteInt(Frame(), "BorderStyle", frame.BorderStyle);
    s.WriteString(Frame(), std::string("BorderWidth"), frame.BorderWidth);
    s.WriteInt(Frame(), "StartPage", frame.StartPage);
    s.WriteInt(Frame(), "EndPage", frame.EndPage);

    s.WriteBool(Logo(), "Switch", logo.Switch);
    s.WriteString(Logo(), std::string("BitmapFile"), logo.BitmapFile);
    s.WriteInt(Logo(), "Dy", logo.Dy);
    s.WriteInt(Logo(), "Dx", logo.Dx);
    s.WriteInt(Logo(), "Width", logo.Width);
    s.WriteInt(Logo(), "Height", logo.Height);
    s.WriteInt(Logo(), "Align", logo.Align);
    s.WriteInt(Logo(), "Valign", logo.Valign);
    s.WriteInt(Logo(), "StartPage", logo.StartPage);
    s.WriteInt(Logo(), "EndPage", logo.EndPage);

    for (int i = 0; i < 7; ++i)
        s.WriteInt(Dxf(), kColorKeys[i], dxf.Color[i]);
    s.WriteInt(Dxf(), "DrawMode", dxf.DrawMode);
    if (appProfile)
        appProfile->WriteInt(kArcModeSection, kArcModeKey, dxf.ArcMode);
}

// Works without a ReportSettings object, so values that are loaded but not yet saved play no part.
// A key the source lacks is written to the destination with its default, which leaves the
// destination with a complete set. Numbers go over as stored and are clamped only when they are
// loaded. The folder under FilePath is not among the copied keys.
void ReportSettings::CopyReportSettings(const IProfile &source, IProfile &destination)
{
    // The section and the number default are passed apart from the row, because the header and
    // footer rows hold no section and a shared "Dy".
    auto copy = [&](const std::string &section, const CopyKey &k, int intDefault) {
        switch (k.type) {
        case KeyType::Int:
            destination.WriteInt(section, k.key, source.GetInt(section, k.key, intDefault));
            break;
        case KeyType::Flag:
            destination.WriteBool(section, k.key, source.GetBool(section, k.key, intDefault != 0));
            break;
        case KeyType::Text: {
            // The table keeps its texts in UTF-8 while the store works in CP932, so the default is
            // converted before it can be written out.
            std::string def = fromUtf8(std::string_view(k.textDefault));
            destination.WriteString(section, std::string(k.key), source.GetString(section, k.key, def));
            break;
        }
        }
    };
    for (const CopyKey &k : kCopyKeysBeforeHeader)
        copy(k.section(), k, k.intDefault);
    // Runs the same rows twice, header first. For "Dy" the 0 in the table is replaced by -2 and
    // then by 2; the other keys use the default of the row. The string_view makes the test compare
    // the text rather than the pointers.
    for (const bool footer : {false, true}) {
        for (const CopyKey &k : kHeaderFooterKeys)
            copy(footer ? Footer() : Header(), k, std::string_view(k.key) == "Dy" ? headerDy(footer) : k.intDefault);
    }
    for (const CopyKey &k : kCopyKeysAfterFooter)
        copy(k.section(), k, k.intDefault);
}

// Returns the font without changing defaultFont or any other member, so the caller decides where
// it applies. Only Height and Width are clamped; the other numbers come back as stored.
FontSettings ReportSettings::LoadFont(const IProfile &store)
{
    FontSettings f;
    f.Height = layoutbounds::Length(store.GetInt(Font(), "Height", 15));
    f.Width = layoutbounds::Length(store.GetInt(Font(), "Width", 0));
    f.Escapement = store.GetInt(Font(), "Escapement", 0);
    f.Weight = store.GetInt(Font(), "Weight", 400);
    f.Italic = store.GetInt(Font(), "Italic", 0);
    f.OutPrecision = store.GetInt(Font(), "OutPrecision", 3);
    // The default is already in CP932, unlike the UTF-8 text in the copy table, so it needs no
    // conversion here.
    f.FaceName = store.GetString(Font(), "FaceName", DefaultFaceName());
    return f;
}

// Writes the struct as given, with no clamp; a size out of range is held at the next LoadFont.
void ReportSettings::WriteFont(IProfile &store, const FontSettings &font)
{
    store.WriteInt(Font(), "Height", font.Height);
    store.WriteInt(Font(), "Width", font.Width);
    store.WriteInt(Font(), "Escapement", font.Escapement);
    store.WriteInt(Font(), "Weight", font.Weight);
    store.WriteInt(Font(), "Italic", font.Italic);
    store.WriteInt(Font(), "OutPrecision", font.OutPrecision);
    store.WriteString(Font(), std::string("FaceName"), font.FaceName);
}

// Leaves out the "Rotate" key of the same section, which LoadRotates returns. Negative margins
// down to -100000 pass, so a caller that needs a minimum has to apply it.
MarginSettings ReportSettings::LoadMargins(const IProfile &store)
{
    MarginSettings m;
    m.Up = layoutbounds::Length(store.GetInt(Margin(), "Up", 15));
    m.Down = layoutbounds::Length(store.GetInt(Margin(), "Down", 15));
    m.Left = layoutbounds::Length(store.GetInt(Margin(), "Left", 20));
    m.Right_ = layoutbounds::Length(store.GetInt(Margin(), "Right_", 20));
    return m;
}

// Touches four keys only, so a stored "Rotate" in the margin section survives a change of margins.
void ReportSettings::WriteMargins(IProfile &store, const MarginSettings &margins)
{
    store.WriteInt(Margin(), "Up", margins.Up);
    store.WriteInt(Margin(), "Down", margins.Down);
    store.WriteInt(Margin(), "Left", margins.Left);
    store.WriteInt(Margin(), "Right_", margins.Right_);
}

// Gathers one key from each of five sections. The margin's value is a number and is not reduced to
// true or false, so values other than 0 and 1 reach the caller.
RotateSettings ReportSettings::LoadRotates(const IProfile &store)
{
    RotateSettings r;
    r.Margin = store.GetInt(Margin(), "Rotate", 0);
    r.Header = store.GetBool(Header(), "Rotate", false);
    r.Footer = store.GetBool(Footer(), "Rotate", false);
    r.Frame = store.GetBool(Frame(), "Rotate", false);
    r.Logo = store.GetBool(Logo(), "Rotate", false);
    return r;
}

// Each key is written beside the other values of its section, so this can run before or after the
// other writers without either undoing the other.
void ReportSettings::WriteRotates(IProfile &store, const RotateSettings &rotates)
{
    store.WriteInt(Margin(), "Rotate", rotates.Margin);
    store.WriteInt(Header(), "Rotate", rotates.Header ? 1 : 0);
    store.WriteInt(Footer(), "Rotate", rotates.Footer ? 1 : 0);
    store.WriteInt(Frame(), "Rotate", rotates.Frame ? 1 : 0);
    store.WriteInt(Logo(), "Rotate", rotates.Logo ? 1 : 0);
}

// Read from the store at each call and not kept in a member; neither SaveReportSettings nor
// CopyReportSettings writes this key.
std::string ReportSettings::LoadGraphicFolder(const IProfile &store)
{
    return store.GetString(FilePath(), "Graphic", "");
}
