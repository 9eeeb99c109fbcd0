// The button table of the main screen in tests that run the program
// in-process: the radio-group marks it starts with, and a scripted click on a
// button.
#pragma once
#include "comun/entrada.h"
#include "ui/tecla.h"

namespace prueba {

// Puts back the marks of the radio groups at program start (drive C:, PCX,
// extended memory, Epson, printer, Bayer, ACEPTAR), every other button unmarked.
inline void marcas_iniciales() {
    for (auto& tecla : t) tecla.estado = 0;
    for (int i : {20, 22, 35, 39, 42, 43, 48}) t[i].estado = 1;
}

// A script step of entrada: a click at the centre of button i.
inline void clic_boton(int i, int botones = entrada::IZQUIERDO) {
    entrada::clic(t[i].x + t[i].ancho / 2, t[i].y + t[i].alto / 2, botones);
}

}  // namespace prueba
