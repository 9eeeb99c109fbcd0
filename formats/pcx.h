// PCX files: one-plane 1-bit, four-plane 1-bit and 8-bit run-length encoded.
//
// A one-plane 1-bit file is a MODO_MONO image, a four-plane 1-bit file a
// MODO_EGA image (the file's planes inside a line in the store's order) and
// an 8-bit file a MODO_VGA image whose palette is the file's last 768 bytes.
#pragma once
#include <cstdint>

#include "formats/lector.h"
#include "formats/salida.h"
#include "store/imagen.h"

// The 128-byte file header; two-byte fields little-endian.
struct CABECERA_PCX {
    uint8_t fabricante;    // 10
    uint8_t version;       // 5 when written here; not looked at
    uint8_t codificacion;  // 1 (run-length); not looked at
    uint8_t bitsPixel;     // bits per pixel in one plane: 1 or 8
    uint16_t xmin;
    uint16_t ymin;
    uint16_t xmax;
    uint16_t ymax;
    uint16_t resolucionH;  // written as the width in pixels
    uint16_t resolucionV;  // written as the height in lines
    uint8_t paleta[48];    // 16 entries R, G, B: four-plane files
    uint8_t reservado;
    uint8_t planos;        // 1 or 4
    uint16_t bytesLinea;   // bytes per line in one plane
    uint16_t tipoPaleta;   // written as 2
    uint8_t relleno[58];
};

// The module's header record: the last one read or built.
extern CABECERA_PCX PCXcabecera;

// Loads a file into a new record, or null with the error code set; img is
// passed on to MEMreservarCAB.
IMAGEN* PCXcargar(const char* nombre, IMAGEN* img);
// Saves the image; 1, or 0 with the error code set. img is not changed. An
// earlier file of that name is replaced only when the whole file was written.
int16_t PCXsalvar(const char* nombre, IMAGEN* img);

// Reads and checks the header at the reader's position, allocates and fills
// the record (nombre is the file name) and reserves its line store. The
// record, or null with the error code set.
IMAGEN* PCXleerCabecera(IMAGEN* img, LECTOR& f, const char* nombre);
// Clears the pending run and decodes all alto lines from offset 128 into the
// store. Returns img.
IMAGEN* PCXleerImagen(IMAGEN* img, LECTOR& f);
// Decodes one line of exactly n bytes (1 to TAM_LINEA) into linea, starting
// with the run left pending by the line before and leaving pending what runs
// past its end.
void PCXleerLinea(uint8_t* linea, LECTOR& f, int16_t n);
// Forgets the pending run, as every image's data begins.
void PCXvaciarPendiente();

// Fills PCXcabecera for the image, from zero bytes.
void PCXcrearCabecera(const IMAGEN* img);
// Encodes all alto lines of the image (stops early once a write has failed).
void PCXescribirImagen(IMAGEN* img, SALIDA& f);
// Encodes one line of n bytes.
void PCXescribirLinea(const uint8_t* linea, SALIDA& f, int16_t n);
