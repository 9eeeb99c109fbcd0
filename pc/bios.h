// BIOS keyboard services and the equipment word.
#pragma once
#include <cstdint>

namespace pc {

// bioskey 0 waits for a key and takes it; 1 tells whether one is waiting
// (0: none, else the key, left in the buffer). A key is scan code << 8 |
// ASCII code (ASCII 0 for keys without a character). Every call is a
// keyboard poll for the front end (sondear); while 0 waits it polls every
// 10 ms of delay. Other commands (shift state) give 0.
int bioskey(int comando);

// Front ends: puts a key into the keyboard buffer. The buffer is the BIOS's
// ring of 16 words, which holds 15 keys; a key that finds it full is
// dropped, and so is the word 0, which bioskey 1 could not tell from none.
void teclado_poner(uint16_t tecla);
void teclado_vaciar();
bool teclado_vacio();

// The equipment word: one floppy drive (bit 6 clear).
uint16_t biosequip();

}  // namespace pc
