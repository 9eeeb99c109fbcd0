// Feeding a script to the program poll by poll.
#include "front/headless/ejecucion.h"

#include <gtest/gtest.h>

#include <sstream>

namespace frente {
namespace {

// The actions of one poll in a short text: "k1C0D" key, "m10,20,1" mouse,
// "sNAME" shot, "end"; separated by blanks.
std::string texto(const std::vector<Accion>& acciones) {
    std::ostringstream s;
    for (const auto& a : acciones) {
        // On an empty stream tellp is not above 0, so the first action gets no leading blank and a
        // poll with no action gives "".
        if (s.tellp() > 0) s << ' ';
        switch (a.tipo) {
            // hex stays set on the stream until dec undoes it; without the reset a mouse action
            // after a key would print its coordinates in hex. Codes are not padded, so 0x011B
            // reads "k11B".
            case Accion::Tipo::tecla: s << 'k' << std::hex << std::uppercase << a.tecla << std::dec; break;
            case Accion::Tipo::raton: s << 'm' << a.x << ',' << a.y << ',' << a.botones; break;
            case Accion::Tipo::foto: s << 's' << a.nombre; break;
            case Accion::Tipo::fin: s << "end"; break;
        }
    }
    return s.str();
}

// A script and a run over it; teclado_vacio tells each poll whether the
// program has taken the key put into the buffer.
struct Ejecutar : ::testing::Test {
    Guion guion;
    Ejecucion e;
    // Must come before the first sondeo. The script has to parse without a bad line, then a fresh
    // run starts at its first order.
    void cargar(const char* script) {
        guion = leer_guion(script);
        ASSERT_EQ(guion.linea_erronea, 0);
        e = Ejecucion{.ordenes = guion.ordenes};
    }
    std::string sondeo(bool teclado_vacio = true) { return texto(EJECUCIONsondeo(e, teclado_vacio)); }
};

TEST_F(Ejecutar, UnGuionVacioAcabaEnElPrimerSondeo) {
    cargar("# nothing\n");
    EXPECT_EQ(sondeo(), "end");
}

TEST_F(Ejecutar, UnaTeclaEsperaAQueElBufferSeVacie) {
    cargar("key Esc\nkey 328\n");
    // The first key goes out at once. The second waits, however many polls pass, until one reports
    // the buffer empty; 328 is 256 + 72, scan code 0x48, hence 4800.
    EXPECT_EQ(sondeo(), "k11B");
    EXPECT_EQ(sondeo(false), "");  // not yet taken
    EXPECT_EQ(sondeo(false), "");
    EXPECT_EQ(sondeo(true), "k4800");
    EXPECT_EQ(sondeo(false), "");
    EXPECT_EQ(sondeo(true), "end");
}

TEST_F(Ejecutar, TextoTecleadoUnaTeclaCadaVez) {
    // The literal is split because a hex escape takes every hex digit after it, so the final "a"
    // would be read as part of \xAD.
    cargar("type h\xC3\xAD" "a\n");  // "hía"
    EXPECT_EQ(sondeo(), "k68");
    EXPECT_EQ(sondeo(), "kA1");
    EXPECT_EQ(sondeo(), "k61");
    EXPECT_EQ(sondeo(), "end");
}

TEST_F(Ejecutar, UnClicSeSueltaEnElSondeoSiguienteYLaOrdenSiguienteLoSigue) {
    cargar("click 560 430\nclick 600 360 right\nkey Enter\n");
    EXPECT_EQ(sondeo(), "m560,430,1");
    // The release comes first and at the old position; only then does the next click press, within
    // the same poll.
    EXPECT_EQ(sondeo(), "m560,430,0 m600,360,2");
    EXPECT_EQ(sondeo(), "m600,360,0 k1C0D");
    EXPECT_EQ(sondeo(true), "end");
}

TEST_F(Ejecutar, MantenerDuraSusSondeos) {
    cargar("hold 125 335 both 3\n");
    // The button stays down for three polls, the press being the first, so two quiet polls follow
    // and the fourth releases. "both" is left 1 plus right 2.
    EXPECT_EQ(sondeo(), "m125,335,3");
    EXPECT_EQ(sondeo(), "");
    EXPECT_EQ(sondeo(), "");
    EXPECT_EQ(sondeo(), "m125,335,0 end");
}

TEST_F(Ejecutar, LosBotonesNoMiranElTeclado) {
    cargar("click 1 2\n");
    EXPECT_EQ(sondeo(false), "m1,2,1");
    EXPECT_EQ(sondeo(false), "m1,2,0 end");
}

TEST_F(Ejecutar, EsperarDejaPasarSusSondeosSinEntrada) {
    cargar("wait 3\nkey 65\n");
    EXPECT_EQ(sondeo(), "");
    EXPECT_EQ(sondeo(), "");
    EXPECT_EQ(sondeo(), "");
    EXPECT_EQ(sondeo(), "k41");
}

TEST_F(Ejecutar, EsperarCeroYLasFotosNoGastanSondeo) {
    cargar("shot a\nwait 0\nshot b\nkey 65\nshot c\nshot d\n");
    // Shots and a zero wait let the poll carry on to the next order; the key ends it. The later
    // shots wait until that key is taken, so they show its effect.
    EXPECT_EQ(sondeo(), "sa sb k41");
    EXPECT_EQ(sondeo(false), "");
    EXPECT_EQ(sondeo(true), "sc sd end");
}

TEST_F(Ejecutar, TrasElFinSigueAcabando) {
    cargar("wait 1\n");
    EXPECT_EQ(sondeo(), "");
    EXPECT_EQ(sondeo(), "end");
    // A program that keeps polling after the end gets "end" again.
    EXPECT_EQ(sondeo(), "end");
}

}  // namespace
}  // namespace frente
