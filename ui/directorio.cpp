// The file browser: the list of the current directory, its arrows, the drive
// and format buttons, the file-name field and the file commands.
#include "ui/directorio.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "pc/bgi.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "shell/error.h"
#include "ui/colores.h"
#include "ui/errores.h"
#include "ui/menu.h"
#include "ui/tecla.h"

NODO* l = nullptr;
NODO* actual = nullptr;

namespace {

// Where the list is drawn: the area inside its black rectangle, the rows and
// the width of a marked row's bar.
constexpr int16_t LISTA_X = 16;
constexpr int16_t LISTA_Y = 100;
constexpr int16_t LISTA_PASO = 12;
constexpr int16_t LISTA_ANCHO_MARCA = 108;

// The file-name field of the main screen.
constexpr int16_t CAMPO_X = 18;
constexpr int16_t CAMPO_Y = 62;
constexpr int16_t CAMPO_ANCHO = 224;

// A path split into its DOS parts.
struct PARTES {
    char drive[pc::MAXDRIVE];
    char dir[pc::MAXDIR];
    char file[pc::MAXFILE];
    char ext[pc::MAXEXT];
};

PARTES partir(const char* path) {
    PARTES p{};
    pc::fnsplit(path, p.drive, p.dir, p.file, p.ext);
    return p;
}

// Copies a text into a buffer of tam bytes, cut to fit.
void copiar(char* destino, std::size_t tam, const char* origen) {
    const std::size_t n = strnlen(origen, tam - 1);
    std::memmove(destino, origen, n);
    destino[n] = '\0';
}

// Builds a path into accion.nombre from its parts. A path that would not fit
// the 80-character name is not taken: accion.nombre keeps its text and the
// result is false.
bool componer(const char* drive, const char* dir, const char* name, const char* ext) {
    char ruta[pc::MAXPATH];
    if (!pc::fnmerge(ruta, drive, dir, name, ext)) return false;
    copiar(accion.nombre, sizeof accion.nombre, ruta);
    return true;
}

void mayusculas(char* texto) {
    for (; *texto != '\0'; ++texto) {
        if (*texto >= 'a' && *texto <= 'z') *texto = static_cast<char>(*texto - 'a' + 'A');
    }
}

// Cuts the last component of a directory: \A\B\ becomes \A\ and \A\ a lone
// backslash, which stays as it is; a relative A\ becomes empty (the drive's
// current directory).
void subir(char* dir) {
    const std::size_t n = std::strlen(dir);
    if (n == 0 || std::strcmp(dir, "\\") == 0) return;
    for (std::size_t k = n - 1; k > 0; --k) {
        if (dir[k - 1] == '\\') {
            dir[k] = '\0';
            return;
        }
    }
    dir[0] = '\0';
}

// The directory of the drive's current directory, with its trailing
// backslash, for a path that names only a drive. A drive other than the
// current one lists its root.
void directorio_actual(const char* drive, char* dir) {
    char cwd[pc::MAXPATH + 1];
    copiar(dir, pc::MAXDIR, "\\");
    if (pc::getcwd(cwd, pc::MAXPATH) == nullptr) return;
    std::size_t n = std::strlen(cwd);
    if (n == 0 || cwd[n - 1] != '\\') {
        cwd[n++] = '\\';
        cwd[n] = '\0';
    }
    const PARTES p = partir(cwd);
    if (drive[0] == '\0' || std::strcmp(drive, p.drive) == 0) copiar(dir, pc::MAXDIR, p.dir);
}

// The path of the entry opened in the list, built into accion.nombre. False,
// with accion.nombre unchanged, when the path would not fit.
bool abrir(const NODO* n) {
    PARTES p = partir(accion.nombre);
    if (std::strcmp(n->nombre, ".") == 0) return componer(p.drive, "\\", "*", p.ext);
    if (std::strcmp(n->nombre, "..") == 0) {
        if (p.dir[0] == '\0') directorio_actual(p.drive, p.dir);
        subir(p.dir);
        return componer(p.drive, p.dir, "*", p.ext);
    }
    char ruta[pc::MAXPATH];
    if (!pc::fnmerge(ruta, p.drive, p.dir, n->nombre, "")) return false;
    pc::ffblk ff;
    if (pc::findfirst(ruta, &ff, pc::FA_ARCH) == 0) {
        copiar(accion.nombre, sizeof accion.nombre, ruta);
        return true;
    }
    // A directory: its name and a backslash must fit the directory part.
    if (std::strlen(p.dir) + std::strlen(n->nombre) + 1 >= sizeof p.dir) return false;
    std::strcat(p.dir, n->nombre);
    return componer(p.drive, p.dir, "*", p.ext);
}

}  // namespace

bool HaySegundaDisquetera() { return (pc::biosequip() & 0x40) != 0; }

NODO* DirectorioInsLista(NODO* lista, const char* nombre) {
    NODO* nuevo = new (std::nothrow) NODO{};
    if (nuevo == nullptr) {
        ERRORponer(2);
        ERRORver();
        return lista;
    }
    copiar(nuevo->nombre, sizeof nuevo->nombre, nombre);
    if (lista == nullptr) return nuevo;
    NODO* ultimo = lista;
    while (ultimo->sig != nullptr) ultimo = ultimo->sig;
    ultimo->sig = nuevo;
    nuevo->ant = ultimo;
    return lista;
}

NODO* DirectorioLiberarLista(NODO* lista) {
    while (lista != nullptr) {
        NODO* sig = lista->sig;
        delete lista;
        lista = sig;
    }
    return nullptr;
}

