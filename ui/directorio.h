// The file browser of the main screen: the file-name field, the directory
// list with its arrows, the drive and format buttons, and the file commands
// "Borrar" and "Renombrar".
#pragma once
#include <array>
#include <cstdint>

// One entry of the file list.
struct NODO {
    char nombre[13];  // 8.3 name as the directory search returns it
    uint8_t marcado;  // 1 = marked (drawn highlighted)
    NODO* sig;        // next entry, null at the end
    NODO* ant;        // previous entry, null at the start
};

// The first entry of the list (null when empty) and the first visible one.
extern NODO* l;
extern NODO* actual;

// Rows of the list shown at once.
constexpr int FILAS_LISTA = 21;

// The extensions of the seven formats, in format-code order.
inline constexpr std::array<const char*, 7> tabla_formatos = {
    ".MAC", ".PCX", ".GIF", ".TIFF", ".IMG", ".TGA", ".BMP"};

// Upper-cases the pattern in place, shows it in the file-name field and
// rebuilds and redraws the list: the subdirectories, then the matching files.
void DirectorioLeer(char* patron);

// Appends an unmarked entry; returns the head (the new node for an empty
// list). Without memory shows error 2 and returns the list unchanged.
NODO* DirectorioInsLista(NODO* lista, const char* nombre);

// Frees every node; returns null.
NODO* DirectorioLiberarLista(NODO* lista);

// Clears the list area and draws up to 21 entries from desde (may be null).
void DirectorioVerLista(const NODO* desde);

// A click at y in the list area: marks the entry of that row, or opens it
// when it was marked already (directory, ".", ".." or a file taken as the
// current name in accion.nombre).
void DirectorioTratarLista(int16_t y);

// The arrow buttons (16 up, 17 down): move the first visible entry by up to
// five entries and redraw the list.
void DirectorioDesplazar(int16_t boton);

// The drive buttons (18 A:, 19 B:, 20 C:): mark the button and list the
// current directory of that drive with the same extension.
void DirectorioUnidad(int16_t boton);

// The format buttons (21 to 27): mark the button and list the pattern "*"
// with the extension of format boton - 21.
void DirectorioFormato(int16_t boton);

// The file-name field: edits accion.nombre, then follows it with the format
// code and the list, whether the edit was accepted or cancelled.
void DirectorioEditarNombre();

// Whether the BIOS equipment word reports a second floppy drive (bit 6).
bool HaySegundaDisquetera();

// The format code of the path's extension (0 to 6, also stored in
// accion.formato), or 7 when it is none of the seven.
int16_t TipoFichero(const char* path);

// "Borrar" (28) or "Renombrar" (29) of the file the path (accion.nombre)
// names, after a confirmation; the path then takes the name edited in the
// confirmation box and the list is rebuilt from it.
void MENUficheroDOS(char* path, int16_t comando);
