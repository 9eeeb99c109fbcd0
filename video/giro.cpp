// Mirroring an image left-right and top-bottom, in place in its line store.
#include "video/giro.h"

#include <algorithm>
#include <array>

#include "shell/error.h"

namespace {

// Shifts a bit string of longitud bytes left by n bits, filling with 0.
void desplazar(uint8_t* linea, int longitud, int n) {
    const int saltar = n >> 3;
    const int resto = n & 7;
    auto byte = [&](int j) { return j < longitud ? linea[j] : uint8_t{0}; };
    for (int j = 0; j < longitud; ++j) {
        const unsigned alto = byte(j + saltar);
        const unsigned bajo = byte(j + saltar + 1);
        linea[j] = static_cast<uint8_t>(resto == 0 ? alto : (alto << resto) | (bajo >> (8 - resto)));
    }
}

// Mirrors a packed line (or one plane) of longitud bytes holding ancho
// pixels: the whole byte string is reversed as a bit string, then shifted
// back over the fill bits that were beyond the last pixel, so pixel i lands
// on ancho - 1 - i and the fill bits stay after the last pixel.
void invertirBits(uint8_t* linea, int longitud, int16_t ancho) {
    for (int j = 0; j < longitud / 2; ++j) {
        uint8_t* izquierdo = &linea[j];
        uint8_t* derecho = &linea[longitud - 1 - j];
        cambiar(ByteInvertir(izquierdo), ByteInvertir(derecho));
    }
    if (longitud % 2 != 0) ByteInvertir(&linea[longitud / 2]);
    const int relleno = longitud * 8 - ancho;
    if (relleno > 0) desplazar(linea, longitud, relleno);
}

}  // namespace

uint8_t* ByteInvertir(uint8_t* b) {
    unsigned v = *b;
    v = ((v & 0xF0u) >> 4) | ((v & 0x0Fu) << 4);
    v = ((v & 0xCCu) >> 2) | ((v & 0x33u) << 2);
    v = ((v & 0xAAu) >> 1) | ((v & 0x55u) << 1);
    *b = static_cast<uint8_t>(v);
    return b;
}

void cambiar(uint8_t* a, uint8_t* b) {
    const uint8_t t = *a;
    *a = *b;
    *b = t;
}

uint8_t* VIDEOinvertirLinea(const IMAGEN* img, uint8_t* linea) {
    // A line never reaches beyond its TAM_LINEA-byte buffer.
    const int bytes = std::clamp<int>(img->bytes, 0, TAM_LINEA);
    switch (img->modo) {
        case MODO_MONO:
            invertirBits(linea, bytes, img->ancho);
            break;
        case MODO_EGA: {
            const int p = bytes / 4;
            for (int k = 0; k < 4; ++k) invertirBits(linea + k * p, p, img->ancho);
            break;
        }
        case MODO_VGA: {
            const int ancho = std::clamp<int>(img->ancho, 0, TAM_LINEA);
            for (int j = 0; j < ancho / 2; ++j) cambiar(&linea[j], &linea[ancho - 1 - j]);
            break;
        }
        default:
            break;
    }
    return linea;
}

IMAGEN* VIDEOinvertirHorizontal(IMAGEN* img) {
    if (img == nullptr) {
        ERRORponer(1);
        return nullptr;
    }
    std::array<uint8_t, TAM_LINEA> linea{};
    for (int16_t fila = 0; fila < img->alto; ++fila) {
        MEMleer(linea.data(), fila, img);
        VIDEOinvertirLinea(img, linea.data());
        MEMescribir(linea.data(), fila, img);
    }
    return img;
}

IMAGEN* VIDEOinvertirVertical(IMAGEN* img) {
    if (img == nullptr) {
        ERRORponer(1);
        return nullptr;
    }
    std::array<uint8_t, TAM_LINEA> a{};
    std::array<uint8_t, TAM_LINEA> b{};
    for (int16_t fila = 0; fila < img->alto / 2; ++fila) {
        const auto opuesta = static_cast<int16_t>(img->alto - 1 - fila);
        MEMleer(a.data(), fila, img);
        MEMleer(b.data(), opuesta, img);
        MEMescribir(a.data(), opuesta, img);
        MEMescribir(b.data(), fila, img);
    }
    return img;
}
