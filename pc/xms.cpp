// The emulated extended-memory driver.
#include "pc/xms.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace pc {
namespace {

// Keeps a table of host allocations that serve as extended-memory blocks and works on it through a
// register record. A caller gets the entry address from int2f, then calls xms_entrada, which
// dispatches on AH; allocate, free and move each return an error code that responder turns into AX
// and BL. The table and the free count change together, so free kilobytes plus those of the used
// blocks equal the configured total.
constexpr int MAX_HANDLES = 32;

struct LiberarBloque {
    void operator()(uint8_t* p) const { std::free(p); }
};

struct Bloque {
    bool usado = false;
    uint32_t kb = 0;
    // calloc: a large block gets zero pages from the host as they are touched.
    std::unique_ptr<uint8_t, LiberarBloque> datos;
};

ConfigXMS config;
uint32_t libres = config.kb;
std::array<Bloque, MAX_HANDLES + 1> bloques;  // index = handle; 0 is conventional memory

// Handle 0 gives null here, so conventional memory can be neither freed nor measured; extremo
// deals with it before calling.
Bloque* buscar(uint16_t h) {
    if (h == 0 || h > MAX_HANDLES || !bloques[h].usado) return nullptr;
    return &bloques[h];
}

// AX = 1, or AX = 0 with the error code in BL.
void responder(RegistrosXMS& r, uint8_t error) {
    r.ax = error == 0 ? 1 : 0;
    if (error != 0) r.bx = static_cast<uint16_t>((r.bx & 0xFF00) | error);
}

uint8_t reservar(RegistrosXMS& r) {
    // Testing first keeps the unsigned subtraction below from wrapping.
    if (r.dx > libres) return XMS_SIN_MEMORIA;
    for (uint16_t h = 1; h <= static_cast<uint16_t>(config.handles); ++h) {
        Bloque& b = bloques[h];
        if (b.usado) continue;
        const size_t n = static_cast<size_t>(r.dx) * 1024;
        // calloc may return null for size 0, which would read as out of memory, so a 0 KB block
        // gets one byte.
        b.datos.reset(static_cast<uint8_t*>(std::calloc(n == 0 ? 1 : n, 1)));
        if (!b.datos) return XMS_SIN_MEMORIA;
        b.usado = true;
        b.kb = r.dx;
        libres -= r.dx;
        r.dx = h;
        return 0;
    }
    return XMS_SIN_HANDLES;
}

uint8_t liberar(const RegistrosXMS& r) {
    Bloque* b = buscar(r.dx);
    if (b == nullptr) return XMS_HANDLE_INVALIDO;
    // The size must be given back before the reset below clears kb.
    libres += b->kb;
    *b = {};
    return 0;
}

// The address of n bytes at desplazamiento of handle h, or null with the
// error code of that end of the move in *error.
uint8_t* extremo(uint16_t h, uintptr_t desplazamiento, uint32_t n, bool origen, uint8_t* error) {
    const uint8_t error_handle = origen ? XMS_ORIGEN_INVALIDO : XMS_DESTINO_INVALIDO;
    const uint8_t error_desplazamiento = origen ? XMS_DESPLAZAMIENTO_ORIGEN : XMS_DESPLAZAMIENTO_DESTINO;
    if (h == 0) {
        // Conventional memory has no known size, so only a null address is refused and n goes
        // unchecked.
        if (desplazamiento == 0) *error = error_desplazamiento;
        return reinterpret_cast<uint8_t*>(desplazamiento);
    }
    Bloque* b = buscar(h);
    if (b == nullptr) {
        *error = error_handle;
        return nullptr;
    }
    const uintptr_t tam = static_cast<uintptr_t>(b->kb) * 1024;
    if (desplazamiento > tam) {
        *error = error_desplazamiento;
        return nullptr;
    }
    // The offset is already at most tam, so the subtraction cannot wrap. In a 1 KB block at offset
    // 1000, 24 bytes fit and 25 fail.
    if (n > tam - desplazamiento) {
        *error = XMS_LONGITUD_INVALIDA;
        return nullptr;
    }
    return b->datos.get() + desplazamiento;
}

uint8_t mover(const RegistrosXMS& r) {
    const MovimientoXMS* m = r.ds_si;
    if (m == nullptr) return XMS_LONGITUD_INVALIDA;
    uint8_t error = 0;
    const uint8_t* origen =
        extremo(m->origen_handle, m->origen_desplazamiento, m->longitud, true, &error);
    if (error != 0) return error;
    uint8_t* destino =
        extremo(m->destino_handle, m->destino_desplazamiento, m->longitud, false, &error);
    if (error != 0) return error;
    if (m->longitud != 0) std::memmove(destino, origen, m->longitud);
    return 0;
}

}  // namespace

void int2f(RegistrosXMS& r) {
    if (!config.instalado) return;
    if (r.ax == 0x4300) {
        r.ax = 0x4380;
    } else if (r.ax == 0x4310) {
        r.es_bx = xms_entrada;
    }
}

void xms_entrada(RegistrosXMS& r) {
    switch (r.ah()) {
    case 0x00:
        // AX carries the version here, so responder must not overwrite it with a success flag.
        r.ax = config.version;
        r.bx = 0;
        r.dx = 0;
        return;
    case 0x09:
        responder(r, reservar(r));
        return;
    case 0x0A:
        responder(r, liberar(r));
        return;
    case 0x0B:
        responder(r, mover(r));
        return;
    default:
        responder(r, XMS_NO_IMPLEMENTADA);
        return;
    }
}

void xms_configurar(const ConfigXMS& nueva) {
    config = nueva;
    // The clamp keeps the handle search in reservar inside the table.
    if (config.handles < 0) config.handles = 0;
    if (config.handles > MAX_HANDLES) config.handles = MAX_HANDLES;
    libres = config.kb;
    for (Bloque& b : bloques) b = {};
}

uint32_t xms_kb_libres() { return libres; }

long xms_kb_bloque(uint16_t handle) {
    const Bloque* b = buscar(handle);
    return b == nullptr ? -1 : static_cast<long>(b->kb);
}

}  // namespace pc
