// The main screen, the selection step and the dialogs of the commands.
#include "ui/menu.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "pc/bgi.h"
#include "pc/dos.h"
#include "shell/error.h"
#include "ui/colores.h"
#include "ui/directorio.h"
#include "ui/errores.h"
#include "ui/tecla.h"

// Runs the main screen and its dialogs one event at a time. MENUinicio goes first, because it
// fills accion.nombre with the pattern that MENUponer lists. One MENUopcion call then handles one
// event and either returns a command index or does the list and drive work itself through the
// Directorio functions. A dialog with buttons draws a panel from m and buttons from t, turns
// clicks into indices with TestTecla and ends in MENUquitar, which wipes the panel. accion carries
// the current name and format between these steps, and evento the last event stored.
ACCION accion;

namespace {

// Button indices the dialogs answer with.
constexpr int16_t CANCELADO = -1;
// These are indices into t, the same numbers TestTecla is compared with. The pairs 39-40 and 41-42
// must stay consecutive because they are marked as ranges, and 47-48 because MENUconfirmar
// subtracts 47 to get its result.
constexpr int16_t BOTON_COLORES = 9;
constexpr int16_t BOTON_ACEPTAR_ESCALA = 34;
constexpr int16_t BOTON_IMPRIMIR = 38;
constexpr int16_t BOTON_EPSON = 39;
constexpr int16_t BOTON_POSTSCRIPT = 40;
constexpr int16_t BOTON_FICHERO = 41;
constexpr int16_t BOTON_IMPRESORA = 42;
constexpr int16_t BOTON_CANCELAR = 47;
constexpr int16_t BOTON_ACEPTAR = 48;

// Key and button codes of an event.
constexpr int16_t IZQUIERDO = 1;
constexpr int16_t DERECHO = 2;
constexpr int16_t ENTER = 13;
constexpr int16_t ESC = 27;
constexpr int16_t INS = 338;
constexpr int16_t SUPR = 339;

// One event of a dialog: shows the cursor while it waits, hides it after.
EVENTO esperar_evento() {
    RATONvisible();
    evento = leer_evento(evento);
    RATONoculto();
    return evento;
}

// A dialog's frame: hides the cursor, draws panel k and writes the title.
void abrir_dialogo(int16_t k, int16_t x, int16_t y, const char* titulo) {
    RATONoculto();
    TECLAponer(&m[k]);
    TEXTOponer(x, y, titulo);
}

// Both ends are included: 30 to 34 draws five buttons.
void poner_botones(int primero, int ultimo) {
    for (int i = primero; i <= ultimo; ++i) TECLAponer(&t[i]);
}

void rectangulo_negro(int izquierda, int arriba, int derecha, int abajo) {
    pc::setcolor(NEGRO);
    pc::rectangle(izquierda, arriba, derecha, abajo);
}

// A dialog of one event over a radio group: a click on a button of the group
// marks it and is the answer; anything else is -1.
int16_t elegir_uno(int16_t k, int16_t x, int16_t y, const char* titulo, int primero, int ultimo) {
    abrir_dialogo(k, x, y, titulo);
    poner_botones(primero, ultimo);
    const EVENTO ev = esperar_evento();
    int16_t i = CANCELADO;
    if (ev.codigo == IZQUIERDO) {
        const int16_t b = TestTecla(ev.x, ev.y);
        // The range test drops clicks on buttons outside the group, so those close the dialog with
        // -1 as well.
        if (b >= primero && b <= ultimo) {
            marcar_grupo(primero, ultimo, b);
            i = b;
        }
    }
    MENUquitar(k);
    return i;
}

// A value field of the scale and colour dialogs.
void poner_valor(int16_t x, int16_t valor) {
    char texto[8];
    // Padding to three characters keeps one, two and three digit values aligned: 7 is drawn with
    // two leading spaces.
    std::snprintf(texto, sizeof texto, "%3d", valor);
    MENSAJEponer(x, 252, 30, texto);
}

// The command a mouse click or a key on the main screen means: a button
// index, a pseudo-button of the screen, or -1.
int16_t indice_de(const EVENTO& ev) {
    switch (ev.codigo) {
        case IZQUIERDO: return TestTecla(ev.x, ev.y);
        case ENTER: return ZONA_FICHERO;
        case ESC: return 15;
        case INS: return 29;
        case SUPR: return 28;
        default: return CANCELADO;
    }
}

}  // namespace

