// Splitting and merging DOS paths.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "pc/dos.h"

namespace pc {
namespace {

// Copies s into a part of tam bytes (NUL included), cut to fit.
void poner(char* destino, std::string_view s, int tam) {
    // A null destination means the caller does not want that part.
    if (!destino) return;
    const size_t n = std::min(s.size(), static_cast<size_t>(tam - 1));
    // An absent part may be a view with a null data pointer, which must not reach memcpy even for
    // zero bytes.
    if (n > 0) std::memcpy(destino, s.data(), n);
    destino[n] = '\0';
}

}  // namespace

int fnsplit(const char* path, char* drive, char* dir, char* name, char* ext) {
    std::string_view p = path ? path : "";
    // The search covers the whole path, so a wildcard in the directory sets the flag too.
    int partes = p.find_first_of("*?") != std::string_view::npos ? WILDCARDS : 0;
    std::string_view unidad;
    if (p.size() >= 2 && p[1] == ':') {
        unidad = p.substr(0, 2);
        p.remove_prefix(2);
        partes |= DRIVE;
    }
    const size_t separador = p.find_last_of("\\/");
    // The separator stays with the directory: "C:\DATA\A.TXT" splits into "C:", "\DATA\", "A" and
    // ".TXT".
    const size_t corte = separador == std::string_view::npos ? 0 : separador + 1;
    const std::string_view directorio = p.substr(0, corte);
    std::string_view nombre = p.substr(corte);
    std::string_view extension;
    // Without this exception ".." would split into the name "." and the extension ".".
    if (nombre != "." && nombre != "..") {
        // The extension keeps its dot, and a name like ".CFG" is all extension, with FILENAME left
        // unset.
        if (const size_t punto = nombre.rfind('.'); punto != std::string_view::npos) {
            extension = nombre.substr(punto);
            nombre = nombre.substr(0, punto);
        }
    }
    if (!directorio.empty()) partes |= DIRECTORY;
    if (!nombre.empty()) partes |= FILENAME;
    if (!extension.empty()) partes |= EXTENSION;
    // The flags above describe the parts before they are cut to their buffers.
    poner(drive, unidad, MAXDRIVE);
    poner(dir, directorio, MAXDIR);
    poner(name, nombre, MAXFILE);
    poner(ext, extension, MAXEXT);
    return partes;
}

bool fnmerge(char* path, const char* drive, const char* dir, const char* name,
             const char* ext) {
    if (!path) return false;
    std::string s;
    if (drive && *drive) {
        // Only the first character counts, so "C" and "C:" give the same result.
        s += drive[0];
        s += ':';
    }
    if (dir && *dir) {
        s += dir;
        if (s.back() != '\\' && s.back() != '/') s += '\\';
    }
    if (name) s += name;
    if (ext && *ext) {
        if (ext[0] != '.') s += '.';
        s += ext;
    }
    // A path that is too long is still written, cut to fit, and the false result reports the cut.
    poner(path, s, MAXPATH);
    return s.size() <= static_cast<size_t>(MAXPATH - 1);
}

}  // namespace pc
