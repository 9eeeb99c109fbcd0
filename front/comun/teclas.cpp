// Keys as the emulated BIOS keeps them.
#include "front/comun/teclas.h"

#include <array>
#include <cctype>

#include "pc/cp850.h"

namespace frente {
namespace {

// Translates key names, key codes and UTF-8 text into what the emulated keyboard buffer takes. A
// name is looked up in a fixed table and gives a key code, which tecla_bios turns into a word.
// Text is decoded strictly and matched against code page 850, and the resulting byte can itself
// serve as a key code.
struct TeclaConNombre {
    std::string_view nombre;
    int codigo;
};

constexpr std::array<TeclaConNombre, 23> nombres = {{
    {"Esc", 27},           {"Enter", 13},          {"Backspace", 8},
    {"Up", TECLA_ARRIBA},  {"Down", TECLA_ABAJO},  {"Left", TECLA_IZQUIERDA},
    {"Right", TECLA_DERECHA}, {"Home", TECLA_INICIO}, {"End", TECLA_FIN},
    {"PgUp", TECLA_REPAG}, {"PgDn", TECLA_AVPAG},  {"Ins", TECLA_INSERTAR},
    {"Del", TECLA_SUPRIMIR},
    {"F1", TECLA_F1},      {"F2", TECLA_F1 + 1},   {"F3", TECLA_F1 + 2},
    {"F4", TECLA_F1 + 3},  {"F5", TECLA_F1 + 4},   {"F6", TECLA_F1 + 5},
    {"F7", TECLA_F1 + 6},  {"F8", TECLA_F1 + 7},   {"F9", TECLA_F1 + 8},
    {"F10", TECLA_F1 + 9},
}};

bool iguales_sin_caja(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char above 7Fh may have.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Decodes one UTF-8 character (shortest form, no surrogates); 0 bytes when malformed.
size_t decodificar_utf8(std::string_view s, char32_t& u) {
    if (s.empty()) return 0;
    auto b0 = static_cast<uint8_t>(s[0]);
    size_t n = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || s.size() < n) return 0;
    // Both tables are indexed by the length n: the payload bits of the first byte, and the
    // smallest value that needs that length. C0 80 decodes to 0, below 0x80, and is rejected.
    constexpr std::array<uint8_t, 5> mascara = {0, 0x7F, 0x1F, 0x0F, 0x07};
    constexpr std::array<char32_t, 5> minimo = {0, 0, 0x80, 0x800, 0x10000};
    u = b0 & mascara[n];
    for (size_t i = 1; i < n; ++i) {
        auto b = static_cast<uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        u = u << 6 | (b & 0x3F);
    }
    if (u < minimo[n] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

uint16_t tecla_bios(int codigo) {
    switch (codigo) {
        // These three must precede the general range, which would give them scan code 0.
        case 27: return 0x011B;
        case 13: return 0x1C0D;
        case 8: return 0x0E08;
    }
    if (codigo >= 1 && codigo <= 255) return static_cast<uint16_t>(codigo);
    // F1 is 315, so 59 << 8 gives 3B00h. 256 is left out because it would give 0.
    if (codigo >= 257 && codigo <= 511) return static_cast<uint16_t>((codigo - 256) << 8);
    return 0;
}

int codigo_tecla(std::string_view nombre) {
    for (const auto& t : nombres) {
        if (iguales_sin_caja(nombre, t.nombre)) return t.codigo;
    }
    return 0;
}

size_t utf8_a_cp850(std::string_view texto, uint8_t& byte) {
    char32_t u = 0;
    size_t n = decodificar_utf8(texto, u);
    // Cleared first, so a character without a match returns its length with byte 0 and the caller
    // can tell it from malformed text.
    byte = 0;
    if (n == 0) return 0;
    if (u < 0x80) {
        if (u != 0 && u != 0x7F) byte = static_cast<uint8_t>(u);
        return n;
    }
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (pc::cp850_glifo(static_cast<uint8_t>(b)) == u) {
            byte = static_cast<uint8_t>(b);
            break;
        }
    }
    return n;
}

}  // namespace frente
