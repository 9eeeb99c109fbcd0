/*
 * Delivers a file's bytes from blocks of up to 4096, singly or in bulk. The offset of the next
 * byte is inicio + usados, so refills and seeks update both together. A read that returns nothing
 * sets agotado, and callers then get relleno until a seek succeeds.
 */
#include "formats/lector.h"

#include <algorithm>

void LECTORiniciar(LECTOR& l, FILE* f, uint8_t relleno) {
    l.f = f;
    l.relleno = relleno;
    l.inicio = f != nullptr ? std::ftell(f) : 0;
    if (l.inicio < 0) l.inicio = 0;
    l.usados = 0;
    l.llenos = 0;
    l.agotado = f == nullptr;
    l.leidos = 0;
}

// Brings the next block of the file into the buffer; false at the end. Once
// the end has been met nothing more is asked of the file until a new position
// is set.
static bool llenar(LECTOR& l) {
    // Must use the old llenos before it is cleared: after a full first block inicio goes from 0 to
    // 4096.
    l.inicio += l.llenos;
    l.usados = 0;
    l.llenos = 0;
    if (l.agotado) return false;
    l.llenos = static_cast<int>(std::fread(l.buffer.data(), 1, l.buffer.size(), l.f));
    if (l.llenos == 0) l.agotado = true;
    return l.llenos > 0;
}

uint8_t LECTORrecargar(LECTOR& l) {
    if (l.usados >= l.llenos && !llenar(l)) return l.relleno;
    ++l.leidos;
    return l.buffer[static_cast<size_t>(l.usados++)];
}

size_t LECTORleer(LECTOR& l, uint8_t* destino, size_t n) {
    size_t copiados = 0;
    while (copiados < n) {
        if (l.usados >= l.llenos && !llenar(l)) break;
        const size_t trozo = std::min(n - copiados, static_cast<size_t>(l.llenos - l.usados));
        std::copy_n(l.buffer.data() + l.usados, trozo, destino + copiados);
        l.usados += static_cast<int>(trozo);
        copiados += trozo;
    }
    l.leidos += static_cast<long>(copiados);
    // With 4 bytes left and n = 10, the last six become relleno and 4 is returned.
    std::fill(destino + copiados, destino + n, l.relleno);
    return copiados;
}

bool LECTORposicionar(LECTOR& l, long desplazamiento, int origen) {
    if (l.f == nullptr) return false;
    // The FILE is ahead of the reader by the unread buffer, so a relative move is made absolute:
    // at byte 10, a move of 5 seeks to 15.
    if (origen == SEEK_CUR) {
        desplazamiento += LECTORposicion(l);
        origen = SEEK_SET;
    }
    if (origen == SEEK_SET && desplazamiento < 0) return false;
    if (std::fseek(l.f, desplazamiento, origen) != 0) return false;
    const long donde = std::ftell(l.f);
    if (donde < 0) return false;
    l.inicio = donde;
    l.usados = 0;
    l.llenos = 0;
    l.agotado = false;
    return true;
}
