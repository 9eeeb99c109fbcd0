// The expanded-memory wrappers over the emulated manager.
#include "store/ems.h"

#include <gtest/gtest.h>

#include "pc/ems.h"

namespace {

// The emulated manager is state shared by the tests, so the fixture restores the default
// configuration before and after each one. The tests count on that default being an installed
// manager with 2048 free pages.
class EmsWrappers : public ::testing::Test {
protected:
    void SetUp() override { pc::ems_configurar({}); }
    void TearDown() override { pc::ems_configurar({}); }

    static void configurar(bool instalado, uint8_t estado, uint16_t paginas, bool fichero = false) {
        pc::ConfigEMS config;
        config.instalado = instalado;
        config.estado = estado;
        config.paginas = paginas;
        config.fichero_emmxxxx0 = fichero;
        pc::ems_configurar(config);
    }
};

TEST_F(EmsWrappers, DetectionNeedsTheDeviceAndAGoodStatus) {
    struct Caso {
        const char* descripcion;
        bool instalado;
        uint8_t estado;
        bool fichero;
        int16_t driver, hardware, iniciar;
    };
    // The two probes can disagree. A bad status fails only the hardware probe, a disk file with
    // the device's name fails only the driver probe, and EMSmemIniciar gives 1 only where both do.
    const Caso casos[] = {
        {"manager", true, pc::EMS_OK, false, 1, 1, 1},
        {"no manager", false, pc::EMS_OK, false, 0, 0, 0},
        {"bad status", true, pc::EMS_ERROR_INTERNO, false, 1, 0, 0},
        {"disk file named EMMXXXX0", true, pc::EMS_OK, true, 0, 1, 0},
    };
    for (const Caso& caso : casos) {
        configurar(caso.instalado, caso.estado, 2048, caso.fichero);
        EXPECT_EQ(EMSmemDriver(), caso.driver) << caso.descripcion;
        EXPECT_EQ(EMSHardware(), caso.hardware) << caso.descripcion;
        EXPECT_EQ(EMSmemIniciar(), caso.iniciar) << caso.descripcion;
    }
}

TEST_F(EmsWrappers, DetectionClosesTheDevice) {
    // The manager's device table is small: a leaked handle per call would
    // make detection fail after a few reservations.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(EMSmemDriver(), 1) << i;
}

TEST_F(EmsWrappers, PageFrame) {
    EXPECT_EQ(EMSMarcoPagina(), pc::ems_marco(pc::EMS_SEGMENTO_MARCO));
    EXPECT_NE(EMSMarcoPagina(), nullptr);
    // Without a manager there is no frame, so callers must be ready for a null pointer.
    configurar(false, pc::EMS_OK, 2048);
    EXPECT_EQ(EMSMarcoPagina(), nullptr);
}

// The wrapper compares the request with the free pages first: 11 against 10 returns 0 and the 0x43
// count stays at 0, while a request for 10 raises it to 1.
TEST_F(EmsWrappers, ReservingMoreThanFreeAsksNothing) {
    configurar(true, pc::EMS_OK, 10);
    EXPECT_EQ(EMSmemLibre(), 10);
    EXPECT_EQ(EMSmemReservar(11), 0);
    EXPECT_EQ(pc::ems_llamadas(0x43), 0u);
    const int16_t h = EMSmemReservar(10);
    EXPECT_NE(h, 0);
    EXPECT_EQ(pc::ems_llamadas(0x43), 1u);
    EXPECT_EQ(EMSmemLibre(), 0);
    EXPECT_EQ(EMSmemReservar(1), 0);
    EXPECT_EQ(pc::ems_llamadas(0x43), 1u);
}

// Zero pages is not more than what is free, so the request gets past the wrapper's own check and
// the count reaches 1. The result is still 0, the failure value, and no page is taken.
TEST_F(EmsWrappers, ReservingZeroPagesIsRefusedByTheManager) {
    EXPECT_EQ(EMSmemReservar(0), 0);
    EXPECT_EQ(pc::ems_llamadas(0x43), 1u);
    EXPECT_EQ(EMSmemLibre(), 2048);
}

// A handle is dead once released: 4 pages leave 2044, the first release brings back 2048, and the
// second returns 0. Handle 0, which a failed reservation returns, cannot be released either.
TEST_F(EmsWrappers, ReleasingTwiceFails) {
    const int16_t h = EMSmemReservar(4);
    ASSERT_NE(h, 0);
    EXPECT_EQ(EMSmemLibre(), 2044);
    EXPECT_EQ(EMSmemLiberar(h), 1);
    EXPECT_EQ(EMSmemLibre(), 2048);
    EXPECT_EQ(EMSmemLiberar(h), 0);
    EXPECT_EQ(EMSmemLiberar(0), 0);
}

// The arguments are handle, physical page and logical page. With 2 pages reserved, logical pages 0
// and 1 are valid, and page 1 may sit in physical pages 0 and 3 at once.
TEST_F(EmsWrappers, Mapping) {
    const int16_t h = EMSmemReservar(2);
    ASSERT_NE(h, 0);
    EXPECT_EQ(EMSmemMapear(h, 0, 0), 1);
    EXPECT_EQ(EMSmemMapear(h, 0, 1), 1);
    EXPECT_EQ(EMSmemMapear(h, 3, 1), 1);
    EXPECT_EQ(EMSmemMapear(h, 0, 2), 0);   // beyond the allocation
    EXPECT_EQ(EMSmemMapear(h, 0, -1), 0);  // logical page FFFFh
    EXPECT_EQ(EMSmemMapear(h, 4, 0), 0);   // no such physical page
    EXPECT_EQ(EMSmemMapear(h + 1, 0, 0), 0);
    ASSERT_EQ(EMSmemLiberar(h), 1);
    EXPECT_EQ(EMSmemMapear(h, 0, 0), 0);
}

// Both logical pages take turns in physical page 0, so marco[100] is one address with two
// contents. Each page keeps its byte while mapped out, and code must map the page it wants before
// touching the frame.
TEST_F(EmsWrappers, MappedPageIsSeenThroughTheFrame) {
    const int16_t h = EMSmemReservar(2);
    uint8_t* marco = EMSMarcoPagina();
    ASSERT_EQ(EMSmemMapear(h, 0, 0), 1);
    marco[100] = 1;
    ASSERT_EQ(EMSmemMapear(h, 0, 1), 1);
    marco[100] = 2;
    ASSERT_EQ(EMSmemMapear(h, 0, 0), 1);
    EXPECT_EQ(marco[100], 1);
    ASSERT_EQ(EMSmemMapear(h, 0, 1), 1);
    EXPECT_EQ(marco[100], 2);
}

}  // namespace
