// The emulated VGA adapter.
#include "pc/vga.h"

#include <algorithm>
#include <array>

namespace pc {
namespace {

constexpr int ANCHO = 640, ALTO = 480, BYTES_FILA = ANCHO / 8;
constexpr unsigned TAM_PLANO = ALTO * BYTES_FILA;
constexpr int ANCHO13 = 320, ALTO13 = 200;
constexpr unsigned TAM_LINEAL = ANCHO13 * ALTO13;
constexpr uint16_t SEQ_INDICE = 0x3C4, SEQ_DATOS = 0x3C5;
constexpr uint8_t SEQ_MASCARA = 2;

using Rgb = std::array<uint8_t, 3>;
using Dac = std::array<Rgb, 256>;

// The attribute registers after a mode set of the 16-colour modes: colour 6
// selects register 20 (brown), colours 8 to 15 the bright registers 56 to 63.
constexpr std::array<uint8_t, 16> atributos_ega = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// The 64 EGA colours the 16-colour modes load: bits 0 to 2 add two thirds of
// blue, green and red, bits 3 to 5 one third.
constexpr Dac dac_ega() {
    Dac d{};
    for (int i = 0; i < 64; ++i) {
        const auto componente = [i](int alto, int bajo) {
            return static_cast<uint8_t>(((i >> alto) & 1) * 42 + ((i >> bajo) & 1) * 21);
        };
        d[i] = {componente(2, 5), componente(1, 4), componente(0, 3)};
    }
    return d;
}

// Mode 13h's 256 colours: the 16 CGA colours, 16 greys, then nine blocks of
// 24 hues (high, medium and low intensity, each saturated, pastel and pale),
// then 8 black. A block walks the colour wheel from blue through magenta,
// red, yellow, green and cyan with five levels from its minimum to its
// maximum component; the levels per block are tabulated.
constexpr std::array<uint8_t, 16> grises = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
constexpr std::array<std::array<uint8_t, 5>, 9> niveles = {{
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
}};

constexpr Rgb tono(const std::array<uint8_t, 5>& v, int h) {
    // Six sides of four steps; on each side one component moves between the
    // block's minimum v[0] and maximum v[4] while the others stay put.
    const int lado = h / 4, paso = h % 4;
    const uint8_t sube = v[paso], baja = v[4 - paso], bajo = v[0], alto = v[4];
    switch (lado) {
        case 0: return {sube, bajo, alto};  // blue -> magenta
        case 1: return {alto, bajo, baja};  // magenta -> red
        case 2: return {alto, sube, bajo};  // red -> yellow
        case 3: return {baja, alto, bajo};  // yellow -> green
        case 4: return {bajo, alto, sube};  // green -> cyan
        default: return {bajo, baja, alto};  // cyan -> blue
    }
}

constexpr Dac dac_256() {
    Dac d{};
    const Dac ega = dac_ega();
    for (int i = 0; i < 16; ++i) d[i] = ega[atributos_ega[i]];
    for (int i = 0; i < 16; ++i) d[16 + i] = {grises[i], grises[i], grises[i]};
    for (int b = 0; b < 9; ++b)
        for (int h = 0; h < 24; ++h) d[32 + b * 24 + h] = tono(niveles[b], h);
    return d;
}

constexpr Dac DAC_EGA = dac_ega();
constexpr Dac DAC_256 = dac_256();

struct Vga {
    bool presente = true;
    ModoVideo modo = ModoVideo::texto;
    uint8_t indice_seq = 0;
    uint8_t mascara = 0x0F;
    std::array<std::array<uint8_t, TAM_PLANO>, 4> planos{};
    std::array<uint8_t, TAM_LINEAL> lineal{};
    std::array<uint8_t, 16> atributos = atributos_ega;
    Dac dac = DAC_EGA;
};

Vga& vga() {
    static Vga v;
    return v;
}

constexpr uint8_t seis_bits(int v) { return static_cast<uint8_t>(v & 0x3F); }
constexpr uint32_t a_rgb(const Rgb& c) {
    const auto ocho = [](uint8_t v) -> uint32_t { return (v << 2) | (v >> 4); };
    return ocho(c[0]) << 16 | ocho(c[1]) << 8 | ocho(c[2]);
}

// Writes n bytes (byte(i) for i from 0) at an offset of display memory: to
// the planes the map mask enables, or to mode 13h's bytes; what falls outside
// the memory of the mode is dropped.
template <class Byte>
void escribir(unsigned desplazamiento, unsigned n, Byte byte) {
    Vga& v = vga();
    const auto en = [&](auto& memoria) {
        if (desplazamiento >= memoria.size()) return;
        const unsigned cuantos = std::min<unsigned>(n, memoria.size() - desplazamiento);
        for (unsigned i = 0; i < cuantos; ++i) memoria[desplazamiento + i] = byte(i);
    };
    if (v.modo == ModoVideo::lineal320) {
        en(v.lineal);
    } else if (v.modo == ModoVideo::planar640) {
        for (int k = 0; k < 4; ++k)
            if (v.mascara & (1 << k)) en(v.planos[k]);
    }
}

// The colour index of the pixel at bit of byte in the four planes.
int indice_planar(const Vga& v, unsigned byte, uint8_t bit) {
    int color = 0;
    for (int k = 0; k < 4; ++k)
        if (v.planos[k][byte] & bit) color |= 1 << k;
    return color;
}

}  // namespace

void vga_instalar(bool presente) { vga().presente = presente; }
bool vga_presente() { return vga().presente; }

void outportb(uint16_t puerto, uint8_t valor) {
    Vga& v = vga();
    if (puerto == SEQ_INDICE) v.indice_seq = valor;
    else if (puerto == SEQ_DATOS && v.indice_seq == SEQ_MASCARA) v.mascara = valor & 0x0F;
}

void vga_llenar(unsigned desplazamiento, uint8_t valor, unsigned n) {
    escribir(desplazamiento, n, [valor](unsigned) { return valor; });
}

void vga_poner(unsigned desplazamiento, uint8_t valor) { vga_llenar(desplazamiento, valor, 1); }

void vga_copiar(unsigned desplazamiento, const uint8_t* datos, unsigned n) {
    escribir(desplazamiento, n, [datos](unsigned i) { return datos[i]; });
}

void int10_modo(uint8_t modo) {
    Vga& v = vga();
    switch (modo) {
        case 0x03: v.modo = ModoVideo::texto; break;
        case 0x12: v.modo = ModoVideo::planar640; break;
        case 0x13: v.modo = ModoVideo::lineal320; break;
        default: return;  // modes this adapter does not offer are ignored
    }
    for (auto& plano : v.planos) plano.fill(0);
    v.lineal.fill(0);
    v.mascara = 0x0F;
    if (modo == 0x13) {
        // The attribute controller passes the pixel byte straight to the DAC.
        for (int i = 0; i < 16; ++i) v.atributos[i] = static_cast<uint8_t>(i);
        v.dac = DAC_256;
    } else {
        v.atributos = atributos_ega;
        v.dac = DAC_EGA;
    }
}

void int10_dac_bloque(int primero, int n, const uint8_t* rgb6) {
    for (int i = 0; i < n; ++i) vga_poner_dac(primero + i, rgb6[3 * i], rgb6[3 * i + 1], rgb6[3 * i + 2]);
}

ModoVideo vga_modo() { return vga().modo; }

void vga_poner_atributo(int i, uint8_t registro) {
    if (i >= 0 && i < 16) vga().atributos[i] = seis_bits(registro);
}

uint8_t vga_atributo(int i) { return (i >= 0 && i < 16) ? vga().atributos[i] : 0; }

void vga_poner_dac(int i, uint8_t r, uint8_t g, uint8_t b) {
    if (i >= 0 && i < 256) vga().dac[i] = {seis_bits(r), seis_bits(g), seis_bits(b)};
}

void vga_dac(int i, uint8_t* r, uint8_t* g, uint8_t* b) {
    const Rgb c = (i >= 0 && i < 256) ? vga().dac[i] : Rgb{};
    *r = c[0];
    *g = c[1];
    *b = c[2];
}

int vga_pixel(int x, int y) {
    const Vga& v = vga();
    if (v.modo == ModoVideo::lineal320) {
        return (x >= 0 && x < ANCHO13 && y >= 0 && y < ALTO13) ? v.lineal[y * ANCHO13 + x] : 0;
    }
    if (v.modo != ModoVideo::planar640 || x < 0 || x >= ANCHO || y < 0 || y >= ALTO) return 0;
    return indice_planar(v, y * BYTES_FILA + x / 8, 0x80 >> (x % 8));
}

void vga_pintar(int x, int y, int color) {
    Vga& v = vga();
    if (v.modo != ModoVideo::planar640 || x < 0 || x >= ANCHO || y < 0 || y >= ALTO) return;
    const unsigned byte = y * BYTES_FILA + x / 8;
    const uint8_t bit = 0x80 >> (x % 8);
    for (int k = 0; k < 4; ++k) {
        if (color & (1 << k)) v.planos[k][byte] |= bit;
        else v.planos[k][byte] &= static_cast<uint8_t>(~bit);
    }
}

void vga_rgb(std::vector<uint32_t>& pixeles, int& ancho, int& alto) {
    const Vga& v = vga();
    const bool lineal = v.modo == ModoVideo::lineal320;
    ancho = lineal ? ANCHO13 : ANCHO;
    alto = lineal ? ALTO13 : ALTO;
    pixeles.assign(static_cast<std::size_t>(ancho) * alto, 0);
    if (v.modo == ModoVideo::texto) return;
    // The colour of every index once, then one look-up per pixel.
    std::array<uint32_t, 256> colores{};
    for (int i = 0; i < 256; ++i) colores[i] = a_rgb(v.dac[lineal ? i : v.atributos[i & 15]]);
    if (lineal) {
        std::transform(v.lineal.begin(), v.lineal.end(), pixeles.begin(), [&](uint8_t c) { return colores[c]; });
        return;
    }
    for (unsigned byte = 0, p = 0; byte < TAM_PLANO; ++byte)
        for (int bit = 0x80; bit != 0; bit >>= 1) pixeles[p++] = colores[indice_planar(v, byte, bit)];
}

}  // namespace pc
