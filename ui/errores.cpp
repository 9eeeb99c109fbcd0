// Showing the pending error, and the DOS critical-error prompt on the status
// line of the graphics screen.
#include "ui/errores.h"

#include <array>
#include <cstdio>

#include "pc/dos.h"
#include "pc/host.h"
#include "shell/error.h"
#include "ui/tecla.h"

namespace {

// Messages of the DOS critical-error codes.
constexpr std::array<const char*, 16> ERRORES_DISPOSITIVO = {
    "Disco protegido",      "Unidad desconocida", "Unidad no preparada",  "Comando desconocido",
    "Error de datos (CRC)", "Respuesta erronea",  "Error de posicion",    "Medio desconocido",
    "Sector no encontrado", "Impresora sin papel", "Error de escritura",  "Error de lectura",
    "Fallo general",        "Reservado",          "Reservado",            "Cambio de disco erroneo",
};

// DOS defines codes 0 to 15 only.
constexpr const char* ERROR_DESCONOCIDO = "Error desconocido";

// The prompt of a disk error, built in a buffer of its own because it is shown
// from inside an interrupted DOS call.
char mensaje[128];

const char* error_dispositivo(int codigo) {
    return codigo < static_cast<int>(ERRORES_DISPOSITIVO.size()) ? ERRORES_DISPOSITIVO[codigo]
                                                                 : ERROR_DESCONOCIDO;
}

}  // namespace

void ERRORver() {
    if (codigoError != 0) {
        const char* texto = ERRORmensaje(codigoError);
        char linea[128];
        std::snprintf(linea, sizeof linea, "Error:%s", texto);
        pc::trazar("error", texto);
        pc::putch(7);
        ESTADOponer(linea);
        leer_evento(evento);
        ESTADOquitar();
    }
    codigoError = 0;
}

void ERRORmanejador() { pc::harderr(manejador); }

int16_t leer_respuesta(const char* texto) {
    pc::trazar("critico", texto);
    ESTADOponer(texto);
    for (;;) {
        const EVENTO ev = leer_evento(evento);
        ESTADOquitar();
        switch (ev.codigo) {
            case 1:
            case 'r':
            case 'R': return 1;
            case 2:
            case 'i':
            case 'I': return 0;
            case 'a':
            case 'A': return 2;
            default: break;
        }
    }
}

void manejador(int errval, int ax, int /*bp*/, int /*si*/) {
    if ((ax & 0x8000) != 0) {
        leer_respuesta("Error de dispositivo");
        pc::hardretn(2);
        return;
    }
    std::snprintf(mensaje, sizeof mensaje, "Error: %s en unidad %c. A)bortar, R)eintentar, I)gnorar: ",
                  error_dispositivo(errval & 0xFF), static_cast<char>('A' + (ax & 0xFF)));
    pc::hardresume(leer_respuesta(mensaje));
}
