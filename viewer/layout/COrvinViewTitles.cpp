/*
 * Passes the layout pass's title calls on to one CTitleManager and keeps no title state here, so
 * all calls work on the manager's own list and collecting flag. Both constructor arguments are
 * held by reference and must outlive this object. Only the contents check, which scans the list,
 * and the numbering, which adds the heading settings, do more than forward.
 */
#include "viewer/layout/COrvinViewTitles.h"

#include "viewer/report/CTitleManager.h"
#include "viewer/report/ReportSettings.h"

OrvinTitleListLink::OrvinTitleListLink(CTitleManager &titles, const ReportSettings &settings)
    : m_titles(titles), m_settings(settings)
{
}

bool OrvinTitleListLink::IsCollecting() const
{
    return m_titles.IsCollecting();
}

void OrvinTitleListLink::RemoveAll()
{
    m_titles.RemoveAll();
}

void OrvinTitleListLink::BeginPass()
{
    m_titles.BeginPass();
}

void OrvinTitleListLink::EndPass()
{
    m_titles.SetCollecting(false);
}

bool OrvinTitleListLink::HasHiddenTitles() const
{
    return m_titles.HasHiddenTitles();
}

std::string OrvinTitleListLink::WriteFilteredSource(const std::string &sourcePath)
{
    return m_titles.WriteFilteredSource(sourcePath);
}

void OrvinTitleListLink::AddTitle(const int *numbers, const std::string &text, int page, int line, bool notPending)
{
    m_titles.AddTitle(numbers, text, page, line, notPending);
}

void OrvinTitleListLink::FlushPending(bool stayed)
{
    m_titles.FlushPending(stayed);
}

bool OrvinTitleListLink::IsContentsHidden() const
{
    // While titles are still being collected the answer is no, whatever the list holds so far.
    if (m_titles.IsCollecting())
        return false;
    for (int i = 0; i < m_titles.GetCount(); ++i) {
        const TITLEMESSTRU title = m_titles.GetAt(i);
        if (title.number[1] == -1 && !title.shown)
            return true;
    }
    return false;
}

std::string OrvinTitleListLink::FormatTitleNumber(const std::string &text, int level, int &c1, int &c2, int &c3,
                                                  std::string *out)
{
    // Without the leading :: the name would find this member, which takes no heading settings, and
    // the call would not compile.
    return ::FormatTitleNumber(m_settings.heading, text, level, c1, c2, c3, out);
}
