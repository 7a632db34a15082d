/*
 * Packs bytes into an -lh5- bit stream. encodeLh5 walks the input, asks Matcher for earlier
 * occurrences and collects literal and match tokens; a full batch, and the rest at the end, goes
 * to sendBlock, which counts the symbols, builds Huffman codes and writes the tables followed by
 * the coded tokens. Each block has its own tables, but the hash chains and the bit writer run on,
 * so matches reach back into earlier blocks and blocks need not start on a byte. Positions have to
 * enter the chains in rising order, before the search that is to find them.
 */
#include "Lh5Encoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <queue>
#include <vector>

namespace platform::unlha {

namespace {

constexpr int minMatch = 3;
constexpr int maxMatch = 256;
// The window holds 8192 bytes; one less keeps every decoder's ring copy safe.
constexpr int maxDistance = 8191;
constexpr int literalCodes = 256 + maxMatch - minMatch + 1; // NC = 510
// The largest stored distance, 8190, needs 13 bits, so the bit counts 0 to 13 make 14 codes.
constexpr int positionCodes = 14;                           // NP for an 8 KiB window
constexpr int lengthCodes = 19;                             // NT
constexpr int cBits = 9;
constexpr int tBits = 5;
constexpr int pBits = 4;
constexpr int maxCodeLength = 16;
// The token count goes out in 16 bits, so a block must stay below 65536 tokens.
constexpr size_t tokensPerBlock = 16384;
constexpr int hashBits = 15;
// Limits the candidates tried at each position, which bounds the time spent on repetitive data.
constexpr int maxChain = 256;

struct Token {
    uint16_t code; // < 256 a literal, else 256 + length - 3
    uint16_t distance; // distance - 1, for matches
};

class BitWriter {
public:
    // Appends the low bits of value, highest bit first.
    void put(int bits, unsigned value)
    {
        if (bits == 0)
            return;
        buffer_ = (buffer_ << bits) | (value & ((1u << bits) - 1));
        count_ += bits;
        while (count_ >= 8) {
            count_ -= 8;
            out_.push_back(static_cast<char>((buffer_ >> count_) & 0xFF));
        }
        // At most 7 unwritten bits stay behind, so the 16 bits of the widest put always fit in the
        // buffer.
        buffer_ &= (uint64_t(1) << count_) - 1;
    }
    std::string finish()
    {
        // Zero bits fill up the last byte.
        if (count_ > 0)
            put(8 - count_, 0);
        return std::move(out_);
    }

private:
    std::string out_;
    uint64_t buffer_ = 0;
    int count_ = 0;
};

struct Code {
    std::vector<uint8_t> length;
    std::vector<uint16_t> bits;
    int single = -1; // the one symbol of a one-symbol alphabet (codes of length 0)
};

// Huffman code lengths limited to 16 bits, then canonical codes as LHA reads them.
Code makeCode(const std::vector<uint32_t> &freq)
{
    const int n = static_cast<int>(freq.size());
    Code code;
    code.length.assign(n, 0);
    code.bits.assign(n, 0);
    std::vector<int> used;
    for (int i = 0; i < n; ++i)
        if (freq[i])
            used.push_back(i);
    // With one used symbol or none there is nothing to tell apart and no code bits are needed. A
    // block without matches gets here with an empty position alphabet and reports symbol 0.
    if (used.size() <= 1) {
        code.single = used.empty() ? 0 : used.front();
        return code;
    }

    // A leaf has left = -1 and keeps its symbol in right.
    struct Node {
        uint64_t weight;
        int left, right;
    };
    std::vector<Node> nodes;
    using Item = std::pair<uint64_t, int>;
    // Equal weights are ordered by node index, so the same frequencies always give the same tree.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    for (int s : used) {
        nodes.push_back({freq[s], -1, s});
        heap.push({freq[s], static_cast<int>(nodes.size()) - 1});
    }
    while (heap.size() > 1) {
        auto a = heap.top();
        heap.pop();
        auto b = heap.top();
        heap.pop();
        nodes.push_back({a.first + b.first, a.second, b.second});
        heap.push({a.first + b.first, static_cast<int>(nodes.size()) - 1});
    }
    std::array<int, 64> count {};
    std::vector<std::pair<int, int>> stack {{heap.top().second, 0}};
    while (!stack.empty()) {
        auto [index, depth] = stack.back();
        stack.pop_back();
        const Node &node = nodes[index];
        if (node.left < 0) {
            // Only the number of leaves at each depth is kept; the lengths are dealt out to
            // symbols further down.
            ++count[std::min(depth, maxCodeLength)];
        } else {
            stack.push_back({node.left, depth + 1});
            stack.push_back({node.right, depth + 1});
        }
    }
    // Clamping depths can overfill the code space; move leaves down until it fits.
    uint32_t total = 0;
    // Space is counted in 16-bit codes: a code of length len takes 2^(16 - len) of 65536. Lengths
    // 1, 2, 2 take 32768 + 16384 + 16384, exactly full.
    for (int len = 1; len <= maxCodeLength; ++len)
        total += uint32_t(count[len]) << (maxCodeLength - len);
    // Each round takes away one 16-bit leaf and turns a shorter leaf into two that are one bit
    // longer. The number of leaves stays the same and the space used falls by exactly one.
    while (total > (1u << maxCodeLength)) {
        --count[maxCodeLength];
        for (int len = maxCodeLength - 1; len > 0; --len) {
            if (count[len]) {
                --count[len];
                count[len + 1] += 2;
                break;
            }
        }
        --total;
    }
    std::vector<int> byFreq = used;
    // The most frequent symbols come first and so receive the shortest lengths.
    std::stable_sort(byFreq.begin(), byFreq.end(), [&](int a, int b) { return freq[a] > freq[b]; });
    size_t next = 0;
    for (int len = 1; len <= maxCodeLength; ++len)
        for (int k = 0; k < count[len]; ++k)
            code.length[byFreq[next++]] = static_cast<uint8_t>(len);

