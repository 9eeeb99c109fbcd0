// The emulated expanded-memory manager, at register level.
#include "pc/ems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using pc::RegistrosEMS;

// Makes one int 67h call on a fresh register set and returns the registers as the call left them.
// The function number goes in the high byte of ax: ah 0x44 with al 3 gives 0x4403.
RegistrosEMS llamar(uint8_t ah, uint8_t al = 0, uint16_t bx = 0, uint16_t dx = 0) {
    RegistrosEMS r;
    r.ax = static_cast<uint16_t>((ah << 8) | al);
    r.bx = bx;
    r.dx = dx;
    pc::int67(r);
    return r;
}

// Function 43h takes the page count in bx and returns the handle in dx. A failed EXPECT does not
// stop the test, so after a refusal the caller goes on with whatever dx holds.
uint16_t reservar(uint16_t paginas) {
    const RegistrosEMS r = llamar(0x43, 0, paginas);
    EXPECT_EQ(r.ah(), pc::EMS_OK);
    return r.dx;
}

// Returns the bare status so that refusals can be tested too. The arguments land in other
// registers than their order suggests: physical page in al, logical page in bx, handle in dx.
uint8_t mapear(uint16_t handle, uint8_t fisica, uint16_t logica) {
    return llamar(0x44, fisica, logica, handle).ah();
}

// Function 42h gives the free pages in bx and the total in dx; only the first is wanted here.
uint16_t libres() { return llamar(0x42).bx; }

// The physical pages lie one after another in the frame, so page 2 starts 2 * EMS_TAM_PAGINA bytes
// in. Valid pages are 0 to 3.
uint8_t* pagina_fisica(int p) {
    return pc::ems_marco(pc::EMS_SEGMENTO_MARCO) + p * pc::EMS_TAM_PAGINA;
}

// The manager's state outlives a test, so the default configuration is loaded both before and
// after each one. That drops handles, counters and any special settings.
class ManagerEms : public ::testing::Test {
protected:
    void SetUp() override { pc::ems_configurar({}); }
    void TearDown() override { pc::ems_configurar({}); }
};

TEST_F(ManagerEms, StatusFrameAndPageCounts) {
    const RegistrosEMS estado = llamar(0x40);
    EXPECT_EQ(estado.ah(), 0);
    EXPECT_FALSE(estado.carry);

    const RegistrosEMS marco = llamar(0x41);
    EXPECT_EQ(marco.ah(), 0);
    EXPECT_EQ(marco.bx, pc::EMS_SEGMENTO_MARCO);
    EXPECT_NE(pc::ems_marco(marco.bx), nullptr);
    // Only the frame's own segment leads to memory; this other one must give null.
    EXPECT_EQ(pc::ems_marco(0xA000), nullptr);

    const RegistrosEMS cuentas = llamar(0x42);
    EXPECT_EQ(cuentas.ah(), 0);
    // Nothing is reserved yet, so the free and total counts agree.
    EXPECT_EQ(cuentas.bx, 2048);
    EXPECT_EQ(cuentas.dx, 2048);
}

TEST_F(ManagerEms, BadStatusIsReportedWithCarry) {
    pc::ConfigEMS config;
    config.estado = pc::EMS_ERROR_INTERNO;
    pc::ems_configurar(config);
    const RegistrosEMS r = llamar(0x40);
    EXPECT_EQ(r.ah(), pc::EMS_ERROR_INTERNO);
    EXPECT_TRUE(r.carry);
}

TEST_F(ManagerEms, WithoutManagerRegistersComeBackUnchanged) {
    pc::ConfigEMS config;
    config.instalado = false;
    pc::ems_configurar(config);
    // With nobody answering, ah still holds the function number and carry is clear, so carry alone
    // cannot tell a caller that the manager is absent.
    for (uint8_t funcion : {0x40, 0x41, 0x42, 0x43, 0x44, 0x45}) {
        const RegistrosEMS r = llamar(funcion, 1, 0x1234, 0x5678);
        EXPECT_EQ(r.ah(), funcion);
        EXPECT_EQ(r.al(), 1);
        EXPECT_EQ(r.bx, 0x1234);
        EXPECT_EQ(r.dx, 0x5678);
        EXPECT_FALSE(r.carry);
    }
}

