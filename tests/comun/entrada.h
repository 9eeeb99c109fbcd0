// Scripted input for tests that run the program in-process.
//
// entrada::iniciar() installs a front end on the emulated PC whose keyboard
// poll feeds a queue of steps, one step each time the program polls with the
// keyboard buffer empty: a key goes into the BIOS buffer, a mouse step sets
// the mouse position and buttons for that poll (the buttons are let go again
// at the next poll). Waiting only advances a virtual clock. When the program
// polls for more input than the script holds, the poll throws SinEntrada, so
// a test never hangs; GoogleTest reports the exception as a failure.
//
// The bell and the program's trace lines are recorded for assertions.
#pragma once
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pc/bios.h"
#include "pc/host.h"
#include "pc/raton.h"

namespace entrada {

// BIOS key codes (scan << 8 | ASCII).
constexpr uint16_t ENTER = 0x1C0D;
constexpr uint16_t ESC = 0x011B;
constexpr uint16_t RETROCESO = 0x0E08;
constexpr uint16_t ESPACIO = 0x3920;
constexpr uint16_t F1 = 0x3B00;
constexpr uint16_t F10 = 0x4400;
constexpr uint16_t INICIO = 0x4700;
constexpr uint16_t ARRIBA = 0x4800;
constexpr uint16_t REPAG = 0x4900;
constexpr uint16_t IZQUIERDA = 0x4B00;
constexpr uint16_t DERECHA = 0x4D00;
constexpr uint16_t FIN = 0x4F00;
constexpr uint16_t ABAJO = 0x5000;
constexpr uint16_t AVPAG = 0x5100;
constexpr uint16_t INSERTAR = 0x5200;
constexpr uint16_t SUPRIMIR = 0x5300;

// Mouse button bits.
constexpr int IZQUIERDO = 1;
constexpr int DERECHO = 2;

struct SinEntrada : std::runtime_error {
    SinEntrada() : std::runtime_error("the program asked for more input than the script holds") {}
};

struct Paso {
    enum class Tipo { tecla, raton, nada } tipo;
    uint16_t tecla = 0;
    int x = 0;
    int y = 0;
    int botones = 0;
};

struct Estado {
    std::deque<Paso> pasos;
    bool pulsado = false;  // a mouse step holds buttons down until the next poll
    int raton_x = 0;
    int raton_y = 0;
    uint64_t esperado_ms = 0;
    int campanas = 0;
    std::vector<std::pair<std::string, std::string>> trazas;  // kind, text
};

inline Estado estado;

inline void sondeo() {
    Estado& e = estado;
    if (e.pulsado) {
        pc::raton_mover(e.raton_x, e.raton_y, 0);
        e.pulsado = false;
    }
    if (!pc::teclado_vacio()) return;  // the program has not taken the last key yet
    if (e.pasos.empty()) throw SinEntrada();
    const Paso p = e.pasos.front();
    e.pasos.pop_front();
    switch (p.tipo) {
        case Paso::Tipo::tecla: pc::teclado_poner(p.tecla); break;
        case Paso::Tipo::raton:
            e.raton_x = p.x;
            e.raton_y = p.y;
            pc::raton_mover(p.x, p.y, p.botones);
            e.pulsado = p.botones != 0;
            break;
        case Paso::Tipo::nada: break;
    }
}

// Installs the scripted front end with an empty script, an empty keyboard
// buffer and the mouse at 0, 0 with no button down. A test that looks at the
// machine at each poll passes a poll of its own, which ends by calling
// sondeo().
inline void iniciar(void (*sondeo_propio)() = sondeo) {
    estado = Estado{};
    pc::Anfitrion a;
    a.esperar = [](unsigned ms) { estado.esperado_ms += ms; };
    a.sondeo = sondeo_propio;
    a.campana = [] { ++estado.campanas; };
    a.traza = [](const char* tipo, const char* texto) { estado.trazas.emplace_back(tipo, texto); };
    pc::fijar_anfitrion(a);
    pc::teclado_vaciar();
    pc::raton_mover(0, 0, 0);
}

// --- Script steps, taken in order --------------------------------------------

// One key by its BIOS code.
inline void tecla(uint16_t bios) { estado.pasos.push_back({Paso::Tipo::tecla, bios}); }

// The keys of a text, one per character (ASCII only, scan code 0).
inline void texto(const std::string& s) {
    for (unsigned char ch : s) tecla(ch);
}

// The mouse at x, y with these buttons held for one poll (a click).
inline void clic(int x, int y, int botones = IZQUIERDO) {
    estado.pasos.push_back({Paso::Tipo::raton, 0, x, y, botones});
}

// A poll at which nothing happens.
inline void nada() { estado.pasos.push_back({Paso::Tipo::nada}); }

// --- Inspection -----------------------------------------------------------------

inline size_t quedan() { return estado.pasos.size(); }
inline int campanas() { return estado.campanas; }
inline uint64_t esperado_ms() { return estado.esperado_ms; }

// The texts traced with kind tipo ("estado", "error", "critico"), in order.
inline std::vector<std::string> trazas(const std::string& tipo) {
    std::vector<std::string> r;
    for (const auto& [k, texto] : estado.trazas)
        if (k == tipo) r.push_back(texto);
    return r;
}

}  // namespace entrada
