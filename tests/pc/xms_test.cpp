// The emulated extended-memory driver, at register level.
#include "pc/xms.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

using pc::MovimientoXMS;
using pc::RegistrosXMS;

// Goes in with the function number in AH and zero in AL, so 0x09 enters as AX = 0x0900, and
// returns the registers as the driver left them. The move record is passed by pointer and has to
// stay alive during the call.
RegistrosXMS llamar(uint8_t ah, uint16_t dx = 0, const MovimientoXMS* m = nullptr) {
    RegistrosXMS r;
    r.ax = static_cast<uint16_t>(ah << 8);
    r.dx = dx;
    r.ds_si = m;
    pc::xms_entrada(r);
    return r;
}

// The new handle comes back in DX. EXPECT is used because ASSERT cannot stand in a function that
// returns a value; after a refusal the test goes on with whatever DX holds.
uint16_t reservar(uint16_t kb) {
    const RegistrosXMS r = llamar(0x09, kb);
    EXPECT_EQ(r.ax, 1) << kb;
    return r.dx;
}

uintptr_t direccion(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// A move between a buffer and a block, either way.
MovimientoXMS hacia_bloque(const void* buffer, uint16_t handle, uintptr_t desplazamiento, uint32_t n) {
    MovimientoXMS m;
    m.longitud = n;
    // Handle 0 marks the side that is ordinary memory, so its offset field carries a host address
    // instead of a position in a block.
    m.origen_handle = 0;
    m.origen_desplazamiento = direccion(buffer);
    m.destino_handle = handle;
    m.destino_desplazamiento = desplazamiento;
    return m;
}

MovimientoXMS desde_bloque(uint16_t handle, uintptr_t desplazamiento, void* buffer, uint32_t n) {
    MovimientoXMS m;
    m.longitud = n;
    m.origen_handle = handle;
    m.origen_desplazamiento = desplazamiento;
    m.destino_handle = 0;
    m.destino_desplazamiento = direccion(buffer);
    return m;
}

class DriverXms : public ::testing::Test {
protected:
    // The driver's blocks and limits outlive a test, so the default configuration is put back
    // before and after each one. The tests count on it giving 65535 KB free and 32 handles.
    void SetUp() override { pc::xms_configurar({}); }
    void TearDown() override { pc::xms_configurar({}); }
};

TEST_F(DriverXms, MultiplexFindsTheDriver) {
    RegistrosXMS r;
    r.ax = 0x4300;
    pc::int2f(r);
    EXPECT_EQ(r.al(), 0x80);
    r.ax = 0x4310;
    pc::int2f(r);
    EXPECT_EQ(r.es_bx, &pc::xms_entrada);
}

TEST_F(DriverXms, WithoutDriverMultiplexChangesNothing) {
    pc::ConfigXMS config;
    config.instalado = false;
    pc::xms_configurar(config);
    RegistrosXMS r;
    r.ax = 0x4300;
    pc::int2f(r);
    // Without a driver the value sent must come back whole: AL stays 0x00 instead of becoming
    // 0x80, which is how a caller learns that there is no driver.
    EXPECT_EQ(r.ax, 0x4300);
    r.ax = 0x4310;
    pc::int2f(r);
    EXPECT_EQ(r.ax, 0x4310);
    EXPECT_EQ(r.es_bx, nullptr);
}

TEST_F(DriverXms, VersionIsTheConfiguredOne) {
    EXPECT_EQ(llamar(0x00).ax, 0x0300);
    pc::ConfigXMS config;
    config.version = 0x0150;
    pc::xms_configurar(config);
    EXPECT_EQ(llamar(0x00).ax, 0x0150);
}

TEST_F(DriverXms, AllocateAndFreeKeepTheAccounts) {
    const uint16_t a = reservar(301);
    // A block of 0 KB is a real block with a handle of its own. Its size reads 0, while a handle
    // that is not in use reads -1.
    const uint16_t b = reservar(0);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(pc::xms_kb_bloque(a), 301);
    EXPECT_EQ(pc::xms_kb_bloque(b), 0);
    EXPECT_EQ(pc::xms_kb_libres(), 65535u - 301);
    EXPECT_EQ(llamar(0x0A, a).ax, 1);
    EXPECT_EQ(pc::xms_kb_bloque(a), -1);
    EXPECT_EQ(pc::xms_kb_libres(), 65535u);
    const RegistrosXMS otra_vez = llamar(0x0A, a);
    EXPECT_EQ(otra_vez.ax, 0);
    EXPECT_EQ(otra_vez.bl(), pc::XMS_HANDLE_INVALIDO);
    // Handle 0 stands for ordinary memory in a move, so it is not a block and cannot be freed.
    EXPECT_EQ(llamar(0x0A, 0).ax, 0);
}

TEST_F(DriverXms, AllocationRefusedWhenMemoryOrHandlesRunOut) {
    pc::ConfigXMS config;
    config.kb = 100;
    config.handles = 2;
    pc::xms_configurar(config);
    // Both handles are still free here, so 101 KB against 100 can fail only for lack of memory.
    RegistrosXMS r = llamar(0x09, 101);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), pc::XMS_SIN_MEMORIA);
    reservar(60);
    reservar(40);
    EXPECT_EQ(pc::xms_kb_libres(), 0u);
    // 60 + 40 KB have used up both the memory and the two handles. A request for 0 KB would still
    // fit the memory, so the error must name the handles.
    r = llamar(0x09, 0);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), pc::XMS_SIN_HANDLES);
}

