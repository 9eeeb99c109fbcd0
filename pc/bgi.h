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
constexpr int SOLID_FILL = 1;

struct palettetype {
    uint8_t size;
    int8_t colors[16];  // attribute register values
};

// initgraph with driver VGA and mode VGAHI brings up the 16-colour screen
// with the library defaults; without a VGA graphresult gives grNotDetected.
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
void setfillstyle(int patron, int color);
void bar(int izquierda, int arriba, int derecha, int abajo);
void rectangle(int izquierda, int arriba, int derecha, int abajo);
void moveto(int x, int y);
void linerel(int dx, int dy);
void floodfill(int x, int y, int borde);
void outtextxy(int x, int y, const char* texto);
int textwidth(const char* texto);
void getpalette(palettetype* paleta);
void setrgbpalette(int color, int r, int g, int b);
void textmode(int modo);
int getpixel(int x, int y);

}  // namespace pc
