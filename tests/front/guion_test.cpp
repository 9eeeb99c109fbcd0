// Reading the script of a headless run, and the key codes it uses.
#include "front/headless/guion.h"

#include <gtest/gtest.h>

#include "front/comun/teclas.h"

namespace frente {
namespace {

using T = TipoOrden;

struct Buena {
    const char* linea;
    std::vector<Orden> esperadas;  // linea fields are checked apart
};

// Compares what an order does and leaves out linea, which depends on where the line stands in the
// script.
bool iguales(const Orden& a, const Orden& b) {
    return a.tipo == b.tipo && a.tecla == b.tecla && a.x == b.x && a.y == b.y && a.botones == b.botones &&
           a.sondeos == b.sondeos && a.nombre == b.nombre;
}

// Takes the finished BIOS word, not the number written in the script: "key 328" is expected as
// tecla(0x4800). Fields not named keep their defaults, and iguales compares those too.
Orden tecla(uint16_t bios) { return {.tipo = T::tecla, .tecla = bios}; }
// b is the button mask, 1 left, 2 right, 3 both; n is how many polls they stay down. A click is
// the same order as a hold of one poll.
Orden botones(int x, int y, int b, long n) { return {.tipo = T::botones, .x = x, .y = y, .botones = b, .sondeos = n}; }

TEST(Guion, LineasQueSeEntienden) {
    // Names ignore case and numbers follow the same codes, so "key 27" equals "key Esc". After
    // "type" exactly one blank is the separator; further blanks, trailing ones and "#" are text to
    // be typed. Without a button word, left is meant.
    const std::vector<Buena> casos = {
        {"", {}},
        {"   \t ", {}},
        {"# a comment", {}},
        {"  # indented comment: key Esc", {}},
        {"key Esc", {tecla(0x011B)}},
        {"key Enter", {tecla(0x1C0D)}},
        {"key Backspace", {tecla(0x0E08)}},
        {"key esc", {tecla(0x011B)}},
        {"key PGUP", {tecla(0x4900)}},
        {"key F10", {tecla(0x4400)}},
        {"key 27", {tecla(0x011B)}},
        {"key 328", {tecla(0x4800)}},
        {"key 65", {tecla(0x0041)}},
        {"key 255", {tecla(0x00FF)}},
        {"key 511", {tecla(0xFF00)}},
        {"  key\tDel  ", {tecla(0x5300)}},
        {"type ab", {tecla('a'), tecla('b')}},
        {"type  x", {tecla(' '), tecla('x')}},
        {"type a b ", {tecla('a'), tecla(' '), tecla('b'), tecla(' ')}},
        {"type \xC3\xB1\xC3\x91", {tecla(0xA4), tecla(0xA5)}},  // ñ Ñ
        {"type #", {tecla('#')}},
        {"click 10 20", {botones(10, 20, 1, 1)}},
        {"click 0 0 left", {botones(0, 0, 1, 1)}},
        {"click 639 479 right", {botones(639, 479, 2, 1)}},
        {"click 5 6 both", {botones(5, 6, 3, 1)}},
        {"hold 100 200 7", {botones(100, 200, 1, 7)}},
        {"hold 100 200 right 1", {botones(100, 200, 2, 1)}},
        {"wait 0", {{.tipo = T::espera, .sondeos = 0}}},
        {"wait 25", {{.tipo = T::espera, .sondeos = 25}}},
        {"shot main-screen_1.b", {{.tipo = T::foto, .nombre = "main-screen_1.b"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        std::vector<Orden> ordenes;
        // The 9 is an arbitrary line number that must come back in each order the line yields.
        ASSERT_TRUE(leer_orden(c.linea, 9, ordenes));
        // Must be fatal: the loop below indexes both vectors with the same i.
        ASSERT_EQ(ordenes.size(), c.esperadas.size());
        for (size_t i = 0; i < ordenes.size(); ++i) {
            EXPECT_TRUE(iguales(ordenes[i], c.esperadas[i])) << "order " << i;
            EXPECT_EQ(ordenes[i].linea, 9);
        }
    }
}

TEST(Guion, LineasQueNoSeEntienden) {
    // Most cases sit just past a limit: x runs to 639 and y to 479, while key numbers 0, 256 and
    // 512 have no key word. A hold needs a count of at least 1, whereas a wait may be 0. A shot
    // name may not hold a slash or begin with a dot, which keeps the picture inside its folder.
    const char* casos[] = {
        "Key Esc",  // command words are lower case
        "key", "key Esc Enter", "key Escape", "key F11", "key 0", "key 256", "key 512", "key -1",
        "key 27x", "key a",
        "type", "type \xE2\x82\xAC",  // the euro sign has no code page 850 byte
        "type \xC3", "typeab",
        "click", "click 10", "click 10 20 middle", "click 640 0", "click 0 480", "click -1 0",
        "click 10 20 left 3", "click 1e2 3", "click 10 20 left extra",
        "hold 10 20", "hold 10 20 left", "hold 10 20 0", "hold 10 20 left -2", "hold 10 20 up 3",
        "wait", "wait -1", "wait x", "wait 1 2", "wait 99999999999999999999",
        "shot", "shot a b", "shot ../fuera", "shot a/b", "shot .oculto", "shot a*b",
        "press 1 2", "wait5",
    };
    for (const char* linea : casos) {
        // Starting with one order in the vector shows both an append and a clearing on failure.
        std::vector<Orden> ordenes = {tecla(1)};
        EXPECT_FALSE(leer_orden(linea, 1, ordenes)) << linea;
        EXPECT_EQ(ordenes.size(), 1u) << linea << ": nothing is appended";
    }
}

TEST(Guion, UnGuionEnteroNumeraSusLineas) {
    Guion g = leer_guion("# start\r\nkey Esc\r\n\ntype hi\nshot s\r\nwait 2");
    EXPECT_EQ(g.linea_erronea, 0);
    ASSERT_EQ(g.ordenes.size(), 5u);
    EXPECT_EQ(g.ordenes[0].linea, 2);
    EXPECT_EQ(g.ordenes[1].linea, 4);
    EXPECT_EQ(g.ordenes[2].linea, 4);
    EXPECT_EQ(g.ordenes[2].tecla, 'i');
    EXPECT_EQ(g.ordenes[3].nombre, "s");
    EXPECT_EQ(g.ordenes[4].sondeos, 2);
}

TEST(Guion, SeDetieneEnLaPrimeraLineaMala) {
    Guion g = leer_guion("key Esc\n\nclick 1 2 3 4\r\nfoo\n");
    // Lines count from 1, blank ones included. The later "foo" is not reported, and the text kept
    // for the message has lost its carriage return.
    EXPECT_EQ(g.linea_erronea, 3);
    EXPECT_EQ(g.texto_erroneo, "click 1 2 3 4");
}

TEST(Guion, UnGuionVacioNoTieneOrdenes) {
    Guion g = leer_guion("");
    // 0 means no line was wrong, which is why real line numbers cannot start there.
    EXPECT_EQ(g.linea_erronea, 0);
    EXPECT_TRUE(g.ordenes.empty());
}

TEST(Teclas, NombresYCodigos) {
    // Keys without a character are 256 plus their scan code: F1 is 256 + 59 = 315. An unknown name
    // gives 0, and blanks are not trimmed here, so "Esc " is unknown.
    const std::pair<const char*, int> casos[] = {
        {"Esc", 27},    {"Enter", 13},  {"Backspace", 8}, {"Up", 328},   {"Down", 336},
        {"Left", 331},  {"Right", 333}, {"Home", 327},    {"End", 335},  {"PgUp", 329},
        {"PgDn", 337},  {"Ins", 338},   {"Del", 339},     {"F1", 315},   {"F5", 319},
        {"F10", 324},   {"f3", 317},    {"F0", 0},        {"F", 0},      {"", 0},
        {"Esc ", 0},    {"Space", 0},
    };
    for (auto [nombre, codigo] : casos) EXPECT_EQ(codigo_tecla(nombre), codigo) << nombre;
}

TEST(Teclas, PalabraDeLaBios) {
    // Esc, Enter and Backspace get their scan code in the high byte; other codes below 256 stay
    // alone in the low byte. Above 256 the scan code moves up: 315 - 256 = 0x3B gives 0x3B00. A
    // result of 0 means no such key, as for 256, whose scan code would be 0.
    const std::pair<int, uint16_t> casos[] = {
        {27, 0x011B}, {13, 0x1C0D}, {8, 0x0E08}, {'a', 0x0061}, {0xA4, 0x00A4}, {1, 0x0001},
        {315, 0x3B00}, {339, 0x5300}, {257, 0x0100}, {0, 0}, {256, 0}, {512, 0}, {-5, 0},
    };
    for (auto [codigo, bios] : casos) EXPECT_EQ(tecla_bios(codigo), bios) << codigo;
}

TEST(Teclas, Utf8ACp850) {
    struct Caso {
        const char* texto;
        size_t bytes;
        uint8_t byte;
    };
    // Two failures are told apart. A well-formed character with no code page 850 byte gives its
    // length and byte 0, so a caller can step over it; malformed or empty text gives length 0.
    const Caso casos[] = {
        {"a", 1, 'a'},           {"~x", 1, '~'},          {"\t", 1, 9},
        {"\xC3\xA1", 2, 0xA0},   {"\xC3\xB3", 2, 0xA2},   {"\xC2\xBF", 2, 0xA8},   // á ó ¿
        {"\xC2\xA0", 2, 0xFF},   {"\xE2\x96\x91", 3, 0xB0},                       // NBSP ░
        {"\xE2\x82\xAC", 3, 0},  {"\xF0\x9F\x98\x80", 4, 0},  {"\x7F", 1, 0},      // € 😀 DEL
        {"\xC3", 0, 0},          {"\x80", 0, 0},          {"\xC0\xAF", 0, 0},      // overlong
        {"\xED\xA0\x80", 0, 0},  {"", 0, 0},                                      // surrogate
    };
    for (const auto& c : casos) {
        // 99 is not expected in any case, so a call that leaves byte unwritten fails even where 0
        // is due.
        uint8_t byte = 99;
        EXPECT_EQ(utf8_a_cp850(c.texto, byte), c.bytes) << c.texto;
        EXPECT_EQ(byte, c.byte) << c.texto;
    }
}

}  // namespace
}  // namespace frente
