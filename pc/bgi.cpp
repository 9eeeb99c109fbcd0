// The graphics library subset, drawing into the emulated VGA's planar memory.
#include "pc/bgi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "pc/fuente.h"
#include "pc/vga.h"

namespace pc {
namespace {

constexpr int ANCHO = 640, ALTO = 480;
constexpr int DETECT = 0;
constexpr int EMPTY_FILL = 0;

struct Grafico {
    int resultado = grOk;
    int color = 15;
    int relleno = 15;  // the fill colour bar and floodfill use
    int x = 0, y = 0;  // current position
};

Grafico bgi;

bool dentro(int x, int y) { return x >= 0 && x < ANCHO && y >= 0 && y < ALTO; }

// The one pixel setter of the library: every plane of the pixel, clipped.
void punto(int x, int y, int color) { vga_pintar(x, y, color); }

// A solid one-pixel line with both endpoints drawn (Bresenham).
void linea(int x0, int y0, int x1, int y1, int color) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int error = dx + dy;;) {
        punto(x0, y0, color);
        if (x0 == x1 && y0 == y1) return;
        const int doble = 2 * error;
        if (doble >= dy) { error += dy; x0 += sx; }
        if (doble <= dx) { error += dx; y0 += sy; }
    }
}

void por_defecto() { bgi = Grafico{.resultado = bgi.resultado}; }

}  // namespace

void initgraph(int* driver, int* modo, const char* /*ruta: the driver is linked in*/) {
    if (!vga_presente()) {
        bgi.resultado = *driver = grNotDetected;
        return;
    }
    if (*driver == DETECT) {
        *driver = VGA;
        *modo = VGAHI;
    }
    if (*driver != VGA || *modo != VGAHI) {
        bgi.resultado = *driver = grInvalidMode;
        return;
    }
    bgi.resultado = grOk;
    setgraphmode(VGAHI);
}

int graphresult() { return std::exchange(bgi.resultado, grOk); }

void closegraph() { textmode(3); }

void setgraphmode(int modo) {
    if (modo != VGAHI || !vga_presente()) {
        bgi.resultado = grInvalidMode;
        return;
    }
    int10_modo(0x12);
    por_defecto();
}

void cleardevice() {
    for (int y = 0; y < ALTO; ++y)
        for (int x = 0; x < ANCHO; ++x) punto(x, y, 0);
    bgi.x = bgi.y = 0;
}

void setcolor(int color) { bgi.color = color & 15; }

void setfillstyle(int patron, int color) { bgi.relleno = patron == EMPTY_FILL ? 0 : color & 15; }

void bar(int izquierda, int arriba, int derecha, int abajo) {
    // Corners in either order; what lies off the screen is not walked.
    const int x0 = std::max(std::min(izquierda, derecha), 0), x1 = std::min(std::max(izquierda, derecha), ANCHO - 1);
    const int y0 = std::max(std::min(arriba, abajo), 0), y1 = std::min(std::max(arriba, abajo), ALTO - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) punto(x, y, bgi.relleno);
}

void rectangle(int izquierda, int arriba, int derecha, int abajo) {
    linea(izquierda, arriba, derecha, arriba, bgi.color);
    linea(derecha, arriba, derecha, abajo, bgi.color);
    linea(derecha, abajo, izquierda, abajo, bgi.color);
    linea(izquierda, abajo, izquierda, arriba, bgi.color);
}

void moveto(int x, int y) {
    bgi.x = x;
    bgi.y = y;
}

void linerel(int dx, int dy) {
    linea(bgi.x, bgi.y, bgi.x + dx, bgi.y + dy, bgi.color);
    moveto(bgi.x + dx, bgi.y + dy);
}

// Fills the 4-connected region around the seed of pixels that are not the
// border colour, a run of a row at a time with an explicit stack of seeds.
// Pixels already filled are marked, so a fill colour that also occurs inside
// the region (or equals the border) cannot loop or stop the fill.
void floodfill(int x, int y, int borde) {
    borde &= 15;
    if (!dentro(x, y) || getpixel(x, y) == borde) return;
    std::vector<bool> hecho(ANCHO * ALTO);
    const auto libre = [&](int px, int py) {
        return dentro(px, py) && !hecho[py * ANCHO + px] && getpixel(px, py) != borde;
    };
    std::vector<std::pair<int, int>> semillas{{x, y}};
    while (!semillas.empty()) {
        auto [sx, sy] = semillas.back();
        semillas.pop_back();
        if (!libre(sx, sy)) continue;
        int izquierda = sx, derecha = sx;
        while (libre(izquierda - 1, sy)) --izquierda;
        while (libre(derecha + 1, sy)) ++derecha;
        for (int px = izquierda; px <= derecha; ++px) {
            hecho[sy * ANCHO + px] = true;
            punto(px, sy, bgi.relleno);
        }
        for (int fila : {sy - 1, sy + 1}) {
            for (int px = izquierda; px <= derecha; ++px)
                if (libre(px, fila) && (px == izquierda || !libre(px - 1, fila))) semillas.emplace_back(px, fila);
        }
    }
}

void outtextxy(int x, int y, const char* texto) {
    for (const char* c = texto; *c != '\0'; ++c, x += 8) {
        const uint8_t* filas = glifo(static_cast<uint8_t>(*c));
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b)
                if (filas[r] & (0x80 >> b)) punto(x + b, y + r, bgi.color);
    }
}

int textwidth(const char* texto) { return 8 * static_cast<int>(std::strlen(texto)); }

void getpalette(palettetype* paleta) {
    paleta->size = 16;
    for (int i = 0; i < 16; ++i) paleta->colors[i] = static_cast<int8_t>(vga_atributo(i));
}

void setrgbpalette(int color, int r, int g, int b) {
    vga_poner_dac(color, static_cast<uint8_t>(r & 0x3F), static_cast<uint8_t>(g & 0x3F), static_cast<uint8_t>(b & 0x3F));
}

void textmode(int /*modo: only 80-column colour text is offered*/) { int10_modo(0x03); }

int getpixel(int x, int y) { return vga_modo() == ModoVideo::planar640 ? vga_pixel(x, y) : 0; }

}  // namespace pc
