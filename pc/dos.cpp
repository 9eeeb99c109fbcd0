// DOS services of the emulated PC: drives, the current directory, directory
// search, files, temporary files and the critical-error hook.
#include "pc/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pc/cp850.h"
#include "pc/dos_directorio.h"
#include "pc/dos_flujo.h"
#include "pc/dos_nombres.h"
#include "pc/host.h"

namespace pc {

struct BusquedaDOS {
    struct Hallada {
        std::string nombre;
        uint8_t attrib;
        uint32_t tam;
    };
    std::vector<Hallada> halladas;
    size_t siguiente = 0;
};

namespace {

constexpr int UNIDAD_C = 2;
// DOS keeps the current directory in 64 characters ("\SUB\DIR").
constexpr size_t MAX_DIRECTORIO_ACTUAL = 64;
constexpr size_t TAM_RUTA_TEMPORAL = 128;

std::string raiz;                 // canonical host path of C:\ (empty: not set up yet)
std::vector<std::string> actual;  // DOS names of C:'s current directory, from the root
bool protegido = false;

ManejadorCritico manejador = nullptr;
enum class Respuesta { ninguna, ignorar, reintentar, fallar };
Respuesta respuesta = Respuesta::ninguna;
bool en_critico = false;

std::set<std::string> temporales;  // host paths creattemp handed out
std::set<int> descriptores;        // their handles not closed yet

// --- Critical errors ---------------------------------------------------------

// Asks the handler about a critical error; true when it answers retry.
// Abort never comes back (hardresume ends the run). The answers count only
// while the handler runs, however it leaves.
bool consultar(int codigo, int unidad) {
    if (!manejador) return false;
    struct Dentro {
        bool antes = en_critico;
        Dentro() { en_critico = true; }
        ~Dentro() { en_critico = antes; }
    } dentro;
    respuesta = Respuesta::ninguna;
    manejador(codigo, unidad, 0, 0);
    return respuesta == Respuesta::reintentar;
}

// How an operation on drive C: ended.
enum class Fin { hecho, fallo, protegido };

// A failed host call: a read-only file system is a write-protected disk.
Fin tras_fallo() { return errno == EROFS ? Fin::protegido : Fin::fallo; }

// Runs an operation on a drive. A: and B: hold no disk: the handler is asked
// (again after each retry) and the call fails. On C: the operation reports a
// write-protected disk, and the handler's retry runs it again from the start.
template <class Operacion>
bool sobre_disco(int unidad, Operacion operacion) {
    if (unidad != UNIDAD_C) {
        while (consultar(CRIT_NO_PREPARADA, unidad)) {
        }
        errno = ENOMEDIUM;
        return false;
    }
    for (;;) {
        switch (operacion()) {
            case Fin::hecho:
                return true;
            case Fin::fallo:
                return false;
            case Fin::protegido:
                if (!consultar(CRIT_PROTEGIDO, UNIDAD_C)) {
                    errno = EROFS;
                    return false;
                }
        }
    }
}

// --- Paths --------------------------------------------------------------------

void asegurar_raiz() {
    if (!raiz.empty()) return;
    char aqui[PATH_MAX];
    dos_iniciar(::getcwd(aqui, sizeof aqui) ? aqui : ".");
}

bool separador(char c) { return c == '\\' || c == '/'; }

// A DOS path taken apart: its drive and its components from the root, "."
// and ".." applied (".." at the root stays there).
struct RutaDOS {
    int unidad = UNIDAD_C;
    std::vector<std::string> partes;
};

std::optional<RutaDOS> analizar(const char* texto) {
    errno = ENOENT;
    if (!texto || !*texto) return {};
    std::string_view t = texto;
    RutaDOS r;
    if (t.size() >= 2 && t[1] == ':') {
        const char letra = dos::mayuscula(t[0]);
        if (letra < 'A' || letra > 'C') return {};
        r.unidad = letra - 'A';
        t.remove_prefix(2);
    }
    if (r.unidad == UNIDAD_C && (t.empty() || !separador(t[0]))) r.partes = actual;
    for (size_t i = 0; i <= t.size();) {
        size_t fin = i;
        while (fin < t.size() && !separador(t[fin])) ++fin;
        const std::string_view p = t.substr(i, fin - i);
        if (p == "..") {
            if (!r.partes.empty()) r.partes.pop_back();
        } else if (!p.empty() && p != ".") {
            r.partes.emplace_back(p);
        }
        i = fin + 1;
    }
    return r;
}

// A DOS path of C: found on the host.
struct Resuelta {
    std::string host;              // host path, the last link not followed
    std::string real;              // canonical path, when it exists
    std::vector<std::string> dos;  // DOS names of the components
    bool existe = false;
    struct stat st {};
};

// Resolves the components from the root of C:: each is the entry of its
// directory with that DOS name (any case), or else the entry with that very
// name on the host; a name that is neither is taken as given (in host
// characters), which is how new files get their names. Wildcards name no
// file. Fails for a path that leads outside the root (through a link) or
// into a directory that does not exist.
std::optional<Resuelta> resolver(const std::vector<std::string>& partes) {
    asegurar_raiz();
    Resuelta r;
    r.host = raiz;
    for (const std::string& p : partes) {
        if (p.find_first_of("*?") != std::string::npos) {
            errno = ENOENT;
            return {};
        }
        const std::string literal = cp850_a_utf8(p.c_str());
        const dos::Entrada* e = nullptr;
        if (const auto* d = dos::leer_directorio(r.host, raiz)) {
            e = dos::por_nombre_dos(*d, p);
            if (!e) e = dos::por_nombre_host(*d, literal);
        }
        r.dos.push_back(e ? e->dos : dos::mayusculas(p));
        r.host += (r.host.back() == '/' ? "" : "/") + (e ? e->host : literal);
    }
    char real[PATH_MAX];
    if (::realpath(r.host.c_str(), real)) {
        if (!dos::dentro_de(real, raiz) || ::stat(real, &r.st) != 0) {
            errno = EACCES;
            return {};
        }
        r.real = real;
        r.existe = true;
        return r;
    }
    const std::string padre = r.host.substr(0, r.host.rfind('/') + 1);
    if (!::realpath(padre.c_str(), real) || !dos::dentro_de(real, raiz)) {
        errno = ENOENT;
        return {};
    }
    return r;
}

bool solo_lectura(const Resuelta& r) {
    return dos::solo_lectura(AT_FDCWD, r.real.c_str(), r.st.st_mode);
}

// Whether the path names a file that may be written (or nothing yet).
bool escribible(const Resuelta& r) {
    if (r.existe && (!S_ISREG(r.st.st_mode) || solo_lectura(r))) {
        errno = EACCES;
        return false;
    }
    return true;
}

// --- Files --------------------------------------------------------------------

struct Modo {
    int banderas;
    const char* stdio;
    bool escritura;
};

std::optional<Modo> modo_de(const char* m) {
    if (!m) return {};
    const bool mas = std::strchr(m, '+') != nullptr;
    const int acceso = mas ? O_RDWR : O_WRONLY;
    switch (m[0]) {
        case 'r':
            return Modo{mas ? O_RDWR : O_RDONLY, mas ? "r+" : "r", mas};
        case 'w':
            return Modo{acceso | O_CREAT | O_TRUNC, mas ? "w+" : "w", true};
        case 'a':
            return Modo{acceso | O_CREAT | O_APPEND, mas ? "a+" : "a", true};
        default:
            return {};
    }
}

// A stream over a descriptor just opened; the descriptor is closed when no
// stream can be made.
FILE* flujo(int fd, const char* modo) {
    FILE* f = dos::abrir_flujo(fd, modo);
    if (!f) ::close(fd);
    return f;
}

Fin abrir(const RutaDOS& ruta, const Modo& m, FILE*& f) {
    const auto r = resolver(ruta.partes);
    if (!r) return Fin::fallo;
    if (!r->existe && !(m.banderas & O_CREAT)) {
        errno = ENOENT;
        return Fin::fallo;
    }
    if (r->existe && !S_ISREG(r->st.st_mode)) {
        errno = EISDIR;
        return Fin::fallo;
    }
    if (m.escritura) {
        if (!escribible(*r)) return Fin::fallo;
        if (protegido) return Fin::protegido;
    }
    // A new name is created where it is, never through a link.
    const int fd = r->existe ? ::open(r->real.c_str(), m.banderas | O_CLOEXEC)
                             : ::open(r->host.c_str(), m.banderas | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return tras_fallo();
    f = flujo(fd, m.stdio);
    return f ? Fin::hecho : Fin::fallo;
}

// Renames without ever replacing an existing entry.
bool renombrar_sin_pisar(const std::string& de, const std::string& a) {
    if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, a.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;  // the file system knows no such rename
    struct stat st {};
    if (::lstat(a.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(de.c_str(), a.c_str()) == 0;
}

// Makes a finished temporary file durable, gives it the permissions of the
// file it replaces (or those of a new file) and renames it over that file.
bool poner_en_lugar(const std::string& temporal, const std::string& destino) {
    struct stat st {};
    mode_t modo;
    if (::stat(destino.c_str(), &st) == 0) {
        modo = st.st_mode & 07777;
    } else {
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    const int fd = ::open(temporal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool listo = ::fchmod(fd, modo) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (!listo || ::rename(temporal.c_str(), destino.c_str()) != 0) return false;
    const std::string dir = destino.substr(0, destino.rfind('/') + 1);
    if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

// --- Directory search ------------------------------------------------------------

// Gathers the entries of host directory dir that the pattern and the
// attribute mask admit: hidden, system and directory entries only when the
// mask has their bits. A subdirectory starts with "." and "..".
void reunir(const std::string& dir, bool en_raiz, std::string_view patron, int attrib,
            BusquedaDOS& b) {
    if (patron.empty() || attrib == FA_LABEL) return;  // no volume label here
    const dos::Campos p = dos::campos(patron);
    const auto tomar = [&](const std::string& nombre, uint8_t a, uint32_t tam) {
        if ((a & (FA_HIDDEN | FA_SYSTEM | FA_DIREC) & ~attrib) != 0) return;
        if (dos::coincide(p, dos::campos(nombre))) b.halladas.push_back({nombre, a, tam});
    };
    if (!en_raiz) {
        tomar(".", FA_DIREC, 0);
        tomar("..", FA_DIREC, 0);
    }
    if (const auto* d = dos::leer_directorio(dir, raiz)) {
        for (const dos::Entrada& e : *d) tomar(e.dos, e.attrib, e.tam);
    }
}

}  // namespace

// --- Set-up ------------------------------------------------------------------

void dos_iniciar(const std::string& r) {
    char real[PATH_MAX];
    raiz = ::realpath(r.c_str(), real) ? real : r;
    if (raiz.empty()) raiz = "/";
    actual.clear();
    dos::olvidar_directorios();
    protegido = false;
    dos::fallar_escrituras_tras(-1);
}

void dos_proteger_escritura(bool p) { protegido = p; }

void dos_fallar_escrituras_tras(long n) { dos::fallar_escrituras_tras(n); }

// --- Current directory ---------------------------------------------------------

char* getcwd(char* buf, int n) {
    std::string s = "C:\\";
    for (size_t i = 0; i < actual.size(); ++i) s += (i ? "\\" : "") + actual[i];
    if (!buf || n <= 0 || s.size() + 1 > static_cast<size_t>(n)) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return buf;
}

int chdir(const char* path) {
    const auto ruta = analizar(path);
    if (!ruta) return -1;
    const bool hecho = sobre_disco(ruta->unidad, [&] {
        const auto r = resolver(ruta->partes);
        if (!r || !r->existe || !S_ISDIR(r->st.st_mode)) {
            errno = ENOENT;
            return Fin::fallo;
        }
        size_t largo = 0;
        for (const std::string& d : r->dos) largo += 1 + d.size();
        if (largo > MAX_DIRECTORIO_ACTUAL) {
            errno = ENAMETOOLONG;
            return Fin::fallo;
        }
        actual = r->dos;
        return Fin::hecho;
    });
    return hecho ? 0 : -1;
}

int getdisk() { return UNIDAD_C; }

// --- Directory search ------------------------------------------------------------

int findfirst(const char* pattern, ffblk* ff, int attrib) {
    if (!ff) return -1;
    ff->busqueda.reset();
    if (!pattern) return -1;
    const std::string_view p = pattern;
    size_t corte = p.find_last_of("\\/");
    corte = corte != std::string_view::npos ? corte + 1 : (p.size() >= 2 && p[1] == ':') ? 2 : 0;
    const std::string dir(p.substr(0, corte));
    const auto ruta = analizar(dir.empty() ? "." : dir.c_str());
    if (!ruta) return -1;
    auto b = std::make_shared<BusquedaDOS>();
    const bool leido = sobre_disco(ruta->unidad, [&] {
        const auto r = resolver(ruta->partes);
        if (!r || !r->existe || !S_ISDIR(r->st.st_mode)) {
            errno = ENOENT;
            return Fin::fallo;
        }
        reunir(r->real, ruta->partes.empty(), p.substr(corte), attrib, *b);
        return Fin::hecho;
    });
    if (!leido) return -1;
    ff->busqueda = std::move(b);
    return findnext(ff);
}

int findnext(ffblk* ff) {
    if (!ff || !ff->busqueda) return -1;
    BusquedaDOS& b = *ff->busqueda;
    if (b.siguiente >= b.halladas.size()) {
        errno = ENOENT;
        return -1;
    }
    const BusquedaDOS::Hallada& h = b.halladas[b.siguiente++];
    ff->ff_attrib = h.attrib;
    ff->ff_fsize = h.tam;
    std::memset(ff->ff_name, 0, sizeof ff->ff_name);
    std::memcpy(ff->ff_name, h.nombre.data(), std::min(h.nombre.size(), sizeof ff->ff_name - 1));
    return 0;
}

// --- Files -------------------------------------------------------------------

FILE* fopen(const char* path, const char* mode) {
    const auto m = modo_de(mode);
    const auto ruta = analizar(path);
    if (!m || !ruta) return nullptr;
    FILE* f = nullptr;
    sobre_disco(ruta->unidad, [&] { return abrir(*ruta, *m, f); });
    return f;
}

int fclose(FILE* f) { return f ? std::fclose(f) : EOF; }

int unlink(const char* path) {
    const auto ruta = analizar(path);
    if (!ruta) return -1;
    const bool hecho = sobre_disco(ruta->unidad, [&] {
        const auto r = resolver(ruta->partes);
        if (!r) return Fin::fallo;
        if (!r->existe) {
            errno = ENOENT;
            return Fin::fallo;
        }
        if (!escribible(*r)) return Fin::fallo;
        if (protegido) return Fin::protegido;
        return ::unlink(r->host.c_str()) == 0 ? Fin::hecho : tras_fallo();
    });
    return hecho ? 0 : -1;
}

int rename(const char* viejo, const char* nuevo) {
    const auto a = analizar(viejo);
    const auto b = analizar(nuevo);
    if (!a || !b) return -1;
    const int unidad = a->unidad != UNIDAD_C ? a->unidad : b->unidad;
    const bool hecho = sobre_disco(unidad, [&] {
        const auto ra = resolver(a->partes);
        const auto rb = resolver(b->partes);
        if (!ra || !rb) return Fin::fallo;
        if (!ra->existe || !S_ISREG(ra->st.st_mode)) {
            errno = ENOENT;
            return Fin::fallo;
        }
        struct stat st {};
        if (rb->existe || ::lstat(rb->host.c_str(), &st) == 0) {
            errno = EEXIST;
            return Fin::fallo;
        }
        if (protegido) return Fin::protegido;
        return renombrar_sin_pisar(ra->host, rb->host) ? Fin::hecho : tras_fallo();
    });
    return hecho ? 0 : -1;
}

bool abrir_reemplazo(const char* path, Reemplazo& r) {
    r = Reemplazo{};
    const auto ruta = analizar(path);
    if (!ruta) return false;
    return sobre_disco(ruta->unidad, [&] {
        const auto d = resolver(ruta->partes);
        if (!d || !escribible(*d)) return Fin::fallo;
        if (protegido) return Fin::protegido;
        std::string destino = d->existe ? d->real : d->host;
        std::string temporal = destino.substr(0, destino.rfind('/') + 1) + ".zurk-XXXXXX";
        const int fd = ::mkostemp(temporal.data(), O_CLOEXEC);
        if (fd < 0) return tras_fallo();
        if (!registrar_temporal(temporal.c_str())) {
            ::close(fd);
            ::unlink(temporal.c_str());
            errno = EMFILE;
            return Fin::fallo;
        }
        FILE* f = flujo(fd, "w+");
        if (!f) {
            ::unlink(temporal.c_str());
            olvidar_temporal(temporal.c_str());
            return Fin::fallo;
        }
        r = Reemplazo{f, std::move(temporal), std::move(destino)};
        return Fin::hecho;
    });
}

bool cerrar_reemplazo(Reemplazo& r, bool confirmar) {
    if (!r.f) return false;
    bool bien = confirmar && std::fflush(r.f) == 0 && !std::ferror(r.f);
    bien = std::fclose(r.f) == 0 && bien;
    r.f = nullptr;
    bien = bien && poner_en_lugar(r.temporal, r.destino);
    if (!bien) ::unlink(r.temporal.c_str());
    olvidar_temporal(r.temporal.c_str());
    return bien;
}

// --- Temporary files ------------------------------------------------------------

int creattemp(char* ruta, int /*attrib*/) {
    if (!ruta) return -1;
    const char* tmp = std::getenv("TMPDIR");
    std::string plantilla = tmp && *tmp ? tmp : "/tmp";
    if (plantilla.back() != '/') plantilla += '/';
    plantilla += "zurk-XXXXXX";
    if (plantilla.size() + 1 > TAM_RUTA_TEMPORAL) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fchmod(fd, 0600) != 0 || !registrar_temporal(plantilla.c_str())) {
        ::close(fd);
        ::unlink(plantilla.c_str());
        return -1;
    }
    std::memcpy(ruta, plantilla.c_str(), plantilla.size() + 1);
    temporales.insert(plantilla);
    descriptores.insert(fd);
    return fd;
}

int close_temporal(int handle) {
    if (descriptores.erase(handle) == 0) {
        errno = EBADF;
        return -1;
    }
    return ::close(handle) == 0 ? 0 : -1;
}

FILE* fopen_temporal(const char* ruta, const char* mode) {
    if (!ruta || !mode || !temporales.contains(ruta)) {
        errno = ENOENT;
        return nullptr;
    }
    return std::fopen(ruta, (std::string(mode) + "e").c_str());
}

int unlink_temporal(const char* ruta) {
    if (!ruta || temporales.erase(ruta) == 0) {
        errno = ENOENT;
        return -1;
    }
    const int r = ::unlink(ruta);
    olvidar_temporal(ruta);
    return r == 0 ? 0 : -1;
}

// --- Critical errors ------------------------------------------------------------

void harderr(ManejadorCritico m) { manejador = m; }

void hardresume(int r) {
    if (!en_critico) return;
    if (r == 2) terminar(ESTADO_ABORTO);
    respuesta = r == 1 ? Respuesta::reintentar : r == 0 ? Respuesta::ignorar : Respuesta::fallar;
}

void hardretn(int) {
    if (en_critico) respuesta = Respuesta::fallar;
}

}  // namespace pc
