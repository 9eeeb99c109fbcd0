// A buffered byte writer over an open file that remembers whether any write
// failed, so a saver writes freely and checks once, at the end.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct SALIDA {
    FILE* f = nullptr;
    bool fallo = false;   // some write did not reach the file
    int llenos = 0;       // bytes waiting in buffer
    long escritos = 0;    // bytes accepted so far
    std::array<uint8_t, 4096> buffer{};
};

// Starts writing to f at its current position.
void SALIDAiniciar(SALIDA& s, FILE* f);

// Passes the buffered bytes on to the file and flushes it; false when this or
// any earlier write failed.
bool SALIDAvaciar(SALIDA& s);

// Appends one byte.
inline void SALIDAbyte(SALIDA& s, uint8_t b) {
    if (s.llenos == static_cast<int>(s.buffer.size())) SALIDAvaciar(s);
    s.buffer[static_cast<size_t>(s.llenos++)] = b;
    ++s.escritos;
}

// Appends n bytes.
void SALIDAescribir(SALIDA& s, const uint8_t* datos, size_t n);
