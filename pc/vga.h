// The emulated VGA adapter: 640 x 480 x 16 planar memory written through the
// sequencer map mask, BIOS mode 13h (320 x 200, one byte per pixel), the 16
// attribute palette registers, the 256-entry DAC with 6-bit components, and
// text mode. Display memory is the segment at A000h.
#pragma once
#include <cstdint>
#include <vector>

namespace pc {

enum class ModoVideo { texto, planar640, lineal320 };

// Front ends and tests: whether the machine has a VGA at all (initgraph
// fails without one). Present by default.
void vga_instalar(bool presente);
bool vga_presente();

// I/O ports: 3C4h selects a sequencer register, 3C5h writes it; register 2 is
// the map mask (bit k enables plane k for writes).
void outportb(uint16_t puerto, uint8_t valor);

// Writes to display memory at offset desplazamiento of segment A000h: in the
// 16-colour mode each byte goes to every plane the map mask enables (80 bytes
// a row, top bit leftmost); in mode 13h it is the colour of one pixel (320
// bytes a row). Writes outside the memory of the mode are dropped.
void vga_poner(unsigned desplazamiento, uint8_t valor);
void vga_copiar(unsigned desplazamiento, const uint8_t* datos, unsigned n);
void vga_llenar(unsigned desplazamiento, uint8_t valor, unsigned n);

// BIOS video services (INT 10h): set mode (03h text, 12h 640 x 480 x 16,
// 13h 320 x 200 x 256; a mode set clears the screen and loads the default
// palette) and load a block of DAC registers (AX = 1012h) from n R, G, B
// triples of 6-bit components. The 16-colour and text modes load the 64 EGA
// colours into DAC 0 to 63 and the EGA attribute defaults; mode 13h loads
// the VGA's 256 default colours and passes pixel bytes straight to the DAC.
// Other modes are not offered and leave everything as it was; registers past
// 255 in a block are dropped.
void int10_modo(uint8_t modo);
void int10_dac_bloque(int primero, int n, const uint8_t* rgb6);

ModoVideo vga_modo();

// Attribute palette register i (0 to 15): the DAC register colour i selects
// in the 16-colour mode (6 bits).
void vga_poner_atributo(int i, uint8_t registro);
uint8_t vga_atributo(int i);

// DAC register i (0 to 255), 6-bit components.
void vga_poner_dac(int i, uint8_t r, uint8_t g, uint8_t b);
void vga_dac(int i, uint8_t* r, uint8_t* g, uint8_t* b);

// The colour index of a pixel of the current mode (0 to 15 from the planes,
// or the mode 13h byte); 0 outside the screen.
int vga_pixel(int x, int y);

// Sets one pixel of the 16-colour mode in all four planes, whatever the map
// mask (the drawing library uses it); nothing off the screen or in another
// mode.
void vga_pintar(int x, int y, int color);

// The picture the monitor shows: the mode's size (640 x 480, 320 x 200, or
// 640 x 480 black in text mode) and one 0xRRGGBB value per pixel, DAC
// components scaled from 6 to 8 bits.
void vga_rgb(std::vector<uint32_t>& pixeles, int& ancho, int& alto);

}  // namespace pc
