// The Word converter's automation server. It is a separately sold Windows
// component that is never installed here: creating it always fails, as it
// does on a machine without it.
#pragma once

#include <memory>
#include <string>

namespace platform::wordconv {

// The server's calls by their places in its interface: each takes one value.
class WordConverter {
public:
    virtual ~WordConverter() = default;
    virtual void SetText(int position, const std::string &value) = 0;
    virtual void SetFlag(int position, bool value) = 0;
    virtual void SetNumber(int position, int value) = 0;
    // Runs the conversion; 0 when it worked.
    virtual int Convert() = 0;
};

// The server registered under the ProgID, or null when it is not installed.
std::unique_ptr<WordConverter> createWordConverter(const std::string &progId);

}
