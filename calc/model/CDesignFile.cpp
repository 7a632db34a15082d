/*
 * Frames a design file as head, input and results, and loads it so that the caller's data changes
 * only after the complete read. LoadHead settles the version first, because the later readers ask
 * the archive's context for it.
 */
#include "calc/model/CDesignFile.h"

#include "calc/model/CCalcData.h"
#include "calc/model/CInputData.h"
#include "calc/model/ModelTexts.h"
#include "platform/msgbox/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <string_view>

void CDesignFile::StoreHead(platform::Archive &ar)
{
    char head[kHeadSize] = {};
    const char *text = CLoadContext::ProgramVersionText();
    // A text of six or more characters fills the head without a closing NUL; a four-character text
    // leaves two NULs.
    std::memcpy(head, text, std::min<std::size_t>(std::strlen(text), kHeadSize));
    ar.Write(head, kHeadSize);
}

bool CDesignFile::LoadHead(platform::Archive &ar, CLoadContext &context)
{
    char head[kHeadSize] = {};
    ar.ReadExact(head, kHeadSize);
    // The text ends at the first NUL or after the sixth byte.
    std::size_t length = 0;
    while (length < kHeadSize && head[length] != '\0')
        ++length;
    double fileVersion = CLoadContext::ParseVersion(std::string_view(head, length));
    if (CLoadContext::ProgramVersion() < fileVersion) {
        platform::messageSink().show(modeltexts::newerFormat(), modeltexts::caption(), platform::MsgButtons::Ok,
                                     platform::MsgIcon::Error);
        return false;
    }
    // Reached only for an accepted version, so a refusal leaves both the context and the archive's
    // attachment unchanged.
    context.m_fileVersion = fileVersion;
    ar.setContext(&context);
    return true;
}

void CDesignFile::Store(platform::Archive &ar, CInputData &input, CCalcData &results)
{
    StoreHead(ar);
    input.Serialize(ar);
    results.Serialize(ar);
}

CDesignFile::LoadResult CDesignFile::Load(platform::Archive &ar, CInputData &input, CCalcData &results,
                                          CLoadContext &context)
{
    CLoadContext loading;
    if (!LoadHead(ar, loading))
        return LoadResult::Refused;
    CInputData freshInput;
    CCalcData freshResults;
    // The archive holds a pointer to the local context, so it is detached on every way out,
    // exceptions included.
    struct Detach {
        platform::Archive &ar;
        ~Detach() { ar.setContext(nullptr); }
    } detach{ar};
    freshInput.Serialize(ar);
    freshResults.Serialize(ar);
    // Swap carries over all array entries; plain assignment would keep the caller's old entries
    // beyond the counts.
    input.Swap(freshInput);
    results = freshResults;
    context = loading;
    return LoadResult::Loaded;
}
