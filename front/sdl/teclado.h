// SDL keyboard input as keys of the emulated BIOS.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace frente {

// The key code (as leer_evento reports it) of a key press that brings no
// text: Esc, Enter, Backspace, the cursor and editing keys (also those of
// the keypad with Num Lock off), F1 to F10. 0 for every other key: keys with
// a character arrive as text input.
int codigo_sdl(SDL_Keycode tecla, uint16_t modificadores);

// The BIOS words of the characters of an SDL text input (UTF-8), in code
// page 850; characters it lacks, and control characters, are dropped.
std::vector<uint16_t> teclas_texto(const char* utf8);

}  // namespace frente
