// The -lh5- coding: LZSS over an 8 KiB window, then the LHA block Huffman code.
#pragma once

#include <string>
#include <string_view>

namespace platform::unlha {

// The -lh5- compressed form of data (decoders take its length from the header).
std::string encodeLh5(std::string_view data);

}
