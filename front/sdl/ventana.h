// The SDL window that shows the emulated monitor: the picture of the VGA in
// its 4:3 area and the mouse cursor drawn over it while the driver shows it.
#pragma once
#include <optional>

#include "front/sdl/vista.h"

namespace frente {

// Opens the window at the largest whole-number scale that fits the desktop,
// or at the scale given. False when there is no display: SDL could not start
// its video, or only its offscreen or dummy driver is there.
bool ventana_abrir(std::optional<int> escala);
void ventana_cerrar();

// Draws the current picture and cursor and shows them, when they differ
// from what the window shows.
void ventana_presentar();

// The window's content is lost (exposed, resized): draw it at the next frame.
void ventana_repintar();

// Between window and full screen (the picture keeps 4:3, with black borders).
void ventana_alternar_completa();

// The picture area in window coordinates, as mouse events give them.
Area ventana_area();

}  // namespace frente
