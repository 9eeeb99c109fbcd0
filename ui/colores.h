// Colour indices of the default 16-colour palette the screens are drawn in.
#pragma once

constexpr int NEGRO = 0;
constexpr int GRIS_CLARO = 7;
constexpr int GRIS_OSCURO = 8;
constexpr int AZUL_CLARO = 9;
constexpr int BLANCO = 15;
