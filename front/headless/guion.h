// The script of a headless run: one command a line, read into a list of
// orders that feed the emulated PC one at a time.
//
//   key NAME | key CODE           one key (names as codigo_tecla; CODE as leer_evento reports it)
//   type TEXT                     each character of TEXT as one key
//   click X Y [left|right|both]   the buttons pressed at X, Y for one poll, then released
//   hold X Y [left|right|both] N  the same, held for N polls
//   wait N                        N polls without input
//   shot NAME                     a screenshot NAME.png at the next poll
//
// Blank lines and lines whose first non-blank character is # are ignored.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frente {

enum class TipoOrden { tecla, botones, espera, foto };

struct Orden {
    TipoOrden tipo = TipoOrden::espera;
    uint16_t tecla = 0;  // tecla: BIOS word
    int x = 0;           // botones: position (640 x 480) and button bits
    int y = 0;
    int botones = 0;
    long sondeos = 0;    // botones: polls held; espera: polls waited
    std::string nombre{};  // foto: file name without .png
    int linea = 0;       // script line it comes from
};

struct Guion {
    std::vector<Orden> ordenes;
    int linea_erronea = 0;  // first line not understood, 0 when all were
    std::string texto_erroneo;
};

// Appends the orders of one script line; false (nothing appended) when the
// line is not understood.
bool leer_orden(std::string_view linea, int numero, std::vector<Orden>& ordenes);

// Reads a whole script, stopping at the first line not understood.
Guion leer_guion(std::string_view texto);

}  // namespace frente
