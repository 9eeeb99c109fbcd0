// A small PNG encoder for screenshots of the emulated monitor: 8-bit RGB,
// no interlace, the image data in stored (uncompressed) deflate blocks.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace frente {

// The PNG file of an image given as 0xRRGGBB values, row by row from the top.
// Empty when the size is not positive or does not match the pixel count.
std::vector<uint8_t> png_codificar(std::span<const uint32_t> pixeles, int ancho, int alto);

// Writes that PNG file at host path ruta; false when the image is not valid
// or the file could not be written completely.
bool png_escribir(const std::string& ruta, std::span<const uint32_t> pixeles, int ancho, int alto);

}  // namespace frente
