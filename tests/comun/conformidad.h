// Conformance harness for the image formats: test pictures, the same picture
// as an IMAGEN in each layout, PNM files for and from independent tools
// (netpbm, ImageMagick), running those tools without a shell, and pixel
// comparisons that name the first pixel that differs.
//
// A format is a pair of functions (its loader and saver) plus the commands of
// the tools that write and read it; see Formato, Codificador, Decodificador.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/xms.h"
#include "shell/error.h"
#include "store/imagen.h"

extern char** environ;

namespace conformidad {

// --- Temporary directories ----------------------------------------------------

// A fresh directory under the system's temporary directory, removed with all
// it holds when the object goes.
class DirectorioTemporal {
public:
    DirectorioTemporal() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "zurk-XXXXXX").string();
        if (::mkdtemp(plantilla.data()) != nullptr) ruta_ = plantilla;
    }
    ~DirectorioTemporal() {
        std::error_code ec;
        if (!ruta_.empty()) std::filesystem::remove_all(ruta_, ec);
    }
    DirectorioTemporal(const DirectorioTemporal&) = delete;
    DirectorioTemporal& operator=(const DirectorioTemporal&) = delete;

    bool valido() const { return !ruta_.empty(); }
    const std::string& ruta() const { return ruta_; }
    std::string camino(const std::string& nombre) const { return ruta_ + "/" + nombre; }
    // Names of the entries it holds, sorted.
    std::vector<std::string> entradas() const {
        std::vector<std::string> nombres;
        for (const auto& e : std::filesystem::directory_iterator(ruta_))
            nombres.push_back(e.path().filename().string());
        std::sort(nombres.begin(), nombres.end());
        return nombres;
    }

private:
    std::string ruta_;
};

inline std::vector<uint8_t> leerFichero(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline bool escribirFichero(const std::string& ruta, const std::vector<uint8_t>& datos) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(datos.data()), static_cast<std::streamsize>(datos.size()));
    return static_cast<bool>(f);
}

// --- Pictures -------------------------------------------------------------------

struct RGB {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const RGB&) const = default;
    auto operator<=>(const RGB&) const = default;
};

