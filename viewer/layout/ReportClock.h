// The times the viewer prints: the text of "@Time;" (the report file's
// creation time or the current time) and the print time of the header
// macros, formatted by strftime conventions in the C locale.
#pragma once

#include "viewer/layout/LayoutSeams.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>

// The time formatted by a strftime-like format (CP932 bytes pass through),
// as local time in the C locale. Empty for an empty format or a time that
// cannot be broken down.
std::string FormatTime(const std::string &format, std::time_t time);

class ReportClock : public ILayoutClock {
public:
    using Now = std::function<std::time_t()>;
    // The creation time of a file (CP932 name); none when it cannot be read.
    using FileTime = std::function<std::optional<std::time_t>(const std::string &)>;

    // The report file is the open report's source; the clock and the file
    // times are the system's unless given.
    explicit ReportClock(std::string reportPath = {}, Now now = {}, FileTime fileTime = {});

    void SetReportPath(const std::string &pathCp932) { m_reportPath = pathCp932; }
    const std::string &ReportPath() const { return m_reportPath; }

    // Switch 0: the report file's creation time; 1: now; any other switch,
    // or a file whose times cannot be read: empty.
    std::string FormatTimeText(const std::string &format, int timeSwitch) override;

    std::time_t CurrentTime() const;

    // The file's creation time where the file system keeps one, else its
    // last modification.
    static std::optional<std::time_t> CreationTime(const std::string &pathCp932);

private:
    std::string m_reportPath;
    Now m_now;
    FileTime m_fileTime;
};
