/*
 * Supplies time text for the page, either from the current time or from the report file's own
 * time. FormatTimeText picks the source by its switch and hands the result to FormatTime, which
 * breaks it down as local time. Both sources can be replaced through the constructor, and a
 * failure at any step ends in empty text.
 */
#include "viewer/layout/ReportClock.h"

#include "platform/path/Path.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <clocale>
#include <locale.h>
#include <vector>

namespace {

locale_t cLocale()
{
    // Created on first use and kept for the life of the process. If newlocale fails, FormatTime
    // falls back on strftime in the process locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}

std::string FormatTime(const std::string &format, std::time_t time)
{
    if (format.empty())
        return {};
    std::tm parts{};
    if (!localtime_r(&time, &parts))
        return {};
    // strftime gives 0 both for an empty result and for a short buffer:
    // grow a few times, then take the result as empty.
    std::vector<char> buffer(256 + format.size() * 4);
    // An 11-byte format starts with 300 bytes, then tries 1200, and reaches 307200 on the sixth
    // try.
    for (int tries = 0; tries < 6; ++tries) {
        const size_t n = cLocale() ? strftime_l(buffer.data(), buffer.size(), format.c_str(), &parts, cLocale())
                                   : std::strftime(buffer.data(), buffer.size(), format.c_str(), &parts);
        if (n > 0)
            return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 4);
    }
    return {};
}

ReportClock::ReportClock(std::string reportPath, Now now, FileTime fileTime)
    : m_reportPath(std::move(reportPath)), m_now(std::move(now)), m_fileTime(std::move(fileTime))
{
}

std::time_t ReportClock::CurrentTime() const
{
    return m_now ? m_now() : std::time(nullptr);
}

std::optional<std::time_t> ReportClock::CreationTime(const std::string &pathCp932)
{
    if (pathCp932.empty())
        return std::nullopt;
    const QFileInfo info(QString::fromStdString(platform::path::resolveOsName(pathCp932)));
    if (!info.exists())
        return std::nullopt;
    QDateTime when = info.birthTime();
    if (!when.isValid())
        when = info.lastModified();
    if (!when.isValid())
        return std::nullopt;
    return static_cast<std::time_t>(when.toSecsSinceEpoch());
}

std::string ReportClock::FormatTimeText(const std::string &format, int timeSwitch)
{
    if (timeSwitch == 1)
        return FormatTime(format, CurrentTime());
    if (timeSwitch != 0)
        return {};
    // A supplied lookup replaces CreationTime entirely: when it returns no time the text is empty,
    // and the file system is not asked.
    const std::optional<std::time_t> created = m_fileTime ? m_fileTime(m_reportPath) : CreationTime(m_reportPath);
    return created ? FormatTime(format, *created) : std::string();
}
