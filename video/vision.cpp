// Conversions between the three line layouts, the whole-image layout switch
// ("Vision"), the image copy and the palette byte-order swap.
//
// Throughout, bit 7 of a byte is the leftmost of its eight pixels: pixel i of
// a packed line or plane lies in byte i / 8 under the mask 80h >> (i mod 8).
#include "video/vision.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "shell/error.h"

namespace {

// Clears the destination line and gives the number of pixels to convert:
// ancho, bounded so that no source or destination index leaves a line
// buffer of TAM_LINEA bytes (limite is the widest line the layouts allow).
int preparar(uint8_t* destino, int16_t ancho, int limite) {
    std::memset(destino, 0, TAM_LINEA);
    return std::clamp<int>(ancho, 0, limite);
}

// Bytes of one packed line or plane of n pixels: the number of columns of
// eight pixels, the last one possibly partial.
int columnas(int n) { return DePixelsABytes(static_cast<int16_t>(n)); }

// Pixels of column j that lie inside the n pixels of the line.
int pixelesColumna(int n, int j) { return std::min(8, n - 8 * j); }

// Bit of pixel t (0 leftmost) of a packed byte.
constexpr unsigned bitDe(unsigned byte, int t) { return (byte >> (7 - t)) & 1u; }

}  // namespace

// The converters go one column of eight pixels at a time: the packed bytes of
// a column are read into locals once, or gathered in locals and written once.

void MONOaVGA(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    const int n = preparar(destino, ancho, TAM_LINEA);
    for (int j = 0; j < columnas(n); ++j) {
        const unsigned bits = origen[j];
        for (int t = 0; t < pixelesColumna(n, j); ++t) destino[8 * j + t] = static_cast<uint8_t>(bitDe(bits, t));
    }
}

void VGAaMONO(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    const int n = preparar(destino, ancho, TAM_LINEA);
    for (int j = 0; j < columnas(n); ++j) {
        unsigned bits = 0;
        for (int t = 0; t < pixelesColumna(n, j); ++t) bits |= (origen[8 * j + t] != 0 ? 1u : 0u) << (7 - t);
        destino[j] = static_cast<uint8_t>(bits);
    }
}

void EGAaVGA(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    const int n = preparar(destino, ancho, TAM_LINEA);
    const int p = columnas(n);
    for (int j = 0; j < p; ++j) {
        const std::array<unsigned, 4> plano = {origen[j], origen[p + j], origen[2 * p + j], origen[3 * p + j]};
        for (int t = 0; t < pixelesColumna(n, j); ++t) {
            unsigned indice = 0;
            for (int k = 0; k < 4; ++k) indice |= bitDe(plano[k], t) << k;
            destino[8 * j + t] = static_cast<uint8_t>(indice);
        }
    }
}

void VGAaEGA(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    const int n = preparar(destino, ancho, TAM_LINEA);
    const int p = columnas(n);
    for (int j = 0; j < p; ++j) {
        std::array<unsigned, 4> plano{};
        for (int t = 0; t < pixelesColumna(n, j); ++t) {
            const unsigned indice = origen[8 * j + t];
            for (int k = 0; k < 4; ++k) plano[k] |= ((indice >> k) & 1u) << (7 - t);
        }
        for (int k = 0; k < 4; ++k) destino[k * p + j] = static_cast<uint8_t>(plano[k]);
    }
}

void EGAdePlanoaPixel(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    // Four planes of a 2048-pixel line fill a line buffer.
    const int n = preparar(destino, ancho, 2 * TAM_LINEA);
    const int p = columnas(n);
    for (int j = 0; j < p; ++j) {
        const std::array<unsigned, 4> plano = {origen[j], origen[p + j], origen[2 * p + j], origen[3 * p + j]};
        for (int t = 0; t < pixelesColumna(n, j); ++t) {
            unsigned nibble = 0;
            for (int k = 0; k < 4; ++k) nibble |= bitDe(plano[k], t) << k;
            // The even pixel of a pair (t even, as 8 * j is) takes the high nibble.
            destino[4 * j + t / 2] |= static_cast<uint8_t>(t % 2 == 0 ? nibble << 4 : nibble);
        }
    }
}

// The eight-plane layout takes ancho / 8 bytes per plane, rounded down, so the
// pixels of a partial last column are read from (and written to) the first
// byte of the next plane.
void VGAdePlanoaPixel(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    const int n = preparar(destino, ancho, TAM_LINEA);
    const int q = n >> 3;
    for (int j = 0; j < columnas(n); ++j) {
        std::array<unsigned, 8> plano{};
        for (int k = 0; k < 8; ++k) plano[k] = origen[k * q + j];
        for (int t = 0; t < pixelesColumna(n, j); ++t) {
            unsigned valor = 0;
            for (int k = 0; k < 8; ++k) valor |= bitDe(plano[k], t) << (7 - k);
            destino[8 * j + t] = static_cast<uint8_t>(valor);
        }
    }
}

