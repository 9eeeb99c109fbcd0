// The script of a headless run.
#include "front/headless/guion.h"

#include <charconv>
#include <optional>

#include "front/comun/teclas.h"

namespace frente {
namespace {

// Parses script text into a flat list of orders. leer_guion cuts and numbers the lines, and
// leer_orden splits each on blanks and chooses by the first word. For type it passes on the raw
// line, because blanks within the text count as keys. Helpers signal bad input with an empty
// optional, which becomes false; leer_guion then records the line and stops, keeping the orders
// read so far.
constexpr std::string_view BLANCOS = " \t";

std::vector<std::string_view> palabras(std::string_view linea) {
    std::vector<std::string_view> v;
    for (size_t pos = linea.find_first_not_of(BLANCOS); pos != std::string_view::npos;
         pos = linea.find_first_not_of(BLANCOS, pos)) {
        // The last word has no blank after it; min turns npos into the end of the line.
        size_t fin = std::min(linea.find_first_of(BLANCOS, pos), linea.size());
        v.push_back(linea.substr(pos, fin - pos));
        pos = fin;
    }
    return v;
}

// A whole decimal number from minimo to maximo.
std::optional<long> numero(std::string_view s, long minimo, long maximo) {
    long n = 0;
    auto [fin, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The fin test rejects trailing characters, so "12x" is not read as 12.
    if (error != std::errc{} || fin != s.data() + s.size() || n < minimo || n > maximo) return {};
    return n;
}

std::optional<int> botones(std::string_view s) {
    if (s == "left") return 1;
    if (s == "right") return 2;
    if (s == "both") return 3;
    return {};
}

// Shot names stay inside the shots folder: letters, digits, '_', '-' and '.', not first.
bool nombre_valido(std::string_view s) {
    if (s.empty() || s.size() > 200 || s[0] == '.') return false;
    for (char ch : s) {
        bool valido = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                      ch == '_' || ch == '-' || ch == '.';
        if (!valido) return false;
    }
    return true;
}

std::optional<Orden> tecla(std::string_view p) {
    int codigo = codigo_tecla(p);
    // Names come first, then numbers. A bad number becomes 0 and 256 maps to 0 in tecla_bios, so
    // the test below rejects both.
    if (codigo == 0) codigo = static_cast<int>(numero(p, 1, 511).value_or(0));
    uint16_t bios = tecla_bios(codigo);
    if (bios == 0) return {};
    return Orden{.tipo = TipoOrden::tecla, .tecla = bios};
}

// click X Y [buttons] or hold X Y [buttons] N.
std::optional<Orden> pulsacion(const std::vector<std::string_view>& p, bool mantener) {
    // Counts X, Y and the optional buttons: "hold 10 20 right 5" gives 5 - 1 - 1 = 3. A lone
    // "hold" wraps around to a huge value and fails the range test, which also guards the indexing
    // below.
    size_t argumentos = p.size() - 1 - (mantener ? 1 : 0);
    if (argumentos < 2 || argumentos > 3) return {};
    auto x = numero(p[1], 0, 639);
    auto y = numero(p[2], 0, 479);
    auto b = argumentos == 3 ? botones(p[3]) : std::optional<int>(1);
    // N is the last word whether or not buttons were named; a click lasts one poll.
    auto n = mantener ? numero(p.back(), 1, 1'000'000'000) : std::optional<long>(1);
    if (!x || !y || !b || !n) return {};
    return Orden{.tipo = TipoOrden::botones, .x = static_cast<int>(*x), .y = static_cast<int>(*y),
                 .botones = *b, .sondeos = *n};
}

// type TEXT: the text starts after one blank following the word.
bool teclear(std::string_view linea, int numero_linea, std::vector<Orden>& ordenes) {
    // The caller has matched the first word, so the first "type" found is the command itself, even
    // after leading blanks.
    size_t inicio = linea.find("type") + 4;
    if (inicio >= linea.size()) return false;
    std::string_view texto = linea.substr(inicio + 1);
    if (texto.empty()) return false;
    // Collected apart so that a bad character late in the text leaves ordenes untouched.
    std::vector<Orden> nuevas;
    while (!texto.empty()) {
        uint8_t byte = 0;
        size_t n = utf8_a_cp850(texto, byte);
        // A byte of 0 means a well-formed character that has no key here, which fails the whole
        // line.
        if (n == 0 || byte == 0) return false;
        nuevas.push_back(Orden{.tipo = TipoOrden::tecla, .tecla = tecla_bios(byte), .linea = numero_linea});
        texto.remove_prefix(n);
    }
    ordenes.insert(ordenes.end(), nuevas.begin(), nuevas.end());
    return true;
}

}  // namespace

bool leer_orden(std::string_view linea, int numero_linea, std::vector<Orden>& ordenes) {
    auto p = palabras(linea);
    if (p.empty() || p[0].starts_with('#')) return true;
    if (p[0] == "type") return teclear(linea, numero_linea, ordenes);

    // Stays empty for an unknown word, a wrong word count or a bad argument, so all of them fail
    // at one test.
    std::optional<Orden> orden;
    if (p[0] == "key" && p.size() == 2) {
        orden = tecla(p[1]);
    } else if (p[0] == "click" || p[0] == "hold") {
        orden = pulsacion(p, p[0] == "hold");
    } else if (p[0] == "wait" && p.size() == 2) {
        if (auto n = numero(p[1], 0, 1'000'000'000)) orden = Orden{.tipo = TipoOrden::espera, .sondeos = *n};
    } else if (p[0] == "shot" && p.size() == 2 && nombre_valido(p[1])) {
        orden = Orden{.tipo = TipoOrden::foto, .nombre = std::string(p[1])};
    }
    if (!orden) return false;
    orden->linea = numero_linea;
    ordenes.push_back(std::move(*orden));
    return true;
}

Guion leer_guion(std::string_view texto) {
    Guion guion;
    int numero_linea = 0;
    while (!texto.empty()) {
        size_t fin = std::min(texto.find('\n'), texto.size());
        std::string_view linea = texto.substr(0, fin);
        // The clamp covers a last line without a newline, where fin + 1 would pass the end.
        texto.remove_prefix(std::min(fin + 1, texto.size()));
        if (linea.ends_with('\r')) linea.remove_suffix(1);
        ++numero_linea;
        if (!leer_orden(linea, numero_linea, guion.ordenes)) {
            guion.linea_erronea = numero_linea;
            guion.texto_erroneo = std::string(linea);
            break;
        }
    }
    return guion;
}

}  // namespace frente
