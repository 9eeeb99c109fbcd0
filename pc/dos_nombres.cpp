// DOS 8.3 names, aliases and wildcards.
#include "pc/dos_nombres.h"

#include <algorithm>
#include <cstring>

namespace pc::dos {
namespace {

// Host names become DOS names by two routes: one that already fits 8.3 is only upper-cased, and
// the others are split, filtered and given a numbered tail. Matching works on a separate form,
// eleven fixed cells, so a pattern and a name must both be laid out before they are compared cell
// by cell. The functions keep no state between calls.
constexpr int ANCHO_NOMBRE = 8;
constexpr int ANCHO_EXT = 3;

// The name and the last extension of a host name, leading dots skipped.
struct Partes {
    std::string_view nombre;
    std::string_view ext;
};

Partes partir(std::string_view host) {
    // A name made only of dots yields npos here; the clamp to the size keeps substr in range and
    // leaves both parts empty.
    const size_t inicio = std::min(host.find_first_not_of('.'), host.size());
    const std::string_view resto = host.substr(inicio);
    const size_t punto = resto.rfind('.');
    if (punto == std::string_view::npos) return {resto, {}};
    return {resto.substr(0, punto), resto.substr(punto + 1)};
}

// The characters of s that DOS accepts, upper case, at most n of them.
std::string filtrar(std::string_view s, size_t n) {
    std::string r;
    for (const char c : s) {
        if (r.size() == n) break;
        if (caracter_valido(static_cast<unsigned char>(c))) r += mayuscula(c);
    }
    return r;
}

// Lays one field out: up to the field's width, '*' filling the rest with '?'.
void campo(std::string_view texto, char* destino, int ancho) {
    for (int i = 0; i < ancho; ++i) {
        // Cells past the end of the text stay untouched, so the caller must have filled them with
        // spaces beforehand.
        if (static_cast<size_t>(i) >= texto.size()) break;
        if (texto[i] == '*') {
            std::fill(destino + i, destino + ancho, '?');
            break;
        }
        destino[i] = mayuscula(texto[i]);
    }
}

}  // namespace

char mayuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string mayusculas(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), mayuscula);
    return r;
}

bool caracter_valido(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return false;
    // strchr would also find the terminating NUL, but byte 0 has already been refused above.
    return std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

std::optional<std::string> nombre_83(std::string_view host) {
    const size_t punto = host.find('.');
    const std::string_view nombre = host.substr(0, punto);
    const std::string_view ext =
        punto == std::string_view::npos ? std::string_view{} : host.substr(punto + 1);
    if (nombre.empty() || nombre.size() > ANCHO_NOMBRE || ext.size() > ANCHO_EXT) return {};
    if (punto != std::string_view::npos && ext.empty()) return {};  // "NAME." or a second dot
    const auto valido = [](char c) { return caracter_valido(static_cast<unsigned char>(c)); };
    // The dot is itself a refused character, so "A.B.C", whose extension here is "B.C", fails
    // although three characters would fit.
    if (!std::all_of(nombre.begin(), nombre.end(), valido) ||
        !std::all_of(ext.begin(), ext.end(), valido))
        return {};
    return mayusculas(host);
}

std::string alias_83(std::string_view host, int n) {
    const Partes p = partir(host);
    const std::string sufijo = "~" + std::to_string(n);
    // The tail takes its room from the name: for n = 100, "~100" leaves four characters, so
    // "longname.text" becomes "LONG~100.TEX". Whether the alias is already taken is not checked
    // here; the caller chooses n.
    const size_t cabe = sufijo.size() < ANCHO_NOMBRE ? ANCHO_NOMBRE - sufijo.size() : 0;
    std::string alias = filtrar(p.nombre, std::min<size_t>(6, cabe)) + sufijo;
    const std::string ext = filtrar(p.ext, ANCHO_EXT);
    if (!ext.empty()) alias += "." + ext;
    return alias;
}

Campos campos(std::string_view nombre) {
    Campos c;
    c.fill(' ');
    // Split at the first dot, "." would come out as eleven spaces.
    if (nombre == "." || nombre == "..") {
        std::copy(nombre.begin(), nombre.end(), c.begin());
        return c;
    }
    const size_t punto = nombre.find('.');
    campo(nombre.substr(0, punto), c.data(), ANCHO_NOMBRE);
    // Without a dot the extension stays blank, so "*" matches only names without an extension,
    // while "*.*" becomes eleven '?' and matches every name.
    if (punto != std::string_view::npos)
        campo(nombre.substr(punto + 1), c.data() + ANCHO_NOMBRE, ANCHO_EXT);
    return c;
}

bool coincide(const Campos& patron, const Campos& nombre) {
    for (size_t i = 0; i < patron.size(); ++i) {
        if (patron[i] != '?' && patron[i] != nombre[i]) return false;
    }
    return true;
}

}  // namespace pc::dos