inline std::string texto(const RGB& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A picture independent of any layout: one colour index per pixel and, when
// it has colours of its own, a palette (empty: no palette; indices 0 and 1
// then mean black and white, the program's polarity for packed bits).
struct Dibujo {
    int ancho = 0;
    int alto = 0;
    int colores = 0;
    std::vector<uint8_t> indices;  // alto rows of ancho
    std::vector<RGB> paleta;

    uint8_t indice(int x, int y) const { return indices[static_cast<size_t>(y) * ancho + x]; }
    RGB color(int x, int y) const {
        const uint8_t i = indice(x, y);
        if (paleta.empty()) return i != 0 ? RGB{255, 255, 255} : RGB{0, 0, 0};
        return paleta[i];
    }
};

// colores distinct colours: black and white for 2, otherwise spread over the
// cube so that no two are alike (and none is repeated by a tool's rounding).
inline std::vector<RGB> paletaDistinta(int colores) {
    std::vector<RGB> p;
    if (colores <= 2) return {RGB{0, 0, 0}, RGB{255, 255, 255}};
    for (int i = 0; i < colores; ++i)
        p.push_back(RGB{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                        static_cast<uint8_t>((i * 97 + 31) & 0xFF)});
    return p;
}

// A picture of runs of random lengths (1 to 80, so runs cross the 63 and 64
// limits of run-length codes) mixed with single pixels, every value below
// colores, with a palette of distinct colours. The same seed gives the same
// picture.
inline Dibujo generar(int ancho, int alto, int colores, uint32_t semilla = 1) {
    Dibujo d{ancho, alto, colores, {}, paletaDistinta(colores)};
    std::mt19937 azar(semilla * 7919u + static_cast<uint32_t>(ancho * 31 + alto * 17 + colores));
    std::uniform_int_distribution<int> valor(0, colores - 1), largo(1, 80), tipo(0, 3);
    d.indices.reserve(static_cast<size_t>(ancho) * alto);
    while (d.indices.size() < static_cast<size_t>(ancho) * alto) {
        const int n = tipo(azar) == 0 ? 1 : largo(azar);
        const auto v = static_cast<uint8_t>(valor(azar));
        for (int i = 0; i < n && d.indices.size() < static_cast<size_t>(ancho) * alto; ++i)
            d.indices.push_back(v);
    }
    // Every colour appears at least once when the picture has room for it.
    for (int i = 0; i < std::min<int>(colores, ancho * alto); ++i)
        d.indices[static_cast<size_t>(i) * (ancho * alto) / std::min(colores, ancho * alto)] =
            static_cast<uint8_t>(i);
    return d;
}

// --- Pictures as images in the store -------------------------------------------------

inline int16_t bytesPlano(int ancho) { return static_cast<int16_t>((ancho + 7) / 8); }

// Length of a stored line of the layout as the program's own records have it.
inline int16_t bytesLinea(int16_t modo, int ancho) {
    if (modo == MODO_MONO) return bytesPlano(ancho);
    if (modo == MODO_EGA) return static_cast<int16_t>(4 * bytesPlano(ancho));
    return static_cast<int16_t>(ancho);
}

// Stored line y of the picture in a layout (packed bits: set where the index
// is not 0; planes: bits 0 to 3 of the index).
inline std::array<uint8_t, TAM_LINEA> lineaDe(const Dibujo& d, int16_t modo, int y) {
    std::array<uint8_t, TAM_LINEA> linea{};
    const int P = bytesPlano(d.ancho);
    for (int x = 0; x < d.ancho; ++x) {
        const uint8_t v = d.indice(x, y);
        const auto mascara = static_cast<uint8_t>(0x80u >> (x & 7));
        if (modo == MODO_VGA) {
            linea[static_cast<size_t>(x)] = v;
        } else if (modo == MODO_MONO) {
            if (v != 0) linea[static_cast<size_t>(x >> 3)] |= mascara;
        } else {
            for (int k = 0; k < 4; ++k)
                if (v & (1 << k)) linea[static_cast<size_t>(k * P + (x >> 3))] |= mascara;
        }
    }
    return linea;
}

// The picture as a new IMAGEN in the store of the kind in force, or null.
// MODO_MONO images have no palette of their own; the others carry the
// picture's palette.
inline IMAGEN* aImagen(const Dibujo& d, int16_t modo, const char* nombre = "PRUEBA.PCX",
                       int16_t formato = FORMATO_PCX) {
    IMAGEN* img = MEMreservarCAB(nullptr);
    if (img == nullptr) return nullptr;
    std::memset(img->nombre, 0, sizeof img->nombre);
    std::memset(img->paleta, 0, sizeof img->paleta);
    std::strncpy(img->nombre, nombre, sizeof img->nombre - 1);
    img->formato = formato;
    img->modo = modo;
    img->ancho = static_cast<int16_t>(d.ancho);
    img->alto = static_cast<int16_t>(d.alto);
    img->colores = static_cast<int16_t>(d.colores);
    img->bytes = bytesLinea(modo, d.ancho);
    img->paletaPropia = modo == MODO_MONO ? 0 : 1;
    if (modo != MODO_MONO)
        for (size_t i = 0; i < d.paleta.size(); ++i)
            img->paleta[i][0] = d.paleta[i].r, img->paleta[i][1] = d.paleta[i].g,
            img->paleta[i][2] = d.paleta[i].b;
    img = MEMreservar(img);
    if (img == nullptr) return nullptr;
    for (int y = 0; y < d.alto; ++y) {
        const auto linea = lineaDe(d, modo, y);
        MEMescribir(linea.data(), static_cast<int16_t>(y), img);
    }
    return img;
}

// The picture an IMAGEN holds, decoded from its stored lines by the layout
// rules (planes bytes / 4 long), with its palette when it has one of its own.
inline Dibujo deImagen(IMAGEN* img) {
    Dibujo d{img->ancho, img->alto, img->colores, {}, {}};
    if (img->paletaPropia)
        for (int i = 0; i < std::clamp<int>(img->colores, 0, 256); ++i)
            d.paleta.push_back(RGB{img->paleta[i][0], img->paleta[i][1], img->paleta[i][2]});
    const int P = img->bytes / 4;
    std::array<uint8_t, TAM_LINEA> linea{};
    for (int16_t y = 0; y < img->alto; ++y) {
        linea.fill(0);
        MEMleer(linea.data(), y, img);
        for (int x = 0; x < img->ancho; ++x) {
            const auto bit = [&](int desde) {
                return (linea[static_cast<size_t>(desde + (x >> 3))] >> (7 - (x & 7))) & 1;
            };
            uint8_t v = 0;
            if (img->modo == MODO_VGA) v = linea[static_cast<size_t>(x)];
            else if (img->modo == MODO_MONO) v = static_cast<uint8_t>(bit(0));
            else
                for (int k = 0; k < 4; ++k) v = static_cast<uint8_t>(v | bit(k * P) << k);
            d.indices.push_back(v);
        }
    }
    return d;
}

// --- PNM files ----------------------------------------------------------------------

enum class TipoPNM { PBM, PGM, PPM };

// The picture as a raw PNM file. PBM: index 0 is black (PBM bit 1) and every
// other index white; PGM: the index as the grey level; PPM: the palette colour.
inline std::vector<uint8_t> aPNM(const Dibujo& d, TipoPNM tipo) {
    const char* magia = tipo == TipoPNM::PBM ? "P4" : tipo == TipoPNM::PGM ? "P5" : "P6";
    std::string cabecera = std::string(magia) + "\n" + std::to_string(d.ancho) + " " +
                           std::to_string(d.alto) + "\n" + (tipo == TipoPNM::PBM ? "" : "255\n");
    std::vector<uint8_t> datos(cabecera.begin(), cabecera.end());
    for (int y = 0; y < d.alto; ++y) {
        if (tipo == TipoPNM::PBM) {
            std::vector<uint8_t> fila(static_cast<size_t>(bytesPlano(d.ancho)), 0);
            for (int x = 0; x < d.ancho; ++x)
                if (d.indice(x, y) == 0) fila[static_cast<size_t>(x >> 3)] |= 0x80u >> (x & 7);
            datos.insert(datos.end(), fila.begin(), fila.end());
            continue;
        }
        for (int x = 0; x < d.ancho; ++x) {
            if (tipo == TipoPNM::PGM) {
                datos.push_back(d.indice(x, y));
                continue;
            }
            const RGB c = d.color(x, y);
            datos.insert(datos.end(), {c.r, c.g, c.b});
        }
    }
    return datos;
}

// A decoded picture as plain colours.
struct Raster {
    int ancho = 0;
    int alto = 0;
    std::vector<RGB> pixeles;
    RGB en(int x, int y) const { return pixeles[static_cast<size_t>(y) * ancho + x]; }
};

// Decodes a PNM file (P1 to P6, maxval up to 65535, scaled to 8 bits). Null
// when the data is not one.
inline std::optional<Raster> leerPNM(const std::vector<uint8_t>& datos) {
    size_t p = 0;
    const auto espacios = [&] {
        while (p < datos.size()) {
            if (datos[p] == '#')
                while (p < datos.size() && datos[p] != '\n') ++p;
            else if (std::isspace(datos[p]))
                ++p;
            else
                break;
        }
    };
    const auto numero = [&]() -> long {
        espacios();
        long n = -1;
        while (p < datos.size() && std::isdigit(datos[p])) n = (n < 0 ? 0 : n * 10) + (datos[p++] - '0');
        return n;
    };
    if (datos.size() < 3 || datos[0] != 'P' || datos[1] < '1' || datos[1] > '6') return std::nullopt;
    const int clase = datos[1] - '0';
    p = 2;
    const long ancho = numero(), alto = numero();
    const long maximo = (clase == 1 || clase == 4) ? 1 : numero();
    if (ancho <= 0 || alto <= 0 || maximo <= 0 || maximo > 65535 || ancho * alto > (1L << 26))
        return std::nullopt;
    Raster r{static_cast<int>(ancho), static_cast<int>(alto), {}};
    const bool crudo = clase >= 4;
    if (crudo) ++p;  // the single white space before the raster
    const auto muestra = [&]() -> long {
        if (!crudo) return numero();
        if (maximo < 256) return p < datos.size() ? datos[p++] : -1;
        if (p + 1 >= datos.size()) return -1;
        const long v = datos[p] << 8 | datos[p + 1];
        p += 2;
        return v;
    };
    const auto escala = [&](long v) { return static_cast<uint8_t>((v * 255 + maximo / 2) / maximo); };
    for (long y = 0; y < alto; ++y) {
        for (long x = 0; x < ancho; ++x) {
            if (clase == 1 || clase == 4) {
                long bit;
                if (clase == 1) bit = numero();
                else bit = p + x / 8 < datos.size() ? (datos[p + x / 8] >> (7 - x % 8)) & 1 : -1;
                if (bit < 0) return std::nullopt;
                r.pixeles.push_back(bit ? RGB{0, 0, 0} : RGB{255, 255, 255});
                continue;
            }
            const long a = muestra();
            const long b = clase == 3 || clase == 6 ? muestra() : a;
            const long c = clase == 3 || clase == 6 ? muestra() : a;
            if (a < 0 || b < 0 || c < 0 || a > maximo || b > maximo || c > maximo) return std::nullopt;
            r.pixeles.push_back(RGB{escala(a), escala(b), escala(c)});
        }
        if (clase == 4) p += static_cast<size_t>((ancho + 7) / 8);
    }
    return r;
}

// --- Running tools --------------------------------------------------------------------

struct Resultado {
    int estado = -1;               // exit status; -1 when it could not run or was killed
    std::vector<uint8_t> salida;   // what it wrote on standard output
    std::string errores;           // what it wrote on standard error
};

// Whether a tool exists as an executable file.
inline bool hayHerramienta(const std::string& ruta) { return ::access(ruta.c_str(), X_OK) == 0; }

// Runs a program by full path with these arguments, no shell involved;
// standard input from entrada ("" = /dev/null). Its output and errors are
// captured through files in tmp.
inline Resultado ejecutar(const std::vector<std::string>& orden, const DirectorioTemporal& tmp,
                          const std::string& entrada = "") {
    Resultado r;
    static int cuenta = 0;
    const std::string base = tmp.camino(".orden" + std::to_string(cuenta++));
    const std::string salida = base + ".out", errores = base + ".err";
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 0, entrada.empty() ? "/dev/null" : entrada.c_str(),
                                     O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&acciones, 2, errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& a : orden) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), environ) == 0) {
        int estado = 0;
        if (::waitpid(pid, &estado, 0) == pid && WIFEXITED(estado)) r.estado = WEXITSTATUS(estado);
    }
    posix_spawn_file_actions_destroy(&acciones);
    r.salida = leerFichero(salida);
    const auto e = leerFichero(errores);
    r.errores.assign(e.begin(), e.end());
    std::remove(salida.c_str());
    std::remove(errores.c_str());
    return r;
}