TEST_F(ManagerEms, AllocationAndDeallocationKeepTheCounts) {
    const uint16_t a = reservar(3);
    const uint16_t b = reservar(5);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_NE(a, b);
    // 3 + 5 = 8 pages are taken; giving back the first 3 leaves 5 out.
    EXPECT_EQ(libres(), 2048 - 8);
    EXPECT_EQ(llamar(0x45, 0, 0, a).ah(), 0);
    EXPECT_EQ(libres(), 2048 - 5);
    const RegistrosEMS otra_vez = llamar(0x45, 0, 0, a);
    EXPECT_EQ(otra_vez.ah(), pc::EMS_HANDLE_INVALIDO);
    EXPECT_TRUE(otra_vez.carry);
    // The refused second release must not add the 3 pages again.
    EXPECT_EQ(libres(), 2048 - 5);
    EXPECT_EQ(llamar(0x45, 0, 0, 0).ah(), pc::EMS_HANDLE_INVALIDO);
    EXPECT_EQ(llamar(0x45, 0, 0, 999).ah(), pc::EMS_HANDLE_INVALIDO);
}

TEST_F(ManagerEms, RefusedAllocations) {
    pc::ConfigEMS config;
    // A small total puts both limits within reach: 11 exceeds the total, and later 4 exceeds what
    // is free.
    config.paginas = 10;
    pc::ems_configurar(config);
    struct Caso {
        uint16_t paginas;
        uint8_t estado;
    };
    const Caso casos[] = {
        {0, pc::EMS_CERO_PAGINAS},
        {11, pc::EMS_MAS_QUE_TOTAL},
        {0xFFFF, pc::EMS_MAS_QUE_TOTAL},
    };
    for (const Caso& caso : casos) {
        const RegistrosEMS r = llamar(0x43, 0, caso.paginas);
        EXPECT_EQ(r.ah(), caso.estado) << caso.paginas;
        EXPECT_TRUE(r.carry);
    }
    reservar(7);
    // After 7 of 10 pages are taken, 4 is below the total but above the 3 left, so the status
    // differs from the one for 11. The refusal takes nothing, and asking for exactly 3 still
    // works.
    EXPECT_EQ(llamar(0x43, 0, 4).ah(), pc::EMS_MAS_QUE_LIBRES);
    EXPECT_EQ(libres(), 3);
    reservar(3);
    EXPECT_EQ(libres(), 0);
}

TEST_F(ManagerEms, HandlesRunOutAfter255AndAreNeverZero) {
    std::vector<uint16_t> vistos;
    for (int i = 0; i < 255; ++i) {
        const uint16_t h = reservar(1);
        EXPECT_NE(h, 0);
        vistos.push_back(h);
    }
    // std::unique compares only neighbours, so the handles are sorted first; it returns the end if
    // no two are equal.
    std::sort(vistos.begin(), vistos.end());
    EXPECT_EQ(std::unique(vistos.begin(), vistos.end()), vistos.end());
    // 2048 - 255 = 1793 pages are still free, so this refusal can only come from the handles.
    EXPECT_EQ(llamar(0x43, 0, 1).ah(), pc::EMS_SIN_HANDLES);
    EXPECT_EQ(libres(), 2048 - 255);
    EXPECT_EQ(llamar(0x45, 0, 0, vistos[100]).ah(), 0);
    // With 254 handles in use only one number is free, so the released one must come back.
    EXPECT_EQ(reservar(1), vistos[100]);
}

TEST_F(ManagerEms, RefusedMappings) {
    const uint16_t h = reservar(2);
    struct Caso {
        uint16_t handle;
        uint8_t fisica;
        uint16_t logica;
        uint8_t estado;
    };
    // h owns logical pages 0 and 1, so 2 is the first one refused; physical page 4 is the first
    // past the frame. h is the only live handle, which makes h + 1 invalid.
    const Caso casos[] = {
        {h, 0, 0, pc::EMS_OK},
        {h, 3, 1, pc::EMS_OK},
        {h, 0, 2, pc::EMS_PAGINA_LOGICA},
        {h, 0, 0xFFFF, pc::EMS_PAGINA_LOGICA},
        {h, 4, 0, pc::EMS_PAGINA_FISICA},
        {0, 0, 0, pc::EMS_HANDLE_INVALIDO},
        {static_cast<uint16_t>(h + 1), 0, 0, pc::EMS_HANDLE_INVALIDO},
    };
    for (const Caso& caso : casos) {
        // The physical page is printed as an int because a uint8_t would stream as a character.
        EXPECT_EQ(mapear(caso.handle, caso.fisica, caso.logica), caso.estado)
            << caso.handle << " " << int{caso.fisica} << " " << caso.logica;
    }
}

