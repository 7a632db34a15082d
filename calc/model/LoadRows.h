// Owned load-row arrays (CTotal with its sum row) of the result records:
// replaced whole by assignment and loading, compared row by row.
#pragma once

#include "calc/model/CTotal.h"
#include "platform/archive/Archive.h"

#include <memory>
#include <vector>

namespace loadrows {

// Replaces target by a copy of count rows of source; null when count < 1.
void copy(std::unique_ptr<CTotal[]> &target, int &targetCount, const std::unique_ptr<CTotal[]> &source,
          int sourceCount);
// Replaces target by the rows and a sum row (CTotal::SumRows with the arm
// flag); no rows leave it null with count 0.
void build(std::unique_ptr<CTotal[]> &target, int &count, const std::vector<CTotal> &rows, int arm);
// Equal counts and equal rows in order.
bool equal(const std::unique_ptr<CTotal[]> &a, int aCount, const std::unique_ptr<CTotal[]> &b, int bCount);
// The count, then the rows.
void store(platform::Archive &ar, const std::unique_ptr<CTotal[]> &rows, int count);
// Deletes the present rows, reads the count (refused as damaged when negative
// or beyond the data) and that many rows; a count of 0 leaves the array null.
void load(platform::Archive &ar, std::unique_ptr<CTotal[]> &rows, int &count);

}
