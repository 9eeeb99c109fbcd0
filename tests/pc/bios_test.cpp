// The BIOS keyboard buffer and the equipment word.
#include "pc/bios.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "pc/host.h"

namespace {

// A front end of the test's own: the clock is virtual, and every poll may
// feed the keyboard.
struct Prueba {
    int sondeos = 0;
    unsigned esperado_ms = 0;
    std::function<void(int)> al_sondear;
};
Prueba prueba;

class Teclado : public ::testing::Test {
protected:
    void SetUp() override {
        prueba = {};
        pc::Anfitrion a;
        a.esperar = [](unsigned ms) { prueba.esperado_ms += ms; };
        a.sondeo = [] {
            ++prueba.sondeos;
            if (prueba.al_sondear) prueba.al_sondear(prueba.sondeos);
        };
        pc::fijar_anfitrion(a);
        pc::teclado_vaciar();
    }
    void TearDown() override { pc::fijar_anfitrion(pc::Anfitrion{}); }
};

// What the program makes of a key word: the ASCII code, or 256 + scan code
// when there is none.
int codigo(int tecla) { return (tecla & 0xFF) ? (tecla & 0xFF) : 256 + (tecla >> 8); }

TEST_F(Teclado, KeysComeOutInOrderWithScanAndAsciiCodes) {
    struct Caso {
        uint16_t tecla;
        int codigo;
    };
    const std::array<Caso, 10> casos = {{
        {0x1E61, 'a'}, {0x1C0D, 13}, {0x011B, 27}, {0x0E08, 8}, {0x3B00, 315},
        {0x4700, 327}, {0x4800, 328}, {0x4B00, 331}, {0x5300, 339}, {0x39A2, 0xA2},
    }};
    for (const Caso& c : casos) pc::teclado_poner(c.tecla);
    for (const Caso& c : casos) {
        const int tecla = pc::bioskey(0);
        EXPECT_EQ(tecla, c.tecla);
        EXPECT_EQ(codigo(tecla), c.codigo);
    }
    EXPECT_TRUE(pc::teclado_vacio());
}

TEST_F(Teclado, TestingForAKeyLeavesItAndPolls) {
    EXPECT_EQ(pc::bioskey(1), 0);
    EXPECT_EQ(prueba.sondeos, 1);
    pc::teclado_poner(0x1F73);
    pc::teclado_poner(0x1071);
    EXPECT_EQ(pc::bioskey(1), 0x1F73);
    EXPECT_EQ(pc::bioskey(1), 0x1F73);
    EXPECT_FALSE(pc::teclado_vacio());
    EXPECT_EQ(pc::bioskey(0), 0x1F73);
    EXPECT_EQ(pc::bioskey(1), 0x1071);
    EXPECT_EQ(prueba.esperado_ms, 0u);
}

TEST_F(Teclado, KeysFedAtAPollAreSeenByThatCall) {
    prueba.al_sondear = [](int) { pc::teclado_poner(0x2064); };
    EXPECT_EQ(pc::bioskey(1), 0x2064);
}

TEST_F(Teclado, WaitingPollsAndDelaysUntilAKeyArrives) {
    prueba.al_sondear = [](int n) {
        if (n == 4) pc::teclado_poner(0x4D00);
    };
    EXPECT_EQ(pc::bioskey(0), 0x4D00);
    EXPECT_EQ(prueba.sondeos, 4);
    EXPECT_EQ(prueba.esperado_ms, 30u);
    EXPECT_TRUE(pc::teclado_vacio());
}

TEST_F(Teclado, AFullBufferDropsNewKeys) {
    // 16 words, one of them always free: 15 keys.
    for (uint16_t k = 1; k <= 20; ++k) pc::teclado_poner(static_cast<uint16_t>(0x0200 + k));
    for (uint16_t k = 1; k <= 15; ++k) EXPECT_EQ(pc::bioskey(0), 0x0200 + k);
    EXPECT_TRUE(pc::teclado_vacio());
    // Room again once keys are taken, also across the end of the ring.
    for (uint16_t k = 1; k <= 15; ++k) pc::teclado_poner(static_cast<uint16_t>(0x0300 + k));
    pc::teclado_poner(0x0399);
    EXPECT_EQ(pc::bioskey(0), 0x0301);
    pc::teclado_poner(0x0399);
    for (uint16_t k = 2; k <= 15; ++k) EXPECT_EQ(pc::bioskey(0), 0x0300 + k);
    EXPECT_EQ(pc::bioskey(0), 0x0399);
    EXPECT_TRUE(pc::teclado_vacio());
}

TEST_F(Teclado, EmptyingAndTheZeroWord) {
    pc::teclado_poner(0x1E61);
    pc::teclado_poner(0x1E61);
    pc::teclado_vaciar();
    EXPECT_TRUE(pc::teclado_vacio());
    EXPECT_EQ(pc::bioskey(1), 0);
    // A zero word would read as "no key", so it never enters the buffer.
    pc::teclado_poner(0);
    EXPECT_TRUE(pc::teclado_vacio());
}

TEST(Equipo, OneFloppyDrive) {
    const uint16_t e = pc::biosequip();
    EXPECT_EQ(e & 0x0001, 0x0001);  // floppy drives present
    EXPECT_EQ(e & 0x00C0, 0);        // one drive: bit 6 clear
}

}  // namespace