void DirectorioVerLista(const NODO* desde) {
    pc::setfillstyle(pc::SOLID_FILL, GRIS_CLARO);
    pc::bar(16, 96, 124, 353);
    for (int fila = 0; fila < FILAS_LISTA && desde != nullptr; ++fila, desde = desde->sig) {
        const auto y = static_cast<int16_t>(LISTA_Y + LISTA_PASO * fila);
        if (desde->marcado) {
            TEXTOresaltar(LISTA_X, y, LISTA_ANCHO_MARCA, desde->nombre);
        } else {
            TEXTOponer(LISTA_X, y, desde->nombre);
        }
    }
}

void DirectorioLeer(char* patron) {
    mayusculas(patron);
    MENSAJEponer(CAMPO_X, CAMPO_Y, CAMPO_ANCHO, patron);
    l = DirectorioLiberarLista(l);
    actual = nullptr;

    const PARTES p = partir(patron);
    if (std::strcmp(p.drive, "B:") == 0 && !HaySegundaDisquetera()) return;

    // Pass 1: the directories, from the names without an extension. Entries
    // that are not plain directories (files without an extension, directories
    // with more attribute bits) are left out and the search goes on.
    char directorios[pc::MAXPATH];
    pc::fnmerge(directorios, p.drive, p.dir, "*", ".");
    pc::ffblk ff;
    for (int r = pc::findfirst(directorios, &ff, pc::FA_DIREC); r == 0; r = pc::findnext(&ff)) {
        if (ff.ff_attrib == pc::FA_DIREC) l = DirectorioInsLista(l, ff.ff_name);
    }
    // Pass 2: the files matching the pattern.
    for (int r = pc::findfirst(patron, &ff, pc::FA_ARCH); r == 0; r = pc::findnext(&ff)) {
        l = DirectorioInsLista(l, ff.ff_name);
    }
    actual = l;
    DirectorioVerLista(actual);
}

void DirectorioTratarLista(int16_t y) {
    const int fila = (y - 99) / 12;
    if (fila < 0) return;
    NODO* n = actual;
    for (int i = 0; i < fila && n != nullptr; ++i) n = n->sig;
    if (n == nullptr) return;

    if (!n->marcado) {
        for (NODO* k = l; k != nullptr; k = k->sig) k->marcado = 0;
        n->marcado = 1;
        DirectorioVerLista(actual);
        return;
    }
    // A path that does not fit is not entered: the list stays as it was.
    if (abrir(n)) DirectorioLeer(accion.nombre);
}

void DirectorioDesplazar(int16_t boton) {
    if (actual == nullptr) return;
    for (int k = 0; k < 5; ++k) {
        NODO* otro = boton == 16 ? actual->ant : actual->sig;
        if (otro == nullptr) break;
        actual = otro;
    }
    DirectorioVerLista(actual);
}

void DirectorioUnidad(int16_t boton) {
    marcar_grupo(18, 20, boton);
    PARTES p = partir(accion.nombre);
    std::snprintf(p.drive, sizeof p.drive, "%c:", 'A' + (boton - 18));
    if (p.ext[0] == '\0') copiar(p.ext, sizeof p.ext, ".*");
    componer(p.drive, "", "*", p.ext);
    accion.formato = TipoFichero(accion.nombre);
    DirectorioLeer(accion.nombre);
}

void DirectorioFormato(int16_t boton) {
    marcar_grupo(21, 27, boton);
    PARTES p = partir(accion.nombre);
    copiar(p.ext, sizeof p.ext, tabla_formatos[boton - 21]);  // ".TIFF" gives ".TIF"
    componer(p.drive, p.dir, "*", p.ext);
    accion.formato = TipoFichero(accion.nombre);
    DirectorioLeer(accion.nombre);
}

void DirectorioEditarNombre() {
    LeerCadena(CAMPO_X, CAMPO_Y, CAMPO_ANCHO, accion.nombre);
    accion.formato = TipoFichero(accion.nombre);
    DirectorioLeer(accion.nombre);
}

int16_t TipoFichero(const char* path) {
    char ext[pc::MAXEXT] = {};
    pc::fnsplit(path, nullptr, nullptr, nullptr, ext);
    mayusculas(ext);
    for (int16_t k = 0; k < static_cast<int16_t>(tabla_formatos.size()); ++k) {
        if (std::strncmp(ext, tabla_formatos[k], 3) == 0) {
            accion.formato = k;
            return k;
        }
    }
    return FORMATO_DESCONOCIDO;
}

void MENUficheroDOS(char* path, int16_t comando) {
    char trabajo[128];
    copiar(trabajo, sizeof trabajo, path);
    char texto[256];
    if (comando == 28) {
        if (MENUconfirmar("BORRAR FICHERO", "Borrar", trabajo)) {
            std::snprintf(texto, sizeof texto, "Borrando %s ", trabajo);
            ESTADOponer(texto);
            if (pc::unlink(trabajo) != 0) {
                ERRORponer(13);
                ERRORver();
            }
            ESTADOquitar();
        }
    } else if (comando == 29) {
        char pregunta[sizeof trabajo + 16];
        std::snprintf(pregunta, sizeof pregunta, "Renombrar %s", trabajo);
        if (MENUconfirmar("RENOMBRAR FICHERO", pregunta, trabajo)) {
            std::snprintf(texto, sizeof texto, "Renombrando fichero %s a %s", path, trabajo);
            ESTADOponer(texto);
            if (pc::rename(path, trabajo) != 0) {
                ERRORponer(14);
                ERRORver();
            }
            ESTADOquitar();
        }
    }
    // The path takes the edited name, also when the box was refused, and the
    // format code follows it.
    copiar(path, sizeof accion.nombre, trabajo);
    if (path == accion.nombre) accion.formato = TipoFichero(path);
    DirectorioLeer(path);
}
