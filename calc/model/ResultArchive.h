// Archive helpers shared by the result records: counts of owned arrays read
// from a file are checked before anything is allocated.
#pragma once

#include "platform/archive/Archive.h"

#include <cstddef>

namespace resultarchive {

// Reads a 32-bit element count and checks it against what remains of the data,
// each element taking at least minElementBytes; BadFormat for a negative count
// or one the data cannot hold.
int readCount(platform::Archive &ar, std::size_t minElementBytes);

// Smallest stored sizes of the records that appear in counted arrays.
constexpr std::size_t kBlockBytes = 4 + 5 * 16 + 4 * 8 + 6 * 8;
constexpr std::size_t kTotalBytes = 6 * 4 + 1 + 6 * 8;

}
