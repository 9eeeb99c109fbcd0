// The mouse driver (INT 33h functions 0, 1, 2 and 5) and the state a front end
// feeds it.
#pragma once

namespace pc {

// Front ends and tests: whether a mouse driver is installed (default yes).
void raton_instalar(bool presente);

// Function 0, reset and status: AX (0 without a driver, else FFFFh) and the
// button count in *botones (BX: 2, or 0 without a driver). Hides the cursor
// (counter -1) and forgets the presses; the position stays where the front
// end put it. Without a driver functions 1, 2 and 5 do nothing (5 gives 0).
int raton_reset(int* botones);
// Functions 1 and 2: show and hide the cursor; the driver counts them and
// shows the cursor while the counter is 0.
void raton_mostrar();
void raton_ocultar();
// Function 5, button press information for boton (0 left, 1 right): the
// current button state bits (AX); the position of that button's last press
// (CX, DX) into *x, *y, and the presses since the last call (BX) into
// *pulsaciones when it is not null. Button 2 is the middle one; for any
// other only the state is given.
int raton_pulsar(int boton, int* x, int* y, int* pulsaciones);

// Front ends: the mouse is at x, y (640 x 480 coordinates) with these
// button bits (1 left, 2 right, 4 middle); a button going down records its
// press position.
void raton_mover(int x, int y, int botones);
bool raton_cursor_visible();
void raton_posicion(int* x, int* y);

}  // namespace pc
