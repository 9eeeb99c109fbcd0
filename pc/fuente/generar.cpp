// Builds the 8 x 8 font table of the PC character set from a PSF console
// font (PSF1 or PSF2 with its Unicode table): for every byte 0 to 255 the
// glyph of the character the PC shows for it (code page 850). Reads the
// uncompressed font on standard input and writes a C++ initialiser list of
// 256 x 8 rows, top bit leftmost, to the file named by its argument.
//
// Uni2-VGA8 lacks three characters of the set; they take the glyph of a
// close one (the triangles of the same direction for the pointers of 10h and
// 11h, the low line for the double low line of F2h), and the generator says
// so. Any other byte whose character has no glyph ends the build with a
// message naming it, so that a font without the PC set is never used
// silently.
#include <array>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pc/cp850.h"

namespace {

struct Fuente {
    unsigned glifos = 0;
    unsigned ancho = 8;
    unsigned alto = 0;
    unsigned bytes_glifo = 0;
    std::size_t inicio = 0;          // offset of the first glyph
    std::map<char32_t, unsigned> indice;  // first glyph of each character
};

unsigned leer16(const std::vector<uint8_t>& d, std::size_t p) { return d[p] | d[p + 1] << 8; }
uint32_t leer32(const std::vector<uint8_t>& d, std::size_t p) {
    return d[p] | d[p + 1] << 8 | d[p + 2] << 16 | static_cast<uint32_t>(d[p + 3]) << 24;
}

void anotar(Fuente& f, char32_t u, unsigned glifo) { f.indice.emplace(u, glifo); }

// PSF1: 4-byte header; the Unicode table holds 16-bit entries per glyph, up
// to FFFFh, with FFFEh opening sequences (ignored: one character per byte).
std::optional<Fuente> leer_psf1(const std::vector<uint8_t>& d) {
    Fuente f;
    const unsigned modo = d[2];
    f.glifos = (modo & 1) ? 512 : 256;
    f.alto = d[3];
    f.bytes_glifo = f.alto;
    f.inicio = 4;
    std::size_t p = f.inicio + std::size_t{f.glifos} * f.bytes_glifo;
    if (p > d.size() || (modo & 6) == 0) return std::nullopt;
    for (unsigned g = 0; g < f.glifos; ++g) {
        bool secuencia = false;
        for (;;) {
            if (p + 2 > d.size()) return std::nullopt;
            const unsigned u = leer16(d, p);
            p += 2;
            if (u == 0xFFFF) break;
            if (u == 0xFFFE) secuencia = true;
            else if (!secuencia) anotar(f, u, g);
        }
    }
    return f;
}

// One UTF-8 character at p, or nothing when the bytes are malformed.
std::optional<char32_t> utf8(const std::vector<uint8_t>& d, std::size_t& p) {
    const unsigned b = d[p++];
    int resto = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (resto < 0) return std::nullopt;
    char32_t u = resto == 0 ? b : b & (0x3F >> resto);
    for (; resto > 0; --resto) {
        if (p >= d.size() || (d[p] & 0xC0) != 0x80) return std::nullopt;
        u = u << 6 | (d[p++] & 0x3F);
    }
    return u;
}

// PSF2: 32-byte header; the Unicode table holds UTF-8 per glyph, up to FFh,
// with FEh opening sequences.
std::optional<Fuente> leer_psf2(const std::vector<uint8_t>& d) {
    if (d.size() < 32) return std::nullopt;
    Fuente f;
    f.inicio = leer32(d, 8);
    const uint32_t banderas = leer32(d, 12);
    f.glifos = leer32(d, 16);
    f.bytes_glifo = leer32(d, 20);
    f.alto = leer32(d, 24);
    f.ancho = leer32(d, 28);
    if (f.glifos > 65536 || f.ancho > 64 || f.bytes_glifo != f.alto * ((f.ancho + 7) / 8) || (banderas & 1) == 0)
        return std::nullopt;
    std::size_t p = f.inicio + std::size_t{f.glifos} * f.bytes_glifo;
    if (p > d.size()) return std::nullopt;
    for (unsigned g = 0; g < f.glifos; ++g) {
        bool secuencia = false;
        for (;;) {
            if (p >= d.size()) return std::nullopt;
            if (d[p] == 0xFF) { ++p; break; }
            if (d[p] == 0xFE) { ++p; secuencia = true; continue; }
            const auto u = utf8(d, p);
            if (!u) return std::nullopt;
            if (!secuencia) anotar(f, *u, g);
        }
    }
    return f;
}

std::optional<Fuente> leer_psf(const std::vector<uint8_t>& d) {
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) return leer_psf1(d);
    if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) return leer_psf2(d);
    return std::nullopt;
}

// Characters the font may lack, and the one whose glyph stands for each.
constexpr std::array<std::pair<char32_t, char32_t>, 3> sustitutos = {{
    {0x25BA, 0x25B6},  // black right-pointing pointer -> triangle
    {0x25C4, 0x25C0},  // black left-pointing pointer -> triangle
    {0x2017, 0x005F},  // double low line -> low line
}};

std::string hex(unsigned v, int cifras) {
    char s[16];
    std::snprintf(s, sizeof s, "%0*X", cifras, v);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: " << argv[0] << " SALIDA < fuente.psf\n";
        return 2;
    }
    std::vector<uint8_t> datos(std::istreambuf_iterator<char>(std::cin), {});
    const auto fuente = leer_psf(datos);
    if (!fuente) {
        std::cerr << "fuente: no es una fuente PSF con tabla Unicode\n";
        return 1;
    }
    if (fuente->alto != 8 || fuente->ancho != 8) {
        std::cerr << "fuente: los glifos son de " << fuente->ancho << " x " << fuente->alto << ", se esperan 8 x 8\n";
        return 1;
    }
    std::string tabla = "// Generated from a PSF console font: 256 glyphs of 8 rows, top bit leftmost.\n";
    bool faltan = false;
    for (unsigned b = 0; b < 256; ++b) {
        std::array<uint8_t, 8> filas{};
        const char32_t u = pc::cp850_glifo(static_cast<uint8_t>(b));
        if (b != 0x00 && b != 0x20) {
            auto i = fuente->indice.find(u);
            for (const auto& [falta, otro] : sustitutos) {
                if (i == fuente->indice.end() && u == falta && fuente->indice.contains(otro)) {
                    std::cerr << "fuente: sin glifo para U+" << hex(u, 4) << " (byte " << hex(b, 2)
                              << "h), se usa el de U+" << hex(otro, 4) << "\n";
                    i = fuente->indice.find(otro);
                }
            }
            if (i == fuente->indice.end()) {
                std::cerr << "fuente: sin glifo para el byte " << hex(b, 2) << "h (U+" << hex(u, 4) << ")\n";
                faltan = true;
                continue;
            }
            for (unsigned r = 0; r < 8; ++r) filas[r] = datos[fuente->inicio + std::size_t{i->second} * 8 + r];
        }
        tabla += "{";
        for (unsigned r = 0; r < 8; ++r) tabla += "0x" + hex(filas[r], 2) + (r < 7 ? "," : "");
        tabla += "},  // " + hex(b, 2) + "h U+" + hex(u, 4) + "\n";
    }
    if (faltan) return 1;
    std::FILE* salida = std::fopen(argv[1], "wb");
    if (!salida) {
        std::cerr << "fuente: no se puede escribir " << argv[1] << "\n";
        return 1;
    }
    const bool bien = std::fwrite(tabla.data(), 1, tabla.size(), salida) == tabla.size();
    return (std::fclose(salida) == 0 && bien) ? 0 : 1;
}