TEST_F(DriverXms, ThirtyTwoHandles) {
    // 32 KB out of 65535 leave plenty of memory, so the 33rd request fails on the handle count
    // alone.
    for (int i = 0; i < 32; ++i) reservar(1);
    const RegistrosXMS r = llamar(0x09, 1);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), pc::XMS_SIN_HANDLES);
}

TEST_F(DriverXms, WholeMemoryInOneBlock) {
    const uint16_t h = reservar(65535);
    std::array<uint8_t, 4> dato{1, 2, 3, 4};
    // 65535 * 1024 is 67107840, so the four bytes go to offset 67107836 and end exactly at the
    // limit.
    const uintptr_t ultimo = 65535u * 1024 - dato.size();
    MovimientoXMS m = hacia_bloque(dato.data(), h, ultimo, dato.size());
    EXPECT_EQ(llamar(0x0B, 0, &m).ax, 1);
    std::array<uint8_t, 4> leido{};
    m = desde_bloque(h, ultimo, leido.data(), leido.size());
    EXPECT_EQ(llamar(0x0B, 0, &m).ax, 1);
    EXPECT_EQ(leido, dato);
}

TEST_F(DriverXms, LineStoredAtAnOffsetComesBackAndLeavesNeighbours) {
    const uint16_t h = reservar(3);
    std::vector<uint8_t> linea(640);
    // The values wrap in a byte: the line starts with 1 and its last byte, the 640th, is 128. Both
    // differ from the zeros around the line, so a shift shows at either end.
    std::iota(linea.begin(), linea.end(), uint8_t{1});
    MovimientoXMS m = hacia_bloque(linea.data(), h, 640, 640);
    ASSERT_EQ(llamar(0x0B, 0, &m).ax, 1);

    // Filled with 0xEE so that the zeros checked below must come from the block, 640 before the
    // line and 1792 after it: a new block reads as zero.
    std::vector<uint8_t> todo(3 * 1024, 0xEE);
    m = desde_bloque(h, 0, todo.data(), static_cast<uint32_t>(todo.size()));
    ASSERT_EQ(llamar(0x0B, 0, &m).ax, 1);
    EXPECT_TRUE(std::all_of(todo.begin(), todo.begin() + 640, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(linea.begin(), linea.end(), todo.begin() + 640));
    EXPECT_TRUE(std::all_of(todo.begin() + 1280, todo.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(DriverXms, OddLengthsAreMovedExactly) {
    const uint16_t h = reservar(1);
    const std::array<uint8_t, 3> tres{7, 8, 9};
    const std::array<uint8_t, 3> otros{4, 5, 6};
    MovimientoXMS m = hacia_bloque(tres.data(), h, 0, 3);
    ASSERT_EQ(llamar(0x0B, 0, &m).ax, 1);
    // The second move starts at offset 3, right where the first ended. Reading 7 bytes must then
    // give the six stored ones and a zero, and leave the eighth byte of the buffer at 0xEE; a
    // length rounded up to 8 would overwrite it.
    m = hacia_bloque(otros.data(), h, 3, 3);
    ASSERT_EQ(llamar(0x0B, 0, &m).ax, 1);
    std::array<uint8_t, 8> leido{};
    leido.fill(0xEE);
    m = desde_bloque(h, 0, leido.data(), 7);
    ASSERT_EQ(llamar(0x0B, 0, &m).ax, 1);
    EXPECT_EQ(leido, (std::array<uint8_t, 8>{7, 8, 9, 4, 5, 6, 0, 0xEE}));
}

TEST_F(DriverXms, MovesOutsideABlockAreRefusedAndChangeNothing) {
    const uint16_t h = reservar(1);
    const uint16_t otro = reservar(1);
    std::array<uint8_t, 16> buffer{};
    buffer.fill(0x5A);
    const auto intacto = buffer;
    struct Caso {
        const char* descripcion;
        MovimientoXMS m;
        uint8_t error;
    };
    // The block has 1024 bytes. At 1020 five bytes reach 1025, an error of length. Offset 1024 is
    // itself still accepted, so one byte there is again an error of length, while 1025 is refused
    // as an offset even for 0 bytes. UINTPTR_MAX - 2 plus 4 wraps round to 1, so a check that adds
    // before comparing would let it through.
    const Caso casos[] = {
        {"read past the end", desde_bloque(h, 1020, buffer.data(), 5), pc::XMS_LONGITUD_INVALIDA},
        {"read from past the end", desde_bloque(h, 1025, buffer.data(), 0), pc::XMS_DESPLAZAMIENTO_ORIGEN},
        {"huge read offset", desde_bloque(h, UINTPTR_MAX - 2, buffer.data(), 4), pc::XMS_DESPLAZAMIENTO_ORIGEN},
        {"write past the end", hacia_bloque(buffer.data(), h, 1024, 1), pc::XMS_LONGITUD_INVALIDA},
        {"huge write offset", hacia_bloque(buffer.data(), h, UINTPTR_MAX, 1), pc::XMS_DESPLAZAMIENTO_DESTINO},
        {"bad source handle", desde_bloque(9, 0, buffer.data(), 4), pc::XMS_ORIGEN_INVALIDO},
        {"bad destination handle", hacia_bloque(buffer.data(), 9, 0, 4), pc::XMS_DESTINO_INVALIDO},
        {"null buffer", desde_bloque(h, 0, nullptr, 4), pc::XMS_DESPLAZAMIENTO_DESTINO},
    };
    for (const Caso& caso : casos) {
        const RegistrosXMS r = llamar(0x0B, 0, &caso.m);
        EXPECT_EQ(r.ax, 0) << caso.descripcion;
        EXPECT_EQ(r.bl(), caso.error) << caso.descripcion;
        EXPECT_EQ(buffer, intacto) << caso.descripcion;
    }
    EXPECT_EQ(llamar(0x0A, otro).ax, 1);
    // A freed handle is refused just like one that was not given out.
    const MovimientoXMS liberado = hacia_bloque(buffer.data(), otro, 0, 4);
    EXPECT_EQ(llamar(0x0B, 0, &liberado).bl(), pc::XMS_DESTINO_INVALIDO);
}

TEST_F(DriverXms, BlockToBlockAndBufferToBuffer) {
    const uint16_t a = reservar(1);
    const uint16_t b = reservar(1);
    const std::array<uint8_t, 4> dato{1, 2, 3, 4};
    MovimientoXMS m = hacia_bloque(dato.data(), a, 10, 4);
    ASSERT_EQ(llamar(0x0B, 0, &m).ax, 1);
    // Length, source handle and offset, destination handle and offset. The four bytes end exactly
    // where b does: 1020 + 4 = 1024.
    m = {4, a, 10, b, 1020};
    ASSERT_EQ(llamar(0x0B, 0, &m).ax, 1);
    std::array<uint8_t, 4> leido{};
    m = desde_bloque(b, 1020, leido.data(), 4);
    ASSERT_EQ(llamar(0x0B, 0, &m).ax, 1);
    EXPECT_EQ(leido, dato);

    std::array<uint8_t, 4> copia{};
    m = {4, 0, direccion(dato.data()), 0, direccion(copia.data())};
    ASSERT_EQ(llamar(0x0B, 0, &m).ax, 1);
    EXPECT_EQ(copia, dato);
}

TEST_F(DriverXms, UnknownFunctionIsRefused) {
    const RegistrosXMS r = llamar(0x88);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), pc::XMS_NO_IMPLEMENTADA);
}

}  // namespace