int16_t MENUinicio() {
    ERRORmanejador();
    const int16_t raton = RATONiniciar();
    // Both results end the start-up before accion.nombre is filled, so the main screen must not be
    // drawn after a 0.
    if (raton == 0 || raton == -1) return 0;
    MEMSeleccionar('#');

    char cwd[pc::MAXPATH + 1] = {};
    if (pc::getcwd(cwd, pc::MAXPATH) == nullptr) cwd[0] = '\0';
    const std::size_t n = std::strlen(cwd);
    if (n == 0 || cwd[n - 1] != '\\') std::strcat(cwd, "\\");
    char drive[pc::MAXDRIVE] = {};
    char dir[pc::MAXDIR] = {};
    pc::fnsplit(cwd, drive, dir, nullptr, nullptr);
    pc::fnmerge(accion.nombre, drive, dir, "*", ".PCX");
    accion.formato = TipoFichero(accion.nombre);
    return 1;
}

void MENUponer() {
    pc::setfillstyle(pc::SOLID_FILL, GRIS_CLARO);
    pc::cleardevice();
    pc::bar(0, 0, 639, 479);
    for (int k = 0; k <= 2; ++k) TECLAponer(&m[k]);
    poner_botones(0, 29);
    rectangulo_negro(15, 59, 244, 79);
    rectangulo_negro(15, 95, 125, 354);
    rectangulo_negro(125, 115, 144, 334);
    rectangulo_negro(175, 95, 234, 189);
    rectangulo_negro(155, 214, 245, 320);
    // Comes last because it draws the name field and the list on top of the panels just painted.
    DirectorioLeer(accion.nombre);
}

// Handles a single event, so the caller has to loop. Indices 0 to 15, 28 and 29 are stored in
// a->codigo and returned; the browser controls are served here and give -1, which leaves a->codigo
// as it was.
int16_t MENUopcion(ACCION* a) {
    RATONvisible();
    evento = leer_evento(evento);
    const int16_t i = indice_de(evento);
    RATONoculto();

    int16_t resultado = CANCELADO;
    if ((i >= 0 && i <= 15) || i == 28 || i == 29) {
        TECLAresaltar(&t[i]);
        a->codigo = i;
        resultado = i;
    } else if (i == 16 || i == 17) {
        TECLAresaltar(&t[i]);
        DirectorioDesplazar(i);
    } else if (i == 19 && !HaySegundaDisquetera()) {
        // Tested before the 18 to 20 range, otherwise DirectorioUnidad would mark the button and
        // change the name to drive B:.
        resultado = 19;  // no second floppy drive: the loop does nothing with it
    } else if (i >= 18 && i <= 20) {
        DirectorioUnidad(i);
    } else if (i >= 21 && i <= 27) {
        DirectorioFormato(i);
    } else if (i == ZONA_LISTA) {
        DirectorioTratarLista(evento.y);
        // TipoFichero stores the format itself only when the extension is known; this assignment
        // also records the unknown code after a file such as LEEME.TXT is opened.
        a->formato = TipoFichero(a->nombre);
    } else if (i == ZONA_FICHERO) {
        DirectorioEditarNombre();
    }
    RATONvisible();
    return resultado;
}

