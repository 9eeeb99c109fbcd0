// PCX files: one-plane 1-bit, four-plane 1-bit and 8-bit run-length encoded.
#pragma once
#include <cstdint>

#include "store/imagen.h"

// Loads a file into a new record, or null with the error code set; img is
// passed on to MEMreservarCAB.
IMAGEN* PCXcargar(const char* nombre, IMAGEN* img);
// Saves the image; 1, or 0 with the error code set. img is not changed.
int16_t PCXsalvar(const char* nombre, IMAGEN* img);
