// The emulated extended-memory driver (XMS): found through the multiplex
// interrupt 2Fh (4300h installation check, 4310h entry address) and called at
// its entry with the function in AH: 00h version, 09h allocate, 0Ah free,
// 0Bh move. Up to 65,535 KB in up to 32 blocks; a block takes host memory
// when it is allocated, none is taken before.
#pragma once
#include <cstdint>

namespace pc {

// The standard's extended-memory move record. Handle 0 names conventional
// memory, and its offset is then the buffer's address. Here that address is
// an ordinary host pointer, which does not fit the standard's 32 bits, so
// both offsets are widened to uintptr_t; inside a block they are byte offsets.
struct MovimientoXMS {
    uint32_t longitud = 0;
    uint16_t origen_handle = 0;
    uintptr_t origen_desplazamiento = 0;
    uint16_t destino_handle = 0;
    uintptr_t destino_desplazamiento = 0;
};

struct RegistrosXMS;
// The driver's far entry point.
using EntradaXMS = void (*)(RegistrosXMS&);

// The registers of one call: AX (AH function in, result out: 1 success, 0
// failure), BX (BL error code on failure), DX (size in KB, handle), ES:BX the
// entry address from 4310h, DS:SI the move record for 0Bh.
struct RegistrosXMS {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t dx = 0;
    EntradaXMS es_bx = nullptr;
    const MovimientoXMS* ds_si = nullptr;

    uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
    uint8_t al() const { return static_cast<uint8_t>(ax & 0xFF); }
    uint8_t bl() const { return static_cast<uint8_t>(bx & 0xFF); }
};

// Error codes (BL) of the driver.
constexpr uint8_t XMS_NO_IMPLEMENTADA = 0x80;
constexpr uint8_t XMS_SIN_MEMORIA = 0xA0;
constexpr uint8_t XMS_SIN_HANDLES = 0xA1;
constexpr uint8_t XMS_HANDLE_INVALIDO = 0xA2;
constexpr uint8_t XMS_ORIGEN_INVALIDO = 0xA3;
constexpr uint8_t XMS_DESPLAZAMIENTO_ORIGEN = 0xA4;
constexpr uint8_t XMS_DESTINO_INVALIDO = 0xA5;
constexpr uint8_t XMS_DESPLAZAMIENTO_DESTINO = 0xA6;
constexpr uint8_t XMS_LONGITUD_INVALIDA = 0xA7;

// Multiplex interrupt 2Fh: AX = 4300h returns AL = 80h when the driver is
// installed; AX = 4310h returns its entry in es_bx. Without a driver, and for
// every other AX, the registers come back as they went in.
void int2f(RegistrosXMS& r);

// The driver's entry, as 4310h gives it:
//   00h version: AX = version (BCD), BX = revision, DX = 0 (no HMA).
//   09h allocate DX KB: DX = handle (1 to 32). A block of 0 KB is allowed.
//   0Ah free handle DX.
//   0Bh move the record DS:SI. The whole span must lie inside each block
//       named. An odd length is accepted: the standard asks for an even
//       one, but the store moves lines of any length and padding the move
//       would overwrite the next line's first byte, so the rule is not
//       enforced. Overlapping spans are moved as if through a buffer.
void xms_entrada(RegistrosXMS& r);

// --- Set-up for tests ---------------------------------------------------------

struct ConfigXMS {
    bool instalado = true;
    uint16_t version = 0x0300;
    uint32_t kb = 65535;  // total extended memory, all free
    int handles = 32;     // 0 to 32
};

// Starts the driver afresh: every block freed.
void xms_configurar(const ConfigXMS& config);

// Free kilobytes, and the size of the block of a handle (-1: none).
uint32_t xms_kb_libres();
long xms_kb_bloque(uint16_t handle);

}  // namespace pc
