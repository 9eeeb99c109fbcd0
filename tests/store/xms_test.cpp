// The extended-memory routines over the emulated driver.
#include "store/xms.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "pc/xms.h"

namespace {

// The emulated driver is shared by the whole process, so it goes back to its defaults on both
// sides of each test.
class XmsRutinas : public ::testing::Test {
protected:
    void SetUp() override { pc::xms_configurar({}); }
    void TearDown() override { pc::xms_configurar({}); }
};

TEST(XmsAntesDeDetectar, CallsComeBackWithFFFF) {
    // Needs a process where nothing has found the driver yet: the death test
    // runs this in a fresh copy of the program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // -1 means that there is no driver to call, as opposed to 0, a call the driver refused. The
    // results come back through the exit status, since the parent does not see expectations failed
    // in the child.
    EXPECT_EXIT(
        {
            MOVIMIENTO_XMS m;
            bool bien = XMSmemLiberar(1) == -1 && XMSmemMover(&m) == -1;
            // A failed detection leaves the stand-in in place.
            pc::ConfigXMS config;
            config.instalado = false;
            pc::xms_configurar(config);
            bien = bien && XMSmemIniciar() == -1 && XMSmemLiberar(1) == -1;
            std::exit(bien ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(XmsRutinas, VersionOrNoDriver) {
    EXPECT_EQ(XMSmemIniciar(), 0x0300);
    pc::ConfigXMS config;
    config.version = 0x0150;
    pc::xms_configurar(config);
    // The routine reports an old version as it is; turning it down is left to the store, whose
    // failure table covers 1.50.
    EXPECT_EQ(XMSmemIniciar(), 0x0150);
    config.instalado = false;
    pc::xms_configurar(config);
    EXPECT_EQ(XMSmemIniciar(), -1);
}

TEST_F(XmsRutinas, ReserveAndRelease) {
    ASSERT_EQ(XMSmemIniciar(), 0x0300);
    const int16_t h = XMSmemReservar(301);
    ASSERT_NE(h, -1);
    EXPECT_EQ(pc::xms_kb_bloque(static_cast<uint16_t>(h)), 301);
    EXPECT_EQ(XMSmemLiberar(h), 1);
    // The first release made the handle unknown to the driver, so the second is refused with 0 and
    // the free memory is not counted twice.
    EXPECT_EQ(XMSmemLiberar(h), 0);
    EXPECT_EQ(pc::xms_kb_libres(), 65535u);
}

TEST_F(XmsRutinas, SizeIsASixteenBitCount) {
    ASSERT_EQ(XMSmemIniciar(), 0x0300);
    // The bit pattern 0x8000 stands for 32768 KB when read as unsigned. A negative argument is
    // therefore a valid size, not an error.
    const int16_t h = XMSmemReservar(static_cast<int16_t>(-32768));
    ASSERT_NE(h, -1);
    EXPECT_EQ(pc::xms_kb_bloque(static_cast<uint16_t>(h)), 32768);
}

TEST_F(XmsRutinas, RefusedReservation) {
    pc::ConfigXMS config;
    config.kb = 100;
    pc::xms_configurar(config);
    ASSERT_EQ(XMSmemIniciar(), 0x0300);
    EXPECT_EQ(XMSmemReservar(101), -1);
    // The memory is made plentiful again so that the missing handle is the only reason left for
    // the refusal.
    config.kb = 65535;
    config.handles = 0;
    pc::xms_configurar(config);
    EXPECT_EQ(XMSmemReservar(1), -1);
}

TEST_F(XmsRutinas, PunteroALongIsTheAddressTheDriverTakesBack) {
    std::array<uint8_t, 8> a{1, 2, 3, 4, 5, 6, 7, 8};
    std::array<uint8_t, 8> b{};
    EXPECT_EQ(PunteroALong(a.data()), reinterpret_cast<uintptr_t>(a.data()));
    EXPECT_EQ(PunteroALong(a.data() + 3) - PunteroALong(a.data()), 3u);
    EXPECT_EQ(PunteroALong(nullptr), 0u);
    ASSERT_EQ(XMSmemIniciar(), 0x0300);
    // The fields are length, source handle and offset, target handle and offset. Handle 0 means
    // ordinary memory, where the offset is the address from PunteroALong, so this move copies a to
    // b without any extended block.
    MOVIMIENTO_XMS m{8, 0, PunteroALong(a.data()), 0, PunteroALong(b.data())};
    EXPECT_EQ(XMSmemMover(&m), 1);
    EXPECT_EQ(b, a);
}

TEST_F(XmsRutinas, LineMovedToAnOffsetComesBack) {
    ASSERT_EQ(XMSmemIniciar(), 0x0300);
    const int16_t h = XMSmemReservar(2);
    std::vector<uint8_t> linea(640);
    std::iota(linea.begin(), linea.end(), uint8_t{3});
    const auto bloque = static_cast<uint16_t>(h);
    // The line goes to bytes 640 to 1279 of the 2048 in the block; a non-zero offset shows that it
    // is honoured in both directions.
    MOVIMIENTO_XMS escribir{640, 0, PunteroALong(linea.data()), bloque, 640};
    ASSERT_EQ(XMSmemMover(&escribir), 1);
    std::vector<uint8_t> leido(640);
    MOVIMIENTO_XMS leer{640, bloque, 640, 0, PunteroALong(leido.data())};
    ASSERT_EQ(XMSmemMover(&leer), 1);
    EXPECT_EQ(leido, linea);
    // 1500 + 640 = 2140 runs past the 2048 bytes of the block, so the move is refused although its
    // start lies inside.
    MOVIMIENTO_XMS fuera{640, bloque, 1500, 0, PunteroALong(leido.data())};
    EXPECT_EQ(XMSmemMover(&fuera), 0);
}

}  // namespace