    std::array<uint32_t, maxCodeLength + 2> start {};
    std::array<int, maxCodeLength + 1> lenCount {};
    for (int s = 0; s < n; ++s)
        ++lenCount[code.length[s]];
    // Unused symbols have length 0 and must not shift the first codes.
    lenCount[0] = 0;
    uint32_t c = 0;
    // Lengths 1, 2, 2 give start[1] = 0 and start[2] = (0 + 1) << 1 = 2, so the codes are 0, 10
    // and 11 in symbol order.
    for (int len = 1; len <= maxCodeLength; ++len) {
        c = (c + lenCount[len - 1]) << 1;
        start[len] = c;
    }
    for (int s = 0; s < n; ++s)
        if (code.length[s])
            code.bits[s] = static_cast<uint16_t>(start[code.length[s]]++);
    return code;
}

void putSymbol(BitWriter &out, const Code &code, int symbol)
{
    if (code.single < 0)
        out.put(code.length[symbol], code.bits[symbol]);
}

// The number of significant bits: 0 gives 0, 1 gives 1, 5 gives 3.
int positionCode(unsigned distance)
{
    int bits = 0;
    while (distance) {
        ++bits;
        distance >>= 1;
    }
    return bits;
}

// Runs of zero lengths in the literal table become the tokens 0, 1 and 2.
template<typename Emit>
void walkLiteralLengths(const std::vector<uint8_t> &length, int n, Emit emit)
{
    int i = 0;
    while (i < n) {
        int k = length[i++];
        // Lengths 1 to 16 become tokens 3 to 18, after the three tokens for zero runs.
        if (k != 0) {
            emit(k + 2, 0, 0);
            continue;
        }
        int run = 1;
        while (i < n && length[i] == 0) {
            ++i;
            ++run;
        }
        if (run <= 2) {
            for (int j = 0; j < run; ++j)
                emit(0, 0, 0);
        } else if (run <= 18) {
            emit(1, 4, run - 3);
        } else if (run == 19) {
            // Token 1 covers runs of 3 to 18 and token 2 starts at 20, so a run of 19 is sent as 1
            // + 18.
            emit(0, 0, 0);
            emit(1, 4, 15);
        } else {
            emit(2, cBits, run - 20);
        }
    }
}

void writeLengthTable(BitWriter &out, const Code &code, int bitsForCount, int special)
{
    int n = static_cast<int>(code.length.size());
    while (n > 0 && code.length[n - 1] == 0)
        --n;
    out.put(bitsForCount, n);
    int i = 0;
    while (i < n) {
        int k = code.length[i++];
        // Lengths up to 6 take three bits; longer ones are k - 4 one bits and a closing zero, so 7
        // is written as 1110 and 9 as 111110.
        if (k <= 6)
            out.put(3, k);
        else
            out.put(k - 3, (1u << (k - 3)) - 2);
        // After the first three lengths, two bits tell how many zero lengths (0 to 3) are skipped.
        // A special of -1 never equals i, which leaves this field out.
        if (i == special) {
            while (i < 6 && code.length[i] == 0)
                ++i;
            out.put(2, (i - 3) & 3);
        }
    }
}

void writeTree(BitWriter &out, const Code &code, int bitsForCount, int special)
{
    // A count of 0 announces a lone symbol, whose number follows; putSymbol then writes no bits
    // for it.
    if (code.single >= 0) {
        out.put(bitsForCount, 0);
        out.put(bitsForCount, code.single);
    } else {
        writeLengthTable(out, code, bitsForCount, special);
    }
}

void sendBlock(BitWriter &out, const Token *tokens, size_t count)
{
    std::vector<uint32_t> cFreq(literalCodes, 0), pFreq(positionCodes, 0);
    for (size_t i = 0; i < count; ++i) {
        ++cFreq[tokens[i].code];
        if (tokens[i].code >= 256)
            ++pFreq[positionCode(tokens[i].distance)];
    }
    out.put(16, static_cast<unsigned>(count));
    const Code c = makeCode(cFreq);
    if (c.single >= 0) {
        out.put(tBits, 0);
        out.put(tBits, 0);
        out.put(cBits, 0);
        out.put(cBits, c.single);
    } else {
        int n = literalCodes;
        while (n > 0 && c.length[n - 1] == 0)
            --n;
        std::vector<uint32_t> tFreq(lengthCodes, 0);
        // The same walk runs twice, first to count the tokens and then to write them, so both
        // passes must see the same lengths and n.
        walkLiteralLengths(c.length, n, [&](int token, int, int) { ++tFreq[token]; });
        const Code t = makeCode(tFreq);
        writeTree(out, t, tBits, 3);
        out.put(cBits, n);
        walkLiteralLengths(c.length, n, [&](int token, int extraBits, int extra) {
            putSymbol(out, t, token);
            out.put(extraBits, extra);
        });
    }
    const Code p = makeCode(pFreq);
    writeTree(out, p, pBits, -1);
    for (size_t i = 0; i < count; ++i) {
        const Token &tok = tokens[i];
        putSymbol(out, c, tok.code);
        if (tok.code >= 256) {
            int pc = positionCode(tok.distance);
            putSymbol(out, p, pc);
            // The code already implies the leading one bit, so only the bits below it follow: 5
            // (101) has code 3 and sends 01.
            if (pc > 1)
                out.put(pc - 1, tok.distance & ((1u << (pc - 1)) - 1));
        }
    }
}

// Hash chains over three-byte sequences: head_ holds the newest position for a hash, prev_ the one
// before it with the same hash, and -1 ends a chain.
class Matcher {
public:
    explicit Matcher(std::string_view data)
        : data_(reinterpret_cast<const unsigned char *>(data.data())), size_(data.size()),
          head_(size_t(1) << hashBits, -1), prev_(data.size(), -1)
    {
    }
    void insert(size_t pos)
    {
        if (pos + minMatch > size_)
            return;
        unsigned h = hash(pos);
        prev_[pos] = head_[h];
        head_[h] = static_cast<int32_t>(pos);
    }
    // Longest earlier match at pos within the window: {length, distance}.
    std::pair<int, int> find(size_t pos) const
    {
        if (pos + minMatch > size_)
            return {0, 0};
        const int limit = static_cast<int>(std::min<size_t>(maxMatch, size_ - pos));
        int best = 0, bestDistance = 0;
        int32_t cand = head_[hash(pos)];
        for (int chain = 0; cand >= 0 && chain < maxChain; ++chain, cand = prev_[cand]) {
            // Chains run from newest to oldest, so once one candidate is too far away the rest are
            // too.
            int distance = static_cast<int>(pos - cand);
            if (distance > maxDistance)
                break;
            // A candidate can beat the best match only if it also agrees at index best, so one
            // comparison rejects most others early.
            if (data_[cand + best] != data_[pos + best])
                continue;
            int len = 0;
            // The match may run past pos into the bytes being coded: in a run of equal bytes,
            // distance 1 matches the whole rest.
            while (len < limit && data_[cand + len] == data_[pos + len])
                ++len;
            // Only a strictly longer match replaces the best, so equal lengths keep the nearer
            // distance.
            if (len > best) {
                best = len;
                bestDistance = distance;
                if (len == limit)
                    break;
            }
        }
        if (best < minMatch)
            return {0, 0};
        return {best, bestDistance};
    }

private:
    unsigned hash(size_t pos) const
    {
        uint32_t v = (uint32_t(data_[pos]) << 16) | (uint32_t(data_[pos + 1]) << 8) | data_[pos + 2];
        return (v * 2654435761u) >> (32 - hashBits);
    }
    const unsigned char *data_;
    size_t size_;
    std::vector<int32_t> head_;
    std::vector<int32_t> prev_;
};

}