// An argument list with "{entrada}" and "{salida}" replaced by paths.
inline std::vector<std::string> sustituir(std::vector<std::string> orden, const std::string& entrada,
                                          const std::string& salida) {
    for (std::string& a : orden) {
        if (a == "{entrada}") a = entrada;
        if (a == "{salida}") a = salida;
    }
    return orden;
}

// An independent encoder: writes a file of the format from a PNM file of
// the given kind. When the command names no "{salida}", its standard output
// is the file.
struct Codificador {
    std::string nombre;
    TipoPNM entrada;
    std::vector<std::string> orden;
};

// An independent decoder: the file "{entrada}" as a PNM on standard output.
struct Decodificador {
    std::string nombre;
    std::vector<std::string> orden;
};

// A format under test: its loader and saver.
struct Formato {
    const char* nombre;
    const char* extension;  // with its dot, e.g. ".PCX"
    IMAGEN* (*cargar)(const char* nombre, IMAGEN* img);
    int16_t (*salvar)(const char* nombre, IMAGEN* img);
};

// Encodes the picture with an encoder into host file destino; "" on
// success, else what went wrong.
inline std::string codificar(const Codificador& c, const Dibujo& d, const DirectorioTemporal& tmp,
                             const std::string& destino) {
    const std::string pnm = tmp.camino("origen.pnm");
    if (!escribirFichero(pnm, aPNM(d, c.entrada))) return "cannot write " + pnm;
    const bool aSalida = std::find(c.orden.begin(), c.orden.end(), "{salida}") == c.orden.end();
    const Resultado r = ejecutar(sustituir(c.orden, pnm, destino), tmp);
    std::remove(pnm.c_str());
    if (r.estado != 0) return c.nombre + " failed (" + std::to_string(r.estado) + "): " + r.errores;
    if (aSalida && !escribirFichero(destino, r.salida)) return "cannot write " + destino;
    return "";
}

