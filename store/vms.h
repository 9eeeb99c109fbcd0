// Disk-backed virtual store: one temporary file per image, created at the
// image's full size and all zero, deleted again on release. Line transfers on
// the open stream belong to the store (mem.cpp).
#pragma once
#include <cstdint>

#include "store/imagen.h"

// Creates a zero-filled temporary file of tamano bytes and returns its
// descriptor: the open stream (update mode) and the file's path; a null
// fichero when the file could not be created, opened or filled, in which case
// no file is left behind.
MEMORIA_VMS VMSmemReservar(int32_t tamano);

// Closes the stream and deletes the file; a descriptor with a null fichero is
// left alone.
void VMSmemLiberar(MEMORIA_VMS memoria);
