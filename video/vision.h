// Conversions between the three line layouts, whole-image layout switch,
// image copy and palette byte-order swap.
//
// Every line converter clears TAM_LINEA bytes of its destination before
// writing, so destinations must hold TAM_LINEA bytes; sources are only read.
#pragma once
#include <cstdint>

#include "store/imagen.h"

// Packed bits -> bytes (1 where the bit is set).
void MONOaVGA(const uint8_t* origen, uint8_t* destino, int16_t ancho);
// Bytes -> packed bits (set where the byte is not 0).
void VGAaMONO(const uint8_t* origen, uint8_t* destino, int16_t ancho);
// Four planes -> bytes 0 to 15.
void EGAaVGA(const uint8_t* origen, uint8_t* destino, int16_t ancho);
// Bytes -> four planes from bits 0 to 3.
void VGAaEGA(const uint8_t* origen, uint8_t* destino, int16_t ancho);
// Four planes -> packed nibbles, the even pixel in the high nibble.
void EGAdePlanoaPixel(const uint8_t* origen, uint8_t* destino, int16_t ancho);
// Eight planes of ancho / 8 bytes (plane 0 the top bit) -> bytes.
void VGAdePlanoaPixel(const uint8_t* origen, uint8_t* destino, int16_t ancho);
// Bytes -> eight planes of ancho / 8 bytes.
void VGAdePixelaPlano(const uint8_t* origen, uint8_t* destino, int16_t ancho);

// The image in the other layout: a new record that replaces img (img is
// released), or img unchanged with error 2 when the conversion is not done.
IMAGEN* VIDEOvision(IMAGEN* img);

// A new record with the same header, palette and lines, or null (error 1 for
// no image, 2 for no memory).
IMAGEN* IMAGENduplicar(IMAGEN* img);

// Swaps the first and third byte of each of n entries; returns paleta.
uint8_t* VIDEOinvertirPaleta(uint8_t* paleta, int16_t n);
