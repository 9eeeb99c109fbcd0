// The 8 x 8 font of the PC character set. The table is generated at build
// time from a console font (see pc/fuente.cmake).
#include "pc/fuente.h"

namespace pc {
namespace {

constexpr uint8_t tabla[256][8] = {
#include "fuente_tabla.inc"
};

}  // namespace

const uint8_t* glifo(uint8_t c) { return tabla[c]; }

}  // namespace pc
