// SDL keyboard input as keys of the emulated BIOS.
#include "front/sdl/teclado.h"

#include <array>
#include <cstring>
#include <string_view>

#include "front/comun/teclas.h"

namespace frente {
namespace {

// Keyboard input takes two routes: codigo_sdl looks key presses up in two constant tables, and
// teclas_texto turns typed text into BIOS words. A key missing from the tables gives 0 on the
// first route, and its character, if it has one, comes by the second. Neither function keeps state
// between calls, so their order does not matter.
struct Correspondencia {
    SDL_Keycode sdl;
    int codigo;
};

// These hold whatever Num Lock says. The F keys count up from TECLA_F1, so F10 is TECLA_F1 + 9 and
// those codes must stay consecutive.
constexpr std::array<Correspondencia, 25> teclas = {{
    {SDLK_ESCAPE, 27},         {SDLK_RETURN, 13},           {SDLK_KP_ENTER, 13},
    {SDLK_BACKSPACE, 8},       {SDLK_UP, TECLA_ARRIBA},     {SDLK_DOWN, TECLA_ABAJO},
    {SDLK_LEFT, TECLA_IZQUIERDA}, {SDLK_RIGHT, TECLA_DERECHA}, {SDLK_HOME, TECLA_INICIO},
    {SDLK_END, TECLA_FIN},     {SDLK_PAGEUP, TECLA_REPAG},  {SDLK_PAGEDOWN, TECLA_AVPAG},
    {SDLK_INSERT, TECLA_INSERTAR}, {SDLK_DELETE, TECLA_SUPRIMIR},
    {SDLK_F1, TECLA_F1},       {SDLK_F2, TECLA_F1 + 1},     {SDLK_F3, TECLA_F1 + 2},
    {SDLK_F4, TECLA_F1 + 3},   {SDLK_F5, TECLA_F1 + 4},     {SDLK_F6, TECLA_F1 + 5},
    {SDLK_F7, TECLA_F1 + 6},   {SDLK_F8, TECLA_F1 + 7},     {SDLK_F9, TECLA_F1 + 8},
    {SDLK_F10, TECLA_F1 + 9},  {SDLK_KP_BACKSPACE, 8},
}};

// The keypad's second meaning, with Num Lock off.
constexpr std::array<Correspondencia, 10> teclado_numerico = {{
    {SDLK_KP_7, TECLA_INICIO}, {SDLK_KP_8, TECLA_ARRIBA},    {SDLK_KP_9, TECLA_REPAG},
    {SDLK_KP_4, TECLA_IZQUIERDA}, {SDLK_KP_6, TECLA_DERECHA}, {SDLK_KP_1, TECLA_FIN},
    {SDLK_KP_2, TECLA_ABAJO},  {SDLK_KP_3, TECLA_AVPAG},     {SDLK_KP_0, TECLA_INSERTAR},
    {SDLK_KP_PERIOD, TECLA_SUPRIMIR},
}};

}  // namespace

int codigo_sdl(SDL_Keycode tecla, uint16_t modificadores) {
    for (const auto& t : teclas) {
        if (t.sdl == tecla) return t.codigo;
    }
    // With Num Lock off keypad 7 is TECLA_INICIO; with it on the result is 0 and the digit comes
    // as text.
    if (!(modificadores & KMOD_NUM)) {
        for (const auto& t : teclado_numerico) {
            if (t.sdl == tecla) return t.codigo;
        }
    }
    return 0;
}

std::vector<uint16_t> teclas_texto(const char* utf8) {
    std::vector<uint16_t> v;
    std::string_view texto(utf8);
    while (!texto.empty()) {
        // Starts at 0 for each character, so one that gets no byte fails the 0x20 test below.
        uint8_t byte = 0;
        size_t n = utf8_a_cp850(texto, byte);
        if (n == 0) break;  // malformed: the rest is dropped
        if (byte >= 0x20) v.push_back(tecla_bios(byte));
        texto.remove_prefix(n);
    }
    return v;
}

}  // namespace frente