TEST_F(ManagerEms, FrameShowsTheMappedPageAndKeepsWhatWasWritten) {
    const uint16_t a = reservar(3);
    const uint16_t b = reservar(1);
    // Taken once and used after each mapping: the address stays fixed while the page behind it
    // changes.
    uint8_t* frame = pagina_fisica(0);
    // Each page gets its own pattern through physical page 0.
    const std::array<std::pair<uint16_t, uint16_t>, 4> paginas{{{a, 0}, {a, 1}, {a, 2}, {b, 0}}};
    for (size_t i = 0; i < paginas.size(); ++i) {
        ASSERT_EQ(mapear(paginas[i].first, 0, paginas[i].second), 0);
        // Adding i makes the four pages differ at each offset: byte 0 is 0, 1, 2 or 3, and byte 1
        // is 7, 8, 9 or 10.
        for (int k = 0; k < pc::EMS_TAM_PAGINA; ++k) frame[k] = static_cast<uint8_t>(k * 7 + i);
    }
    // Read back in another order, also through another physical page.
    for (size_t i : {2, 0, 3, 1}) {
        ASSERT_EQ(mapear(paginas[i].first, 2, paginas[i].second), 0);
        const uint8_t* vista = pagina_fisica(2);
        bool igual = true;
        // Collects one verdict for the whole page, so a mismatch gives a single failure and not
        // one per byte.
        for (int k = 0; k < pc::EMS_TAM_PAGINA; ++k) igual &= vista[k] == static_cast<uint8_t>(k * 7 + i);
        EXPECT_TRUE(igual) << "page " << i;
        // The first loop left this same page in physical page 0, so it is also mapped in two
        // places at once here.
        ASSERT_EQ(mapear(b, 2, 0), 0);  // move physical page 2 elsewhere
    }
}

TEST_F(ManagerEms, PagesNeverWrittenReadAsZero) {
    const uint16_t h = reservar(2);
    ASSERT_EQ(mapear(h, 0, 0), 0);
    // Logical page 0 is filled with a visible value, so that if its bytes stayed in the frame they
    // would show up in page 1.
    std::memset(pagina_fisica(0), 0xAB, pc::EMS_TAM_PAGINA);
    ASSERT_EQ(mapear(h, 0, 1), 0);
    const std::vector<uint8_t> ceros(pc::EMS_TAM_PAGINA, 0);
    EXPECT_EQ(std::memcmp(pagina_fisica(0), ceros.data(), ceros.size()), 0);
}

TEST_F(ManagerEms, DeallocatingAMappedHandleLeavesNoStaleMapping) {
    // Five pages with the last one mapped; the same handle number then comes
    // back with a single page, and mapping it must not touch the old page 4.
    const uint16_t h = reservar(5);
    ASSERT_EQ(mapear(h, 0, 4), 0);
    std::memset(pagina_fisica(0), 0x55, pc::EMS_TAM_PAGINA);
    ASSERT_EQ(llamar(0x45, 0, 0, h).ah(), 0);
    EXPECT_EQ(mapear(h, 0, 0), pc::EMS_HANDLE_INVALIDO);
    const uint16_t otro = reservar(1);
    // The rest proves something only if the number is really reused, hence the ASSERT.
    ASSERT_EQ(otro, h);
    ASSERT_EQ(mapear(otro, 0, 0), 0);
    pagina_fisica(0)[0] = 9;
    // Mapping another handle's page pushes the 9 out of the frame. It reads back only if it was
    // saved to the new page of otro and not to a page of the released allocation.
    const uint16_t tercero = reservar(1);
    ASSERT_EQ(mapear(tercero, 0, 0), 0);
    ASSERT_EQ(mapear(otro, 0, 0), 0);
    EXPECT_EQ(pagina_fisica(0)[0], 9);
}

