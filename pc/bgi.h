// The subset of the Borland Graphics Interface the program uses, drawing into
// the emulated VGA's 640 x 480 x 16 planar memory with the 8 x 8 font of the
// PC character set (code page 850).
#pragma once
#include <cstdint>

namespace pc {

constexpr int VGA = 9;     // graphics driver
constexpr int VGAHI = 2;   // 640 x 480, 16 colours
constexpr int grOk = 0;
constexpr int grNotDetected = -2;
constexpr int grInvalidMode = -10;
constexpr int SOLID_FILL = 1;

struct palettetype {
    uint8_t size;
    int8_t colors[16];  // attribute register values
};

// initgraph with driver VGA and mode VGAHI (or driver 0, detection, which
// chooses them) brings up the 16-colour screen with the library defaults;
// without a VGA graphresult gives grNotDetected, for another driver or mode
// grInvalidMode, and *driver is set to that error too.
void initgraph(int* driver, int* modo, const char* ruta);
// The result of the last initgraph, then grOk again.
int graphresult();
void closegraph();
// Sets the mode again: clears the screen, restores the default palette, the
// map mask on all planes and every drawing default (colour 15, solid fill in
// 15, position 0, 0).
void setgraphmode(int modo);
void cleardevice();
void setcolor(int color);
// Pattern 0 (empty) fills with the background colour 0; every other pattern
// is drawn solid in the colour.
void setfillstyle(int patron, int color);
// The rectangle between two corners, both included: bar filled with the fill
// colour and no outline, rectangle a one-pixel outline in the current colour.
void bar(int izquierda, int arriba, int derecha, int abajo);
void rectangle(int izquierda, int arriba, int derecha, int abajo);
// Solid one-pixel lines from the current position, both ends drawn; the
// position moves to the end.
void moveto(int x, int y);
void linerel(int dx, int dy);
// Fills with the fill colour the 4-connected region around (x, y) of pixels
// that are not the border colour, bounded by the screen; nothing when the
// seed is the border colour or off the screen.
void floodfill(int x, int y, int borde);
// The 8 x 8 glyphs of the text, top-left corner at (x, y): set bits in the
// current colour, the rest left as it was; clipped to the screen.
void outtextxy(int x, int y, const char* texto);
int textwidth(const char* texto);  // 8 pixels a character
// size 16 and the attribute registers; setrgbpalette loads DAC register
// color (0 to 255) with the low 6 bits of r, g, b.
void getpalette(palettetype* paleta);
void setrgbpalette(int color, int r, int g, int b);
// Text mode (80-column colour, whatever the argument); closegraph too.
void textmode(int modo);
// The colour of a pixel of the 16-colour screen, 0 off it or in another mode.
int getpixel(int x, int y);

}  // namespace pc
