// Extended-memory backend: small register-level routines over the
// extended-memory driver, reached through its entry point. Sizing the block
// and building each move belong to the store (mem.cpp).
//
// Until XMSmemIniciar has found the driver, calls go to a routine that only
// sets AX to FFFFh; once found, the entry address stays.
#pragma once
#include <cstdint>

#include "pc/xms.h"

// The standard's move record (length, source handle and offset, destination
// handle and offset). Handle 0 is conventional memory, its offset the
// buffer's address as PunteroALong gives it; offsets are as wide as a
// pointer, since a host address does not fit 32 bits.
using MOVIMIENTO_XMS = pc::MovimientoXMS;

// The driver's version in BCD (0x0200 = 2.00), or -1 without a driver.
int16_t XMSmemIniciar();

// Allocates kb kilobytes (a 16-bit count): the handle, or -1.
int16_t XMSmemReservar(int16_t kb);

// Frees a block: the driver's AX, 1 on success, 0 on failure.
int16_t XMSmemLiberar(int16_t handle);

// Carries out a move: the driver's AX, 1 on success, 0 on failure.
int16_t XMSmemMover(const MOVIMIENTO_XMS* movimiento);

// A buffer's address as a conventional-memory offset of the move record: on
// a segmented machine segment * 65536 + offset, here the flat address itself.
uintptr_t PunteroALong(const void* puntero);