// destino is both input and output and needs 128 bytes. It is rewritten on every exit, also on -1,
// with either the .PRN path or the word IMPRESORA.
int16_t MENUimprimirPoner(int16_t* tipo, char* destino) {
    char local[128] = "IMPRESORA";
    abrir_dialogo(3, 270, 50, "Impresion");
    rectangulo_negro(270, 80, 400, 155);
    TEXTOponer(270, 70, "Impresora");
    rectangulo_negro(405, 80, 535, 155);
    TEXTOponer(405, 70, "Destino");
    // These marks are only drawn. *tipo is written when button 39 or 40 is clicked, so it must
    // already hold a value on entry.
    marcar_grupo(BOTON_EPSON, BOTON_POSTSCRIPT, BOTON_EPSON);
    marcar_grupo(BOTON_FICHERO, BOTON_IMPRESORA, BOTON_IMPRESORA);
    poner_botones(BOTON_IMPRIMIR, BOTON_IMPRESORA);

    int16_t i = 0;
    while (i != BOTON_IMPRIMIR && i != CANCELADO) {
        const EVENTO ev = esperar_evento();
        // A key or the right button cancels, and so does a click on anything but the five buttons,
        // through the default case.
        i = ev.codigo == IZQUIERDO ? TestTecla(ev.x, ev.y) : CANCELADO;
        switch (i) {
            case BOTON_IMPRIMIR: break;
            case BOTON_EPSON:
            case BOTON_POSTSCRIPT:
                marcar_grupo(BOTON_EPSON, BOTON_POSTSCRIPT, i);
                *tipo = i;
                break;
            case BOTON_FICHERO: {
                marcar_grupo(BOTON_FICHERO, BOTON_IMPRESORA, BOTON_FICHERO);
                char drive[pc::MAXDRIVE], dir[pc::MAXDIR], file[pc::MAXFILE];
                // The path comes from the untouched destino, not from local, so switching between
                // the two destinations still gives the same name: C:\CASA.PCX yields C:\CASA.PRN.
                pc::fnsplit(destino, drive, dir, file, nullptr);
                pc::fnmerge(local, drive, dir, file, ".PRN");
                break;
            }
            case BOTON_IMPRESORA:
                marcar_grupo(BOTON_FICHERO, BOTON_IMPRESORA, BOTON_IMPRESORA);
                std::snprintf(local, sizeof local, "%s", "IMPRESORA");
                break;
            default: i = CANCELADO;
        }
    }
    std::snprintf(destino, 128, "%s", local);
    MENUquitar(3);
    return i;
}

int16_t MENUmemoriaPoner() { return elegir_uno(4, 270, 180, "Tipo de memoria", 35, 37); }

int16_t MENUByNPoner() { return elegir_uno(6, 270, 290, "Blanco y Negro", 43, 46); }

// Works directly on *x and *y, so steps already made remain when the result is -1. Keys do nothing
// here; the right button cancels.
int16_t MENUescalaPoner(int16_t* x, int16_t* y) {
    abrir_dialogo(5, 270, 230, "Factores de escala");
    TEXTOponer(350, 240, "Factor X:");
    TEXTOponer(440, 240, "Factor Y:");
    poner_botones(30, 34);
    poner_valor(375, *x);
    poner_valor(465, *y);

    // Each arrow steps one factor by one within 0 to 200.
    auto paso = [](int16_t* v, int16_t d, int16_t campo) {
        // The sum is held in an int and clamped before it is stored: 200 + 1 goes back to 200, and
        // 0 - 1 to 0.
        const int nuevo = *v + d;
        *v = static_cast<int16_t>(nuevo > 200 ? 200 : nuevo < 0 ? 0 : nuevo);
        poner_valor(campo, *v);
    };
    int16_t i = 0;
    while (i != BOTON_ACEPTAR_ESCALA && i != CANCELADO) {
        const EVENTO ev = esperar_evento();
        if (ev.codigo == DERECHO) {
            i = CANCELADO;
        } else if (ev.codigo == IZQUIERDO) {
            i = TestTecla(ev.x, ev.y);
            if (i == 30) paso(x, 1, 375);
            if (i == 31) paso(x, -1, 375);
            if (i == 32) paso(y, 1, 465);
            if (i == 33) paso(y, -1, 465);
        }
    }
    MENUquitar(5);
    return i;
}

// Borrows panel 5 and buttons 30, 31 and 34 from the scale dialog. *n should arrive as a power of
// two from 2 to 256, since doubling and halving then keep it one.
int16_t MENUcoloresPoner(int16_t* n) {
    abrir_dialogo(5, 270, 230, "Numero de colores a escalar");
    TECLAponer(&t[30]);
    TECLAponer(&t[31]);
    TECLAponer(&t[BOTON_ACEPTAR_ESCALA]);
    poner_valor(375, *n);

    int16_t i = 0;
    while (i != BOTON_COLORES && i != CANCELADO) {
        const EVENTO ev = esperar_evento();
        switch (ev.codigo) {
            case IZQUIERDO:
                i = TestTecla(ev.x, ev.y);
                if (i == 30 || i == 31) {
                    // 128 becomes 256, and 256 stays there; at the other end 4 becomes 2, and 2
                    // stays.
                    if (i == 30) *n = static_cast<int16_t>(*n < 256 ? *n * 2 : 256);
                    if (i == 31) *n = static_cast<int16_t>(*n > 2 ? *n / 2 : 2);
                    poner_valor(375, *n);
                } else if (i == BOTON_ACEPTAR_ESCALA) {
                    // The accept button is translated to 9, so a click and Enter give the same
                    // answer and end the loop.
                    i = BOTON_COLORES;
                }
                break;
            case DERECHO:
            case ESC: i = CANCELADO; break;
            case ENTER: i = BOTON_COLORES; break;
            default: break;
        }
    }
    MENUquitar(5);
    return i;
}

