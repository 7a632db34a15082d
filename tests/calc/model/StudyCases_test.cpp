/*
 * Walks the range that studycases::used gives for pairs of case counts, over both kinds or one,
 * and compares the entries met with a list. Index i of kind k lies at 3k + i, so counts {2, 1}
 * give 0, 1 and 3.
 */
#include "calc/model/StudyCases.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Walk {
    int counts[2];
    int kind; // -1 both kinds
    std::vector<int> entries;
};

std::vector<int> entriesOf(const studycases::UsedEntries &range)
{
    std::vector<int> entries;
    for (const studycases::Slot s : range) {
        // Ties the entry stored in the slot to the one computed from its kind and index.
        EXPECT_EQ(s.entry, studycases::entry(s.kind, s.index));
        entries.push_back(s.entry);
    }
    return entries;
}

// Counts beyond 0..3 (a damaged or hand-made file) are held to the three entries of a kind.
const Walk kWalks[] = {
    {{1, 0}, -1, {0}},
    {{0, 2}, -1, {3, 4}},
    {{3, 3}, -1, {0, 1, 2, 3, 4, 5}},
    {{2, 1}, -1, {0, 1, 3}},
    {{0, 0}, -1, {}},
    {{-1, 7}, -1, {3, 4, 5}},
    {{3, 2}, 0, {0, 1, 2}},
    {{3, 2}, 1, {3, 4}},
    {{0, 2}, 0, {}},
};

TEST(StudyCases, UsedEntriesComeInKindOrderUpToTheHeldCounts)
{
    for (const Walk &w : kWalks) {
        const std::vector<int> got =
            w.kind < 0 ? entriesOf(studycases::used(w.counts)) : entriesOf(studycases::used(w.counts, w.kind));
        EXPECT_EQ(got, w.entries) << "counts " << w.counts[0] << ", " << w.counts[1] << " kind " << w.kind;
    }
}

}
