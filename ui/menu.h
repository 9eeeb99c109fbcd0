// The main screen, the step of the selection loop that turns one event into a
// command code, and the small modal dialogs of the commands.
#pragma once
#include <cstdint>

#include "store/imagen.h"

// The action record shared with the command loop.
struct ACCION {
    int16_t codigo;    // command code last chosen: 0 to 15, 28 or 29
    int16_t formato;   // format code of nombre: 0 to 6, 7 for an unknown extension
    char nombre[80];   // current file name or search pattern, a full path
};

extern ACCION accion;

// Installs the critical-error handler, resets the mouse, selects extended
// memory and sets accion to the current directory with the pattern *.PCX.
// 1 when the interface can run, 0 when there is no usable mouse.
int16_t MENUinicio();

// Draws the whole main screen and reads the directory of accion.nombre.
void MENUponer();

// Waits for one event and either handles it in the file panel (-1, or 19 for
// drive B: without a second floppy drive) or returns a command code.
int16_t MENUopcion(ACCION* a);

// The print dialog: 38 accepted (type 39 Epson, 40 PostScript; destination
// "IMPRESORA" or a name ending in ".PRN", at least 128 bytes) or -1.
int16_t MENUimprimirPoner(int16_t* tipo, char* destino);

// The memory dialog: 35 extended, 36 expanded, 37 disk file, or -1.
int16_t MENUmemoriaPoner();

// The black-and-white dialog: 43 BAYER, 44 FLOYD, 45 STUCKI, 46 BURKES, or -1.
int16_t MENUByNPoner();

// The scale dialog, factors in percent from 0 to 200: 34 accepted or -1.
int16_t MENUescalaPoner(int16_t* x, int16_t* y);

// The colour-count dialog, powers of two from 2 to 256: 9 accepted or -1.
int16_t MENUcoloresPoner(int16_t* n);

// The information box of an image; error 1 without one. Always -1.
int16_t MENUInformar(const IMAGEN* img);

// The confirmation box: 1 accepted, 0 refused. nombre, when neither null nor
// empty, is an editable buffer of at least 80 bytes shown in a field; an
// edit stays in it also when the box is refused.
int16_t MENUconfirmar(const char* titulo, const char* texto, char* nombre);

// Erases dialog panel k and shows the mouse cursor.
void MENUquitar(int16_t k);
