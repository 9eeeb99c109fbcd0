// Buttons, panels, text fields, the line editor, the status line, the mouse
// and the single event source over keyboard and mouse.
#include "ui/tecla.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "pc/bgi.h"
#include "pc/bios.h"
#include "pc/host.h"
#include "pc/raton.h"
#include "ui/colores.h"

namespace {

// Width of the bevel of a box, pixels.
constexpr int BISEL = 3;

// The line editor's buffer: 80 bytes, so at most 79 characters of text.
constexpr int TAM_CADENA = 80;
constexpr int MAX_CADENA = TAM_CADENA - 1;

// Keys without a printable character that pass the event filter.
constexpr std::array<int16_t, 13> TECLAS_ACEPTADAS = {8,   13,  27,  327, 328, 329, 331,
                                                      333, 335, 336, 337, 338, 339};

// Both corners are painted, so callers pass the last pixel (x + ancho - 1), not the one after it.
// The fill style stays changed afterwards, which is why Cuadro sets its own again before each
// flood fill.
void barra(int color, int izquierda, int arriba, int derecha, int abajo) {
    pc::setfillstyle(pc::SOLID_FILL, color);
    pc::bar(izquierda, arriba, derecha, abajo);
}

void escribir(int color, int x, int y, const char* texto) {
    pc::setcolor(color);
    pc::outtextxy(x, y, texto);
}

// Draws a closed outline from (x, y) through the relative steps.
void contorno(int color, int x, int y, const std::array<std::array<int, 2>, 6>& pasos) {
    pc::setcolor(color);
    pc::moveto(x, y);
    // Each step starts where the previous one ended, so the six steps must add up to zero in x and
    // y. An open outline would let the flood fill in Cuadro run out over the screen.
    for (const auto& [dx, dy] : pasos) pc::linerel(dx, dy);
}

// The range test sees only the low byte, so a 256 + scan code can pass it too: 315 has the low
// byte 0x3B. Code that wants a character must therefore compare the full value, as LeerCadena
// does.
bool tecla_aceptada(int16_t codigo) {
    const int bajo = codigo & 0xFF;
    return std::ranges::find(TECLAS_ACEPTADAS, codigo) != TECLAS_ACEPTADAS.end() ||
           (bajo >= 0x20 && bajo <= 0x7E);
}

// The line editor's view of its text: the last v characters when it is
// longer, followed by the cursor.
void mostrar_cadena(int16_t x, int16_t y, int16_t ancho, const char* texto) {
    // Characters are 8 pixels wide. A field of 200 pixels shows 22 characters plus the cursor,
    // which stays within the 24 that MENSAJEponer can display, so the tail is not cut a second
    // time.
    const int visible = std::max(0, ancho / 8 - 3);
    const int largo = static_cast<int>(std::strlen(texto));
    const char* desde = largo <= visible ? texto : texto + (largo - visible);
    // The zero fill supplies the terminator strncpy may omit, and 81 bytes hold 79 characters, the
    // cursor and the terminator.
    std::array<char, TAM_CADENA + 1> vista{};
    std::strncpy(vista.data(), desde, MAX_CADENA);
    std::strcat(vista.data(), "_");
    MENSAJEponer(x, y, ancho, vista.data());
}

}  // namespace

