#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelvo {

// A board sends its pictures without the tables a decoder needs: every picture it captures uses
// the typical tables of ITU-T T.81 Annex K, so the program puts them in front of the bytes it
// receives. The prefix is the start-of-image marker, one quantisation-table segment (tables 0
// and 1 of K.1/K.2, tables 2 and 3 the same with each entry times 3, capped at 255) and one
// Huffman-table segment (the K.3 tables DC 0, DC 1, AC 0, AC 1).
inline constexpr size_t kJpegPicturePrefixSize = 686;

const std::array<uint8_t, kJpegPicturePrefixSize>& JpegPicturePrefix();

}  // namespace zelvo
