// The page view's cache of loaded DXF figures, most recently used first.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

class CDxfAccess;
class CDxfDBase;

class CDxfCash {
public:
    // The page view's capacity.
    static constexpr int kViewCapacity = 50;

    explicit CDxfCash(int capacity = kViewCapacity);
    virtual ~CDxfCash();
    CDxfCash(const CDxfCash &) = delete;
    CDxfCash &operator=(const CDxfCash &) = delete;

    // True with the figure's objects when it is cached for a zoom not greater
    // than the one asked for; a figure cached for a greater zoom is removed.
    // The objects stay the cache's and live until it drops them.
    bool FindFigure(const std::string &path, CDxfAccess *&reader, CDxfDBase *&settings, float zoom);
    // Takes both objects; the least recently used figure goes when the cache is over its capacity.
    void AddFigure(const std::string &path, std::unique_ptr<CDxfAccess> reader, std::unique_ptr<CDxfDBase> settings,
                   float zoom);
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_recency.size()); }
    int GetCapacity() const { return m_capacity; }
    bool Contains(const std::string &path) const { return m_zooms.count(path) != 0; }
    // Paths, most recently used first.
    const std::list<std::string> &Recency() const { return m_recency; }

private:
    void Remove(const std::string &path);

    std::unordered_map<std::string, std::unique_ptr<CDxfAccess>> m_readers;
    std::unordered_map<std::string, std::unique_ptr<CDxfDBase>> m_settings;
    std::unordered_map<std::string, float> m_zooms;
    std::list<std::string> m_recency;
    int m_capacity;
};