// The host file decoded by a decoder, or null (with the reason in motivo).
inline std::optional<Raster> decodificar(const Decodificador& dec, const std::string& fichero,
                                         const DirectorioTemporal& tmp, std::string& motivo) {
    const Resultado r = ejecutar(sustituir(dec.orden, fichero, ""), tmp);
    if (r.estado != 0) {
        motivo = dec.nombre + " failed (" + std::to_string(r.estado) + "): " + r.errores;
        return std::nullopt;
    }
    auto raster = leerPNM(r.salida);
    if (!raster) motivo = dec.nombre + " gave no PNM: " + r.errores;
    return raster;
}

// --- A format on the bench ---------------------------------------------------------------

// Drive C: over a fresh temporary directory and the extended-memory store,
// for one test: files made by tools are loaded with the format's loader, and
// the format's saver writes files for the tools to read.
class Banco {
public:
    explicit Banco(const Formato& formato) : formato_(formato) {
        pc::dos_iniciar(dir_.ruta());
        pc::xms_configurar({});
        MEMSeleccionar('#');
        ERRORponer(0);
    }
    const DirectorioTemporal& dir() const { return dir_; }
    bool valido() const { return dir_.valido(); }

    // DOS and host paths of a file named base plus the format's extension.
    std::string rutaDOS(const std::string& base) const { return "C:\\" + base + formato_.extension; }
    std::string rutaHost(const std::string& base) const { return dir_.camino(base + formato_.extension); }

