/*
 * Manages load-row arrays whose pointer and count must change together. Copying, building and
 * loading first empty the target and then allocate a new array, so pointers to old rows do not
 * survive them.
 */
#include "calc/model/LoadRows.h"

#include "calc/model/ResultArchive.h"

namespace loadrows {

void copy(std::unique_ptr<CTotal[]> &target, int &targetCount, const std::unique_ptr<CTotal[]> &source,
          int sourceCount)
{
    // Without this check, resetting the target would delete the source before it is read.
    if (&target == &source)
        return;
    target.reset();
    targetCount = 0;
    if (sourceCount < 1 || !source)
        return;
    target = std::make_unique<CTotal[]>(sourceCount);
    targetCount = sourceCount;
    for (int i = 0; i < sourceCount; ++i)
        target[i] = source[i];
}

void build(std::unique_ptr<CTotal[]> &target, int &count, const std::vector<CTotal> &rows, int arm)
{
    target.reset();
    count = 0;
    if (rows.empty())
        return;
    // One more element than there are rows: 5 rows make 6, with the last left for the sum.
    const int n = static_cast<int>(rows.size()) + 1;
    target = std::make_unique<CTotal[]>(n);
    for (int i = 0; i < n - 1; ++i)
        target[i] = rows[i];
    CTotal::SumRows(target.get(), n, arm);
    count = n;
}

bool equal(const std::unique_ptr<CTotal[]> &a, int aCount, const std::unique_ptr<CTotal[]> &b, int bCount)
{
    if (aCount != bCount)
        return false;
    // Equal counts come first, so the loop stays inside both arrays, and two empty ones compare
    // equal without being touched.
    for (int i = 0; i < aCount; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

void store(platform::Archive &ar, const std::unique_ptr<CTotal[]> &rows, int count)
{
    // The count must match the array; with 0 the null pointer is not used.
    ar << count;
    for (int i = 0; i < count; ++i)
        rows[i].Serialize(ar);
}

void load(platform::Archive &ar, std::unique_ptr<CTotal[]> &rows, int &count)
{
    rows.reset();
    count = 0;
    const int n = resultarchive::readCount(ar, resultarchive::kTotalBytes);
    if (n < 1)
        return;
    rows = std::make_unique<CTotal[]>(n);
    count = n;
    for (int i = 0; i < n; ++i)
        rows[i].Serialize(ar);
}

}
