// The bell as a short tone through SDL audio; silent where there is no
// audio device.
#pragma once

namespace frente {

// Opens the audio device; false (and a silent bell) when there is none.
bool sonido_abrir();
void sonido_cerrar();

// Plays the tone unless one is still sounding.
void sonido_campana();

}  // namespace frente