    // The picture written by an encoder and read by the format's loader: the
    // record (the caller releases it), or null with the reason in motivo.
    IMAGEN* cargarCodificado(const Codificador& c, const Dibujo& d, std::string& motivo) {
        motivo = codificar(c, d, dir_, rutaHost("ENTRADA"));
        if (!motivo.empty()) return nullptr;
        ERRORponer(0);
        IMAGEN* img = formato_.cargar(rutaDOS("ENTRADA").c_str(), nullptr);
        if (img == nullptr) motivo = std::string(formato_.nombre) + " loader refused it, error " +
                                     std::to_string(codigoError);
        return img;
    }

    // Saves img with the format's saver; the host path of the file, or "".
    std::string salvar(IMAGEN* img, const std::string& base = "SALIDA") {
        ERRORponer(0);
        if (formato_.salvar(rutaDOS(base).c_str(), img) != 1) return "";
        return rutaHost(base);
    }

    // Loads a file of the directory back with the format's loader.
    IMAGEN* cargar(const std::string& base = "SALIDA") {
        ERRORponer(0);
        return formato_.cargar(rutaDOS(base).c_str(), nullptr);
    }

private:
    const Formato& formato_;
    DirectorioTemporal dir_;
};

// --- Comparisons ------------------------------------------------------------------------

inline std::string enPixel(int x, int y) {
    return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ")";
}

// "" when every pixel of the picture has the colour the raster shows, else
// the first that differs.
inline std::string compararColores(const Dibujo& d, const Raster& r) {
    if (d.ancho != r.ancho || d.alto != r.alto)
        return "size " + std::to_string(d.ancho) + "x" + std::to_string(d.alto) + " against " +
               std::to_string(r.ancho) + "x" + std::to_string(r.alto);
    for (int y = 0; y < d.alto; ++y)
        for (int x = 0; x < d.ancho; ++x)
            if (d.color(x, y) != r.en(x, y))
                return enPixel(x, y) + ": index " + std::to_string(d.indice(x, y)) + " colour " +
                       texto(d.color(x, y)) + ", tool " + texto(r.en(x, y));
    return "";
}

// "" when the indices of b are those of a under one renumbering (the same
// index of a always becomes the same index of b, different ones different
// ones), as when an encoder orders the palette its own way.
inline std::string compararIndices(const Dibujo& a, const Dibujo& b) {
    if (a.ancho != b.ancho || a.alto != b.alto) return "sizes differ";
    std::map<uint8_t, uint8_t> ida, vuelta;
    for (int y = 0; y < a.alto; ++y)
        for (int x = 0; x < a.ancho; ++x) {
            const uint8_t i = a.indice(x, y), j = b.indice(x, y);
            const auto [p, nuevo] = ida.emplace(i, j);
            const auto [q, nueva] = vuelta.emplace(j, i);
            if (p->second != j || q->second != i)
                return enPixel(x, y) + ": index " + std::to_string(i) + " became " + std::to_string(j) +
                       ", elsewhere " + std::to_string(p->second);
        }
    return "";
}

// "" when the raster's colours are those of the picture's indices under one
// renumbering: each index shows always the same colour, different indices
// different colours.
inline std::string compararIndicesColores(const Dibujo& d, const Raster& r) {
    if (d.ancho != r.ancho || d.alto != r.alto) return "sizes differ";
    std::map<uint8_t, RGB> ida;
    std::map<RGB, uint8_t> vuelta;
    for (int y = 0; y < d.alto; ++y)
        for (int x = 0; x < d.ancho; ++x) {
            const uint8_t i = d.indice(x, y);
            const RGB c = r.en(x, y);
            const auto [p, nuevo] = ida.emplace(i, c);
            const auto [q, nueva] = vuelta.emplace(c, i);
            if (p->second != c || q->second != i)
                return enPixel(x, y) + ": index " + std::to_string(i) + " shows " + texto(c) +
                       ", elsewhere " + texto(p->second);
        }
    return "";
}

}  // namespace conformidad