// clang-format off
TECLA t[NUM_TECLAS] = {
    {0, 395, 79, 30, 0, "Cargar"},
    {80, 395, 79, 30, 0, "Ver"},
    {160, 395, 79, 30, 0, "Salvar"},
    {240, 395, 79, 30, 0, "Nuevo"},
    {320, 395, 79, 30, 0, "Giro H."},
    {400, 395, 79, 30, 0, "Giro V."},
    {480, 395, 79, 30, 0, "B y N"},
    {560, 395, 79, 30, 0, "Invertir"},
    {0, 425, 79, 30, 0, "Gris"},
    {80, 425, 79, 30, 0, "Colores"},
    {160, 425, 79, 30, 0, "Imprimir"},
    {240, 425, 79, 30, 0, "Vision"},
    {320, 425, 79, 30, 0, "Memoria"},
    {400, 425, 79, 30, 0, "Escalar"},
    {480, 425, 79, 30, 0, "Informar"},
    {560, 425, 79, 30, 0, "Salir"},
    {125, 95, 20, 20, 0, " \x18 "},
    {125, 335, 20, 20, 0, " \x19 "},
    {180, 100, 50, 25, 0, "A:\xDF\xDB\xDF"},
    {180, 130, 50, 25, 0, "B:\xDF\xDB\xDF"},
    {180, 160, 50, 25, 1, "C:\xB2\xB2\xB2"},
    {156, 215, 90, 15, 0, "MAC"},
    {156, 230, 90, 15, 1, "PCX"},
    {156, 245, 90, 15, 0, "GIF"},
    {156, 260, 90, 15, 0, "TIFF"},
    {156, 275, 90, 15, 0, "IMG"},
    {156, 290, 90, 15, 0, "TGA"},
    {156, 305, 90, 15, 0, "BMP"},
    {40, 360, 80, 20, 0, "Borrar"},
    {140, 360, 80, 20, 0, "Renombrar"},
    {350, 250, 20, 20, 0, " \x18 "},
    {410, 250, 20, 20, 0, " \x19 "},
    {440, 250, 20, 20, 0, " \x18 "},
    {500, 250, 20, 20, 0, " \x19 "},
    {530, 240, 95, 30, 0, "ACEPTAR"},
    {265, 190, 120, 30, 1, "Extendida(XMS)"},
    {390, 190, 120, 30, 0, "Expandida(EMS)"},
    {515, 190, 115, 30, 0, "Virtual (VMS)"},
    {545, 100, 80, 30, 0, "IMPRIMIR"},
    {275, 85, 120, 30, 1, "Epson FX 80"},
    {275, 120, 120, 30, 0, "PostScript"},
    {410, 85, 120, 30, 0, "Fichero"},
    {410, 120, 120, 30, 1, "Impresora"},
    {290, 300, 70, 30, 1, "BAYER"},
    {370, 300, 70, 30, 0, "FLOYD"},
    {450, 300, 70, 30, 0, "STUCKI"},
    {530, 300, 70, 30, 0, "BURKES"},
    {460, 350, 80, 25, 0, "CANCELAR"},
    {550, 350, 80, 25, 1, "ACEPTAR"},
};

// Position matters here as well: ESTADOponer and ESTADOquitar use m[1] as the status line. The
// empty labels let TECLAponer draw a plain face.
TECLA m[NUM_PANELES] = {
    {0, 5, 639, 30, 0, ""},
    {0, 459, 639, 20, 0, ""},
    {0, 39, 255, 350, 0, ""},
    {260, 40, 379, 130, 0, ""},
    {260, 170, 379, 54, 0, ""},
    {260, 225, 379, 54, 0, ""},
    {260, 280, 379, 54, 0, ""},
    {260, 300, 379, 89, 0, ""},
};
// clang-format on

EVENTO evento = {0, 0, 0};

// --- Buttons and boxes ----------------------------------------------------------

void Cuadro(const TECLA* tecla) {
    const int x = tecla->x;
    const int y = tecla->y;
    // Offset of the last pixel, not the width: a button of 79 pixels at x = 0 ends at column 78.
    const int w = tecla->ancho - 1;
    const int h = tecla->alto - 1;
    const int d = BISEL;

    // Outer top edge, upper right mitre, inner top and left edges, lower
    // left mitre, outer left edge: the lit bevel.
    contorno(BLANCO, x, y, {{{w, 0}, {-d, d}, {-(w - 2 * d), 0}, {0, h - 2 * d}, {-d, d}, {0, -h}}});
    // This fill has to come before the shade outline. It stops at white, and the shade repaints
    // both mitres in dark grey, which would open the white border.
    pc::setfillstyle(pc::SOLID_FILL, BLANCO);
    pc::floodfill(x + 1, y + 1, BLANCO);

    // Outer right and bottom edges, inner bottom and right edges: the shade.
    contorno(GRIS_OSCURO, x + w, y, {{{0, h}, {-w, 0}, {d, -d}, {w - 2 * d, 0}, {0, -(h - 2 * d)}, {d, -d}}});
    pc::setfillstyle(pc::SOLID_FILL, GRIS_OSCURO);
    pc::floodfill(x + w - 1, y + h - 1, GRIS_OSCURO);
}