void VGAdePixelaPlano(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    const int n = preparar(destino, ancho, TAM_LINEA);
    const int q = n >> 3;
    for (int j = 0; j < columnas(n); ++j) {
        std::array<unsigned, 8> plano{};
        for (int t = 0; t < pixelesColumna(n, j); ++t) {
            const unsigned valor = origen[8 * j + t];
            for (int k = 0; k < 8; ++k) plano[k] |= ((valor >> (7 - k)) & 1u) << (7 - t);
        }
        for (int k = 0; k < 8; ++k) destino[k * q + j] |= static_cast<uint8_t>(plano[k]);
    }
}

namespace {

using Conversor = void (*)(const uint8_t*, uint8_t*, int16_t);

// A new record with the header fields every copy shares with its source, or
// null (error 2) when the heap refuses.
IMAGEN* nuevaCabecera(const IMAGEN* img) {
    IMAGEN* n = MEMreservarCAB(nullptr);
    if (n == nullptr) {
        ERRORponer(2);
        return nullptr;
    }
    if (img->paletaPropia != 0) {
        const int entradas = std::clamp<int>(img->colores, 0, 256);
        std::memcpy(n->paleta, img->paleta, static_cast<size_t>(entradas) * 3);
    }
    std::memcpy(n->nombre, img->nombre, sizeof n->nombre);
    n->ancho = img->ancho;
    n->alto = img->alto;
    n->formato = img->formato;
    n->colores = img->colores;
    n->paletaPropia = img->paletaPropia;
    // The layout and line length are the caller's; a plain copy keeps them.
    n->modo = img->modo;
    n->bytes = img->bytes;
    return n;
}

// Every line of origen through convertir (or copied as it is when convertir
// is null) into destino, one line at a time.
void copiarLineas(IMAGEN* origen, IMAGEN* destino, Conversor convertir) {
    std::array<uint8_t, TAM_LINEA> leida{};
    std::array<uint8_t, TAM_LINEA> escrita{};
    for (int16_t fila = 0; fila < origen->alto; ++fila) {
        MEMleer(leida.data(), fila, origen);
        if (convertir == nullptr) {
            MEMescribir(leida.data(), fila, destino);
            continue;
        }
        convertir(leida.data(), escrita.data(), origen->ancho);
        MEMescribir(escrita.data(), fila, destino);
    }
}

}  // namespace

IMAGEN* VIDEOvision(IMAGEN* img) {
    if (img == nullptr) {
        ERRORponer(1);
        return nullptr;
    }
    IMAGEN* n = nuevaCabecera(img);
    if (n == nullptr) return img;

    const int16_t p = DePixelsABytes(img->ancho);
    Conversor convertir = nullptr;
    if (img->modo == MODO_MONO) {
        n->modo = MODO_VGA;
        n->bytes = img->ancho;
        n->paletaPropia = 1;
        convertir = MONOaVGA;
    } else if (img->modo == MODO_EGA) {
        n->modo = MODO_VGA;
        n->bytes = img->ancho;
        convertir = EGAaVGA;
    } else if (img->modo != MODO_VGA || img->colores > 16) {
        MEMliberar(n);
        ERRORponer(2);
        return img;
    } else if (img->colores > 2) {
        n->modo = MODO_EGA;
        n->bytes = static_cast<int16_t>(4 * p);
        convertir = VGAaEGA;
    } else {
        n->modo = MODO_MONO;
        n->bytes = p;
        convertir = VGAaMONO;
    }

    n = MEMreservar(n);
    if (n == nullptr) {
        ERRORponer(2);
        return img;
    }
    if (img->modo == MODO_MONO) {
        n->paleta[0][0] = n->paleta[0][1] = n->paleta[0][2] = 0;
        n->paleta[1][0] = n->paleta[1][1] = n->paleta[1][2] = 255;
    }
    copiarLineas(img, n, convertir);
    MEMliberar(img);
    return n;
}

IMAGEN* IMAGENduplicar(IMAGEN* img) {
    if (img == nullptr) {
        ERRORponer(1);
        return nullptr;
    }
    IMAGEN* n = nuevaCabecera(img);
    if (n == nullptr) return nullptr;
    n = MEMreservar(n);
    if (n == nullptr) {
        ERRORponer(2);
        return nullptr;
    }
    copiarLineas(img, n, nullptr);
    return n;
}

uint8_t* VIDEOinvertirPaleta(uint8_t* paleta, int16_t n) {
    for (int i = 0; i < n; ++i) std::swap(paleta[3 * i], paleta[3 * i + 2]);
    return paleta;
}
