// Small images for tests: build an IMAGEN in the store of the kind in force
// from its stored lines, and read its lines back.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "store/imagen.h"

namespace prueba {

using Linea = std::vector<uint8_t>;
using Lineas = std::vector<Linea>;

// Pixel i of a packed line or plane (bit 7 of a byte leftmost).
inline bool bitPixel(const uint8_t* plano, int i) { return (plano[i >> 3] & (0x80u >> (i & 7))) != 0; }
inline void ponerPixel(uint8_t* plano, int i) { plano[i >> 3] |= static_cast<uint8_t>(0x80u >> (i & 7)); }

// A new image named "PRUEBA.PCX" (format PCX, no palette of its own, palette
// zeroed) with one stored line per entry of lineas, each cut or padded with
// zeros to bytes. Null when the store refuses (the store has then released
// the record).
inline IMAGEN* crearImagen(int16_t modo, int16_t ancho, int16_t bytes, int16_t colores,
                           const Lineas& lineas) {
    IMAGEN* img = MEMreservarCAB(nullptr);
    if (img == nullptr) return nullptr;
    std::memset(img->nombre, 0, sizeof img->nombre);
    std::strcpy(img->nombre, "PRUEBA.PCX");
    img->formato = FORMATO_PCX;
    img->modo = modo;
    img->ancho = ancho;
    img->alto = static_cast<int16_t>(lineas.size());
    img->colores = colores;
    img->bytes = bytes;
    img->paletaPropia = 0;
    std::memset(img->paleta, 0, sizeof img->paleta);
    img = MEMreservar(img);
    if (img == nullptr) return nullptr;
    for (size_t fila = 0; fila < lineas.size(); ++fila) {
        std::array<uint8_t, TAM_LINEA> buffer{};
        const size_t n = std::min<size_t>(lineas[fila].size(), static_cast<size_t>(bytes));
        std::copy_n(lineas[fila].begin(), n, buffer.begin());
        MEMescribir(buffer.data(), static_cast<int16_t>(fila), img);
    }
    return img;
}

// Stored line fila of img, bytes bytes long.
inline Linea leerLinea(IMAGEN* img, int16_t fila) {
    std::array<uint8_t, TAM_LINEA> buffer{};
    MEMleer(buffer.data(), fila, img);
    return Linea(buffer.begin(), buffer.begin() + img->bytes);
}

// Every stored line of img, in order.
inline Lineas leerLineas(IMAGEN* img) {
    Lineas lineas;
    for (int16_t fila = 0; fila < img->alto; ++fila) lineas.push_back(leerLinea(img, fila));
    return lineas;
}

}  // namespace prueba