void Interior(const TECLA* tecla, int16_t color) {
    const int x = tecla->x;
    const int y = tecla->y;
    const int w = tecla->ancho - 1;
    const int h = tecla->alto - 1;
    // The face also covers the inner edge lines of the bevel, so Cuadro has to run before
    // Interior. A change of state can then repaint the face alone.
    barra(color, x + BISEL, y + BISEL, x + w - BISEL, y + h - BISEL);
    // With 8-pixel characters "Cargar" is 48 pixels wide, so on a 79 x 30 button it starts (78 -
    // 48) / 2 = 15 pixels in and (29 - 8) / 2 = 10 down.
    escribir(NEGRO, x + (w - pc::textwidth(tecla->texto)) / 2, y + (h - 8) / 2, tecla->texto);
}

void TECLAponer(const TECLA* tecla) {
    Cuadro(tecla);
    Interior(tecla, tecla->estado == 1 ? AZUL_CLARO : GRIS_CLARO);
}

// Blocks for 100 ms and ends with a light grey face without touching estado. A button whose estado
// is 1 would then look unselected until it is drawn again.
void TECLAresaltar(const TECLA* tecla) {
    Interior(tecla, AZUL_CLARO);
    pc::delay(100);
    Interior(tecla, GRIS_CLARO);
}

// Does nothing unless estado is 0, so repeated calls cause no redraw. Setting estado directly
// would leave the old face on the screen.
void TECLAactivar(TECLA* tecla) {
    if (tecla->estado != 0) return;
    tecla->estado = 1;
    Interior(tecla, AZUL_CLARO);
}

void TECLAdesactivar(TECLA* tecla) {
    if (tecla->estado != 1) return;
    tecla->estado = 0;
    Interior(tecla, GRIS_CLARO);
}

// With PCX (22) marked, marcar_grupo(21, 27, 23) redraws just two faces, PCX and GIF. The chosen
// button is skipped in the loop so that it does not flicker when it is already marked.
void marcar_grupo(int primero, int ultimo, int boton) {
    for (int i = primero; i <= ultimo; ++i) {
        if (i != boton) TECLAdesactivar(&t[i]);
    }
    TECLAactivar(&t[boton]);
}

// --- Text ---------------------------------------------------------------------

void TEXTOponer(int16_t x, int16_t y, const char* texto) { escribir(NEGRO, x + 1, y, texto); }

void TEXTOresaltar(int16_t x, int16_t y, int16_t ancho, const char* texto) {
    barra(NEGRO, x, y - 2, x + ancho - 1, y + 10);
    escribir(BLANCO, x + 1, y, texto);
}

void MENSAJEponer(int16_t x, int16_t y, int16_t ancho, const char* texto) {
    barra(GRIS_OSCURO, x, y, x + ancho - 1, y + 14);
    // The end of a long text is kept, so a path still shows its file name. The lower limit of 0
    // matters because a negative count would turn into a huge size_t.
    const size_t caben = static_cast<size_t>(std::max(0, (ancho - 5) / 8));
    const size_t largo = std::strlen(texto);
    escribir(BLANCO, x + 5, y + 3, largo > caben ? texto + (largo - caben) : texto);
}

void ESTADOponer(const char* texto) {
    const TECLA& linea = m[1];
    // Repaints just the inside of the panel, so its frame must already be drawn. The text is not
    // shortened to the panel's width.
    barra(GRIS_OSCURO, linea.x + 5, linea.y + 5, linea.x + linea.ancho - 5, linea.y + linea.alto - 5);
    escribir(BLANCO, linea.x + 10, linea.y + 5, texto);
    pc::trazar("estado", texto);
}

void ESTADOquitar() { TECLAponer(&m[1]); }

