// The SDL window that shows the emulated monitor.
#include "front/sdl/ventana.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "pc/raton.h"
#include "pc/vga.h"

namespace frente {
namespace {

// Each frame takes the VGA picture as 32-bit pixels, compares it and the mouse state with what was
// last shown, and only on a difference scales it into the 4:3 area, draws the arrow on top and
// presents it. The SDL objects and the last shown state are shared by all the functions here.
// ventana_abrir must succeed first; until then presenting and switching to full screen do nothing.
SDL_Window* ventana = nullptr;
SDL_Renderer* pintor = nullptr;
SDL_Texture* imagen = nullptr;
SDL_Texture* cursor = nullptr;
int ancho_imagen = 0, alto_imagen = 0;
std::vector<uint32_t> pixeles;

// What the window shows now, so that an unchanged picture is not drawn again.
struct Mostrado {
    std::vector<uint32_t> pixeles;
    bool cursor = false;
    // Stay at -1 while the cursor is hidden.
    int x = -1, y = -1;
    bool valido = false;  // false: draw at the next frame whatever it holds
};
Mostrado mostrado;

// The usual arrow pointer of the mouse driver in 640 x 480 pixels, hot spot
// at the tip: # black outline, o white.
constexpr std::array<std::string_view, 19> FLECHA = {
    "#           ",
    "##          ",
    "#o#         ",
    "#oo#        ",
    "#ooo#       ",
    "#oooo#      ",
    "#ooooo#     ",
    "#oooooo#    ",
    "#ooooooo#   ",
    "#oooooooo#  ",
    "#ooooooooo# ",
    "#oooooo#####",
    "#ooo#oo#    ",
    "#oo# #oo#   ",
    "#o#  #oo#   ",
    "##    #oo#  ",
    "#     #oo#  ",
    "       #oo# ",
    "        ##  ",
};
constexpr int ANCHO_FLECHA = static_cast<int>(FLECHA[0].size());
constexpr int ALTO_FLECHA = static_cast<int>(FLECHA.size());

SDL_Texture* crear_cursor() {
    std::vector<uint32_t> argb;
    for (auto fila : FLECHA)
        for (char ch : fila) argb.push_back(ch == '#' ? 0xFF000000u : ch == 'o' ? 0xFFFFFFFFu : 0u);
    SDL_Texture* t = SDL_CreateTexture(pintor, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       ANCHO_FLECHA, ALTO_FLECHA);
    if (!t) return nullptr;
    // The pitch is in bytes: 12 pixels of 4 bytes make 48 per row.
    SDL_UpdateTexture(t, nullptr, argb.data(), ANCHO_FLECHA * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// These drivers start without error but show nothing to the user, so success of the video start
// alone does not prove there is a display.
bool sin_pantalla(const char* driver) {
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

void dibujar_cursor(const Area& a) {
    if (!cursor || !pc::raton_cursor_visible()) return;
    int px = 0, py = 0, x = 0, y = 0, x2 = 0, y2 = 0;
    pc::raton_posicion(&px, &py);
    a_superficie(a, px, py, x, y);
    // Both corners are mapped, so the arrow scales with the picture: in a 1280 x 960 area at 0, 0,
    // the position 10, 20 gives a 24 x 38 rectangle at 20, 40.
    a_superficie(a, px + ANCHO_FLECHA, py + ALTO_FLECHA, x2, y2);
    SDL_Rect destino{x, y, x2 - x, y2 - y};
    SDL_RenderCopy(pintor, cursor, nullptr, &destino);
}

// Whether the picture or the cursor differ from what the window shows, and
// if so, takes them as shown.
bool cambiado() {
    bool visible = pc::raton_cursor_visible();
    int x = -1, y = -1;
    // A hidden cursor keeps -1, -1, so moving the mouse then causes no redraw.
    if (visible) pc::raton_posicion(&x, &y);
    if (mostrado.valido && mostrado.pixeles == pixeles && mostrado.cursor == visible && mostrado.x == x &&
        mostrado.y == y)
        return false;
    // Copied, not moved: ventana_presentar still uploads pixeles after this.
    mostrado = {.pixeles = pixeles, .cursor = visible, .x = x, .y = y, .valido = true};
    return true;
}

}  // namespace

bool ventana_abrir(std::optional<int> escala) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (sin_pantalla(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The starting size yields scale 1 if neither call below fills it in.
    SDL_Rect util{0, 0, ANCHO_MONITOR, ALTO_MONITOR};
    if (SDL_GetDisplayUsableBounds(0, &util) != 0) SDL_GetDisplayBounds(0, &util);
    int n = escala.value_or(escala_ventana(util.w, util.h));
    // Must come before any texture is created, since SDL reads the hint at that moment.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // sharp pixels
    ventana = SDL_CreateWindow("ZURK", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ANCHO_MONITOR * n,
                               ALTO_MONITOR * n, 0);
    if (ventana) pintor = SDL_CreateRenderer(ventana, -1, 0);
    // Second try with the software renderer, for hosts where the default choice fails.
    if (ventana && !pintor) pintor = SDL_CreateRenderer(ventana, -1, SDL_RENDERER_SOFTWARE);
    if (!pintor) {
        // Copes with a window that has no renderer, and also gives the video subsystem back.
        ventana_cerrar();
        return false;
    }
    // May be null; the picture is then shown without an arrow.
    cursor = crear_cursor();
    SDL_ShowCursor(SDL_DISABLE);  // the driver's arrow is drawn in the picture instead
    SDL_StartTextInput();
    ventana_presentar();
    return true;
}

// Textures go before their renderer, because destroying the renderer frees them too, and the
// renderer goes before its window. The video subsystem is released unconditionally, so call this
// once per successful opening.
void ventana_cerrar() {
    if (cursor) SDL_DestroyTexture(cursor);
    if (imagen) SDL_DestroyTexture(imagen);
    if (pintor) SDL_DestroyRenderer(pintor);
    if (ventana) SDL_DestroyWindow(ventana);
    cursor = imagen = nullptr;
    pintor = nullptr;
    ventana = nullptr;
    // Clears valido, so a window opened later draws its first frame.
    mostrado = {};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void ventana_presentar() {
    if (!pintor) return;
    int ancho = 0, alto = 0;
    pc::vga_rgb(pixeles, ancho, alto);
    // This call also records the new state as shown, so once it returns true the frame has to be
    // drawn.
    if (!cambiado()) return;
    // A video mode change can alter the picture size, and a texture's size is fixed.
    if (!imagen || ancho != ancho_imagen || alto != alto_imagen) {
        if (imagen) SDL_DestroyTexture(imagen);
        imagen = SDL_CreateTexture(pintor, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ancho, alto);
        ancho_imagen = ancho;
        alto_imagen = alto;
    }
    int salida_ancho = 0, salida_alto = 0;
    SDL_GetRendererOutputSize(pintor, &salida_ancho, &salida_alto);
    Area a = area_monitor(salida_ancho, salida_alto);
    SDL_Rect destino{a.x, a.y, a.ancho, a.alto};
    SDL_SetRenderDrawColor(pintor, 0, 0, 0, 255);
    SDL_RenderClear(pintor);
    if (imagen) {
        SDL_UpdateTexture(imagen, nullptr, pixeles.data(), ancho * 4);
        SDL_RenderCopy(pintor, imagen, nullptr, &destino);
    }
    dibujar_cursor(a);
    SDL_RenderPresent(pintor);
}

void ventana_alternar_completa() {
    if (!ventana) return;
    // The desktop full screen flag includes this bit, so the test recognises that state too.
    bool completa = SDL_GetWindowFlags(ventana) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(ventana, completa ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    ventana_repintar();
}

void ventana_repintar() { mostrado.valido = false; }

// Uses the window size rather than the renderer's output size, to match mouse coordinates; without
// a window it gives the plain 640 x 480 area.
Area ventana_area() {
    int ancho = ANCHO_MONITOR, alto = ALTO_MONITOR;
    if (ventana) SDL_GetWindowSize(ventana, &ancho, &alto);
    return area_monitor(ancho, alto);
}

}  // namespace frente
