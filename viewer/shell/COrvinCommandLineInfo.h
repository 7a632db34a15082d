// The viewer's command line: the framework's own arguments (a file to open,
// print or print to, embedding and automation) and the viewer's switches
// "fortran", "ini", "reg", "pv" and "font=". Switches begin with "-", or
// with "/" where no file of that name exists. Texts are CP932.
#pragma once

#include <string>
#include <vector>

// What "fortran", "ini" and "reg" set in the application object.
struct CommandLineAppValues {
    bool m_bFortran = false;
    std::string m_settingsFolder; // with its trailing separator; empty: the program folder
    std::string m_registryKey = "Software\\QBX\\Orvin";
};

// The document/view framework's part of the command line.
class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };

    virtual ~CCommandLineInfo() = default;

    // One argument; a switch comes without its leading "-".
    virtual void ParseParam(const std::string &param, bool isSwitch, bool isLast);

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    bool m_bShowSplash = true;

protected:
    void ParseParamFlag(const std::string &param);
    void ParseParamNotFlag(const std::string &param);
    void ParseLast(bool isLast);
};

class COrvinCommandLineInfo : public CCommandLineInfo {
public:
    // app receives the values of "fortran", "ini" and "reg" (not owned).
    explicit COrvinCommandLineInfo(CommandLineAppValues *app = nullptr) : m_app(app) {}

    void SetAppValues(CommandLineAppValues *app) { m_app = app; }

    void ParseParam(const std::string &param, bool isSwitch, bool isLast) override;
    // "pv" and "font=", compared in their own case.
    void ParseViewerSwitch(const std::string &text);

    int m_bPreview = 0;
    int m_nFontIndex = 0;
    int m_nFontSize = 0;
    bool m_bIniMode = false;
    bool m_bRegMode = false;

private:
    CommandLineAppValues *m_app;
};

// Whether the text (without its leading "-" or "/") names one of the
// switches of the framework or the viewer.
bool IsProgramSwitch(const std::string &text);

// Feeds every argument after the program's own name (arguments[0]) to the
// command-line object, in order. Arguments are CP932.
void ParseCommandLine(CCommandLineInfo &info, const std::vector<std::string> &arguments);
