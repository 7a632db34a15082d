// CRC-16 of LHA archives (polynomial 0x8005, reflected, start 0).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::unlha {

uint16_t crc16(const unsigned char *data, size_t size, uint16_t crc = 0);

}
