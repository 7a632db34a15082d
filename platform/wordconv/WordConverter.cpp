/*
 * Gives null for every ProgID, so callers must test the result before use.
 */
#include "platform/wordconv/WordConverter.h"

namespace platform::wordconv {

std::unique_ptr<WordConverter> createWordConverter(const std::string &)
{
    return nullptr;
}

}