std::string encodeLh5(std::string_view data)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
    std::vector<Token> tokens;
    tokens.reserve(tokensPerBlock);
    BitWriter out;
    Matcher matcher(data);
    size_t pos = 0;
    size_t inserted = 0; // positions below this are in the hash chains
    auto insertUpTo = [&](size_t end) {
        while (inserted < end)
            matcher.insert(inserted++);
    };
    auto emit = [&](Token token) {
        tokens.push_back(token);
        if (tokens.size() == tokensPerBlock) {
            sendBlock(out, tokens.data(), tokens.size());
            tokens.clear();
        }
    };
    while (pos < data.size()) {
        // Catches up on the bytes a match has skipped, but leaves pos itself out, so that find
        // cannot return it.
        insertUpTo(pos);
        auto [len, distance] = matcher.find(pos);
        if (len < minMatch) {
            emit({bytes[pos], 0});
            ++pos;
            continue;
        }
        if (len < maxMatch && pos + 1 < data.size()) {
            // One step of lazy matching: a longer match one byte on wins.
            insertUpTo(pos + 1);
            auto [nextLen, nextDistance] = matcher.find(pos + 1);
            // With length 3 here and 5 one byte on, this byte goes out as a literal and the match
            // of 5 is used.
            if (nextLen > len) {
                emit({bytes[pos], 0});
                ++pos;
                len = nextLen;
                distance = nextDistance;
            }
        }
        emit({static_cast<uint16_t>(256 + len - minMatch), static_cast<uint16_t>(distance - 1)});
        pos += len;
    }
    // Empty input has no tokens, so no block is written and the result is empty.
    if (!tokens.empty())
        sendBlock(out, tokens.data(), tokens.size());
    return out.finish();
}

}
