// Showing the pending error, and the DOS critical-error prompt.
#pragma once
#include <cstdint>

// Shows the pending error on the status line with a beep, waits for one
// event, clears the line; then clears the code.
void ERRORver();

// Installs manejador as the critical-error handler.
void ERRORmanejador();

// Shows the prompt on the status line and returns the answer: 0 ignore,
// 1 retry, 2 abort.
int16_t leer_respuesta(const char* texto);

// The critical-error handler, with the harderr convention.
void manejador(int errval, int ax, int bp, int si);
