// Graphics start-up and the full-screen image viewer: 640 x 480 x 16 for
// monochrome and 16-colour images, mode 13h for byte-per-pixel images, with
// panning over images larger than the screen.
#include "video/video.h"

#include <algorithm>
#include <array>

#include "pc/bgi.h"
#include "pc/vga.h"
#include "shell/error.h"
#include "ui/tecla.h"

namespace {

using Linea = std::array<uint8_t, TAM_LINEA>;

// Rows of 80 bytes per plane in the 16-colour mode, 320 bytes in mode 13h.
constexpr int BYTES_FILA_EGA = 80;
constexpr int FILAS_EGA = 480;
constexpr int BYTES_FILA_VGA = 320;
constexpr int FILAS_VGA = 200;

constexpr uint16_t PUERTO_SECUENCIADOR = 0x3C4;
constexpr uint16_t DATOS_SECUENCIADOR = 0x3C5;
constexpr uint8_t MASCARA_MAPA = 2;

// Pixels or lines one press of a cursor key moves the window.
constexpr int PASO = 8;

void seleccionar_planos(uint8_t mascara) {
    pc::outportb(PUERTO_SECUENCIADOR, MASCARA_MAPA);
    pc::outportb(DATOS_SECUENCIADOR, mascara);
}

// Copies n bytes of the line buffer from offset desde to display memory.
// Whatever would lie beyond the buffer (an image record whose width and line
// length disagree) is written as zero instead of being read.
void copiar(unsigned destino, const Linea& linea, int desde, int n) {
    const int dentro = std::clamp(TAM_LINEA - desde, 0, n);
    if (dentro > 0) pc::vga_copiar(destino, linea.data() + desde, static_cast<unsigned>(dentro));
    if (dentro < n) pc::vga_llenar(destino + dentro, 0, static_cast<unsigned>(n - dentro));
}

// Clears display bytes [desde, hasta) of a row that starts at inicio.
void limpiar(unsigned inicio, int desde, int hasta) {
    desde = std::max(desde, 0);
    if (desde < hasta) pc::vga_llenar(inicio + desde, 0, static_cast<unsigned>(hasta - desde));
}

// Rows of the image that fit a window of 'filas' rows.
int filas_visibles(const IMAGEN* img, int filas) { return std::clamp<int>(img->alto, 0, filas); }

// New offset along one axis for a viewer key: the window of size 'ventana'
// over an image of size 'total'; x is the current offset.
int16_t ultimo(int total, int ventana) { return static_cast<int16_t>(total > ventana ? total - ventana : 0); }

int16_t atras(int16_t x) { return static_cast<int16_t>(x - PASO > 0 ? x - PASO : 0); }

int16_t adelante(int16_t x, int total, int ventana) {
    return total > x + PASO + ventana ? static_cast<int16_t>(x + PASO) : ultimo(total, ventana);
}

void dibujar(IMAGEN* img, int16_t x, int16_t y) {
    switch (img->modo) {
        case MODO_MONO: VIDEOverMONO(img, x, y); break;
        case MODO_EGA: VIDEOverEGA(img, x, y); break;
        case MODO_VGA: VIDEOverVGA(img, x, y); break;
        default: break;
    }
}

}  // namespace

int16_t VIDEOiniciar() {
    int driver = pc::VGA;
    int modo = pc::VGAHI;
    pc::initgraph(&driver, &modo, "");
    return pc::graphresult() == pc::grOk ? 1 : 0;
}

void VIDEOcerrar() {
    pc::closegraph();
    pc::textmode(3);
}

int16_t VIDEOver(IMAGEN* img) {
    if (img == nullptr) {
        ERRORponer(1);
        return 0;
    }
    int anchoPantalla = 640;
    int altoPantalla = 480;
    if (img->modo == MODO_VGA) {
        anchoPantalla = 320;
        altoPantalla = 200;
        VIDEOmodoVGA();
    }
    if (img->modo == MODO_EGA || img->modo == MODO_VGA) {
        // The whole 256-entry table as bytes, R, G, B per entry.
        auto* paleta = reinterpret_cast<uint8_t*>(img->paleta);
        if (img->paletaPropia == 0) CrearPaletaGris(paleta, img->colores);
        VIDEOponerPaleta(paleta, img->colores, img->modo == MODO_EGA ? 1 : 2);
    }

    int16_t x = 0;
    int16_t y = 0;
    bool salir = false;
    EVENTO ev = {0, 0, 0};
    while (!salir) {
        dibujar(img, x, y);
        ev = leer_evento(ev);
        switch (ev.codigo) {
            case 1:
            case 2:
            case 27: salir = true; break;
            case 327: x = 0; y = 0; break;
            case 328: y = atras(y); break;
            case 329: y = 0; break;
            case 331: x = atras(x); break;
            case 333: x = adelante(x, img->ancho, anchoPantalla); break;
            case 335:
                x = ultimo(img->ancho, anchoPantalla);
                y = ultimo(img->alto, altoPantalla);
                break;
            case 336: y = adelante(y, img->alto, altoPantalla); break;
            case 337: y = ultimo(img->alto, altoPantalla); break;
            default: break;
        }
    }
    pc::setgraphmode(pc::VGAHI);
    return 1;
}

