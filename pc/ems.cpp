// The emulated expanded-memory manager.
#include "pc/ems.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

namespace pc {
namespace {

using Pagina = std::array<uint8_t, EMS_TAM_PAGINA>;

constexpr int MAX_HANDLES = 255;

struct Handle {
    bool usado = false;
    // One entry per logical page; null until the page is first written back.
    std::vector<std::unique_ptr<Pagina>> paginas;
};

// Which logical page a physical page shows; handle 0 = none.
struct Mapeo {
    uint16_t handle = 0;
    uint16_t logica = 0;
};

ConfigEMS config;
unsigned libres = config.paginas;
std::array<Handle, MAX_HANDLES + 1> handles;  // index = handle; 0 is never used
std::array<Mapeo, EMS_PAGINAS_FISICAS> mapeos;
alignas(64) std::array<uint8_t, EMS_PAGINAS_FISICAS * EMS_TAM_PAGINA> marco;
std::array<unsigned, 256> llamadas;

// Handles of the device "EMMXXXX0" opened by DOS; they start above the five
// standard handles and those the DOS layer is likely to hand out.
constexpr int PRIMER_DISPOSITIVO = 100;
std::array<bool, 8> dispositivos;

uint8_t* fisica(int p) { return marco.data() + p * EMS_TAM_PAGINA; }

Handle* buscar(uint16_t h) {
    if (h == 0 || h > MAX_HANDLES || !handles[h].usado) return nullptr;
    return &handles[h];
}

// Puts the frame contents of physical page p back into the logical page it
// shows, allocating the page's host memory the first time.
void devolver(int p) {
    Mapeo& m = mapeos[p];
    Handle* h = buscar(m.handle);
    if (h == nullptr) return;
    auto& pagina = h->paginas[m.logica];
    if (!pagina) pagina = std::make_unique<Pagina>();
    std::memcpy(pagina->data(), fisica(p), EMS_TAM_PAGINA);
}

uint8_t mapear(RegistrosEMS& r) {
    const int p = r.al();
    if (p >= EMS_PAGINAS_FISICAS) return EMS_PAGINA_FISICA;
    Handle* h = buscar(r.dx);
    if (h == nullptr) return EMS_HANDLE_INVALIDO;
    if (r.bx >= h->paginas.size()) return EMS_PAGINA_LOGICA;
    Mapeo& m = mapeos[p];
    if (m.handle == r.dx && m.logica == r.bx) return EMS_OK;
    devolver(p);
    m = {r.dx, r.bx};
    // Another physical page showing the same page holds its latest contents.
    for (int q = 0; q < EMS_PAGINAS_FISICAS; ++q) {
        if (q != p && mapeos[q].handle == m.handle && mapeos[q].logica == m.logica) devolver(q);
    }
    const auto& pagina = h->paginas[r.bx];
    if (pagina) {
        std::memcpy(fisica(p), pagina->data(), EMS_TAM_PAGINA);
    } else {
        std::memset(fisica(p), 0, EMS_TAM_PAGINA);
    }
    return EMS_OK;
}

uint8_t reservar(RegistrosEMS& r) {
    if (r.bx == 0) return EMS_CERO_PAGINAS;
    if (r.bx > config.paginas) return EMS_MAS_QUE_TOTAL;
    if (r.bx > libres) return EMS_MAS_QUE_LIBRES;
    for (uint16_t i = 1; i <= MAX_HANDLES; ++i) {
        if (handles[i].usado) continue;
        handles[i].usado = true;
        handles[i].paginas.resize(r.bx);
        libres -= r.bx;
        r.dx = i;
        return EMS_OK;
    }
    return EMS_SIN_HANDLES;
}

uint8_t liberar(const RegistrosEMS& r) {
    Handle* h = buscar(r.dx);
    if (h == nullptr) return EMS_HANDLE_INVALIDO;
    // A physical page showing one of its pages now shows nothing.
    for (Mapeo& m : mapeos) {
        if (m.handle == r.dx) m = {};
    }
    libres += static_cast<unsigned>(h->paginas.size());
    *h = {};
    return EMS_OK;
}

uint8_t atender(RegistrosEMS& r) {
    switch (r.ah()) {
    case 0x40:
        return config.estado;
    case 0x41:
        r.bx = EMS_SEGMENTO_MARCO;
        return EMS_OK;
    case 0x42:
        r.bx = static_cast<uint16_t>(libres);
        r.dx = config.paginas;
        return EMS_OK;
    case 0x43:
        return reservar(r);
    case 0x44:
        return mapear(r);
    case 0x45:
        return liberar(r);
    default:
        return EMS_FUNCION_INVALIDA;
    }
}

bool es_emmxxxx0(const char* nombre) {
    constexpr char buscado[] = "EMMXXXX0";
    if (nombre == nullptr || std::strlen(nombre) != sizeof buscado - 1) return false;
    return std::equal(buscado, buscado + sizeof buscado - 1, nombre, [](char a, char b) {
        return a == std::toupper(static_cast<unsigned char>(b));
    });
}

bool abierto(int handle) {
    const int i = handle - PRIMER_DISPOSITIVO;
    return i >= 0 && i < static_cast<int>(dispositivos.size()) && dispositivos[i];
}

}  // namespace

void int67(RegistrosEMS& r) {
    ++llamadas[r.ah()];
    if (!config.instalado) return;
    const uint8_t estado = atender(r);
    r.poner_ah(estado);
    r.carry = estado != EMS_OK;
}

uint8_t* ems_marco(uint16_t segmento) {
    return segmento == EMS_SEGMENTO_MARCO ? marco.data() : nullptr;
}

int ems_abrir_dispositivo(const char* nombre) {
    if (!es_emmxxxx0(nombre) || !(config.instalado || config.fichero_emmxxxx0)) return -1;
    for (size_t i = 0; i < dispositivos.size(); ++i) {
        if (!dispositivos[i]) {
            dispositivos[i] = true;
            return PRIMER_DISPOSITIVO + static_cast<int>(i);
        }
    }
    return -1;  // too many open files
}

int ems_cerrar_dispositivo(int handle) {
    if (!abierto(handle)) return -1;
    dispositivos[handle - PRIMER_DISPOSITIVO] = false;
    return 0;
}

void ioctl_informacion(RegistrosEMS& r) {
    if (r.ax != 0x4400 || !abierto(r.bx)) {
        r.ax = r.ax != 0x4400 ? 1 : 6;  // invalid function, invalid handle
        r.carry = true;
        return;
    }
    // The manager: character device (bit 7) that answers IOCTL (bit 14);
    // a disk file: drive C: (2) in the low bits.
    r.dx = config.fichero_emmxxxx0 ? 0x0002 : 0x4080;
    r.carry = false;
}

void ems_configurar(const ConfigEMS& nueva) {
    config = nueva;
    libres = config.paginas;
    for (Handle& h : handles) h = {};
    mapeos = {};
    marco.fill(0);
    llamadas.fill(0);
    dispositivos.fill(false);
}

unsigned ems_llamadas(uint8_t funcion) { return llamadas[funcion]; }

}  // namespace pc
