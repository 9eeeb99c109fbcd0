// The DOS view of the host directories under drive C:: per directory a list
// of its entries with their 8.3 names, sorted by DOS name. Aliases are given
// once and kept for the run; entries the host adds later get new aliases.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

struct Entrada {
    std::string host;    // the host's name
    std::string dos;     // its DOS name, plain or alias, upper case
    uint8_t attrib = 0;  // FA_* bits
    uint32_t tam = 0;    // size in bytes, 0FFFFFFFFh for larger files
};

// The entries of host directory ruta, read again from the host: its regular
// files and subdirectories, symbolic links followed when they lead to a place
// under raiz (a canonical path), everything else skipped. Null when the
// directory cannot be read. Valid until the next call.
const std::vector<Entrada>* leer_directorio(const std::string& ruta, const std::string& raiz);

// The entry with that DOS name (any case) or that exact host name, or null.
const Entrada* por_nombre_dos(const std::vector<Entrada>& entradas, std::string_view nombre);
const Entrada* por_nombre_host(const std::vector<Entrada>& entradas, std::string_view nombre);

// Whether a file counts as read-only: its owner may not write it (root may
// write anything, so the mode bit decides as well) or the host refuses to let
// us. A read-only file system is a write-protected disk, not read-only files.
bool solo_lectura(int dir, const char* nombre, unsigned modo);

// Forgets every directory and alias.
void olvidar_directorios();

// Whether canonical path ruta is raiz or lies under it.
bool dentro_de(std::string_view ruta, std::string_view raiz);

}  // namespace pc::dos
