// The command loop: start-up, one command at a time, shutdown.
#pragma once

#include "store/imagen.h"

// The current image, null when none is loaded.
extern IMAGEN* c;

// The program: returns its exit status, 0 after "Salir" and 1 when start-up
// fails (no VGA, no mouse).
int zurk_main();
