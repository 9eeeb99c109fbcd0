// Disk-backed virtual store.
#include "store/vms.h"

#include <array>
#include <cstring>

#include "pc/dos.h"

namespace {

// Writes tamano zero bytes and makes sure they reached the file, so that a
// full disk shows up here and not at a later line write.
bool llenar(FILE* f, int32_t tamano) {
    static constexpr std::array<uint8_t, 4096> ceros{};
    for (int32_t resto = tamano; resto > 0;) {
        const size_t n = resto < static_cast<int32_t>(ceros.size()) ? static_cast<size_t>(resto) : ceros.size();
        if (std::fwrite(ceros.data(), 1, n, f) != n) return false;
        resto -= static_cast<int32_t>(n);
    }
    return std::fflush(f) == 0 && !std::ferror(f);
}

}  // namespace

MEMORIA_VMS VMSmemReservar(int32_t tamano) {
    MEMORIA_VMS m{};
    m.fichero = nullptr;
    std::strcpy(m.ruta, "\\");
    const int handle = pc::creattemp(m.ruta, pc::FA_ARCH);
    if (handle < 0) return m;
    pc::close_temporal(handle);
    FILE* f = pc::fopen_temporal(m.ruta, "wb+");
    if (f == nullptr) {
        pc::unlink_temporal(m.ruta);
        return m;
    }
    std::rewind(f);
    if (!llenar(f, tamano)) {
        pc::fclose(f);
        pc::unlink_temporal(m.ruta);
        return m;
    }
    m.fichero = f;
    return m;
}

void VMSmemLiberar(MEMORIA_VMS memoria) {
    if (memoria.fichero == nullptr) return;
    pc::fclose(memoria.fichero);
    pc::unlink_temporal(memoria.ruta);
}
