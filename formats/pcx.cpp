#include "formats/pcx.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "pc/dos.h"
#include "shell/error.h"
#include "video/vision.h"

static_assert(sizeof(CABECERA_PCX) == 128);
static_assert(offsetof(CABECERA_PCX, xmin) == 4 && offsetof(CABECERA_PCX, resolucionV) == 14);
static_assert(offsetof(CABECERA_PCX, paleta) == 16 && offsetof(CABECERA_PCX, planos) == 65);
static_assert(offsetof(CABECERA_PCX, bytesLinea) == 66 && offsetof(CABECERA_PCX, relleno) == 70);
// The record is copied to and from the file as it lies in memory.
static_assert(std::endian::native == std::endian::little);

CABECERA_PCX PCXcabecera{};

namespace {

constexpr int TAM_CABECERA = 128;
constexpr int TAM_PALETA = 768;
constexpr uint8_t MARCA_PALETA = 12;
constexpr uint8_t RELLENO_PCX = 255;  // every byte read past the end

// The run a line ended in the middle of, continued at the next line.
struct PENDIENTE {
    int cuenta = 0;
    uint8_t valor = 0;
};
PENDIENTE pendiente;

struct VARIANTE {
    uint8_t bits;
    uint8_t planos;
    int16_t modo;
    int16_t colores;
    uint8_t paletaPropia;
};
constexpr std::array<VARIANTE, 3> variantes{{
    {1, 1, MODO_MONO, 2, 0},
    {1, 4, MODO_EGA, 16, 1},
    {8, 1, MODO_VGA, 256, 1},
}};

const VARIANTE* buscarVariante(uint8_t bits, uint8_t planos) {
    for (const VARIANTE& v : variantes)
        if (v.bits == bits && v.planos == planos) return &v;
    return nullptr;
}

// One line of the file is planos segments of tramo bytes, decoded as one
// sequence. The stored line keeps the first guardado bytes of each segment,
// its planes guardado bytes apart; bytes beyond tramo in a stored plane stay
// zero. With tramo == guardado the stored line is the file's line as it is.
struct DESTINO {
    uint8_t* linea;
    int tramo;
    int guardado;
};

// Writes cuenta copies of v at positions q onward of the file's line.
void poner(const DESTINO& d, int q, int cuenta, uint8_t v) {
    if (d.tramo == d.guardado) {
        std::fill_n(d.linea + q, cuenta, v);
        return;
    }
    while (cuenta > 0) {
        const int plano = q / d.tramo;
        const int o = q % d.tramo;
        const int trozo = std::min(cuenta, d.tramo - o);
        if (o < d.guardado)
            std::fill_n(d.linea + plano * d.guardado + o, std::min(trozo, d.guardado - o), v);
        q += trozo;
        cuenta -= trozo;
    }
}

// Decodes one file line of planos x tramo bytes into d. Every position of a
// line is written, so only a line that keeps less than the file's segments
// is cleared first.
void decodificar(const DESTINO& d, LECTOR& f, int planos) {
    const int n = planos * d.tramo;
    const bool directo = d.tramo == d.guardado;
    if (!directo) std::fill_n(d.linea, planos * d.guardado, uint8_t{0});
    int p = 0;
    while (p < n) {
        if (pendiente.cuenta > 0) {
            poner(d, p, std::min(pendiente.cuenta, n - p), pendiente.valor);
            p += pendiente.cuenta;
            pendiente.cuenta = 0;
            continue;
        }
        const uint8_t b = LECTORbyte(f);
        if (b < 192) {
            if (directo) d.linea[p] = b;
            else poner(d, p, 1, b);
            ++p;
            continue;
        }
        const int largo = b & 63;
        const uint8_t valor = LECTORbyte(f);
        if (p + largo > n) {
            poner(d, p, n - p, valor);
            pendiente = {p + largo - n, valor};
            p = n;
        } else {
            poner(d, p, largo, valor);
            p += largo;
        }
    }
}

// Bytes of one stored plane. Four-plane lines keep exactly the planes the
// width needs, as the layout conversions take them, dropping the rounding
// bytes a file may carry and leaving zeros where a damaged header gives too
// few. One-plane lines keep the file's length, and never less than the width
// needs, so every line converter finds its pixels inside the line.
int32_t largoPlano(const VARIANTE& v, int16_t ancho, uint16_t bpl) {
    const int32_t necesario = v.bits == 8 ? ancho : DePixelsABytes(ancho);
    return v.planos == 4 ? necesario : std::max<int32_t>(bpl, necesario);
}

// Refuses the record with error codigo; always null.
IMAGEN* rechazar(IMAGEN* img, int16_t codigo) {
    MEMliberar(img);
    ERRORponer(codigo);
    return nullptr;
}

// Fills the record's header and palette from PCXcabecera; error 6 for a
// variant or a size this reader does not take, 3 for a short palette.
IMAGEN* rellenarRegistro(IMAGEN* img, LECTOR& f, const char* nombre) {
    const CABECERA_PCX& c = PCXcabecera;
    std::memset(img->nombre, 0, sizeof img->nombre);
    std::strncpy(img->nombre, nombre, sizeof img->nombre - 1);
    img->formato = FORMATO_PCX;
    img->ancho = static_cast<int16_t>(c.xmax - c.xmin + 1);
    img->alto = static_cast<int16_t>(c.ymax - c.ymin + 1);
    std::memset(img->paleta, 0, sizeof img->paleta);

    const VARIANTE* v = buscarVariante(c.bitsPixel, c.planos);
    if (v == nullptr || img->ancho <= 0 || img->alto <= 0 || c.bytesLinea == 0)
        return rechazar(img, 6);
    img->modo = v->modo;
    img->colores = v->colores;
    img->paletaPropia = v->paletaPropia;
    if (v->planos == 4) std::memcpy(img->paleta, c.paleta, sizeof c.paleta);
    if (v->bits == 8 && (!LECTORposicionar(f, -TAM_PALETA, SEEK_END) ||
                         LECTORleer(f, &img->paleta[0][0], TAM_PALETA) < TAM_PALETA))
        return rechazar(img, 3);

    const int32_t bytes = v->planos * largoPlano(*v, img->ancho, c.bytesLinea);
    if (bytes > TAM_LINEA) return rechazar(img, 2);
    img->bytes = static_cast<int16_t>(bytes);
    return img;
}

}  // namespace

