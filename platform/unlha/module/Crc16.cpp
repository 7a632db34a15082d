/*
 * Computes the CRC one byte at a time from a table built at compile time; an earlier result passed
 * as crc continues it over the next piece of data.
 */
#include "Crc16.h"

#include <array>

namespace platform::unlha {

namespace {

constexpr std::array<uint16_t, 256> makeTable()
{
    std::array<uint16_t, 256> table {};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t r = static_cast<uint16_t>(i);
        // 0xA001 is 0x8005 with its bits reversed, because the low bit goes first.
        for (int k = 0; k < 8; ++k)
            r = (r & 1) ? static_cast<uint16_t>((r >> 1) ^ 0xA001) : static_cast<uint16_t>(r >> 1);
        table[i] = r;
    }
    return table;
}

constexpr std::array<uint16_t, 256> table = makeTable();

}

uint16_t crc16(const unsigned char *data, size_t size, uint16_t crc)
{
    for (size_t i = 0; i < size; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ table[(crc ^ data[i]) & 0xFF]);
    return crc;
}

}
