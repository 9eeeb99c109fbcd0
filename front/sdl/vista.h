// Where the emulated monitor lies in the window: the whole-number scale of
// the window, the 4:3 picture area inside any surface (letterbox), and
// window points as 640 x 480 screen coordinates.
#pragma once
#include <optional>

namespace frente {

constexpr int ANCHO_MONITOR = 640;
constexpr int ALTO_MONITOR = 480;

struct Area {
    int x = 0;
    int y = 0;
    int ancho = 0;
    int alto = 0;
};

// The largest whole number n such that a 640n x 480n window fits a desktop
// of that size; at least 1.
int escala_ventana(int ancho_escritorio, int alto_escritorio);

// The scale asked for in ZURK_ESCALA: a whole number from 1 to 16, else none.
std::optional<int> escala_pedida(const char* valor);

// The largest 4:3 area centred in a surface of that size (the rest is the
// black border).
Area area_monitor(int ancho, int alto);

// A point of the surface as screen coordinates 0..639, 0..479 (points in the
// border go to the nearest edge).
void a_pantalla(const Area& area, int x, int y, int& px, int& py);

// The first point of the surface that shows screen point px, py.
void a_superficie(const Area& area, int px, int py, int& x, int& y);

}  // namespace frente
