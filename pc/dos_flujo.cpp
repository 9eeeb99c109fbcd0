// Streams over host descriptors with writes that can be made to fail.
#include "pc/dos_flujo.h"

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

namespace pc::dos {
namespace {

long restante = -1;  // bytes that may still be written; -1: no limit

struct Flujo {
    int fd;
    bool fallo = false;  // a write did not go through
};

ssize_t leer(void* cookie, char* buf, size_t n) {
    const int fd = static_cast<Flujo*>(cookie)->fd;
    for (;;) {
        const ssize_t r = ::read(fd, buf, n);
        if (r >= 0 || errno != EINTR) return r;
    }
}

ssize_t escribir(void* cookie, const char* buf, size_t n) {
    auto* f = static_cast<Flujo*>(cookie);
    const size_t permitido =
        restante >= 0 && static_cast<size_t>(restante) < n ? static_cast<size_t>(restante) : n;
    size_t hecho = 0;
    while (hecho < permitido) {
        const ssize_t r = ::write(f->fd, buf + hecho, permitido - hecho);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        hecho += static_cast<size_t>(r);
    }
    if (restante >= 0) restante -= static_cast<long>(hecho);
    if (hecho < n) {
        f->fallo = true;
        if (hecho == permitido) errno = ENOSPC;
    }
    return static_cast<ssize_t>(hecho);  // short: stdio marks the stream in error
}

int buscar(void* cookie, off64_t* pos, int desde) {
    const off64_t r = ::lseek64(static_cast<Flujo*>(cookie)->fd, *pos, desde);
    if (r < 0) return -1;
    *pos = r;
    return 0;
}

int cerrar(void* cookie) {
    auto* f = static_cast<Flujo*>(cookie);
    const int r = ::close(f->fd);
    const bool fallo = f->fallo;
    delete f;
    return r != 0 || fallo ? -1 : 0;
}

}  // namespace

FILE* abrir_flujo(int fd, const char* modo) {
    auto* f = new Flujo{fd};
    FILE* s = ::fopencookie(f, modo, cookie_io_functions_t{leer, escribir, buscar, cerrar});
    if (!s) delete f;
    return s;
}

void fallar_escrituras_tras(long n) { restante = n < 0 ? -1 : n; }

}  // namespace pc::dos
