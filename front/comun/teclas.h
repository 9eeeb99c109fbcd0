// Keys as the emulated BIOS keeps them, shared by both front ends.
//
// A key code is what leer_evento reports: an ASCII code 1 to 255, or 256 +
// the scan code of a key without a character. The keyboard buffer holds the
// BIOS word scan code << 8 | ASCII code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace frente {

// Codes of the keys without a character.
constexpr int TECLA_F1 = 256 + 0x3B;  // F1 to F10 follow in order
constexpr int TECLA_INICIO = 256 + 0x47;
constexpr int TECLA_ARRIBA = 256 + 0x48;
constexpr int TECLA_REPAG = 256 + 0x49;
constexpr int TECLA_IZQUIERDA = 256 + 0x4B;
constexpr int TECLA_DERECHA = 256 + 0x4D;
constexpr int TECLA_FIN = 256 + 0x4F;
constexpr int TECLA_ABAJO = 256 + 0x50;
constexpr int TECLA_AVPAG = 256 + 0x51;
constexpr int TECLA_INSERTAR = 256 + 0x52;
constexpr int TECLA_SUPRIMIR = 256 + 0x53;

// The BIOS word of a key code: Esc 011Bh, Enter 1C0Dh, Backspace 0E08h, any
// other ASCII code with scan code 0, 256 + scan as scan << 8. 0 when the code
// is neither 1 to 255 nor 257 to 511 (0 would read as "no key").
uint16_t tecla_bios(int codigo);

// The code of a key by name: Esc Enter Backspace Up Down Left Right Home End
// PgUp PgDn Ins Del F1 ... F10, in any case. 0 for any other name.
int codigo_tecla(std::string_view nombre);

// The code page 850 byte of the UTF-8 character at the start of texto, into
// byte: ASCII as it is, the letters and signs above 7Fh by the code page's
// table, 0 for NUL, DEL and characters the code page lacks. Returns the bytes
// the character takes, 0 when texto does not start with a well-formed one.
size_t utf8_a_cp850(std::string_view texto, uint8_t& byte);

}  // namespace frente
