/*
 * Turns the argument list into the fields that start-up reads. ParseCommandLine walks the
 * arguments in order, decides whether each is a switch or a plain name, and hands it to the
 * virtual ParseParam. The viewer's override deals with "fortran", "ini" and "reg" itself, then
 * passes the same switch to the framework's flags and to the viewer's own. Names fill the file and
 * printer fields by position, so the order of arguments matters. ParseLast settles the shell
 * command once the last argument is stored.
 */
#include "viewer/shell/COrvinCommandLineInfo.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"

#include "viewer/report/Helpers.h"

#include <cstdlib>
#include <cstring>

namespace {

// ASCII letters in lower case; double-byte characters are left as they are.
std::string lowerCopy(const std::string &text)
{
    // The second byte of a double-byte character can lie in the range of "A" to "Z": 0x83 0x41 is
    // a katakana letter, and lowering its 0x41 would make another character. Such pairs are
    // therefore stepped over whole.
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (platform::sjis::isLeadByte(c) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool equalsNoCase(const std::string &a, const char *b)
{
    return lowerCopy(a) == lowerCopy(b);
}

// Each end is tested by itself, so an unpaired quote goes too, and a text that is a single quote
// becomes empty.
void stripQuotes(std::string &text)
{
    if (!text.empty() && text.front() == '"')
        text.erase(0, 1);
    if (!text.empty() && text.back() == '"')
        text.pop_back();
}

bool isSeparatorAtEnd(const std::string &text)
{
    // The test for empty comes first because size() - 1 would wrap round on an empty text.
    return !text.empty() && platform::path::isSeparator(text, text.size() - 1);
}

// Leading digits after an optional sign, as atoi; no digits give 0.
int leadingNumber(const std::string &text)
{
    return CAtoi(text);
}

}

void CCommandLineInfo::ParseParam(const std::string &param, bool isSwitch, bool isLast)
{
    if (isSwitch)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    ParseLast(isLast);
}

void CCommandLineInfo::ParseParamFlag(const std::string &param)
{
    // "pt", "p" and "dde" match only in lower case, the long names in any case. Other text falls
    // through without a message, which lets the viewer's switches pass through here.
    if (param == "pt")
        m_nShellCommand = FilePrintTo;
    else if (param == "p")
        m_nShellCommand = FilePrint;
    else if (equalsNoCase(param, "Unregister") || equalsNoCase(param, "Unregserver"))
        m_nShellCommand = AppUnregister;
    else if (param == "dde")
        m_nShellCommand = FileDDE;
    else if (equalsNoCase(param, "Embedding")) {
        m_bRunEmbedded = true;
        m_bShowSplash = false;
    } else if (equalsNoCase(param, "Automation")) {
        m_bRunAutomated = true;
        m_bShowSplash = false;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const std::string &param)
{
    // With "-pt a.rkb P D Q" the names become file, printer, driver and port. "-pt" has to come
    // before the printer's name: until then a second name is dropped.
    if (m_strFileName.empty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty())
        m_strPrinterName = param;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.empty())
        m_strDriverName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.empty())
        m_strPortName = param;
}

void CCommandLineInfo::ParseLast(bool isLast)
{
    if (!isLast)
        return;
    // Only the default command turns into an open; a print or print-to command given earlier keeps
    // its place and uses the file name itself.
    if (m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

void COrvinCommandLineInfo::ParseParam(const std::string &param, bool isSwitch, bool isLast)
{
    if (isSwitch) {
        const std::string lower = lowerCopy(param);
        if (lower == "fortran") {
            if (m_app)
                m_app->m_bFortran = true;
        } else if (lower.compare(0, 3, "ini") == 0 && lower.size() > 3) {
            // The rest of the switch is the folder: "ini/data/set/" gives "/data/set" for the
            // check, and the separator is put back when the folder is stored.
            std::string folder = lower.substr(3);
            stripQuotes(folder);
            if (isSeparatorAtEnd(folder))
                folder.pop_back();
            if (!folder.empty() && platform::path::isFolder(folder)) {
                // The switch is read in lower case; the folder keeps its
                // spelling on disk, where names are case-sensitive.
                if (m_app)
                    m_app->m_settingsFolder = platform::path::fromOsName(platform::path::resolveOsName(folder)) + "/";
            } else {
                std::string text = platform::sjis::fromUtf8(
                    u8"フォルダ%sは存在しません。\n起動フォルダのOrvin.iniを読み込みます。");
                text.replace(text.find("%s"), 2, folder);
                platform::messageSink().show(text, "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
                if (m_app)
                    m_app->m_settingsFolder.clear();
            }
            // Set for a missing folder as well: the cleared settings folder then stands for the
            // program folder, as the message says.
            m_bIniMode = true;
        } else if (lower.compare(0, 3, "reg") == 0 && lower.size() > 3) {
            // "reg\Abc\" becomes "abc" and gives the key "Software\QBX\abc\Orvin". A name that is
            // empty after trimming leaves both key and mode as they were.
            std::string name = lower.substr(3);
            stripQuotes(name);
            if (!name.empty() && name.front() == '\\')
                name.erase(0, 1);
            if (isSeparatorAtEnd(name) && name.back() == '\\')
                name.pop_back();
            if (!name.empty()) {
                if (m_app)
                    m_app->m_registryKey = "Software\\QBX\\" + name + "\\Orvin";
                m_bRegMode = true;
            }
        }
        // Both get the text as typed, not the lower-case copy, since some of their switches are
        // compared in their own case.
        ParseParamFlag(param);
        ParseViewerSwitch(param);
    } else {
        ParseParamNotFlag(param);
    }
    ParseLast(isLast);
}

void COrvinCommandLineInfo::ParseViewerSwitch(const std::string &text)
{
    if (text == "pv") {
        m_bPreview = 1;
    } else if (text.compare(0, 5, "font=") == 0) {
        // One digit for the font, then its size: "font=212" sets index 2 and size 12, while
        // "font=2" leaves the size alone. A character that is no digit gives index 0.
        if (text.size() >= 6) {
            const char c = text[5];
            m_nFontIndex = (c >= '0' && c <= '9') ? c - '0' : 0;
        }
        if (text.size() >= 7)
            m_nFontSize = leadingNumber(text.substr(6));
    }
    // Runs after every switch, so preview holds only when the file name came earlier: "a.rkb -pv"
    // keeps 1, "-pv a.rkb" ends with 0.
    if (m_strFileName.empty())
        m_bPreview = 0;
    else
        m_bShowSplash = false;
}

// Must agree with the parsers above, in letter case too: a switch absent from this list is taken
// for a file name when written with "/".
bool IsProgramSwitch(const std::string &text)
{
    const std::string lower = lowerCopy(text);
    return lower == "fortran" || lower.compare(0, 3, "ini") == 0 || lower.compare(0, 3, "reg") == 0 || text == "p"
        || text == "pt" || text == "dde" || text == "pv" || text.compare(0, 5, "font=") == 0
        || lower == "embedding" || lower == "automation" || lower == "unregister" || lower == "unregserver";
}

void ParseCommandLine(CCommandLineInfo &info, const std::vector<std::string> &arguments)
{
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        const bool isLast = i + 1 == arguments.size();
        // "/" also begins an absolute path: it starts a switch only when one
        // of the program's switches follows and no such file exists.
        const bool slashSwitch = argument.size() > 1 && argument[0] == '/'
            && IsProgramSwitch(argument.substr(1)) && !platform::path::exists(argument);
        if ((argument.size() > 0 && argument[0] == '-') || slashSwitch)
            info.ParseParam(argument.substr(1), true, isLast);
        else
            info.ParseParam(argument, false, isLast);
    }
}
