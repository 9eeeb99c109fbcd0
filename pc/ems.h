// The emulated expanded-memory manager (LIM EMS 3.2): INT 67h functions 40h
// to 45h over 2048 pages of 16 KB under up to 255 handles, a 64 KB page frame
// of four physical pages at segment E000h, and the device "EMMXXXX0" by which
// a program recognises the manager.
//
// Pages take host memory only once something is written to them. The frame is
// ordinary memory: mapping a page copies the frame's previous page back to its
// place and the new page into the frame, and only when the mapping changes, so
// walking the lines of one page costs one copy each way. A logical page mapped
// into a second physical page starts there with what the first one shows,
// but later writes through one window are not seen through the other.
#pragma once
#include <cstdint>

namespace pc {

// The registers of one call: function in AH, sub-function in AL, answers in
// AH (status, 0 = success), BX, DX and the carry flag (set with every failing
// status). The same record carries the DOS IOCTL call below.
struct RegistrosEMS {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t dx = 0;
    bool carry = false;

    uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
    uint8_t al() const { return static_cast<uint8_t>(ax & 0xFF); }
    void poner_ah(uint8_t v) { ax = static_cast<uint16_t>((v << 8) | al()); }
};

constexpr int EMS_TAM_PAGINA = 16384;
constexpr int EMS_PAGINAS_FISICAS = 4;
constexpr uint16_t EMS_SEGMENTO_MARCO = 0xE000;

// Status codes (AH) of the manager.
constexpr uint8_t EMS_OK = 0x00;
constexpr uint8_t EMS_ERROR_INTERNO = 0x80;
constexpr uint8_t EMS_HANDLE_INVALIDO = 0x83;
constexpr uint8_t EMS_FUNCION_INVALIDA = 0x84;
constexpr uint8_t EMS_SIN_HANDLES = 0x85;
constexpr uint8_t EMS_MAS_QUE_TOTAL = 0x87;
constexpr uint8_t EMS_MAS_QUE_LIBRES = 0x88;
constexpr uint8_t EMS_CERO_PAGINAS = 0x89;
constexpr uint8_t EMS_PAGINA_LOGICA = 0x8A;
constexpr uint8_t EMS_PAGINA_FISICA = 0x8B;

// INT 67h:
//   40h status: AH.
//   41h page frame: BX = frame segment.
//   42h page counts: BX = unallocated pages, DX = total pages.
//   43h allocate BX pages: DX = handle (1 to 255, never 0).
//   44h map logical page BX of handle DX into physical page AL (0 to 3);
//       a page beyond the handle's allocation or a bad handle is refused.
//   45h deallocate handle DX; a handle already released fails.
// Without a manager the vector leads to a bare return: the registers come
// back as they went in.
void int67(RegistrosEMS& r);

// The host address of segment:0000 for the frame's segment, null for any
// other segment (the program's far pointer to the frame).
uint8_t* ems_marco(uint16_t segmento);

// DOS open of a device name, read-only: "EMMXXXX0" (any case) opens while the
// manager is installed, or while the test set-up puts a disk file of that
// name in the current directory; every other name fails. A handle, or -1.
int ems_abrir_dispositivo(const char* nombre);
// Closes such a handle: 0, or -1 for a handle not open.
int ems_cerrar_dispositivo(int handle);

// DOS IOCTL get device information (INT 21h AX = 4400h, BX = handle): DX =
// the device word, bit 7 set for a character device (the manager), clear
// for a disk file (drive number in the low bits); a handle not open sets
// the carry flag with AX = 6.
void ioctl_informacion(RegistrosEMS& r);

// --- Set-up for tests ---------------------------------------------------------

struct ConfigEMS {
    bool instalado = true;
    uint8_t estado = EMS_OK;         // what function 40h answers
    uint16_t paginas = 2048;         // total pages, all unallocated
    bool fichero_emmxxxx0 = false;   // "EMMXXXX0" opens as a disk file instead
};

// Starts the manager afresh: every handle released, pages forgotten, the
// frame cleared and the call counts at zero.
void ems_configurar(const ConfigEMS& config);

// INT 67h calls with that function (AH) since the last set-up.
unsigned ems_llamadas(uint8_t funcion);

}  // namespace pc
