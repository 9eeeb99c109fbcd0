// Expanded-memory backend: thin wrappers over the expanded-memory manager
// (INT 67h, LIM EMS 3.2 functions). Packing lines into pages and copying
// through the page frame belong to the store (mem.cpp).
#pragma once
#include <cstdint>

// 1 when expanded memory is usable: a manager is installed and its status is OK.
int16_t EMSmemIniciar();

// 1 when the device "EMMXXXX0" opens and DOS reports it as a character device.
int16_t EMSmemDriver();

// 1 when the manager reports status OK.
int16_t EMSHardware();

// Unallocated pages, or -1.
int16_t EMSmemLibre();

// The page frame's address (segment with offset 0), or null.
uint8_t* EMSMarcoPagina();

// Allocates paginas 16 KB pages: the handle, 0 on failure. Fewer free pages
// than asked for fails without asking the manager.
int16_t EMSmemReservar(int16_t paginas);

// Releases a handle's pages: 1, or 0 on failure.
int16_t EMSmemLiberar(int16_t handle);

// Maps logical page logica of handle into physical page fisica of the frame:
// 1, or 0 when the manager refuses.
int16_t EMSmemMapear(int16_t handle, int16_t fisica, int16_t logica);
