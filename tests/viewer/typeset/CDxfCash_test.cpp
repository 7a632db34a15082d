/*
 * Tests which figures the cache keeps, reuses and drops, and that dropping one deletes both
 * objects stored with it. The tests fill a cache through add(), whose traced reader and settings
 * write their path into two global sets when they are destroyed. Comparing those sets with the
 * expected names shows exactly which figures have gone. The sets outlive each cache, so the
 * fixture empties them before each test.
 */
#include "viewer/typeset/CDxfCash.h"

#include "viewer/typeset/CDxfAccess.h"
#include "viewer/typeset/CDxfDBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// Objects that record their own deletion by their figure's name.
std::set<std::string> g_deletedReaders;
std::set<std::string> g_deletedSettings;

class TracedReader : public CDxfAccess {
public:
    explicit TracedReader(std::string name) : m_name(std::move(name)) {}
    // Override compiles only while the base destructor is virtual, which deletion through a
    // CDxfAccess pointer needs.
    ~TracedReader() override { g_deletedReaders.insert(m_name); }
    std::string m_name;
};

class TracedSettings : public CDxfDBase {
public:
    explicit TracedSettings(std::string name) : m_name(std::move(name)) {}
    ~TracedSettings() override { g_deletedSettings.insert(m_name); }
    std::string m_name;
};

void add(CDxfCash &cache, const std::string &path, float zoom = 1.0f)
{
    // Both objects pass to the cache and carry the path as their name, so a deletion can be traced
    // to its key.
    cache.AddFigure(path, std::make_unique<TracedReader>(path), std::make_unique<TracedSettings>(path), zoom);
}

std::string name(int i) { return "/fig/" + std::to_string(i) + ".dxf"; }

class DxfCashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_deletedReaders.clear();
        g_deletedSettings.clear();
    }
};

} // namespace

TEST_F(DxfCashTest, FiftyFirstFigureEvictsTheLeastRecentlyUsed)
{
    CDxfCash cache(CDxfCash::kViewCapacity);
    for (int i = 0; i < 50; ++i)
        add(cache, name(i));
    EXPECT_EQ(cache.GetCount(), 50);
    EXPECT_TRUE(g_deletedReaders.empty());

    // Figures 0 to 49 fill the cache and none was looked up, so name(0) is the oldest and makes
    // room for this one.
    add(cache, name(50));
    EXPECT_EQ(cache.GetCount(), 50);
    EXPECT_FALSE(cache.Contains(name(0)));
    EXPECT_EQ(g_deletedReaders, std::set<std::string>{name(0)});
    EXPECT_EQ(g_deletedSettings, std::set<std::string>{name(0)});
    EXPECT_EQ(cache.Recency().front(), name(50));
}

TEST_F(DxfCashTest, FoundFigureMovesToTheFrontAndSurvives)
{
    CDxfCash cache(3);
    add(cache, "a");
    add(cache, "b");
    add(cache, "c");
    CDxfAccess *reader = nullptr;
    CDxfDBase *settings = nullptr;
    // The lookup changes the order from c, b, a to a, c, b, which leaves b as the next to go.
    ASSERT_TRUE(cache.FindFigure("a", reader, settings, 1.0f));
    EXPECT_EQ(static_cast<TracedReader *>(reader)->m_name, "a");
    EXPECT_EQ(static_cast<TracedSettings *>(settings)->m_name, "a");
    EXPECT_EQ(cache.Recency().front(), "a");

    add(cache, "d");
    EXPECT_TRUE(cache.Contains("a"));
    EXPECT_FALSE(cache.Contains("b"));
    EXPECT_EQ(g_deletedReaders, std::set<std::string>{"b"});
}

TEST_F(DxfCashTest, ZoomRules)
{
    CDxfCash cache(50);
    add(cache, "f", 1.0f);
    CDxfAccess *reader = nullptr;
    CDxfDBase *settings = nullptr;
    // Zooming in reuses the figure.
    EXPECT_TRUE(cache.FindFigure("f", reader, settings, 2.0f));
    // Still a hit after the lookup at 2.0, so a hit does not raise the zoom that later lookups are
    // compared with.
    EXPECT_TRUE(cache.FindFigure("f", reader, settings, 1.0f));
    EXPECT_TRUE(g_deletedReaders.empty());
    // Zooming out drops it; the caller builds it again.
    EXPECT_FALSE(cache.FindFigure("f", reader, settings, 0.5f));
    EXPECT_EQ(g_deletedReaders, std::set<std::string>{"f"});
    EXPECT_EQ(g_deletedSettings, std::set<std::string>{"f"});
    EXPECT_EQ(cache.GetCount(), 0);
    add(cache, "f", 0.5f);
    EXPECT_EQ(cache.GetCount(), 1);
    // A path left behind by the dropped figure would make this 2.
    EXPECT_EQ(cache.Recency().size(), 1u);
    // Paths compare exactly.
    EXPECT_FALSE(cache.FindFigure("F", reader, settings, 1.0f));
}

TEST_F(DxfCashTest, PathAddedAgainReplacesItsFigure)
{
    CDxfCash cache(50);
    add(cache, "f");
    add(cache, "f");
    EXPECT_EQ(cache.GetCount(), 1);
    // The cache is still alive here, so this deletion comes from the second add.
    EXPECT_EQ(g_deletedReaders, std::set<std::string>{"f"});
}

TEST_F(DxfCashTest, RemoveAllAndDestructionDeleteEverything)
{
    {
        CDxfCash cache(50);
        add(cache, "a");
        add(cache, "b");
        cache.RemoveAll();
        EXPECT_EQ(cache.GetCount(), 0);
        EXPECT_EQ(g_deletedReaders, (std::set<std::string>{"a", "b"}));
        // Left in the cache on purpose: only the destructor at the end of this scope can delete c.
        add(cache, "c");
    }
    EXPECT_EQ(g_deletedReaders, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(g_deletedSettings, (std::set<std::string>{"a", "b", "c"}));
}
