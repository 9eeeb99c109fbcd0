// The image record and the line store: one program-wide memory kind, and
// the operations that dispatch to its backend.
#include <cstring>
#include <new>

#include "shell/error.h"
#include "store/ems.h"
#include "store/imagen.h"
#include "store/vms.h"
#include "store/xms.h"

namespace {

// The memory kind in force: 0 (none yet), MEM_EMS, MEM_XMS or MEM_VMS.
int16_t tipoMemoria = 0;

// The expanded-memory page frame, taken again at every EMS reservation.
uint8_t* marcoPagina = nullptr;

constexpr unsigned TAM_PAGINA_EMS = 16384;

// A failed reservation: releases the whole record, sets codigo when it is
// not 0, returns null.
IMAGEN* fallar(IMAGEN* img, int16_t codigo) {
    MEMliberar(img);
    if (codigo != 0) ERRORponer(codigo);
    return nullptr;
}

// Lines go into 16 KB pages in order; a line that would reach the end of a
// page starts the next one, so a page holds at most 16383 bytes of lines.
// Returns the number of pages used.
uint16_t empaquetar(POSICION_EMS* tabla, int16_t alto, int16_t bytes) {
    uint16_t p = 0;
    uint16_t d = 0;
    for (int16_t fila = 0; fila < alto; ++fila) {
        if (static_cast<unsigned>(d) + static_cast<unsigned>(bytes) >= TAM_PAGINA_EMS) {
            ++p;
            d = 0;
        }
        tabla[fila] = {p, d};
        d = static_cast<uint16_t>(d + bytes);
    }
    return static_cast<uint16_t>(p + 1);
}

IMAGEN* reservarEMS(IMAGEN* img) {
    if (!EMSmemIniciar()) return fallar(img, 2);
    marcoPagina = EMSMarcoPagina();
    POSICION_EMS* tabla = new (std::nothrow) POSICION_EMS[static_cast<size_t>(img->alto)];
    if (tabla == nullptr) return fallar(img, 0);
    const uint16_t paginas = empaquetar(tabla, img->alto, img->bytes);
    const int16_t handle = EMSmemReservar(static_cast<int16_t>(paginas));
    if (handle == 0) {
        delete[] tabla;
        return fallar(img, 0);
    }
    img->memoria.ems = {tabla, handle};
    return img;
}

IMAGEN* reservarXMS(IMAGEN* img) {
    img->memoria.xms.handle = -1;
    const int32_t total = static_cast<int32_t>(img->alto) * img->bytes;
    const auto kb = static_cast<int16_t>(total / 1024 + 1);
    if (XMSmemIniciar() >= 0x0200) img->memoria.xms.handle = XMSmemReservar(kb);
    if (img->memoria.xms.handle == -1) return fallar(img, 2);
    return img;
}

IMAGEN* reservarVMS(IMAGEN* img) {
    img->memoria.vms = VMSmemReservar(static_cast<int32_t>(img->alto) * img->bytes);
    if (img->memoria.vms.fichero == nullptr) return fallar(img, 2);
    return img;
}

// The move of one line between a buffer and the extended-memory block.
MOVIMIENTO_XMS movimientoXMS(const IMAGEN* img, int16_t fila, const uint8_t* buffer, bool leer) {
    MOVIMIENTO_XMS m;
    m.longitud = static_cast<uint32_t>(img->bytes);
    const auto handle = static_cast<uint16_t>(img->memoria.xms.handle);
    const auto desplazamiento = static_cast<uint32_t>(static_cast<int32_t>(fila) * img->bytes);
    if (leer) {
        m.origen_handle = handle;
        m.origen_desplazamiento = desplazamiento;
        m.destino_handle = 0;
        m.destino_desplazamiento = PunteroALong(buffer);
    } else {
        m.origen_handle = 0;
        m.origen_desplazamiento = PunteroALong(buffer);
        m.destino_handle = handle;
        m.destino_desplazamiento = desplazamiento;
    }
    return m;
}

// Maps the page of line fila into physical page 0 and gives the line's
// address in the frame, or null when the manager refuses.
uint8_t* lineaEMS(const IMAGEN* img, int16_t fila) {
    const POSICION_EMS& pos = img->memoria.ems.tabla[fila];
    if (!EMSmemMapear(img->memoria.ems.handle, 0, static_cast<int16_t>(pos.pagina))) return nullptr;
    return marcoPagina + pos.desplazamiento;
}

bool posicionarVMS(const IMAGEN* img, int16_t fila) {
    const long desplazamiento = static_cast<long>(fila) * img->bytes;
    return std::fseek(img->memoria.vms.fichero, desplazamiento, SEEK_SET) == 0;
}

}  // namespace

