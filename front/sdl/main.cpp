// zurk: the program in an SDL window. The window shows the emulated monitor,
// keys and mouse feed the emulated BIOS and mouse driver, the bell sounds,
// delay sleeps for real while the window stays alive. Without a display the
// machine has no VGA, and the program says so as it would on a PC.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "front/comun/arranque.h"
#include "front/comun/teclas.h"
#include "front/sdl/sonido.h"
#include "front/sdl/teclado.h"
#include "front/sdl/ventana.h"
#include "front/sdl/vista.h"
#include "pc/bios.h"
#include "pc/host.h"
#include "pc/raton.h"
#include "shell/main.h"

namespace {

constexpr Uint64 MS_POR_CUADRO = 16;  // about 60 frames a second

Uint64 ultimo_cuadro = 0;
int botones = 0;  // mouse buttons down, driver bits

int bit_boton(Uint8 boton) {
    switch (boton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
    }
    return 0;
}

void mover_raton(int x, int y) {
    int px = 0, py = 0;
    frente::a_pantalla(frente::ventana_area(), x, y, px, py);
    pc::raton_mover(px, py, botones);
}

// Closing the window ends the run at once, as switching off would, but
// leaves no temporary file behind.
[[noreturn]] void cerrar() {
    frente::sonido_cerrar();
    frente::ventana_cerrar();
    SDL_Quit();
    pc::terminar(0);
}

void tecla(const SDL_KeyboardEvent& e) {
    SDL_Keycode k = e.keysym.sym;
    if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT)) {
        if (!e.repeat) frente::ventana_alternar_completa();
        return;
    }
    if (int codigo = frente::codigo_sdl(k, e.keysym.mod)) pc::teclado_poner(frente::tecla_bios(codigo));
}

void atender(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: cerrar();
        case SDL_KEYDOWN: tecla(e.key); break;
        case SDL_TEXTINPUT:
            for (uint16_t t : frente::teclas_texto(e.text.text)) pc::teclado_poner(t);
            break;
        case SDL_MOUSEMOTION: mover_raton(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
            botones |= bit_boton(e.button.button);
            mover_raton(e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            botones &= ~bit_boton(e.button.button);
            mover_raton(e.button.x, e.button.y);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                frente::ventana_repintar();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && botones != 0) {
                // The release may never come to this window.
                int x = 0, y = 0;
                pc::raton_posicion(&x, &y);
                botones = 0;
                pc::raton_mover(x, y, 0);
            }
            break;
    }
}

// Takes in every pending event and shows a new frame when one is due.
void bombear() {
    for (SDL_Event e; SDL_PollEvent(&e);) atender(e);
    Uint64 ahora = SDL_GetTicks64();
    if (ahora - ultimo_cuadro >= MS_POR_CUADRO) {
        frente::ventana_presentar();
        ultimo_cuadro = ahora;
    }
}

void esperar(unsigned ms) {
    Uint64 fin = SDL_GetTicks64() + ms;
    for (;;) {
        bombear();
        Uint64 ahora = SDL_GetTicks64();
        if (ahora >= fin) return;
        SDL_Delay(static_cast<Uint32>(std::min<Uint64>(fin - ahora, 5)));
    }
}

}  // namespace

// In a sanitizer build, the leak check at exit would report what the X11,
// D-Bus and OpenGL libraries keep until the process ends; the program's own
// code is leak-checked through the headless front end.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int, char**) {
    // Ctrl+C and SIGTERM stay with the emulated PC, which removes its temporary files.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    bool pantalla = SDL_Init(0) == 0 && frente::ventana_abrir(frente::escala_pedida(std::getenv("ZURK_ESCALA")));
    frente::ConfiguracionPC config;
    config.vga = pantalla;
    if (!frente::arrancar_pc(config)) {
        SDL_Quit();
        return 1;
    }
    if (pantalla) {
        frente::sonido_abrir();
        pc::fijar_anfitrion({.esperar = esperar, .sondeo = bombear, .campana = frente::sonido_campana});
    }
    int estado = zurk_main();
    frente::sonido_cerrar();
    frente::ventana_cerrar();
    SDL_Quit();
    return estado;
}
