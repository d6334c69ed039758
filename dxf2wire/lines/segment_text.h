// The texts of a converted segment: its model-file record, six numbers at
// 14-column print zones ending in CR LF, and its console echo line
// "Line from( x , y , z ) to ( x , y , z )".
#pragma once

#include <cstddef>

namespace wv {

// Room one segment's record or echo line may need (fixed-size copies leave
// slack behind every piece).
constexpr std::size_t SEGMENT_TEXT_MAX = 320;

// Write the records and echo lines of count segments (six floats each)
// behind records and echo, which have room for count * SEGMENT_TEXT_MAX
// characters; return the lengths written through the two sizes.
void format_segments(const float* values, std::size_t count, char* records,
                     std::size_t& records_size, char* echo,
                     std::size_t& echo_size);

}  // namespace wv