int16_t MEMSeleccionar(int16_t tipo) {
    switch (tipo) {
    case '#': tipoMemoria = MEM_XMS; break;
    case '$': tipoMemoria = MEM_EMS; break;
    case '%': tipoMemoria = MEM_VMS; break;
    default: break;
    }
    return tipoMemoria;
}

IMAGEN* MEMreservarCAB(IMAGEN* /*img*/) {
    auto* nueva = new (std::nothrow) IMAGEN();
    if (nueva == nullptr) return nullptr;
    switch (tipoMemoria) {
    case MEM_EMS: nueva->memoria.ems = {nullptr, 0}; break;
    case MEM_XMS: nueva->memoria.xms.handle = -1; break;
    case MEM_VMS:
        nueva->memoria.vms.fichero = nullptr;
        nueva->memoria.vms.ruta[0] = '\0';
        break;
    default: break;
    }
    return nueva;
}

IMAGEN* MEMreservar(IMAGEN* img) {
    if (img == nullptr) return nullptr;
    // A line longer than every buffer, or a negative size, is refused.
    if (img->bytes > TAM_LINEA || img->bytes < 0 || img->alto < 0) return fallar(img, 0);
    switch (tipoMemoria) {
    case MEM_EMS: return reservarEMS(img);
    case MEM_XMS: return reservarXMS(img);
    case MEM_VMS: return reservarVMS(img);
    default: return fallar(img, 0);
    }
}

IMAGEN* MEMliberar(IMAGEN* img) {
    if (img == nullptr) return nullptr;
    MEMORIA& m = img->memoria;
    switch (tipoMemoria) {
    case MEM_EMS:
        if (m.ems.tabla != nullptr) {
            delete[] m.ems.tabla;
            m.ems.tabla = nullptr;
            EMSmemLiberar(m.ems.handle);
        }
        break;
    case MEM_XMS:
        if (m.xms.handle != -1) {
            XMSmemLiberar(m.xms.handle);
            m.xms.handle = -1;
        }
        break;
    case MEM_VMS:
        if (m.vms.fichero != nullptr) {
            VMSmemLiberar(m.vms);
            m.vms.fichero = nullptr;
        }
        break;
    default: break;
    }
    delete img;
    return nullptr;
}

int16_t DePixelsABytes(int16_t n) {
    return static_cast<int16_t>((n >> 3) + ((n & 7) != 0 ? 1 : 0));
}

int16_t MEMleer(uint8_t* buffer, int16_t fila, IMAGEN* img) {
    switch (tipoMemoria) {
    case MEM_EMS: {
        const uint8_t* linea = lineaEMS(img, fila);
        if (linea == nullptr) return 0;
        std::memcpy(buffer, linea, static_cast<size_t>(img->bytes));
        return 1;
    }
    case MEM_XMS: {
        const MOVIMIENTO_XMS m = movimientoXMS(img, fila, buffer, true);
        return XMSmemMover(&m) == 0 ? 0 : 1;
    }
    case MEM_VMS: {
        if (!posicionarVMS(img, fila)) return 0;
        const auto n = static_cast<size_t>(img->bytes);
        return std::fread(buffer, 1, n, img->memoria.vms.fichero) == n ? 1 : 0;
    }
    default: return 0;
    }
}

int16_t MEMescribir(const uint8_t* buffer, int16_t fila, IMAGEN* img) {
    switch (tipoMemoria) {
    case MEM_EMS: {
        uint8_t* linea = lineaEMS(img, fila);
        if (linea == nullptr) return 0;
        std::memcpy(linea, buffer, static_cast<size_t>(img->bytes));
        return 1;
    }
    case MEM_XMS: {
        const MOVIMIENTO_XMS m = movimientoXMS(img, fila, buffer, false);
        return XMSmemMover(&m) == 0 ? 0 : 1;
    }
    case MEM_VMS: {
        if (!posicionarVMS(img, fila)) return 0;
        const auto n = static_cast<size_t>(img->bytes);
        return std::fwrite(buffer, 1, n, img->memoria.vms.fichero) == n ? 1 : 0;
    }
    default: return 0;
    }
}