void PCXvaciarPendiente() { pendiente = {}; }

void PCXleerLinea(uint8_t* linea, LECTOR& f, int16_t n) { decodificar({linea, n, n}, f, 1); }

IMAGEN* PCXleerCabecera(IMAGEN* img, LECTOR& f, const char* nombre) {
    std::array<uint8_t, TAM_CABECERA> bytes{};
    if (LECTORleer(f, bytes.data(), bytes.size()) < bytes.size()) {
        ERRORponer(3);
        return nullptr;
    }
    std::memcpy(&PCXcabecera, bytes.data(), bytes.size());
    if (PCXcabecera.fabricante != 10) {
        ERRORponer(6);
        return nullptr;
    }
    IMAGEN* nueva = MEMreservarCAB(img);
    if (nueva == nullptr) {
        ERRORponer(2);
        return nullptr;
    }
    nueva = rellenarRegistro(nueva, f, nombre);
    if (nueva == nullptr) return nullptr;
    nueva = MEMreservar(nueva);
    if (nueva == nullptr) ERRORponer(2);
    return nueva;
}

IMAGEN* PCXleerImagen(IMAGEN* img, LECTOR& f) {
    std::array<uint8_t, TAM_LINEA> linea{};
    const int planos = std::max<int>(PCXcabecera.planos, 1);
    const DESTINO d{linea.data(), PCXcabecera.bytesLinea, img->bytes / planos};
    PCXvaciarPendiente();
    LECTORposicionar(f, TAM_CABECERA, SEEK_SET);
    // Past the end of the file every byte is 255, so a line that starts
    // there with no run pending, or a run of 255s, is all 255s and leaves a
    // run of 255s pending: it and every line after it come out the same, and
    // are decoded once. A short file with a huge header then costs no more
    // than storing its lines.
    bool restoIgual = false;
    for (int16_t fila = 0; fila < img->alto; ++fila) {
        if (!restoIgual) {
            restoIgual = LECTORfin(f) && (pendiente.cuenta == 0 || pendiente.valor == RELLENO_PCX);
            decodificar(d, f, planos);
        }
        MEMescribir(linea.data(), fila, img);
    }
    return img;
}

IMAGEN* PCXcargar(const char* nombre, IMAGEN* img) {
    const pc::Fichero fichero(pc::fopen(nombre, "rb"));
    if (fichero == nullptr) {
        ERRORponer(5);
        return nullptr;
    }
    LECTOR f;
    LECTORiniciar(f, fichero.get(), RELLENO_PCX);
    IMAGEN* nueva = PCXleerCabecera(img, f, nombre);
    if (nueva != nullptr) nueva = PCXleerImagen(nueva, f);
    return nueva;
}

