// The 8 x 8 font of the PC character set built from the console font.
#include "pc/fuente.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <set>

namespace {

std::array<uint8_t, 8> filas(uint8_t c) {
    std::array<uint8_t, 8> f{};
    for (int r = 0; r < 8; ++r) f[r] = pc::glifo(c)[r];
    return f;
}

int bits(uint8_t c) {
    int n = 0;
    for (uint8_t f : filas(c)) n += std::popcount(f);
    return n;
}

TEST(Fuente, BlankBytes) {
    EXPECT_EQ(bits(0x00), 0);
    EXPECT_EQ(bits(0x20), 0);
}

TEST(Fuente, BlocksUsedByTheDriveButtons) {
    for (uint8_t f : filas(0xDB)) EXPECT_EQ(f, 0xFF);  // full block
    const auto mitad = filas(0xDF);  // upper half block
    for (int r = 0; r < 4; ++r) EXPECT_EQ(mitad[r], 0xFF) << r;
    for (int r = 4; r < 8; ++r) EXPECT_EQ(mitad[r], 0x00) << r;
    // Shades, light to dark: B2h is the dense one, and every row has gaps.
    EXPECT_LT(bits(0xB0), bits(0xB1));
    EXPECT_LT(bits(0xB1), bits(0xB2));
    EXPECT_GE(bits(0xB2), 40);
    for (uint8_t f : filas(0xB2)) {
        EXPECT_NE(f, 0xFF);
        EXPECT_GE(std::popcount(f), 4);
    }
}

TEST(Fuente, ArrowsOfTheListButtonsPointUpAndDown) {
    const auto arriba = filas(0x18), abajo = filas(0x19);
    EXPECT_NE(arriba, abajo);
    // The down arrow is the up arrow upside down (the glyph rows above the
    // blank bottom row).
    int ultima = 7;
    while (ultima > 0 && arriba[ultima] == 0) --ultima;
    for (int r = 0; r <= ultima; ++r) EXPECT_EQ(abajo[r], arriba[ultima - r]) << r;
    // The head is the widest row: near the top for up, near the bottom for down.
    int ancha = 0;
    for (int r = 1; r < 8; ++r)
        if (std::popcount(arriba[r]) > std::popcount(arriba[ancha])) ancha = r;
    EXPECT_LT(ancha, ultima / 2);
}

TEST(Fuente, SingleHorizontalLineAndLetters) {
    int llenas = 0;
    for (uint8_t f : filas(0xC4)) {
        EXPECT_TRUE(f == 0x00 || f == 0xFF);
        llenas += f == 0xFF;
    }
    EXPECT_EQ(llenas, 1);
    // 'A': an apex narrower than the legs, two separate legs at the bottom
    // of the letter, and a blank row under it.
    const auto a = filas('A');
    EXPECT_LT(std::popcount(a[0]), std::popcount(a[3]));
    EXPECT_EQ(a[7], 0);
    const uint8_t pie = a[6];
    int tramos = 0;
    for (int b = 7; b >= 0; --b)
        if ((pie >> b & 1) && (b == 7 || !(pie >> (b + 1) & 1))) ++tramos;
    EXPECT_EQ(tramos, 2);
}

TEST(Fuente, AccentedLettersAreCodePage850) {
    // A2h is o with acute: the body of 'o' under an accent.
    const auto o = filas('o'), oa = filas(0xA2);
    EXPECT_EQ(o[0] | o[1], 0);
    EXPECT_NE(oa[0] | oa[1], 0);
    for (int r = 3; r < 8; ++r) EXPECT_EQ(oa[r], o[r]) << r;
    // A4h and A5h are n and N with tilde, not the same glyph.
    EXPECT_NE(filas(0xA4), filas(0xA5));
    EXPECT_NE(filas(0xA4), filas('n'));
}

TEST(Fuente, PrintableCharactersAreDistinctAndVisible) {
    std::set<std::array<uint8_t, 8>> vistos;
    for (int c = 0x21; c <= 0x7E; ++c) {
        EXPECT_GT(bits(static_cast<uint8_t>(c)), 0) << c;
        EXPECT_TRUE(vistos.insert(filas(static_cast<uint8_t>(c))).second) << "glyph of " << c << " repeated";
    }
    for (int c = 0x80; c <= 0xFE; ++c) EXPECT_GT(bits(static_cast<uint8_t>(c)), 0) << c;
}

TEST(Fuente, ControlBytesShowThePcGraphicCharacters) {
    for (int c = 0x01; c < 0x20; ++c) EXPECT_GT(bits(static_cast<uint8_t>(c)), 0) << c;
    EXPECT_GT(bits(0x7F), 0);
    // 10h and 11h are the pointers to the right and to the left: their
    // set pixels lean to opposite sides.
    const auto peso = [](uint8_t c) {
        int izquierda = 0, derecha = 0;
        for (uint8_t f : filas(c)) {
            izquierda += std::popcount(static_cast<uint8_t>(f & 0xF0));
            derecha += std::popcount(static_cast<uint8_t>(f & 0x0F));
        }
        return derecha - izquierda;
    };
    EXPECT_NE(filas(0x10), filas(0x11));
    EXPECT_LT(peso(0x11), peso(0x10));
}

}  // namespace
