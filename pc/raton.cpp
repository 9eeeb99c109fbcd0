// The mouse driver (INT 33h functions 0, 1, 2 and 5).
#include "pc/raton.h"

#include <algorithm>
#include <array>

namespace pc {
namespace {

constexpr int ANCHO = 640, ALTO = 480;
constexpr int BOTONES = 3;  // left, right, middle: state bits 1, 2, 4
constexpr int MAX_PULSACIONES = 0xFFFF;  // the driver's count is one word

struct Pulsacion {
    int x = 0, y = 0;  // where the button last went down
    int veces = 0;     // presses since the last function 5 for it
};

struct Raton {
    bool instalado = true;
    int contador = -1;  // the cursor shows while it is 0
    int x = 0, y = 0;
    int botones = 0;
    std::array<Pulsacion, BOTONES> pulsaciones{};
};

Raton raton;

}  // namespace

void raton_instalar(bool presente) { raton.instalado = presente; }

int raton_reset(int* botones) {
    if (!raton.instalado) {
        *botones = 0;
        return 0;
    }
    raton.contador = -1;
    raton.pulsaciones = {};
    *botones = 2;
    return 0xFFFF;
}

void raton_mostrar() {
    if (raton.instalado && raton.contador < 0) ++raton.contador;
}

void raton_ocultar() {
    if (raton.instalado) --raton.contador;
}

int raton_pulsar(int boton, int* x, int* y, int* pulsaciones) {
    if (pulsaciones) *pulsaciones = 0;
    if (!raton.instalado) return 0;
    if (boton >= 0 && boton < BOTONES) {
        Pulsacion& p = raton.pulsaciones[boton];
        *x = p.x;
        *y = p.y;
        if (pulsaciones) *pulsaciones = p.veces;
        p.veces = 0;
    }
    return raton.botones;
}

void raton_mover(int x, int y, int botones) {
    raton.x = std::clamp(x, 0, ANCHO - 1);
    raton.y = std::clamp(y, 0, ALTO - 1);
    botones &= (1 << BOTONES) - 1;
    for (int b = 0; b < BOTONES; ++b) {
        if ((botones & ~raton.botones) & (1 << b)) {
            Pulsacion& p = raton.pulsaciones[b];
            p = {raton.x, raton.y, std::min(p.veces + 1, MAX_PULSACIONES)};
        }
    }
    raton.botones = botones;
}

bool raton_cursor_visible() { return raton.instalado && raton.contador == 0; }

void raton_posicion(int* x, int* y) {
    *x = raton.x;
    *y = raton.y;
}

}  // namespace pc
