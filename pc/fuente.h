// The 8 x 8 font of the PC character set (code page 850), as the graphics
// library draws text: 8 rows per character, top row first, the leftmost
// pixel in the top bit of each row.
#pragma once
#include <cstdint>

namespace pc {

// The 8 rows of the glyph of byte c. Bytes 00h and 20h are blank.
const uint8_t* glifo(uint8_t c);

}  // namespace pc