// --- Saving -----------------------------------------------------------------

void PCXescribirLinea(const uint8_t* linea, SALIDA& f, int16_t n) {
    // Codes gather here and go out in blocks; a step adds at most two bytes.
    std::array<uint8_t, 2 * TAM_LINEA> codigo;
    size_t q = 0;
    int p = 0;
    while (p < n) {
        if (q > codigo.size() - 2) {
            SALIDAescribir(f, codigo.data(), q);
            q = 0;
        }
        // m: equal neighbouring pairs from p, at most 63, none past the end.
        const uint8_t v = linea[p];
        const int limite = std::min(n - 1 - p, 63);
        int m = 0;
        while (m < limite && linea[p + m + 1] == v) ++m;
        if (m >= 1) {
            codigo[q++] = static_cast<uint8_t>(192 + m);
            codigo[q++] = v;
            p += m;
        } else {
            if (v >= 192) codigo[q++] = 193;
            codigo[q++] = v;
            ++p;
        }
    }
    SALIDAescribir(f, codigo.data(), q);
}

void PCXcrearCabecera(const IMAGEN* img) {
    CABECERA_PCX& c = PCXcabecera;
    c = CABECERA_PCX{};
    const bool ega = img->modo == MODO_EGA;
    c.fabricante = 10;
    c.version = 5;
    c.codificacion = 1;
    c.bitsPixel = img->modo == MODO_VGA ? 8 : 1;
    c.xmax = static_cast<uint16_t>(img->ancho - 1);
    c.ymax = static_cast<uint16_t>(img->alto - 1);
    c.resolucionH = static_cast<uint16_t>(img->ancho);
    c.resolucionV = static_cast<uint16_t>(img->alto);
    if (ega) std::memcpy(c.paleta, img->paleta, sizeof c.paleta);
    c.planos = ega ? 4 : 1;
    c.bytesLinea = static_cast<uint16_t>(ega ? img->bytes / 4 : img->bytes);
    c.tipoPaleta = 2;
}

void PCXescribirImagen(IMAGEN* img, SALIDA& f) {
    std::array<uint8_t, TAM_LINEA> linea{};
    for (int16_t fila = 0; fila < img->alto && !f.fallo; ++fila) {
        MEMleer(linea.data(), fila, img);
        PCXescribirLinea(linea.data(), f, img->bytes);
    }
}

namespace {

// A byte image of at most 16 colours goes out as planes or bits: a converted
// copy, or null when the image is written as it is. When no copy can be made
// the image is written as 8 bits, and the code the failed conversion set is
// taken back, since the save itself goes on.
IMAGEN* copiaConvertida(IMAGEN* img) {
    if (img->modo != MODO_VGA || img->colores > 16) return nullptr;
    const int16_t antes = codigoError;
    IMAGEN* copia = IMAGENduplicar(img);
    if (copia != nullptr) copia = VIDEOvision(copia);
    if (copia != nullptr && copia->modo != MODO_VGA) return copia;
    MEMliberar(copia);
    ERRORponer(antes);
    return nullptr;
}

// Header, lines and, for 8 bits, the trailing palette. False once a write
// has failed.
bool escribirFichero(IMAGEN* img, SALIDA& s) {
    PCXcrearCabecera(img);
    SALIDAescribir(s, reinterpret_cast<const uint8_t*>(&PCXcabecera), TAM_CABECERA);
    if (!SALIDAvaciar(s)) return false;
    PCXescribirImagen(img, s);
    if (img->modo == MODO_VGA) {
        SALIDAbyte(s, MARCA_PALETA);
        SALIDAescribir(s, &img->paleta[0][0], TAM_PALETA);
    }
    return SALIDAvaciar(s);
}

}  // namespace

int16_t PCXsalvar(const char* nombre, IMAGEN* img) {
    if (img == nullptr) {
        ERRORponer(1);
        return 0;
    }
    pc::Reemplazo r;
    if (!pc::abrir_reemplazo(nombre, r)) {
        ERRORponer(5);
        return 0;
    }
    IMAGEN* copia = copiaConvertida(img);
    SALIDA s;
    SALIDAiniciar(s, r.f);
    const bool escrito = escribirFichero(copia != nullptr ? copia : img, s);
    MEMliberar(copia);
    if (!pc::cerrar_reemplazo(r, escrito) || !escrito) {
        ERRORponer(4);
        return 0;
    }
    return 1;
}
