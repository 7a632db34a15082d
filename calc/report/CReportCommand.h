// The report command of the view: writes the calculation report into a fresh
// report folder under the temporary folder, with "Graph.bmp" and "Orvin.ini"
// beside it, and starts the viewer on it without waiting.
#pragma once

#include "platform/shell/Shell.h"

#include <string>
#include <vector>

class CCalcData;
class CInputData;
class CUnitString;

class CReportCommand
{
public:
    // What the command needs of the system; tests put their own in.
    class Environment
    {
    public:
        virtual ~Environment() = default;
        // Folder of the running program (CP932, ending in a separator).
        virtual std::string ProgramFolder();
        // The system temporary folder (CP932, ending in a separator).
        virtual std::string TempFolder();
        // The viewer the desktop associates with the report (UTF-8 path):
        // the viewer's own desktop entry when it opens the viewer's file
        // types; a report name without an extension has none.
        virtual platform::shell::Association AssociatedProgram(const std::string &reportOsPath);
        virtual platform::shell::StartResult Start(const std::string &program, const std::vector<std::string> &arguments,
                                                   const std::string &workingFolder);
    };

    enum class Outcome {
        Started,
        FolderFailed,  // no report folder could be made
        WriteFailed,   // the report source could not be created
        ViewerMissing, // no viewer and no associated program
        StartFailed,   // the viewer could not be started
    };

    // Without an environment the system's own is used.
    explicit CReportCommand(Environment *environment = nullptr);
    CReportCommand(const CReportCommand &) = delete;
    CReportCommand &operator=(const CReportCommand &) = delete;
    virtual ~CReportCommand();

    // Runs the whole command on copies of the document's records; messages go
    // to the message sink with the caption. A write error inside the report
    // raises platform::ArchiveException.
    Outcome Run(const CInputData &input, const CCalcData &results, const CUnitString &units,
                const std::string &title, const std::string &caption);

    // The report source's name for a document title (CP932).
    static std::string ReportName(const std::string &title);
    // Creates a new, empty folder "Mar" + hex digits + ".tmp" in the folder,
    // atomically; returns its path without a trailing separator, empty on failure.
    static std::string MakeReportFolder(const std::string &tempFolder);
    // The report settings text with line feeds (CP932).
    static const std::string &ViewerSettingsText();
    // Writes "Orvin.ini" into the folder; false when it cannot be written.
    static bool WriteViewerSettings(const std::string &folder);

    // Viewer path (UTF-8) for the report; empty with missing set when there is none.
    std::string FindViewer(const std::string &reportOsPath, bool *missing, int *error);

    //----- what the last run did (folder and report CP932, viewer UTF-8)
    const std::string &ReportFolder() const { return m_reportFolder; }
    const std::string &ReportPath() const { return m_reportPath; }
    const std::string &ViewerPath() const { return m_viewerPath; }

private:
    Environment *m_environment;
    Environment m_system;
    std::string m_reportFolder;
    std::string m_reportPath;
    std::string m_viewerPath;
};