TEST_F(ManagerEms, UnknownFunctionIsRefused) {
    const RegistrosEMS r = llamar(0x4B);
    EXPECT_EQ(r.ah(), pc::EMS_FUNCION_INVALIDA);
    EXPECT_TRUE(r.carry);
}

TEST_F(ManagerEms, CallsAreCountedPerFunction) {
    llamar(0x42);
    llamar(0x42);
    // reservar makes one call to function 43h, which is the one counted below.
    reservar(1);
    EXPECT_EQ(pc::ems_llamadas(0x42), 2u);
    EXPECT_EQ(pc::ems_llamadas(0x43), 1u);
    EXPECT_EQ(pc::ems_llamadas(0x44), 0u);
    pc::ems_configurar({});
    EXPECT_EQ(pc::ems_llamadas(0x42), 0u);
}

// One row: whether the manager is installed and whether a disk file of the device's name exists,
// then what is expected. caracter is checked only when abre is true.
struct CasoDispositivo {
    const char* descripcion;
    bool instalado;
    bool fichero;
    bool abre;
    bool caracter;
};

// Each case loads its own configuration in the test body, so only the way back to the defaults is
// needed here.
class EmsDispositivo : public ::testing::TestWithParam<CasoDispositivo> {
protected:
    void TearDown() override { pc::ems_configurar({}); }
};

TEST_P(EmsDispositivo, OpenAndDeviceInformation) {
    const CasoDispositivo& caso = GetParam();
    pc::ConfigEMS config;
    config.instalado = caso.instalado;
    config.fichero_emmxxxx0 = caso.fichero;
    pc::ems_configurar(config);
    const int handle = pc::ems_abrir_dispositivo("EMMXXXX0");
    ASSERT_EQ(handle >= 0, caso.abre);
    // Without a handle there is nothing to query or close.
    if (!caso.abre) return;
    RegistrosEMS r;
    // DOS function 4400h, get device information: the handle goes in bx and the answer comes in
    // dx.
    r.ax = 0x4400;
    r.bx = static_cast<uint16_t>(handle);
    pc::ioctl_informacion(r);
    EXPECT_FALSE(r.carry);
    // Bit 7 marks a character device. It tells the manager from a plain disk file with the same
    // name, which opens just as well.
    EXPECT_EQ((r.dx & 0x80) != 0, caso.caracter);
    EXPECT_EQ(pc::ems_cerrar_dispositivo(handle), 0);
}

// When both exist the disk file wins: the open succeeds but bit 7 is clear.
INSTANTIATE_TEST_SUITE_P(
    Casos, EmsDispositivo,
    ::testing::Values(CasoDispositivo{"manager", true, false, true, true},
                      CasoDispositivo{"none", false, false, false, false},
                      CasoDispositivo{"disk file", false, true, true, false},
                      CasoDispositivo{"disk file besides manager", true, true, true, false}),
    [](const auto& info) {
        std::string nombre = info.param.descripcion;
        // GoogleTest does not accept spaces in test names, so "disk file" becomes "disk_file".
        std::replace(nombre.begin(), nombre.end(), ' ', '_');
        return nombre;
    });

TEST_F(ManagerEms, DeviceNamesAndHandles) {
    // The whole name has to match, so a different last digit or an added extension is refused,
    // while the case of the letters is ignored.
    EXPECT_LT(pc::ems_abrir_dispositivo("EMMXXXX1"), 0);
    EXPECT_LT(pc::ems_abrir_dispositivo("EMMXXXX0.SYS"), 0);
    EXPECT_LT(pc::ems_abrir_dispositivo(""), 0);
    const int h = pc::ems_abrir_dispositivo("emmxxxx0");
    ASSERT_GE(h, 0);
    EXPECT_EQ(pc::ems_cerrar_dispositivo(h), 0);
    EXPECT_EQ(pc::ems_cerrar_dispositivo(h), -1);

    RegistrosEMS r;
    r.ax = 0x4400;
    r.bx = static_cast<uint16_t>(h);
    pc::ioctl_informacion(r);
    // A closed handle gives carry and an error code in ax, where 6 is DOS's invalid handle.
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 6);
}

}  // namespace
