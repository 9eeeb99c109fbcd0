// Expanded-memory backend.
#include "store/ems.h"

#include "pc/ems.h"

namespace {

// One INT 67h call with function ah and the given BX, DX; the registers as
// the manager leaves them.
pc::RegistrosEMS llamar(uint8_t ah, uint8_t al = 0, uint16_t bx = 0, uint16_t dx = 0) {
    pc::RegistrosEMS r;
    r.ax = static_cast<uint16_t>((ah << 8) | al);
    r.bx = bx;
    r.dx = dx;
    pc::int67(r);
    return r;
}

}  // namespace

// The status call goes through INT 67h, which needs an installed manager to answer it, so the
// driver test runs first and short-circuits.
int16_t EMSmemIniciar() { return EMSmemDriver() && EMSHardware() ? 1 : 0; }

int16_t EMSmemDriver() {
    const int handle = pc::ems_abrir_dispositivo("EMMXXXX0");
    if (handle < 0) return 0;
    pc::RegistrosEMS r;
    r.ax = 0x4400;
    r.bx = static_cast<uint16_t>(handle);
    pc::ioctl_informacion(r);
    // Closed before the carry test, so a failed IOCTL leaves no handle open.
    pc::ems_cerrar_dispositivo(handle);
    if (r.carry) return 0;
    // Bit 7 of DX marks a character device; a disk file named EMMXXXX0 would also open, but with
    // this bit clear.
    return (r.dx & 0x80) != 0 ? 1 : 0;
}

int16_t EMSHardware() { return llamar(0x40).ah() == 0 ? 1 : 0; }

int16_t EMSmemLibre() {
    const pc::RegistrosEMS r = llamar(0x42);
    return r.carry ? -1 : static_cast<int16_t>(r.bx);
}

uint8_t* EMSMarcoPagina() {
    const pc::RegistrosEMS r = llamar(0x41);
    return r.ah() != 0 ? nullptr : pc::ems_marco(r.bx);
}

int16_t EMSmemReservar(int16_t paginas) {
    if (EMSmemLibre() < paginas) return 0;
    const pc::RegistrosEMS r = llamar(0x43, 0, static_cast<uint16_t>(paginas));
    return r.ah() != 0 ? 0 : static_cast<int16_t>(r.dx);
}

int16_t EMSmemLiberar(int16_t handle) {
    return llamar(0x45, 0, 0, static_cast<uint16_t>(handle)).ah() == 0 ? 1 : 0;
}

int16_t EMSmemMapear(int16_t handle, int16_t fisica, int16_t logica) {
    // A new mapping replaces what that physical page showed, so a line address from lineaEMS,
    // which uses page 0 throughout, holds only until the next mapping.
    const pc::RegistrosEMS r = llamar(0x44, static_cast<uint8_t>(fisica),
                                      static_cast<uint16_t>(logica), static_cast<uint16_t>(handle));
    return r.ah() == 0 ? 1 : 0;
}