// The buffer always ends within its 80 bytes: a text that filled them is cut
// to 79 characters before editing starts.
char* LeerCadena(int16_t x, int16_t y, int16_t ancho, char* buffer) {
    size_t largo = strnlen(buffer, MAX_CADENA);
    buffer[largo] = '\0';
    std::array<char, TAM_CADENA> guardado{};
    std::memcpy(guardado.data(), buffer, largo + 1);

    mostrar_cadena(x, y, ancho, buffer);
    for (;;) {
        // Reading into the shared evento leaves the closing event there. As the same pointer is
        // returned either way, evento.codigo is what tells a caller whether the edit was accepted
        // or cancelled.
        evento = leer_evento(evento);
        const int16_t codigo = evento.codigo;
        if (codigo == 1 || codigo == 13) {
            MENSAJEponer(x, y, ancho, buffer);
            return buffer;
        }
        if (codigo == 2 || codigo == 27) {
            // Cancelling brings back the text as it was on entry, after any cut to 79 characters.
            std::memcpy(buffer, guardado.data(), std::strlen(guardado.data()) + 1);
            MENSAJEponer(x, y, ancho, buffer);
            return buffer;
        }
        if (codigo == 8) {
            if (largo > 0) buffer[--largo] = '\0';
        } else if (codigo >= 0x21 && codigo <= 0x7E && largo < MAX_CADENA) {
            // The range starts at 0x21, so a space is ignored here although the event filter lets
            // it through. largo stops at 79, which keeps the terminator within byte 79.
            buffer[largo++] = static_cast<char>(codigo);
            buffer[largo] = '\0';
        }
        mostrar_cadena(x, y, ancho, buffer);
    }
}

// --- Events and keys ------------------------------------------------------------

int16_t leetecla() {
    // Waits for a key and removes it from the queue. Home arrives as 0x4700, with no ASCII part,
    // and becomes 256 + 71 = 327.
    const int tecla = pc::bioskey(0);
    const int ascii = tecla & 0xFF;
    return static_cast<int16_t>(ascii != 0 ? ascii : 256 + ((tecla >> 8) & 0xFF));
}

EVENTO leer_evento(EVENTO ev) {
    int16_t codigo = 0;
    while (codigo == 0) {
        pc::delay(100);
        // Only peeks at the queue; leetecla takes the key out. A waiting key goes before the
        // mouse, whose buttons are not polled in that round.
        if (pc::bioskey(1) != 0) {
            codigo = leetecla();
            // A rejected key is already consumed and simply lost. The filter also stops control
            // characters 1 to 7, which would otherwise look like mouse button codes.
            if (!tecla_aceptada(codigo)) codigo = 0;
        } else {
            codigo = RATONestadoPulsar(0, &ev.x, &ev.y);
            if (codigo == 0) codigo = RATONestadoPulsar(1, &ev.x, &ev.y);
        }
    }
    ev.codigo = codigo;
    return ev;
}

// Every button in the table is tested whether or not its dialog is on the screen, so callers must
// check that the index belongs to what they show. Right and bottom limits are exclusive: Cargar
// covers x from 0 to 78, and x = 79 in that row gives -1.
int16_t TestTecla(int16_t x, int16_t y) {
    if (x < 0) return -1;
    for (int i = 0; i < NUM_TECLAS; ++i) {
        const TECLA& b = t[i];
        if (b.y <= y && y < b.y + b.alto && b.x <= x && x < b.x + b.ancho) return static_cast<int16_t>(i);
    }
    if (15 < x && x < 125 && 95 < y && y < 349) return ZONA_LISTA;
    if (17 < x && x < 241 && 61 < y && y < 77) return ZONA_FICHERO;
    if (270 < x && x < 430 && 360 < y && y < 376) return ZONA_CONFIRMAR;
    return -1;
}

// --- Mouse ---------------------------------------------------------------------

int16_t RATONiniciar() {
    int botones = 0;
    if (pc::raton_reset(&botones) == 0) return 0;
    // The mask lets a button count of -1 match 0xFFFF. A nonzero result is not always a known
    // mouse: other counts give -1.
    switch (botones & 0xFFFF) {
        case 0: return 3;
        case 2:
        case 0xFFFF: return 2;
        default: return -1;
    }
}

void RATONvisible() { pc::raton_mostrar(); }

void RATONoculto() { pc::raton_ocultar(); }

int16_t RATONestadoPulsar(int16_t boton, int16_t* x, int16_t* y) {
    // The driver call works on int, the event record on int16_t, so the position passes through
    // these copies, which start from the caller's values.
    int cx = *x;
    int dx = *y;
    const int estado = pc::raton_pulsar(boton, &cx, &dx, nullptr);
    *x = static_cast<int16_t>(cx);
    *y = static_cast<int16_t>(dx);
    return static_cast<int16_t>(estado);
}
