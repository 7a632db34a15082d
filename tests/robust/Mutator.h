// Deterministic byte mutations for the robustness tests of the readers of
// outside input: a fixed seed gives the same damaged inputs on every run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace robust {

class Mutator
{
public:
    // tokens: byte strings worth splicing in (keywords, markers of the format).
    explicit Mutator(std::uint32_t seed, std::vector<std::string> tokens = {})
        : m_rng(seed), m_tokens(std::move(tokens))
    {
    }

    // A number in [0, n); 0 for n == 0.
    std::size_t below(std::size_t n) { return n ? static_cast<std::size_t>(m_rng() % n) : 0; }

    // One to four edits of the input.
    std::string mutate(std::string s)
    {
        std::size_t edits = 1 + below(4);
        for (std::size_t i = 0; i < edits; ++i)
            edit(s);
        return s;
    }

private:
    void edit(std::string &s)
    {
        static const unsigned char kBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF, '\r', '\n', ' ', '-', '9', 0x81};
        static const std::uint32_t kWords[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x0000FFFFu, 0x0000FFFEu,
                                               0x00010000u, 0u};
        switch (below(s.empty() ? 2 : 9)) {
        case 0: // insert a few random bytes
        {
            std::size_t at = below(s.size() + 1);
            std::size_t n = 1 + below(8);
            std::string bytes;
            for (std::size_t k = 0; k < n; ++k)
                bytes.push_back(static_cast<char>(below(256)));
            s.insert(at, bytes);
            break;
        }
        case 1: // splice in a token
            if (!m_tokens.empty())
                s.insert(below(s.size() + 1), m_tokens[below(m_tokens.size())]);
            break;
        case 2: // flip a bit
            s[below(s.size())] ^= static_cast<char>(1u << below(8));
            break;
        case 3: // an interesting byte
            s[below(s.size())] = static_cast<char>(kBytes[below(sizeof kBytes)]);
            break;
        case 4: // an interesting little-endian word
        {
            std::uint32_t w = kWords[below(sizeof kWords / sizeof kWords[0])];
            std::size_t width = below(2) ? 4 : 2;
            std::size_t at = below(s.size());
            for (std::size_t k = 0; k < width && at + k < s.size(); ++k)
                s[at + k] = static_cast<char>(w >> (8 * k));
            break;
        }
        case 5: // truncate
            s.resize(below(s.size()));
            break;
        case 6: // delete a range
        {
            std::size_t at = below(s.size());
            s.erase(at, 1 + below(std::min<std::size_t>(64, s.size() - at)));
            break;
        }
        case 7: // repeat a range
        {
            std::size_t at = below(s.size());
            std::string piece = s.substr(at, 1 + below(64));
            std::size_t times = 1 + below(4);
            for (std::size_t k = 0; k < times; ++k)
                s.insert(at, piece);
            break;
        }
        default: // a random byte
            s[below(s.size())] = static_cast<char>(below(256));
            break;
        }
    }

    std::mt19937 m_rng;
    std::vector<std::string> m_tokens;
};

}
