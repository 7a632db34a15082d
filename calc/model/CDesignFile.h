// The frame of the design data file (".mld"): a six-byte format version
// head, the input block and the result block.
#pragma once

#include "calc/model/CLoadContext.h"
#include "platform/archive/Archive.h"

class CCalcData;
class CInputData;

class CDesignFile
{
public:
    enum class LoadResult {
        Loaded,
        Refused, // a newer format version; the message has been shown
    };

    // Head size in bytes: the version text padded with NULs.
    static constexpr int kHeadSize = 6;

    // Writes the head, the input and the results.
    static void Store(platform::Archive &ar, CInputData &input, CCalcData &results);

    // Reads a whole file into a fresh input and a fresh result set, as a new
    // document has them, and replaces input and results only when everything
    // was read. A newer format is refused with its message; a short or
    // damaged file raises platform::ArchiveException. In both cases input and
    // results are left as they were. context receives the file's version.
    static LoadResult Load(platform::Archive &ar, CInputData &input, CCalcData &results, CLoadContext &context);

    // The head alone.
    static void StoreHead(platform::Archive &ar);
    // Reads the head into context and attaches context to the archive; shows
    // the refusal message and returns false for a newer format version.
    static bool LoadHead(platform::Archive &ar, CLoadContext &context);
};
