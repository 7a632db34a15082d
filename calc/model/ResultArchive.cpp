/*
 * Reads a record count and rejects an impossible one before the caller allocates.
 */
#include "calc/model/ResultArchive.h"

#include <string>

namespace resultarchive {

int readCount(platform::Archive &ar, std::size_t minElementBytes)
{
    int count = 0;
    ar >> count;
    if (count < 0)
        throw platform::ArchiveException(platform::ArchiveException::Cause::BadFormat,
                                         "negative record count " + std::to_string(count));
    // The sign is tested first because this cast would turn -1 into a huge unsigned count.
    ar.ensureAvailable(static_cast<std::uint64_t>(count), minElementBytes);
    return count;
}

}
