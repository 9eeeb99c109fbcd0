// The pending error code and its messages.
#include <gtest/gtest.h>

#include <string>

#include "shell/error.h"

namespace {

// There is one pending code, not a queue: 5 replaces the 3 set before it, and storing 0 is what
// clears it.
TEST(ErrorCodes, LaterCodeOverwritesAndZeroClears) {
    ERRORponer(3);
    ERRORponer(5);
    EXPECT_EQ(codigoError, 5);
    ERRORponer(0);
    EXPECT_EQ(codigoError, 0);
}

TEST(ErrorCodes, MessagesAreTheCodePage850Table) {
    struct Caso {
        int16_t codigo;
        const char* mensaje;
    };
    // Rows 0, 16 and -1 lie just outside the messages 1 to 15 and must give empty text, so the
    // lookup has to hold at both ends. In code page 850 the byte A0h is an accented a and A2h an
    // accented o.
    const Caso casos[] = {
        {0, ""},
        {1, "No hay imagen cargada"},
        {2, "No hay memoria"},
        {3, "Leyendo fichero"},
        {4, "Escribiendo fichero"},
        {5, "Abriendo fichero"},
        {6, "Formato no tratado"},
        {7, "Formatos incompatibles"},
        {8, "La imagen es monocromatica"},
        {9, "La imagen no es monocromatica"},
        {10, "Imagen demasiado grande"},
        {11, "Imposible escalar m\xA0s"},
        {12, "Impresora no preparada"},
        {13, "Imposible borrar fichero"},
        {14, "Imposible renombrar fichero"},
        {15, "Rat\xA2n no instalado"},
        {16, ""},
        {-1, ""},
    };
    for (const auto& caso : casos) {
        // Building a std::string makes the comparison one of text, not of pointers.
        EXPECT_EQ(std::string(ERRORmensaje(caso.codigo)), caso.mensaje) << caso.codigo;
    }
}

}  // namespace
