// Buttons, panels, text fields, the line editor, the status line, the mouse
// and the single event source over keyboard and mouse.
#pragma once
#include <cstdint>

// A button or panel.
struct TECLA {
    int16_t x;
    int16_t y;
    int16_t ancho;
    int16_t alto;
    uint8_t estado;  // 1 selected (face light blue), 0 normal (light grey)
    char texto[15];  // label, centred on the face
};

constexpr int NUM_TECLAS = 49;
constexpr int NUM_PANELES = 8;

// The 49 buttons; a button's index is its identity.
extern TECLA t[NUM_TECLAS];
// The 8 panels, drawn like buttons but never hit-tested.
extern TECLA m[NUM_PANELES];

// Areas TestTecla returns beyond the button table.
constexpr int16_t ZONA_LISTA = 49;       // the file list
constexpr int16_t ZONA_FICHERO = 50;     // the main screen's file-name field
constexpr int16_t ZONA_CONFIRMAR = 51;   // the confirmation box's name field

// One input event: mouse position and code (1 to 7 button bits, 1 to 255
// ASCII, 256 + scan code for keys without a character).
struct EVENTO {
    int16_t x;
    int16_t y;
    int16_t codigo;
};

// The event record the menus, dialogs and the line editor read through.
extern EVENTO evento;

void Cuadro(const TECLA* tecla);
void Interior(const TECLA* tecla, int16_t color);
void TECLAponer(const TECLA* tecla);
void TECLAresaltar(const TECLA* tecla);
void TECLAactivar(TECLA* tecla);
void TECLAdesactivar(TECLA* tecla);
// Marks button boton of the radio group of buttons primero to ultimo of t and
// unmarks the others; a face is redrawn only where its mark changes.
void marcar_grupo(int primero, int ultimo, int boton);

void TEXTOponer(int16_t x, int16_t y, const char* texto);
void TEXTOresaltar(int16_t x, int16_t y, int16_t ancho, const char* texto);
void MENSAJEponer(int16_t x, int16_t y, int16_t ancho, const char* texto);
void ESTADOponer(const char* texto);
void ESTADOquitar();

// Edits the text of buffer (at least 80 bytes) in a field at x, y of that
// width; returns buffer.
char* LeerCadena(int16_t x, int16_t y, int16_t ancho, char* buffer);

int16_t leetecla();
EVENTO leer_evento(EVENTO ev);
int16_t TestTecla(int16_t x, int16_t y);

int16_t RATONiniciar();
void RATONvisible();
void RATONoculto();
int16_t RATONestadoPulsar(int16_t boton, int16_t* x, int16_t* y);
