// BIOS keyboard services and the equipment word.
#include "pc/bios.h"

#include <array>

#include "pc/host.h"

namespace pc {
namespace {

// The BIOS keyboard buffer: a ring of 16 words, one always free to tell a
// full ring from an empty one, so it holds 15 keys.
struct Teclado {
    std::array<uint16_t, 16> palabras{};
    unsigned cabeza = 0, cola = 0;
};

Teclado teclado;

unsigned siguiente(unsigned i) { return (i + 1) % teclado.palabras.size(); }

// Bit 0: floppy drives present; bits 6-7: drives - 1, so 0 for one drive;
// bits 4-5 = 0: an EGA or VGA is the initial video.
constexpr uint16_t EQUIPO = 0x0001;

}  // namespace

void teclado_poner(uint16_t tecla) {
    // A zero word would read as "no key" through bioskey 1.
    if (tecla == 0 || siguiente(teclado.cola) == teclado.cabeza) return;
    teclado.palabras[teclado.cola] = tecla;
    teclado.cola = siguiente(teclado.cola);
}

void teclado_vaciar() { teclado.cabeza = teclado.cola; }

bool teclado_vacio() { return teclado.cabeza == teclado.cola; }

int bioskey(int comando) {
    if (comando == 1) {
        sondear();
        return teclado_vacio() ? 0 : teclado.palabras[teclado.cabeza];
    }
    if (comando != 0) return 0;  // no shift state is kept
    for (;;) {
        sondear();
        if (!teclado_vacio()) break;
        delay(10);
    }
    const uint16_t tecla = teclado.palabras[teclado.cabeza];
    teclado.cabeza = siguiente(teclado.cabeza);
    return tecla;
}

uint16_t biosequip() { return EQUIPO; }

}  // namespace pc