int16_t MENUInformar(const IMAGEN* img) {
    if (img == nullptr) {
        ERRORponer(1);
        ERRORver();
        return CANCELADO;
    }
    abrir_dialogo(3, 270, 50, "Imagen");
    rectangulo_negro(270, 80, 620, 155);

    constexpr std::array<const char*, 3> modos = {"Monocromo", "EGA", "VGA"};
    // Both indices are checked before the tables are read; the unknown format 7 leaves the field
    // blank.
    const bool formato_valido = img->formato >= 0 && img->formato < static_cast<int16_t>(tabla_formatos.size());
    const bool modo_valido = img->modo >= 0 && img->modo < static_cast<int16_t>(modos.size());
    std::array<char[130], 6> lineas;
    std::snprintf(lineas[0], sizeof lineas[0], "Nombre: %s", img->nombre);
    // The + 1 skips the dot: .PCX is shown as PCX.
    std::snprintf(lineas[1], sizeof lineas[1], "Formato: %s", formato_valido ? tabla_formatos[img->formato] + 1 : "");
    std::snprintf(lineas[2], sizeof lineas[2], "Modo de Video: %s", modo_valido ? modos[img->modo] : "");
    std::snprintf(lineas[3], sizeof lineas[3], "Dimensiones: %4d x %4d", img->ancho, img->alto);
    std::snprintf(lineas[4], sizeof lineas[4], "Colores: %4d", img->colores);
    std::snprintf(lineas[5], sizeof lineas[5], "Paleta propia: %s", img->paletaPropia != 0 ? "SI" : "NO");
    for (std::size_t k = 0; k < lineas.size(); ++k) {
        // Six rows at y 90 to 140 fit the frame drawn from 80 to 155.
        TEXTOponer(280, static_cast<int16_t>(90 + 10 * k), lineas[k]);
    }

    RATONvisible();
    leer_evento(evento);  // any one event closes the box; it is not kept
    RATONoculto();
    MENUquitar(3);
    return CANCELADO;
}

// Returns 1 for accept and 0 for cancel. nombre is edited in place, so the caller sees the new
// text even after a cancel; a null or empty nombre gives a box without the field.
int16_t MENUconfirmar(const char* titulo, const char* texto, char* nombre) {
    const bool con_nombre = nombre != nullptr && nombre[0] != '\0';
    abrir_dialogo(7, 270, 320, titulo);
    if (texto != nullptr && texto[0] != '\0') TEXTOponer(270, 340, texto);
    if (con_nombre) MENSAJEponer(270, 360, 160, nombre);
    poner_botones(BOTON_CANCELAR, BOTON_ACEPTAR);

    int16_t i = 0;
    while (i != BOTON_CANCELAR && i != BOTON_ACEPTAR) {
        const EVENTO ev = esperar_evento();
        if (ev.codigo == IZQUIERDO) {
            const int16_t b = TestTecla(ev.x, ev.y);
            if (b == BOTON_CANCELAR || b == BOTON_ACEPTAR) {
                TECLAresaltar(&t[b]);
                i = b;
            } else if (b == ZONA_CONFIRMAR && con_nombre) {
                LeerCadena(270, 360, 160, nombre);
                // Upper-cases nombre and rebuilds the list behind the box. This frees the old
                // nodes, so nombre must not point into one of them.
                DirectorioLeer(nombre);
            }
        } else if (ev.codigo == ENTER) {
            i = BOTON_ACEPTAR;
        } else if (ev.codigo == ESC) {
            i = BOTON_CANCELAR;
        }
    }
    MENUquitar(7);
    // 48 - 47 gives 1 and 47 - 47 gives 0, which callers use as a truth value.
    return static_cast<int16_t>(i - BOTON_CANCELAR);
}

// Nothing under a panel is saved: it is painted over in the grey MENUponer uses as background. The
// cursor is switched back on here because esperar_evento leaves it hidden.
void MENUquitar(int16_t k) {
    pc::setfillstyle(pc::SOLID_FILL, GRIS_CLARO);
    pc::bar(m[k].x, m[k].y, m[k].x + m[k].ancho, m[k].y + m[k].alto);
    RATONvisible();
}
