// The DOS view of the host directories under drive C:.
#include "pc/dos_directorio.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

#include "pc/dos.h"
#include "pc/dos_nombres.h"

namespace pc::dos {
namespace {

// Directories are known by device and inode, so that one directory reached
// through different paths has one set of aliases.
using Clave = std::pair<dev_t, ino_t>;
std::map<Clave, std::vector<Entrada>> directorios;

struct CerrarDir {
    void operator()(DIR* d) const { ::closedir(d); }
};

uint8_t atributos(int dir, const char* nombre, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return nombre[0] == '.' ? FA_DIREC | FA_HIDDEN : FA_DIREC;
    uint8_t a = FA_ARCH;
    if (nombre[0] == '.') a |= FA_HIDDEN;
    if (solo_lectura(dir, nombre, st.st_mode)) a |= FA_RDONLY;
    return a;
}

// The entries of the host directory as they are now, in byte order of their
// host names; DOS names not given yet.
std::vector<Entrada> explorar(const std::string& ruta, const std::string& raiz) {
    std::vector<Entrada> vistas;
    std::unique_ptr<DIR, CerrarDir> d(::opendir(ruta.c_str()));
    if (!d) return vistas;
    const int fd = ::dirfd(d.get());
    while (const dirent* e = ::readdir(d.get())) {
        const std::string nombre = e->d_name;
        if (nombre == "." || nombre == "..") continue;
        struct stat st {}, lst {};
        if (::fstatat(fd, e->d_name, &st, 0) != 0) continue;  // a dangling link
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
        if (::fstatat(fd, e->d_name, &lst, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(lst.st_mode)) {
            char real[PATH_MAX];
            const std::string completa = ruta + "/" + nombre;
            if (!::realpath(completa.c_str(), real) || !dentro_de(real, raiz)) continue;
        }
        const uint32_t tam = S_ISDIR(st.st_mode) ? 0
                             : st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu
                                                       : static_cast<uint32_t>(st.st_size);
        vistas.push_back({nombre, {}, atributos(fd, e->d_name, st), tam});
    }
    std::sort(vistas.begin(), vistas.end(),
              [](const Entrada& a, const Entrada& b) { return a.host < b.host; });
    return vistas;
}

// Gives DOS names to new entries: first the plain names that are free, in
// byte order of the host names (so of two names equal but for case the
// first keeps it), then aliases with the lowest free number for the rest.
void nombrar(std::vector<Entrada>& nuevas, std::set<std::string>& ocupados) {
    for (Entrada& e : nuevas) {
        if (auto n = nombre_83(e.host); n && ocupados.insert(*n).second) e.dos = *n;
    }
    for (Entrada& e : nuevas) {
        for (int n = 1; e.dos.empty() && n < 1000000; ++n) {
            std::string alias = alias_83(e.host, n);
            if (ocupados.insert(alias).second) e.dos = std::move(alias);
        }
    }
}

}  // namespace

const std::vector<Entrada>* leer_directorio(const std::string& ruta, const std::string& raiz) {
    struct stat st {};
    if (::stat(ruta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    std::vector<Entrada> vistas = explorar(ruta, raiz);
    std::vector<Entrada>& conocidas = directorios[{st.st_dev, st.st_ino}];

    // Entries still there keep their names and take the new attributes and
    // sizes; entries gone are dropped.
    std::unordered_map<std::string, Entrada*> por_host;
    for (Entrada& v : vistas) por_host[v.host] = &v;
    for (Entrada& e : conocidas) {
        if (auto it = por_host.find(e.host); it != por_host.end()) {
            e.attrib = it->second->attrib;
            e.tam = it->second->tam;
            it->second->dos = e.dos;
        } else {
            e.dos.clear();
        }
    }
    std::erase_if(conocidas, [](const Entrada& e) { return e.dos.empty(); });

    std::set<std::string> ocupados;
    for (const Entrada& e : conocidas) ocupados.insert(e.dos);
    std::vector<Entrada> nuevas;
    for (Entrada& v : vistas) {
        if (v.dos.empty()) nuevas.push_back(std::move(v));
    }
    nombrar(nuevas, ocupados);
    for (Entrada& e : nuevas) {
        if (!e.dos.empty()) conocidas.push_back(std::move(e));
    }
    std::sort(conocidas.begin(), conocidas.end(),
              [](const Entrada& a, const Entrada& b) { return a.dos < b.dos; });
    return &conocidas;
}

const Entrada* por_nombre_dos(const std::vector<Entrada>& entradas, std::string_view nombre) {
    const std::string buscado = mayusculas(nombre);
    auto it = std::lower_bound(entradas.begin(), entradas.end(), buscado,
                               [](const Entrada& e, const std::string& n) { return e.dos < n; });
    return it != entradas.end() && it->dos == buscado ? &*it : nullptr;
}

const Entrada* por_nombre_host(const std::vector<Entrada>& entradas, std::string_view nombre) {
    auto it = std::find_if(entradas.begin(), entradas.end(),
                           [&](const Entrada& e) { return e.host == nombre; });
    return it != entradas.end() ? &*it : nullptr;
}

bool solo_lectura(int dir, const char* nombre, unsigned modo) {
    if (!(modo & S_IWUSR)) return true;
    return ::faccessat(dir, nombre, W_OK, 0) != 0 && errno != EROFS;
}

void olvidar_directorios() { directorios.clear(); }

bool dentro_de(std::string_view ruta, std::string_view raiz) {
    if (raiz == "/") return !ruta.empty() && ruta[0] == '/';
    return ruta.starts_with(raiz) && (ruta.size() == raiz.size() || ruta[raiz.size()] == '/');
}

}  // namespace pc::dos
