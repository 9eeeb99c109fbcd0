// Pending error code and the table of its messages.
#include "shell/error.h"

#include <array>
#include <cstddef>

// Holds one pending error number and maps numbers to fixed Spanish texts; ERRORponer stores its
// argument unchecked, and the range is tested only when ERRORmensaje looks up the text.
int16_t codigoError = 0;

namespace {

constexpr std::array<const char*, 16> mensajes = {
    "",
    "No hay imagen cargada",
    "No hay memoria",
    "Leyendo fichero",
    "Escribiendo fichero",
    "Abriendo fichero",
    "Formato no tratado",
    "Formatos incompatibles",
    "La imagen es monocromatica",
    "La imagen no es monocromatica",
    "Imagen demasiado grande",
    "Imposible escalar m\xA0s",
    "Impresora no preparada",
    "Imposible borrar fichero",
    "Imposible renombrar fichero",
    "Rat\xA2n no instalado",
};

}  // namespace

void ERRORponer(int16_t codigo) { codigoError = codigo; }

const char* ERRORmensaje(int16_t codigo) {
    // A negative code would turn into a huge index in the cast to size_t below.
    if (codigo < 0 || codigo >= static_cast<int16_t>(mensajes.size())) return "";
    return mensajes[static_cast<std::size_t>(codigo)];
}
