// Pending error code and the table of its messages.
//
// A function that fails sets one pending code with ERRORponer and returns its
// failure value; ERRORver (ui/errores.h) shows the message and clears it.
#pragma once
#include <cstdint>

// The pending error code, 0 = none.
extern int16_t codigoError;

// Sets the pending error code (0 to 15); a later call overwrites an earlier
// code not yet shown, and 0 clears it.
void ERRORponer(int16_t codigo);

// The message of an error code, code page 850 bytes; "" for codes outside 0 to 15.
const char* ERRORmensaje(int16_t codigo);
