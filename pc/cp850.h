// Code page 850, the PC character set of the program's texts.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

// The Unicode character of the glyph a PC shows for byte b: the graphic
// characters of the PC set for the control bytes 01h to 1Fh and 7Fh, the
// code page 850 letters and box-drawing characters above 7Fh.
char32_t cp850_glifo(uint8_t b);

// A code page 850 text as UTF-8 for the host terminal; control bytes
// (newline, tab ...) pass unchanged.
std::string cp850_a_utf8(const char* texto);

}  // namespace pc
