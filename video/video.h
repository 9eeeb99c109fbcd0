// Graphics start-up and the full-screen image viewer.
#pragma once
#include <cstdint>

#include "store/imagen.h"

int16_t VIDEOiniciar();
void VIDEOcerrar();
// Shows the image until the user leaves; 1, or 0 with error 1 for no image.
int16_t VIDEOver(IMAGEN* img);
void VIDEOverMONO(IMAGEN* img, int16_t x, int16_t y);
void VIDEOverEGA(IMAGEN* img, int16_t x, int16_t y);
void VIDEOverVGA(IMAGEN* img, int16_t x, int16_t y);
void VIDEOmodoVGA();
// Loads n palette entries into the colour registers: tipo 1 the 16-colour
// mode, tipo 2 mode 13h; any other tipo does nothing.
void VIDEOponerPaleta(const uint8_t* paleta, int16_t n, int16_t tipo);
void CrearPaletaGris(uint8_t* paleta, int16_t n);
