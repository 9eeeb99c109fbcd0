// A small PNG encoder: signature, IHDR, one IDAT of stored deflate blocks
// (zlib stream), IEND; each chunk with its CRC-32.
#include "front/comun/png.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace frente {
namespace {

// Turns 0xRRGGBB pixels into a complete PNG in memory and, on request, writes it to disk.
// png_codificar lays out the raw rows, zlib_almacenado wraps them without compressing, and
// poner_trozo frames each part with its length and checksum. The CRC table is computed at compile
// time, one entry per byte value. An invalid image travels as an empty vector, which png_escribir
// turns into false.
constexpr std::array<uint32_t, 256> tabla_crc = [] {
    std::array<uint32_t, 256> tabla{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // One step per bit, lowest first. For n = 128 seven shifts leave 1, and the eighth gives
        // 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tabla[n] = c;
    }
    return tabla;
}();

uint32_t crc32(std::span<const uint8_t> datos) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : datos) c = tabla_crc[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(std::span<const uint8_t> datos) {
    uint32_t a = 1, b = 0;
    for (uint8_t x : datos) {
        // Reducing at each byte keeps both sums below 65521, so the additions and the later shift
        // by 16 fit in 32 bits.
        a = (a + x) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void poner32(std::vector<uint8_t>& v, uint32_t n) {
    for (int desplazamiento = 24; desplazamiento >= 0; desplazamiento -= 8)
        v.push_back(static_cast<uint8_t>(n >> desplazamiento));
}

void poner_trozo(std::vector<uint8_t>& salida, const char tipo[4], std::span<const uint8_t> datos) {
    // The length counts the data alone, while the CRC also covers the type; that is why inicio is
    // taken after the length.
    poner32(salida, static_cast<uint32_t>(datos.size()));
    size_t inicio = salida.size();
    salida.insert(salida.end(), tipo, tipo + 4);
    salida.insert(salida.end(), datos.begin(), datos.end());
    poner32(salida, crc32(std::span(salida).subspan(inicio)));
}

// The zlib stream of the raw data in stored blocks of at most 65,535 bytes.
std::vector<uint8_t> zlib_almacenado(std::span<const uint8_t> crudo) {
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    // The body runs at least once, so empty input still yields a final block. 70,000 bytes give
    // 65,535 with flag 0, then 4,465 with flag 1.
    do {
        size_t n = std::min<size_t>(crudo.size() - pos, 65535);
        bool ultimo = pos + n == crudo.size();
        z.push_back(ultimo ? 1 : 0);
        // Low byte first, unlike the chunk fields, then the complement: 4,465 (1171h) is stored as
        // 71 11 8E EE.
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), crudo.begin() + pos, crudo.begin() + pos + n);
        pos += n;
    } while (pos < crudo.size());
    // The checksum covers the raw data, without the block headers.
    poner32(z, adler32(crudo));
    return z;
}

}  // namespace

std::vector<uint8_t> png_codificar(std::span<const uint32_t> pixeles, int ancho, int alto) {
    // The sign tests come before the cast, which widens the product so it cannot overflow int.
    if (ancho <= 0 || alto <= 0 || pixeles.size() != static_cast<size_t>(ancho) * alto) return {};
    // Each row: filter type 0 (none), then R, G, B per pixel.
    std::vector<uint8_t> crudo;
    crudo.reserve(static_cast<size_t>(alto) * (1 + 3 * static_cast<size_t>(ancho)));
    for (int y = 0; y < alto; ++y) {
        crudo.push_back(0);
        for (uint32_t p : pixeles.subspan(static_cast<size_t>(y) * ancho, ancho)) {
            crudo.push_back(static_cast<uint8_t>(p >> 16));
            crudo.push_back(static_cast<uint8_t>(p >> 8));
            crudo.push_back(static_cast<uint8_t>(p));
        }
    }
    std::vector<uint8_t> cabecera;
    poner32(cabecera, static_cast<uint32_t>(ancho));
    poner32(cabecera, static_cast<uint32_t>(alto));
    cabecera.insert(cabecera.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, no interlace

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    poner_trozo(png, "IHDR", cabecera);
    poner_trozo(png, "IDAT", zlib_almacenado(crudo));
    poner_trozo(png, "IEND", {});
    return png;
}

bool png_escribir(const std::string& ruta, std::span<const uint32_t> pixeles, int ancho, int alto) {
    std::vector<uint8_t> png = png_codificar(pixeles, ancho, alto);
    if (png.empty()) return false;
    FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f) return false;
    bool escrito = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose stands first so that the file is closed even after a short write; buffered data may
    // also fail only here.
    return std::fclose(f) == 0 && escrito;
}

}  // namespace frente
