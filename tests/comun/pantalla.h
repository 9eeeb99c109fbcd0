// The emulated screen in tests: the graphics mode brought up as the program
// does, its colour indices read back, and the screenshots of a scripted run
// read as colour indices of the default palette and as text.
//
//     ASSERT_EQ(prueba::iniciar_graficos(), pc::grOk);
//     const prueba::Pixeles antes = prueba::captura(5, 464, 634, 474);
//
//     const prueba::Png png = *sesion.foto("inicio");  // comun/sesion.h
//     EXPECT_EQ(prueba::indice(png, 0, 0), 7);         // light grey
//     EXPECT_TRUE(prueba::texto_en(png, 271, 320, "SALIR DE ZURK", 0));
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "comun/png.h"
#include "pc/bgi.h"
#include "pc/vga.h"

namespace prueba {

// --- The screen of the emulated PC ---------------------------------------------------

// Brings up the 640 x 480 16-colour mode (driver VGA, mode VGAHI) and gives
// the result graphresult() reports for it.
inline int iniciar_graficos() {
    int driver = pc::VGA, modo = pc::VGAHI;
    pc::initgraph(&driver, &modo, "");
    return pc::graphresult();
}

using Pixeles = std::vector<int>;

// The colour indices of the rectangle [x0, x1] x [y0, y1], row by row.
inline Pixeles captura(int x0, int y0, int x1, int y1) {
    Pixeles p;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) p.push_back(pc::getpixel(x, y));
    return p;
}

// --- Screenshots of a scripted run ------------------------------------------------------

// The RGB of the 16 colours of the default palette, as the emulated VGA shows them.
inline const std::array<std::array<int, 3>, 16>& colores_por_defecto() {
    static const auto tabla = [] {
        iniciar_graficos();
        for (int i = 0; i < 16; ++i) pc::vga_pintar(i, 0, i);
        std::vector<uint32_t> rgb;
        int ancho = 0, alto = 0;
        pc::vga_rgb(rgb, ancho, alto);
        std::array<std::array<int, 3>, 16> t{};
        for (int i = 0; i < 16; ++i)
            t[i] = {static_cast<int>(rgb[i] >> 16 & 0xFF), static_cast<int>(rgb[i] >> 8 & 0xFF),
                    static_cast<int>(rgb[i] & 0xFF)};
        return t;
    }();
    return tabla;
}

// The default-palette colour index of a pixel of the main screen, -1 for none.
inline int indice(const Png& png, int x, int y) {
    const auto rgb = png.pixel(x, y);
    const auto& tabla = colores_por_defecto();
    for (int i = 0; i < 16; ++i)
        if (tabla[i] == rgb) return i;
    return -1;
}

// Whether the shot shows texto at (x, y) in colour `color`: in the cells of
// its characters other than blanks, every pixel the font sets is that colour
// and no other pixel is. The text is drawn by the graphics library at the top
// left of the emulated screen to be compared.
inline testing::AssertionResult texto_en(const Png& png, int x, int y, const std::string& texto, int color) {
    colores_por_defecto();
    pc::setfillstyle(pc::SOLID_FILL, color == 0 ? 7 : 0);
    pc::bar(0, 0, 639, 9);
    pc::setcolor(color);
    pc::outtextxy(0, 0, texto.c_str());
    for (int py = 0; py < 8; ++py) {
        for (int px = 0; px < 8 * static_cast<int>(texto.size()); ++px) {
            if (texto[px / 8] == ' ') continue;
            const bool tinta = pc::vga_pixel(px, py) == color;
            if (tinta != (indice(png, x + px, y + py) == color)) {
                return testing::AssertionFailure()
                       << "\"" << texto << "\" not at (" << x << ", " << y << "): pixel (" << x + px << ", "
                       << y + py << ") is colour " << indice(png, x + px, y + py);
            }
        }
    }
    return testing::AssertionSuccess();
}

// Pixels of colour `color` inside the rectangle, both corners included.
inline int cuenta(const Png& png, int x0, int y0, int x1, int y1, int color) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += indice(png, x, y) == color;
    return n;
}

}  // namespace prueba
