// Reads a PNG file as the headless front end writes it back into RGB pixels:
// 8-bit RGB or RGBA, no interlace, image data in stored deflate blocks. CRCs
// and the Adler-32 checksum are verified, every row filter is undone. Any
// other or damaged file gives no image.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace prueba {

// Turns PNG bytes into a flat RGB array that tests can query pixel by pixel. png_leer loads the
// file and hands its bytes to png_decodificar, which walks the chunks, joins the IDAT data,
// unpacks it with inflar_almacenado, undoes the filters with desfiltrar and drops alpha. Each
// stage relies on sizes checked before it, so the order matters. A failed check ends the decoding
// with an empty optional, never a partial image.
struct Png {
    int ancho = 0;
    int alto = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows from the top

    // Does no range check: x must be below ancho and y below alto. An x equal to ancho would read
    // the first pixel of the next row.
    std::array<int, 3> pixel(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * ancho + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

namespace detalle_png {

// Big-endian, as PNG and zlib store their numbers; the caller must have checked that four bytes
// remain at pos.
inline uint32_t leer32(std::span<const uint8_t> d, size_t pos) {
    return uint32_t{d[pos]} << 24 | uint32_t{d[pos + 1]} << 16 | uint32_t{d[pos + 2]} << 8 | d[pos + 3];
}

inline uint32_t crc32(std::span<const uint8_t> d) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : d) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

inline uint32_t adler32(std::span<const uint8_t> d) {
    uint32_t a = 1, b = 0;
    for (uint8_t x : d) {
        // Reducing at each byte keeps both sums below 65521, so b fits the upper 16 bits of the
        // result.
        a = (a + x) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// The raw data of a zlib stream made of stored blocks only.
inline std::optional<std::vector<uint8_t>> inflar_almacenado(std::span<const uint8_t> z) {
    // Six bytes are the two of the header plus the four of the checksum. The header read as one
    // big-endian number must divide by 31: 0x78 0x01 is 30721 = 31 * 991. Bit 0x20 announces a
    // preset dictionary, which is refused.
    if (z.size() < 6 || (z[0] & 0x0F) != 8 || (z[0] << 8 | z[1]) % 31 != 0 || (z[1] & 0x20)) return {};
    std::vector<uint8_t> crudo;
    size_t pos = 2;
    for (bool ultimo = false; !ultimo;) {
        // A stored block ends on a byte boundary, so the next block header always starts a fresh
        // byte.
        if (pos + 5 > z.size() || (z[pos] & 0x06) != 0) return {};  // only BTYPE 00
        ultimo = z[pos] & 1;
        size_t n = z[pos + 1] | z[pos + 2] << 8;
        size_t nn = z[pos + 3] | z[pos + 4] << 8;
        pos += 5;
        // The length is followed by its complement: n = 5 needs nn = 0xFFFA.
        if ((n ^ 0xFFFF) != nn || pos + n > z.size()) return {};
        crudo.insert(crudo.end(), z.begin() + pos, z.begin() + pos + n);
        pos += n;
    }
    if (pos + 4 > z.size() || leer32(z, pos) != adler32(crudo)) return {};
    return crudo;
}

inline uint8_t paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    // Ties go to a, then b. With a = 10, b = 20, c = 12, p is 18 and the distances are 8, 2 and 6,
    // so b is chosen.
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the row filters in place; bpp bytes a pixel, fila bytes a row.
inline bool desfiltrar(std::vector<uint8_t>& crudo, int alto, size_t fila, size_t bpp,
                       std::vector<uint8_t>& salida) {
    salida.assign(static_cast<size_t>(alto) * fila, 0);
    for (int y = 0; y < alto; ++y) {
        // Each row in crudo has one filter byte before its fila data bytes, so crudo must hold
        // alto * (fila + 1) bytes.
        uint8_t filtro = crudo[y * (fila + 1)];
        const uint8_t* entrada = &crudo[y * (fila + 1) + 1];
        uint8_t* actual = &salida[y * fila];
        const uint8_t* previa = y > 0 ? &salida[(y - 1) * fila] : nullptr;
        for (size_t i = 0; i < fila; ++i) {
            // Neighbours come from the rows already rebuilt in salida, hence the left-to-right,
            // top-down order; those outside the image count as 0.
            int a = i >= bpp ? actual[i - bpp] : 0;
            int b = previa ? previa[i] : 0;
            int c = previa && i >= bpp ? previa[i - bpp] : 0;
            int prediccion = 0;
            switch (filtro) {
                case 0: break;
                case 1: prediccion = a; break;
                case 2: prediccion = b; break;
                case 3: prediccion = (a + b) / 2; break;
                case 4: prediccion = paeth(a, b, c); break;
                default: return false;
            }
            // The sum wraps modulo 256: 250 + 10 gives 4.
            actual[i] = static_cast<uint8_t>(entrada[i] + prediccion);
        }
    }
    return true;
}

}  // namespace detalle_png

inline std::optional<Png> png_decodificar(std::span<const uint8_t> d) {
    using namespace detalle_png;
    static constexpr uint8_t firma[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (d.size() < 8 || !std::equal(firma, firma + 8, d.begin())) return {};
    Png png;
    size_t bpp = 0;
    std::vector<uint8_t> idat;
    bool fin = false;
    for (size_t pos = 8; !fin;) {
        if (pos + 12 > d.size()) return {};
        uint32_t n = leer32(d, pos);
        // The check above ensures 12 bytes for length, type and CRC, so this subtraction cannot
        // wrap.
        if (n > d.size() - pos - 12) return {};
        std::string tipo(d.begin() + pos + 4, d.begin() + pos + 8);
        auto datos = d.subspan(pos + 8, n);
        // The CRC covers type and data but not the length.
        if (leer32(d, pos + 8 + n) != crc32(d.subspan(pos + 4, n + 4))) return {};
        if (tipo == "IHDR") {
            if (n != 13 || datos[8] != 8 || (datos[9] != 2 && datos[9] != 6) || datos[10] != 0 ||
                datos[11] != 0 || datos[12] != 0) return {};
            png.ancho = static_cast<int>(leer32(datos, 0));
            png.alto = static_cast<int>(leer32(datos, 4));
            bpp = datos[9] == 2 ? 3 : 4;
            // A size past the int range turns negative and is refused here; the product is taken
            // in 64 bits.
            if (png.ancho <= 0 || png.alto <= 0 || int64_t{png.ancho} * png.alto > (int64_t{1} << 26)) return {};
        } else if (tipo == "IDAT") {
            idat.insert(idat.end(), datos.begin(), datos.end());
        } else if (tipo == "IEND") {
            fin = true;
        }
        pos += 12 + n;
    }
    if (bpp == 0) return {};
    auto crudo = inflar_almacenado(idat);
    size_t fila = static_cast<size_t>(png.ancho) * bpp;
    // A 2 x 2 RGB image has fila = 6 and needs exactly 14 bytes.
    if (!crudo || crudo->size() != static_cast<size_t>(png.alto) * (fila + 1)) return {};
    std::vector<uint8_t> plano;
    if (!desfiltrar(*crudo, png.alto, fila, bpp, plano)) return {};
    png.rgb.reserve(static_cast<size_t>(png.ancho) * png.alto * 3);
    for (size_t i = 0; i < plano.size(); i += bpp) png.rgb.insert(png.rgb.end(), &plano[i], &plano[i] + 3);
    return png;
}

inline std::optional<Png> png_leer(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return {};
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return png_decodificar(d);
}

}  // namespace prueba