void VIDEOverMONO(IMAGEN* img, int16_t x, int16_t y) {
    Linea linea{};
    const int n = filas_visibles(img, FILAS_EGA);
    seleccionar_planos(0x0F);
    for (int r = 0; r < n; ++r) {
        const unsigned fila = static_cast<unsigned>(r * BYTES_FILA_EGA);
        MEMleer(linea.data(), static_cast<int16_t>(y + r), img);
        copiar(fila, linea, x / 8, BYTES_FILA_EGA);
        limpiar(fila, img->bytes, BYTES_FILA_EGA);
    }
    limpiar(0, n * BYTES_FILA_EGA, FILAS_EGA * BYTES_FILA_EGA);
}

void VIDEOverEGA(IMAGEN* img, int16_t x, int16_t y) {
    Linea linea{};
    const int n = filas_visibles(img, FILAS_EGA);
    const int p = img->bytes / 4;
    const int q = std::clamp(p, 0, BYTES_FILA_EGA);
    for (int r = 0; r < n; ++r) {
        const unsigned fila = static_cast<unsigned>(r * BYTES_FILA_EGA);
        MEMleer(linea.data(), static_cast<int16_t>(y + r), img);
        for (int k = 0; k < 4; ++k) {
            seleccionar_planos(static_cast<uint8_t>(1 << k));
            copiar(fila, linea, p * k + x / 8, q);
            limpiar(fila, q, BYTES_FILA_EGA);
        }
    }
    if (n < FILAS_EGA) {
        for (int k = 0; k < 4; ++k) {
            seleccionar_planos(static_cast<uint8_t>(1 << k));
            limpiar(0, n * BYTES_FILA_EGA, FILAS_EGA * BYTES_FILA_EGA);
        }
    }
}

void VIDEOverVGA(IMAGEN* img, int16_t x, int16_t y) {
    const int n = filas_visibles(img, FILAS_VGA);
    Linea linea{};
    for (int r = 0; r < n; ++r) {
        const unsigned fila = static_cast<unsigned>(r * BYTES_FILA_VGA);
        MEMleer(linea.data(), static_cast<int16_t>(y + r), img);
        copiar(fila, linea, x, BYTES_FILA_VGA);
        limpiar(fila, img->bytes, BYTES_FILA_VGA);
    }
    limpiar(0, n * BYTES_FILA_VGA, FILAS_VGA * BYTES_FILA_VGA);
}

void VIDEOmodoVGA() { pc::int10_modo(0x13); }

// The colour registers take 6-bit components. n is bounded by the registers
// of the mode (16 or 256), so a record with a larger colour count loads what
// fits.
void VIDEOponerPaleta(const uint8_t* paleta, int16_t n, int16_t tipo) {
    if (tipo == 1) {
        pc::palettetype actual{};
        pc::getpalette(&actual);
        const int cuantos = std::clamp<int>(n, 0, 16);
        for (int i = 0; i < cuantos; ++i) {
            const uint8_t* rgb = paleta + 3 * i;
            pc::setrgbpalette(actual.colors[i], rgb[0] >> 2, rgb[1] >> 2, rgb[2] >> 2);
        }
    } else if (tipo == 2) {
        const int cuantos = std::clamp<int>(n, 0, 256);
        std::array<uint8_t, 3 * 256> copia{};
        for (int i = 0; i < 3 * cuantos; ++i) copia[i] = static_cast<uint8_t>(paleta[i] >> 2);
        pc::int10_dac_bloque(0, cuantos, copia.data());
    }
}

// A grey ramp of n entries in steps of 256 / n. A count outside 1 to 256 (a
// damaged record) writes nothing beyond the 256 entries and divides by
// nothing.
void CrearPaletaGris(uint8_t* paleta, int16_t n) {
    if (n <= 0) return;
    const int cuantos = std::min<int>(n, 256);
    const int paso = 256 / n;
    for (int i = 0; i < cuantos; ++i) {
        const auto gris = static_cast<uint8_t>(i * paso);
        paleta[3 * i] = paleta[3 * i + 1] = paleta[3 * i + 2] = gris;
    }
}
