// The pending error on the status line, and the critical-error prompt met
// through the emulated DOS (a floppy drive without a disk, a protected disk).
#include "ui/errores.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comun/arbol_temporal.h"
#include "comun/entrada.h"
#include "comun/pantalla.h"
#include "pc/bgi.h"
#include "pc/dos.h"
#include "shell/error.h"
#include "ui/tecla.h"

namespace {

namespace fs = std::filesystem;
using prueba::captura;
using prueba::Pixeles;

// The inside of the status line.
Pixeles linea_estado() { return captura(5, 464, 634, 474); }

// The status line as ESTADOponer draws 'texto' and as ESTADOquitar leaves it.
Pixeles estado_con(const char* texto) {
    // Wipes the whole screen before drawing, so the result depends on the text alone. A test must
    // therefore capture its own status line first and call this afterwards.
    pc::cleardevice();
    ESTADOponer(texto);
    return linea_estado();
}
Pixeles estado_vacio() {
    pc::cleardevice();
    ESTADOquitar();
    return linea_estado();
}

// Text for code 2 on drive A:, compared character for character with the "critico" traces and,
// drawn by estado_con, with the pixels of the status line.
const std::string PROMPT_A = "Error: Unidad no preparada en unidad A. A)bortar, R)eintentar, I)gnorar: ";

class Errores : public ::testing::Test {
protected:
    // The order matters: graphics must be up before estado_vacio() can draw the reference, and
    // that reference is taken before the test's own screen is laid out because it clears the
    // device.
    void SetUp() override {
        entrada::iniciar();
        ASSERT_EQ(prueba::iniciar_graficos(), pc::grOk);
        vacio = estado_vacio();
        pc::cleardevice();
        TECLAponer(&m[1]);
        entrada::iniciar();  // forget the traces of the set-up
        codigoError = 0;
    }
    // The critical-error handler and the pending code are global and outlive the fixture. Removing
    // both here keeps a handler installed by ERRORmanejador or by a test from answering errors in
    // the next one.
    void TearDown() override {
        pc::harderr(nullptr);
        codigoError = 0;
    }
    Pixeles vacio;
};

// --- ERRORver -------------------------------------------------------------------

TEST_F(Errores, ShowsMessageWithBellWaitsAndClears) {
    // ERRORponer just records the code, and ERRORver does the display and the wait. The key has to
    // be queued beforehand, because a wait that finds the script empty throws SinEntrada.
    ERRORponer(1);
    entrada::tecla('x');
    ERRORver();
    EXPECT_EQ(entrada::trazas("error"), std::vector<std::string>{"No hay imagen cargada"});
    // One message leaves two traces: the bare text under "error" and the line as drawn, with its
    // "Error:" prefix, under "estado".
    EXPECT_EQ(entrada::trazas("estado"), std::vector<std::string>{"Error:No hay imagen cargada"});
    EXPECT_EQ(entrada::campanas(), 1);
    EXPECT_EQ(entrada::quedan(), 0u);
    EXPECT_EQ(codigoError, 0);
    EXPECT_EQ(linea_estado(), vacio);

    // Nothing pending: nothing shown, no input read (the script is empty).
    ERRORver();
    EXPECT_EQ(entrada::trazas("error").size(), 1u);
    EXPECT_EQ(entrada::campanas(), 1);
}

TEST_F(Errores, MessageStaysOnTheStatusLineWhileWaiting) {
    ERRORponer(3);
    // The exception leaves ERRORver in the middle of its wait, before it clears the line, so the
    // screen still holds the message for the capture below.
    EXPECT_THROW(ERRORver(), entrada::SinEntrada);
    const Pixeles esperando = linea_estado();
    EXPECT_EQ(esperando, estado_con("Error:Leyendo fichero"));
}

TEST_F(Errores, WaitsForAnAcceptedKeyOrAButton) {
    ERRORponer(5);
    // Neither the dropped Tab nor the idle entry may end the wait. If one did, the right click
    // would stay in the script and quedan() would not be 0.
    entrada::tecla(0x0F09);  // Tab: dropped by the event filter
    entrada::nada();
    entrada::clic(300, 300, entrada::DERECHO);
    ERRORver();
    EXPECT_EQ(entrada::quedan(), 0u);
    EXPECT_EQ(codigoError, 0);
}

TEST_F(Errores, OnlyTheLastCodeIsShown) {
    // The second call overwrites the first: after 2 and then 13, a single key is enough and the
    // text shown is that of 13.
    ERRORponer(2);
    ERRORponer(13);
    entrada::tecla(entrada::ENTER);
    ERRORver();
    EXPECT_EQ(entrada::trazas("error"), std::vector<std::string>{"Imposible borrar fichero"});
}

TEST_F(Errores, CodeZeroShowsNothing) {
    ERRORponer(4);
    // Zero replaces the pending 4, so ERRORver returns at once. The script is empty, and an
    // attempt to wait would throw.
    ERRORponer(0);
    ERRORver();
    EXPECT_TRUE(entrada::trazas("error").empty());
    EXPECT_EQ(entrada::campanas(), 0);
}

// --- leer_respuesta ---------------------------------------------------------------

TEST_F(Errores, AnswersByKeyAndButton) {
    // The results are the handler's three actions: 0 ignores, 1 retries and 2 aborts. The mouse
    // offers two of them, with no button for abort.
    struct Caso {
        int tecla;  // BIOS key, or -1 / -2 for the left / right button
        int16_t respuesta;
    };
    const Caso casos[] = {{'a', 2}, {'A', 2}, {'r', 1}, {'R', 1}, {'i', 0}, {'I', 0}, {-1, 1}, {-2, 0}};
    for (const Caso c : casos) {
        SCOPED_TRACE(c.tecla);
        // Restarting empties the script and the traces, so each case can expect exactly one
        // "critico" entry.
        entrada::iniciar();
        if (c.tecla == -1) entrada::clic(10, 10, entrada::IZQUIERDO);
        else if (c.tecla == -2) entrada::clic(10, 10, entrada::DERECHO);
        else entrada::tecla(static_cast<uint16_t>(c.tecla));
        EXPECT_EQ(leer_respuesta("Pregunta"), c.respuesta);
        EXPECT_EQ(entrada::trazas("critico"), std::vector<std::string>{"Pregunta"});
        EXPECT_EQ(linea_estado(), vacio);
    }
}

TEST_F(Errores, OtherAnswersKeepWaitingOnAnEmptyStatusLine) {
    entrada::tecla('x');
    entrada::tecla(entrada::ENTER);
    // Both buttons together are not an answer, although each one alone is. Esc is refused as well,
    // so the wait runs on until the script is empty.
    entrada::clic(10, 10, entrada::IZQUIERDO | entrada::DERECHO);
    entrada::tecla(entrada::ESC);
    EXPECT_THROW(leer_respuesta("Pregunta"), entrada::SinEntrada);
    EXPECT_EQ(linea_estado(), vacio);
    // One "estado" trace after four refused events: the prompt is taken off the line and not drawn
    // again while the wait goes on.
    EXPECT_EQ(entrada::trazas("estado"), std::vector<std::string>{"Pregunta"});
    EXPECT_EQ(entrada::trazas("critico"), std::vector<std::string>{"Pregunta"});

    entrada::iniciar();
    entrada::tecla('x');
    entrada::tecla('i');
    EXPECT_EQ(leer_respuesta("Pregunta"), 0);
}

TEST_F(Errores, PromptShownWhileWaiting) {
    EXPECT_THROW(leer_respuesta("Error de dispositivo"), entrada::SinEntrada);
    const Pixeles esperando = linea_estado();
    EXPECT_EQ(esperando, estado_con("Error de dispositivo"));
}

// --- The critical-error handler through DOS -------------------------------------------

// A critical error reached by opening a file on A:, which holds no disk.
class Critico : public Errores {
protected:
    // The base set-up comes first because it starts graphics and input. The emulated DOS then gets
    // the temporary tree as C:, and the handler under test is installed last.
    void SetUp() override {
        Errores::SetUp();
        pc::dos_iniciar(arbol.raiz());
        ERRORmanejador();
    }
    // Write protection belongs to the emulated DOS, not to the fixture.
    // DriveLetterAndProtectedDisk leaves it on and relies on this to lift it.
    void TearDown() override {
        pc::dos_proteger_escritura(false);
        Errores::TearDown();
    }
    // Drive C:.
    comun::ArbolTemporal arbol;
};

TEST_F(Critico, NotReadyDriveAPromptAndAnswers) {
    struct Caso {
        const char* nombre;
        std::vector<int> respuestas;  // BIOS keys, -1 / -2 the left / right button
        // One prompt for the first failure plus one for each retry: two left clicks and 'I' give
        // 3. Refused keys add none, so 'x', Enter and 'I' give 1.
        size_t preguntas;
    };
    const Caso casos[] = {
        {"ignore", {'I'}, 1},
        {"right button ignores", {-2}, 1},
        {"retry then ignore", {'R', 'i'}, 2},
        {"left button retries", {-1, -1, 'I'}, 3},
        {"other keys wait", {'x', entrada::ENTER, 'I'}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        entrada::iniciar();
        // All answers are queued before the open, since the prompts are read inside pc::fopen,
        // which does not return until one of them ends the error.
        for (int r : c.respuestas) {
            if (r == -1) entrada::clic(5, 5, entrada::IZQUIERDO);
            else if (r == -2) entrada::clic(5, 5, entrada::DERECHO);
            else entrada::tecla(static_cast<uint16_t>(r));
        }
        EXPECT_EQ(pc::fopen("A:\\X.PCX", "rb"), nullptr);
        EXPECT_EQ(entrada::trazas("critico"), std::vector<std::string>(c.preguntas, PROMPT_A));
        EXPECT_EQ(entrada::quedan(), 0u);
        EXPECT_EQ(linea_estado(), vacio);
    }
}

TEST_F(Critico, PromptOnTheStatusLine) {
    // SinEntrada travels out through the handler and pc::fopen, leaving the prompt on the line as
    // it stood during the wait.
    EXPECT_THROW(pc::fopen("A:\\X.PCX", "rb"), entrada::SinEntrada);
    const Pixeles esperando = linea_estado();
    EXPECT_EQ(esperando, estado_con(PROMPT_A.c_str()));
}

TEST_F(Critico, DriveLetterAndProtectedDisk) {
    entrada::tecla('i');
    EXPECT_EQ(pc::fopen("B:\\X.PCX", "rb"), nullptr);
    EXPECT_EQ(entrada::trazas("critico"),
              std::vector<std::string>{"Error: Unidad no preparada en unidad B. A)bortar, R)eintentar, I)gnorar: "});

    entrada::iniciar();
    // Opening for writing on the protected C: now raises a critical error. The retry meets the
    // same protection, hence two equal prompts, and ignoring must leave no file behind.
    pc::dos_proteger_escritura(true);
    entrada::tecla('r');
    entrada::tecla('i');
    EXPECT_EQ(pc::fopen("C:\\X.PCX", "wb"), nullptr);
    EXPECT_EQ(entrada::trazas("critico"),
              std::vector<std::string>(2, "Error: Disco protegido en unidad C. A)bortar, R)eintentar, I)gnorar: "));
    EXPECT_FALSE(fs::exists(arbol.ruta("X.PCX")));
}

TEST_F(Critico, AbortEndsTheRunAndLeavesNoTemporaryFile) {
    const std::string temporal = arbol.ruta("linea.tmp");
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before it is registered.
    std::ofstream(temporal) << "x";
    ASSERT_TRUE(pc::registrar_temporal(temporal.c_str()));
    // The statement runs in a child process, because an abort ends the program. The script is
    // queued there too, and std::exit gives a definite end should the open return.
    EXPECT_EXIT(
        {
            entrada::tecla('r');
            entrada::tecla('A');
            pc::fopen("A:\\X.PCX", "rb");
            std::exit(0);
        },
        ::testing::ExitedWithCode(pc::ESTADO_ABORTO), "");
    EXPECT_FALSE(fs::exists(temporal));
    // The child deleted the file on the shared disk, but the parent's own registration is still in
    // place and has to be withdrawn here.
    pc::olvidar_temporal(temporal.c_str());
}

// A device error (bit 15 of AX) or an unknown code, given to the handler from
// inside a real critical error by a handler in front of it.
int codigo_forzado = 0;
int ax_forzado = 0;
// The real code and AX are dropped in favour of the forced ones, while bp and si pass through
// unchanged from the error in progress.
void delante(int /*errval*/, int /*ax*/, int bp, int si) { manejador(codigo_forzado, ax_forzado, bp, si); }

TEST_F(Critico, DeviceErrorFailsTheCallWhateverTheAnswer) {
    pc::harderr(delante);
    // Code 9 has a text of its own, "Impresora sin papel", yet bit 15 of AX takes precedence and
    // the prompt is the plain device message.
    codigo_forzado = 9;
    ax_forzado = 0x8000;
    for (int respuesta : {int{'R'}, int{'I'}, int{'A'}, -1}) {
        SCOPED_TRACE(respuesta);
        entrada::iniciar();
        if (respuesta == -1) entrada::clic(5, 5, entrada::IZQUIERDO);
        else entrada::tecla(static_cast<uint16_t>(respuesta));
        EXPECT_EQ(pc::fopen("A:\\X.PCX", "rb"), nullptr);
        // Asked once: neither retried nor aborted.
        EXPECT_EQ(entrada::trazas("critico"), std::vector<std::string>{"Error de dispositivo"});
    }
}

TEST_F(Critico, DeviceMessagesByCode) {
    // Indexed by error code. Codes 13 and 14 share a text, and 16 lies past the end and must give
    // "Error desconocido".
    const char* mensajes[] = {"Disco protegido",      "Unidad desconocida",  "Unidad no preparada",
                              "Comando desconocido",  "Error de datos (CRC)", "Respuesta erronea",
                              "Error de posicion",    "Medio desconocido",   "Sector no encontrado",
                              "Impresora sin papel",  "Error de escritura",  "Error de lectura",
                              "Fallo general",        "Reservado",           "Reservado",
                              "Cambio de disco erroneo"};
    pc::harderr(delante);
    // The open below is on A:, so a prompt naming C: shows that the letter is taken from AX,
    // counting from 0 for A:.
    ax_forzado = 2;  // drive C:
    for (int codigo = 0; codigo < 17; ++codigo) {
        SCOPED_TRACE(codigo);
        entrada::iniciar();
        entrada::tecla('i');
        // For code 16 this is 0x1210, whose low byte is 0x10. Were the high byte kept, all
        // seventeen would come out as unknown.
        codigo_forzado = 0x1200 | codigo;  // only the low byte is the code
        pc::fopen("A:\\X.PCX", "rb");
        const std::string texto = codigo < 16 ? mensajes[codigo] : "Error desconocido";
        EXPECT_EQ(entrada::trazas("critico"),
                  std::vector<std::string>{"Error: " + texto + " en unidad C. A)bortar, R)eintentar, I)gnorar: "});
    }
}

}  // namespace
