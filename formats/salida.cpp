/*
 * Gathers output in a 4096-byte buffer that SALIDAvaciar empties when full or when asked. The
 * first failure sticks in fallo, after which data is still accepted but dropped.
 */
#include "formats/salida.h"

#include <algorithm>

void SALIDAiniciar(SALIDA& s, FILE* f) {
    s.f = f;
    s.fallo = f == nullptr;
    s.llenos = 0;
    s.escritos = 0;
}

bool SALIDAvaciar(SALIDA& s) {
    if (s.llenos > 0 && !s.fallo) {
        const size_t n = static_cast<size_t>(s.llenos);
        if (std::fwrite(s.buffer.data(), 1, n, s.f) != n || std::fflush(s.f) != 0) s.fallo = true;
    }
    // Cleared even after a failure, because SALIDAescribir relies on free space here to keep
    // advancing.
    s.llenos = 0;
    return !s.fallo;
}

void SALIDAescribir(SALIDA& s, const uint8_t* datos, size_t n) {
    while (n > 0) {
        if (s.llenos == static_cast<int>(s.buffer.size())) SALIDAvaciar(s);
        const size_t trozo = std::min(n, s.buffer.size() - static_cast<size_t>(s.llenos));
        std::copy_n(datos, trozo, s.buffer.data() + s.llenos);
        s.llenos += static_cast<int>(trozo);
        s.escritos += static_cast<long>(trozo);
        datos += trozo;
        n -= trozo;
    }
}
