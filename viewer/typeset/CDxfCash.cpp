#include "viewer/typeset/CDxfCash.h"

#include "viewer/typeset/CDxfAccess.h"
#include "viewer/typeset/CDxfDBase.h"

#include <algorithm>

// At least one figure: the caller draws the figure it has just added.
CDxfCash::CDxfCash(int capacity) : m_capacity(std::max(1, capacity))
{
}

CDxfCash::~CDxfCash()
{
    RemoveAll();
}

bool CDxfCash::FindFigure(const std::string &path, CDxfAccess *&reader, CDxfDBase *&settings, float zoom)
{
    auto it = m_zooms.find(path);
    if (it == m_zooms.end())
        return false;
    if (it->second > zoom) {
        // Built for a greater zoom: the caller builds it anew.
        Remove(path);
        return false;
    }
    reader = m_readers[path].get();
    settings = m_settings[path].get();
    auto pos = std::find(m_recency.begin(), m_recency.end(), path);
    if (pos != m_recency.end())
        m_recency.splice(m_recency.begin(), m_recency, pos);
    return true;
}

void CDxfCash::AddFigure(const std::string &path, std::unique_ptr<CDxfAccess> reader,
                         std::unique_ptr<CDxfDBase> settings, float zoom)
{
    // A path added again replaces its figure, so that it is listed once.
    Remove(path);
    m_readers[path] = std::move(reader);
    m_settings[path] = std::move(settings);
    m_zooms[path] = zoom;
    m_recency.push_front(path);
    if (static_cast<int>(m_recency.size()) > m_capacity)
        Remove(std::string(m_recency.back()));
}

void CDxfCash::RemoveAll()
{
    m_readers.clear();
    m_settings.clear();
    m_zooms.clear();
    m_recency.clear();
}

void CDxfCash::Remove(const std::string &path)
{
    m_readers.erase(path);
    m_settings.erase(path);
    m_zooms.erase(path);
    m_recency.remove(path);
}
