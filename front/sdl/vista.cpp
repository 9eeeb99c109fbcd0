// Where the emulated monitor lies in the window.
#include "front/sdl/vista.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace frente {

// Pure geometry between the 640 x 480 screen and a surface of any size. area_monitor yields the
// picture area that a_pantalla and a_superficie then use to convert points in either direction.
// All divisions are on integers, so the rounding direction matters.
int escala_ventana(int ancho_escritorio, int alto_escritorio) {
    return std::max(1, std::min(ancho_escritorio / ANCHO_MONITOR, alto_escritorio / ALTO_MONITOR));
}

std::optional<int> escala_pedida(const char* valor) {
    if (!valor) return {};
    int n = 0;
    const char* fin = valor + std::strlen(valor);
    auto [p, e] = std::from_chars(valor, fin, n);
    // Requiring p to reach the end rejects text such as "2x".
    if (e != std::errc{} || p != fin || n < 1 || n > 16) return {};
    return n;
}

Area area_monitor(int ancho, int alto) {
    Area a;
    // Compares the proportions without dividing. For 1920 x 1080, 921600 > 691200, so the height
    // rules: the area is 1440 x 1080 at x = 240.
    if (ancho * ALTO_MONITOR > alto * ANCHO_MONITOR) {
        a.alto = alto;
        a.ancho = alto * ANCHO_MONITOR / ALTO_MONITOR;
    } else {
        a.ancho = ancho;
        a.alto = ancho * ALTO_MONITOR / ANCHO_MONITOR;
    }
    a.x = (ancho - a.ancho) / 2;
    a.y = (alto - a.alto) / 2;
    return a;
}

void a_pantalla(const Area& area, int x, int y, int& px, int& py) {
    auto eje = [](int v, int origen, int largo, int pantalla) {
        // An empty area would otherwise divide by zero.
        if (largo <= 0 || v < origen) return 0;
        return std::min(static_cast<int>(static_cast<long long>(v - origen) * pantalla / largo), pantalla - 1);
    };
    px = eje(x, area.x, area.ancho, ANCHO_MONITOR);
    py = eje(y, area.y, area.alto, ALTO_MONITOR);
}

void a_superficie(const Area& area, int px, int py, int& x, int& y) {
    // The first surface point that a_pantalla takes to px, py.
    auto eje = [](int p, int origen, int largo, int pantalla) {
        // Rounds up: with origin 240 and width 1440, p = 337 gives 999, which a_pantalla takes
        // back to 337, while 998 gives 336. p is not clamped, so the arrow's far corner may pass
        // the edge.
        return origen + static_cast<int>((static_cast<long long>(p) * largo + pantalla - 1) / pantalla);
    };
    x = eje(px, area.x, area.ancho, ANCHO_MONITOR);
    y = eje(py, area.y, area.alto, ALTO_MONITOR);
}

}  // namespace frente
