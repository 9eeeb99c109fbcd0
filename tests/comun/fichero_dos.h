// A file of the emulated DOS read whole through its DOS name, for tests of
// the DOS services.
#pragma once
#include <cstdio>
#include <string>

#include "pc/dos.h"

namespace comun {

// The contents of the file, or "(no se abre)" when it does not open.
inline std::string leer_dos(const char* ruta) {
    pc::Fichero f(pc::fopen(ruta, "rb"));
    if (!f) return "(no se abre)";
    std::string s;
    char buf[256];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;) s.append(buf, n);
    return s;
}

}  // namespace comun
