// The image record, its line layouts and the line-store interface.
//
// Every image is one IMAGEN whose lines live, one stored line at a time, in the
// store of the memory kind in force: expanded memory, extended memory or a
// temporary disk file. Callers move single lines with MEMleer and MEMescribir
// through buffers of TAM_LINEA bytes.
#pragma once
#include <cstdint>
#include <cstdio>

// Longest stored line, and the size of every line buffer in the program.
constexpr int TAM_LINEA = 1024;

// Format codes; 7 is a name with none of the seven extensions.
constexpr int16_t FORMATO_MAC = 0;
constexpr int16_t FORMATO_PCX = 1;
constexpr int16_t FORMATO_GIF = 2;
constexpr int16_t FORMATO_TIFF = 3;
constexpr int16_t FORMATO_IMG = 4;
constexpr int16_t FORMATO_TGA = 5;
constexpr int16_t FORMATO_BMP = 6;
constexpr int16_t FORMATO_DESCONOCIDO = 7;

// Line layouts.
constexpr int16_t MODO_MONO = 0;  // packed bits, leftmost pixel in the top bit
constexpr int16_t MODO_EGA = 1;   // four bit planes one after another
constexpr int16_t MODO_VGA = 2;   // one byte per pixel

// Memory kinds.
constexpr int16_t MEM_EMS = 1;
constexpr int16_t MEM_XMS = 2;
constexpr int16_t MEM_VMS = 3;

// Where one line lies in expanded memory.
struct POSICION_EMS {
    uint16_t pagina;          // logical page of the handle
    uint16_t desplazamiento;  // offset of the line's first byte in that page
};

struct MEMORIA_EMS {
    POSICION_EMS* tabla;  // one entry per line; null = no storage
    int16_t handle;
};

struct MEMORIA_XMS {
    int16_t handle;  // one block, line i at i * bytes; -1 = no storage
};

struct MEMORIA_VMS {
    FILE* fichero;   // open stream of the temporary file; null = no storage
    char ruta[128];  // the temporary file's path
};

union MEMORIA {
    MEMORIA_EMS ems;
    MEMORIA_XMS xms;
    MEMORIA_VMS vms;
};

struct IMAGEN {
    char nombre[80];       // file name as the user gave it
    int16_t formato;       // FORMATO_*
    int16_t modo;          // MODO_*
    int16_t ancho;         // width in pixels
    int16_t alto;          // height in lines
    int16_t colores;       // palette entries in use
    int16_t bytes;         // length of every stored line, 1 to 1024
    uint8_t paletaPropia;  // 1: paleta holds the image's own colours
    MEMORIA memoria;
    uint8_t paleta[256][3];  // R, G, B, 0 to 255
};

// Selects the memory kind: '#' extended, '$' expanded, '%' disk file; any other
// value changes nothing. Returns the kind in force (0 while none was selected).
int16_t MEMSeleccionar(int16_t tipo);

// A new record with an empty descriptor for the kind in force, or null. The
// argument is not used.
IMAGEN* MEMreservarCAB(IMAGEN* img);

// Reserves alto lines of bytes bytes; on failure releases the record and
// returns null.
IMAGEN* MEMreservar(IMAGEN* img);

// Releases the line storage and the record; always returns null.
IMAGEN* MEMliberar(IMAGEN* img);

// Bytes that hold n one-bit pixels.
int16_t DePixelsABytes(int16_t n);

// Copy stored line fila to or from buffer; 1, or 0 when the backend refused.
int16_t MEMleer(uint8_t* buffer, int16_t fila, IMAGEN* img);
int16_t MEMescribir(const uint8_t* buffer, int16_t fila, IMAGEN* img);
