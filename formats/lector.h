// A bounded byte reader over an open file, shared by every loader.
//
// It reads the file through a buffer of its own, counts the bytes it really
// delivered and knows its position. Past the end of the file (or after a
// failed read) every byte read is the format's fill value, so a truncated or
// damaged file decodes to that value instead of stopping a loader halfway or
// letting it touch memory it does not own. Loaders check lengths where their
// format says a short read is an error (a header, a palette) with the count
// LECTORleer returns.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct LECTOR {
    FILE* f = nullptr;
    uint8_t relleno = 0;      // value of every byte read past the end
    long inicio = 0;          // file offset of buffer[0]
    int usados = 0;           // bytes of buffer already delivered
    int llenos = 0;           // bytes of buffer holding file data
    bool agotado = false;     // a read met the end of the file or failed
    long leidos = 0;          // bytes of the file delivered so far
    std::array<uint8_t, 4096> buffer{};
};

// Starts reading f at its current position; relleno is the format's fill value.
void LECTORiniciar(LECTOR& l, FILE* f, uint8_t relleno);

// Refills the buffer and returns the next byte, or relleno at the end.
uint8_t LECTORrecargar(LECTOR& l);

// The next byte of the file, or relleno past its end.
inline uint8_t LECTORbyte(LECTOR& l) {
    if (l.usados < l.llenos) {
        ++l.leidos;
        return l.buffer[static_cast<size_t>(l.usados++)];
    }
    return LECTORrecargar(l);
}

// Copies the next n bytes into destino; positions past the end get relleno.
// Returns how many came from the file (n when none was missing).
size_t LECTORleer(LECTOR& l, uint8_t* destino, size_t n);

// Moves to desplazamiento from origen (SEEK_SET, SEEK_CUR, SEEK_END), as
// fseek does; false when the position is refused (before the start of the
// file, or no file). The end flag is cleared on success.
bool LECTORposicionar(LECTOR& l, long desplazamiento, int origen);

// File offset of the next byte to be read.
inline long LECTORposicion(const LECTOR& l) { return l.inicio + l.usados; }

// True once a read has met the end of the file (or a read error).
inline bool LECTORfin(const LECTOR& l) { return l.agotado && l.usados >= l.llenos; }
