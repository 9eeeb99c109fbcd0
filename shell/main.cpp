// The command loop: brings up the screen and the interface, carries out one
// command of the main screen at a time on the current image, and gives the
// screen back at the end.
#include "shell/main.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "formats/pcx.h"
#include "pc/host.h"
#include "shell/error.h"
#include "ui/directorio.h"
#include "ui/errores.h"
#include "ui/menu.h"
#include "ui/tecla.h"
#include "video/giro.h"
#include "video/video.h"
#include "video/vision.h"

IMAGEN* c = nullptr;

namespace {

// Command codes of the main screen.
enum : int16_t {
    CARGAR = 0, VER, SALVAR, NUEVO, GIRO_H, GIRO_V, BYN, INVERTIR,
    GRIS, COLORES, IMPRIMIR, VISION, MEMORIA, ESCALAR, INFORMAR, SALIR,
    BORRAR = 28, RENOMBRAR = 29,
};

// Dialog answers the loop acts on.
constexpr int16_t COLORES_ACEPTADO = 9;
constexpr int16_t ESCALA_ACEPTADA = 34;
constexpr int16_t IMPRESION_ACEPTADA = 38;
[[maybe_unused]] constexpr int16_t METODO_PRIMERO = 43;  // "BAYER"; the method is the answer minus 43

constexpr std::size_t TAM_ESTADO = 130;

// Reader and writer of a format code. The null entries are the formats whose
// reader and writer do not exist yet: loading calls nothing, saving fails.
struct FORMATO_ES {
    IMAGEN* (*cargar)(const char* nombre, IMAGEN* img);
    int16_t (*salvar)(const char* nombre, IMAGEN* img);
};

constexpr std::array<FORMATO_ES, 7> formatos = {{
    {nullptr, nullptr},  // FORMATO_MAC: MACcargar, MACsalvar
    {PCXcargar, PCXsalvar},
    {nullptr, nullptr},  // FORMATO_GIF: GIFcargar, GIFsalvar
    {nullptr, nullptr},  // FORMATO_TIFF: TIFFcargar, TIFFsalvar
    {nullptr, nullptr},  // FORMATO_IMG: IMGcargar, IMGsalvar
    {nullptr, nullptr},  // FORMATO_TGA: TGAcargar, TGAsalvar
    {nullptr, nullptr},  // FORMATO_BMP: BMPcargar, BMPsalvar
}};

// The entry of a format code; a code outside 0 to 6 has none.
FORMATO_ES formato_es(int16_t formato) {
    if (formato < 0 || formato >= static_cast<int16_t>(formatos.size())) return {};
    return formatos[static_cast<std::size_t>(formato)];
}

// Formats a status text into the 130-character buffer and shows it.
[[gnu::format(printf, 1, 2)]] void estado(const char* formato, ...) {
    char texto[TAM_ESTADO];
    va_list args;
    va_start(args, formato);
    std::vsnprintf(texto, sizeof texto, formato, args);
    va_end(args);
    ESTADOponer(texto);
}

void error(int16_t codigo) {
    ERRORponer(codigo);
    ERRORver();
}

// No image for a command that opens a dialog on it: the pointer is hidden and
// error 1 shown. True when there is none.
bool falta_imagen() {
    if (c != nullptr) return false;
    RATONoculto();
    error(1);
    return true;
}

// The image on the whole screen, then the main screen again.
void mostrar() {
    VIDEOver(c);
    MENUponer();
}

// "Imprimiendo %s en %s" with a name of up to 79 characters and a destination
// of up to 127 can pass the status buffer. When the two do not fit together,
// each is cut to its share of the room left (the shorter keeps all it needs)
// and shown by its tail, where the file names are, after "...".
void estado_imprimiendo(const char* nombre, const char* destino) {
    constexpr std::size_t sitio = TAM_ESTADO - 1 - (sizeof "Imprimiendo  en " - 1);
    std::size_t nn = std::strlen(nombre);
    std::size_t nd = std::strlen(destino);
    if (nn + nd > sitio) {
        if (nn <= sitio / 2) {
            nd = sitio - nn;
        } else if (nd <= sitio - sitio / 2) {
            nn = sitio - nd;
        } else {
            nn = sitio / 2;
            nd = sitio - nn;
        }
    }
    auto cola = [](const char* s, std::size_t n, std::string& fuera) {
        const std::size_t largo = std::strlen(s);
        fuera = largo <= n ? std::string(s) : "..." + std::string(s + largo - (n - 3));
    };
    std::string a, b;
    cola(nombre, nn, a);
    cola(destino, nd, b);
    estado("Imprimiendo %s en %s", a.c_str(), b.c_str());
}

void cargar() {
    RATONoculto();
    if (c != nullptr) c = MEMliberar(c);
    estado("Cargando %s", accion.nombre);
    if (auto lector = formato_es(accion.formato).cargar) c = lector(accion.nombre, c);
    if (c != nullptr) {
        mostrar();
    } else {
        ERRORver();
    }
}

void ver() {
    RATONoculto();
    if (VIDEOver(c)) {
        MENUponer();
    } else {
        ERRORver();
    }
}

void salvar() {
    if (c == nullptr) return error(1);
    const bool aceptado = MENUconfirmar("SALVAR FICHERO", "Salvar", accion.nombre);
    // The name may have been edited in the box, accepted or not: the format
    // follows it.
    accion.formato = TipoFichero(accion.nombre);
    if (!aceptado) return;
    RATONoculto();
    estado("Salvando %s", accion.nombre);
    auto escritor = formato_es(accion.formato).salvar;
    if (escritor != nullptr && escritor(accion.nombre, c)) {
        ESTADOquitar();
    } else {
        ERRORver();
    }
}

void nuevo() {
    char sin_nombre[1] = "";
    if (MENUconfirmar("ABANDONAR IMAGEN", accion.nombre, sin_nombre)) c = MEMliberar(c);
}

void girar(IMAGEN* (*giro)(IMAGEN*), const char* formato) {
    RATONoculto();
    if (c == nullptr) return error(1);
    estado(formato, c->nombre);
    c = giro(c);
    mostrar();
}

void blanco_y_negro() {
    if (c == nullptr) return error(1);
    if (c->modo == MODO_MONO) {
        RATONoculto();
        return error(8);
    }
    const int16_t r = MENUByNPoner();
    if (r < 0) return;
    RATONoculto();
    estado("Convirtiendo a blanco y negro %s", c->nombre);
    if (c->modo == MODO_EGA) c = VIDEOvision(c);
    // BlancoYNegro(c, r - METODO_PRIMERO) belongs here; it does not exist yet.
    mostrar();
}

void invertir() {
    RATONoculto();
    if (c == nullptr) return error(1);
    estado("Invirtiendo blanco y negro de %s", c->nombre);
    // VideoInverso(c) belongs here; it does not exist yet.
    mostrar();
}

void gris() {
    RATONoculto();
    if (c == nullptr) return error(1);
    if (c->modo == MODO_MONO) return error(8);
    estado("Convirtiendo a tonos de gris %s", c->nombre);
    // PonerGris(c) belongs here; it does not exist yet.
    mostrar();
}

void colores() {
    if (falta_imagen()) return;
    int16_t n = 256;
    if (MENUcoloresPoner(&n) != COLORES_ACEPTADO) return;
    RATONoculto();
    if (c->modo != MODO_VGA) c = VIDEOvision(c);
    estado("Convirtiendo %s a %d colores", c->nombre, n);
    // EscalarColores(c, n) belongs here; it does not exist yet.
    mostrar();
}

void imprimir() {
    if (falta_imagen()) return;
    int16_t tipo = 39;
    char destino[128];
    std::snprintf(destino, sizeof destino, "%s", c->nombre);
    if (MENUimprimirPoner(&tipo, destino) != IMPRESION_ACEPTADA) return;
    estado_imprimiendo(c->nombre, destino);
    // EPSONimprimir(c, destino) for tipo 39 and POSTSCRIPTimprimir(c, destino)
    // for tipo 40 belong here; they do not exist yet.
    ERRORver();
    ESTADOquitar();
}

void vision() {
    RATONoculto();
    if (c == nullptr) return error(1);
    c = VIDEOvision(c);
    mostrar();
}

void memoria() {
    c = MEMliberar(c);  // the kind may change: no record may hold lines then
    const int16_t r = MENUmemoriaPoner();
    if (r >= 0) MEMSeleccionar(r);
}

void escalar() {
    if (falta_imagen()) return;
    int16_t fx = 100;
    int16_t fy = 100;
    const int16_t r = MENUescalaPoner(&fx, &fy);
    RATONoculto();
    if (r != ESCALA_ACEPTADA) return;
    estado("Escalando %s", c->nombre);
    // IMAGENescalar(c, fx, fy), the factors as double, belongs here; it does
    // not exist yet.
    ERRORver();
    mostrar();
}

void informar() {
    if (falta_imagen()) return;
    MENUInformar(c);
}

// Carries out one command; returns the code the loop goes on with (-1 when
// "Salir" was refused).
int16_t ejecutar(int16_t codigo) {
    switch (codigo) {
        case CARGAR: cargar(); break;
        case VER: ver(); break;
        case SALVAR: salvar(); break;
        case NUEVO: nuevo(); break;
        case GIRO_H: girar(VIDEOinvertirHorizontal, "Reflejando horizontalmente %s"); break;
        case GIRO_V: girar(VIDEOinvertirVertical, "Reflejando verticalmente %s"); break;
        case BYN: blanco_y_negro(); break;
        case INVERTIR: invertir(); break;
        case GRIS: gris(); break;
        case COLORES: colores(); break;
        case IMPRIMIR: imprimir(); break;
        case VISION: vision(); break;
        case MEMORIA: memoria(); break;
        case ESCALAR: escalar(); break;
        case INFORMAR: informar(); break;
        case SALIR: {
            char sin_nombre[1] = "";
            if (!MENUconfirmar("SALIR DE ZURK", "", sin_nombre)) return -1;
            break;
        }
        case BORRAR:
        case RENOMBRAR: MENUficheroDOS(accion.nombre, codigo); break;
        default: break;  // -1, 19 and anything else mean nothing here
    }
    return codigo;
}

}  // namespace

int zurk_main() {
    if (!VIDEOiniciar()) {
        pc::texto_terminal("\nError: VGA requerida");
        return 1;
    }
    if (!MENUinicio()) {
        VIDEOcerrar();
        pc::texto_terminal("\nRat\xA2n no instalado\n");
        return 1;
    }
    MENUponer();
    RATONvisible();

    int16_t codigo = -1;
    do {
        codigo = ejecutar(MENUopcion(&accion));
    } while (codigo != SALIR);

    if (c != nullptr) c = MEMliberar(c);
    VIDEOcerrar();
    return 0;
}
