// Extended-memory backend.
#include "store/xms.h"

namespace {

// Stands in for the driver before detection.
void DUMMY(pc::RegistrosXMS& r) { r.ax = 0xFFFF; }

// The driver's entry address.
pc::EntradaXMS CONTROL = DUMMY;

pc::RegistrosXMS llamar(uint8_t ah, uint16_t dx = 0, const MOVIMIENTO_XMS* movimiento = nullptr) {
    pc::RegistrosXMS r;
    r.ax = static_cast<uint16_t>(ah << 8);
    r.dx = dx;
    r.ds_si = movimiento;
    CONTROL(r);
    return r;
}

}  // namespace

int16_t XMSmemIniciar() {
    pc::RegistrosXMS r;
    r.ax = 0x4300;
    pc::int2f(r);
    // Without this answer there is no entry address to ask for; CONTROL stays as it was and -1
    // fails the caller's version test.
    if (r.al() != 0x80) return -1;
    r.ax = 0x4310;
    pc::int2f(r);
    CONTROL = r.es_bx;
    return static_cast<int16_t>(llamar(0x00).ax);
}

int16_t XMSmemReservar(int16_t kb) {
    // DX carries the size in and the handle out. The unsigned cast keeps counts above 32767: 32767
    // lines of 1024 bytes need 32768 KB, which arrives here as -32768 and goes out as 32768.
    const pc::RegistrosXMS r = llamar(0x09, static_cast<uint16_t>(kb));
    return r.ax != 0 ? static_cast<int16_t>(r.dx) : -1;
}

int16_t XMSmemLiberar(int16_t handle) {
    return static_cast<int16_t>(llamar(0x0A, static_cast<uint16_t>(handle)).ax);
}

int16_t XMSmemMover(const MOVIMIENTO_XMS* movimiento) {
    return static_cast<int16_t>(llamar(0x0B, 0, movimiento).ax);
}

uintptr_t PunteroALong(const void* puntero) { return reinterpret_cast<uintptr_t>(puntero); }
