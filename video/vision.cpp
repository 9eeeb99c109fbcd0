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

constexpr uint8_t mascara(int i) { return static_cast<uint8_t>(0x80u >> (i & 7)); }

// Clears the destination line and gives the number of pixels to convert:
// ancho, bounded so that no source or destination index leaves a line
// buffer of TAM_LINEA bytes (limite is the widest line the layouts allow).
int preparar(uint8_t* destino, int16_t ancho, int limite) {
    std::memset(destino, 0, TAM_LINEA);
    return std::clamp<int>(ancho, 0, limite);
}

// Bytes of one packed line or plane of n pixels.
int plano(int n) { return DePixelsABytes(static_cast<int16_t>(n)); }

}  // namespace

void MONOaVGA(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    const int n = preparar(destino, ancho, TAM_LINEA);
    for (int i = 0; i < n; ++i)
        destino[i] = (origen[i >> 3] & mascara(i)) ? 1 : 0;
}

void VGAaMONO(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    const int n = preparar(destino, ancho, TAM_LINEA);
    for (int i = 0; i < n; ++i)
        if (origen[i] != 0) destino[i >> 3] |= mascara(i);
}

void EGAaVGA(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    const int n = preparar(destino, ancho, TAM_LINEA);
    const int p = plano(n);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
            if (origen[k * p + (i >> 3)] & mascara(i)) destino[i] |= static_cast<uint8_t>(1u << k);
}

void VGAaEGA(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    const int n = preparar(destino, ancho, TAM_LINEA);
    const int p = plano(n);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
            if (origen[i] & (1u << k)) destino[k * p + (i >> 3)] |= mascara(i);
}

void EGAdePlanoaPixel(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    // Four planes of a 2048-pixel line fill a line buffer.
    const int n = preparar(destino, ancho, 2 * TAM_LINEA);
    const int p = plano(n);
    for (int i = 0; i < n; ++i) {
        const int desplazamiento = (i & 1) ? 0 : 4;
        for (int k = 0; k < 4; ++k)
            if (origen[k * p + (i >> 3)] & mascara(i))
                destino[i >> 1] |= static_cast<uint8_t>(1u << (k + desplazamiento));
    }
}

// The eight-plane layout takes ancho / 8 bytes per plane, rounded down.
void VGAdePlanoaPixel(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    const int n = preparar(destino, ancho, TAM_LINEA);
    const int q = n >> 3;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 8; ++k)
            if (origen[k * q + (i >> 3)] & mascara(i)) destino[i] |= static_cast<uint8_t>(0x80u >> k);
}

void VGAdePixelaPlano(const uint8_t* origen, uint8_t* destino, int16_t ancho) {
    const int n = preparar(destino, ancho, TAM_LINEA);
    const int q = n >> 3;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 8; ++k)
            if (origen[i] & (0x80u >> k)) destino[k * q + (i >> 3)] |= mascara(i);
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
