// Mirroring an image left-right and top-bottom, in place.
#pragma once
#include <cstdint>

#include "store/imagen.h"

// Mirrors every line left-right; returns img (null with error 1 for no image).
IMAGEN* VIDEOinvertirHorizontal(IMAGEN* img);
// Exchanges line i with line alto - 1 - i; returns img (null with error 1).
IMAGEN* VIDEOinvertirVertical(IMAGEN* img);
// Mirrors one line of img's layout in linea; returns linea.
uint8_t* VIDEOinvertirLinea(const IMAGEN* img, uint8_t* linea);
// Reverses the bits of one byte; returns b.
uint8_t* ByteInvertir(uint8_t* b);
// Exchanges two bytes.
void cambiar(uint8_t* a, uint8_t* b);
