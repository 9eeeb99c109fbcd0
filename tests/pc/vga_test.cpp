// The emulated VGA: planar memory through the map mask, mode 13h, text mode,
// attribute registers, DAC and the picture a front end shows.
#include "pc/vga.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

#include "pc/bgi.h"

namespace {

using pc::ModoVideo;

// Port 3C4h selects sequencer register 2, the map mask, and 3C5h writes it. Bit k enables plane k,
// so 0x04 lets only plane 2 change.
void mascara(uint8_t valor) {
    pc::outportb(0x3C4, 2);
    pc::outportb(0x3C5, valor);
}

// Pixels are stored row by row as 0xRRGGBB. en does not check its arguments, so x and y must lie
// inside ancho and alto.
struct Imagen {
    std::vector<uint32_t> pixeles;
    int ancho = 0, alto = 0;
    uint32_t en(int x, int y) const { return pixeles[static_cast<std::size_t>(y) * ancho + x]; }
};

// Takes a snapshot of the picture as shown, after palette and DAC. Later drawing or palette
// changes need a new call.
Imagen monitor() {
    Imagen i;
    pc::vga_rgb(i.pixeles, i.ancho, i.alto);
    return i;
}

// Packs without masking, so each part must be below 256: rgb(170, 85, 0) is 0xAA5500.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// Each test starts in mode 12h, 640 x 480 with four planes. The tests depend on the mode set to
// clear the memory and restore the map mask and palette.
class Vga : public ::testing::Test {
protected:
    void SetUp() override {
        pc::vga_instalar(true);
        pc::int10_modo(0x12);
    }
};

TEST_F(Vga, MapMaskSelectsThePlanesAByteGoesTo) {
    for (int valor = 1; valor < 16; ++valor) {
        // Setting the mode again clears what the last mask drew; otherwise the planes of earlier
        // rounds would mix in.
        pc::int10_modo(0x12);
        mascara(static_cast<uint8_t>(valor));
        // 0x80 lights only the leftmost pixel of the byte, in each enabled plane. Mask 5 enables
        // planes 0 and 2, so the colour is 1 + 4 = 5.
        pc::vga_poner(0, 0x80);
        EXPECT_EQ(pc::vga_pixel(0, 0), valor) << "map mask " << valor;
        EXPECT_EQ(pc::vga_pixel(1, 0), 0);
    }
}

TEST_F(Vga, PlanesWrittenSeparatelyCombineIntoTheColour) {
    // Plane k alone, bit pattern per plane: pixel x gets bit k when the
    // byte for plane k has bit 7 - x.
    const std::array<uint8_t, 4> bytes = {0xF0, 0xCC, 0xAA, 0x01};
    for (int k = 0; k < 4; ++k) {
        mascara(static_cast<uint8_t>(1 << k));
        // Row 7, byte 3 of an 80-byte row, which holds pixels 24 to 31.
        pc::vga_poner(80 * 7 + 3, bytes[k]);
    }
    // The first column of bits is 1, 1, 1, 0, which gives 1 + 2 + 4 = 7; the second is 1, 1, 0, 0,
    // which gives 3; the last is set only in plane 3, which gives 8.
    const std::array<int, 8> esperado = {7, 3, 5, 1, 6, 2, 4, 8};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pc::vga_pixel(24 + x, 7), esperado[x]) << "x " << x;
    // A later write through one plane leaves the others as they are.
    mascara(0x02);
    pc::vga_poner(80 * 7 + 3, 0x00);
    // Clearing plane 1 takes 2 from the 7; the last pixel had no bit there and stays 8.
    EXPECT_EQ(pc::vga_pixel(24, 7), 5);
    EXPECT_EQ(pc::vga_pixel(31, 7), 8);
}

TEST_F(Vga, OtherSequencerRegistersDoNotChangeTheMask) {
    mascara(0x04);
    // With register 1 selected, the data writes go there and the mask keeps its 4.
    pc::outportb(0x3C4, 1);
    pc::outportb(0x3C5, 0x0F);
    pc::outportb(0x3C5, 0x0F);
    pc::vga_poner(0, 0xFF);
    EXPECT_EQ(pc::vga_pixel(0, 0), 4);
}

TEST_F(Vga, CopyAndFillRunAlongARowAndStopAtTheEndOfMemory) {
    const std::array<uint8_t, 3> datos = {0xFF, 0x00, 0x81};
    // Byte 77 of the last row starts at pixel 77 * 8 = 616, so the three bytes end exactly at the
    // screen's end. 0x81 lights just the first and last pixel of its byte.
    pc::vga_copiar(80 * 479 + 77, datos.data(), 3);
    EXPECT_EQ(pc::vga_pixel(616, 479), 15);
    EXPECT_EQ(pc::vga_pixel(624, 479), 0);
    EXPECT_EQ(pc::vga_pixel(632, 479), 15);
    EXPECT_EQ(pc::vga_pixel(633, 479), 0);
    EXPECT_EQ(pc::vga_pixel(639, 479), 15);
    // Past the last byte of the screen nothing is written (and nothing
    // outside the memory is touched).
    pc::vga_llenar(80 * 479 + 79, 0xFF, 1000);
    // Starts on the last byte, so only the first of the three fits. The address of all ones below
    // checks that nothing wraps round to the start.
    pc::vga_copiar(80 * 480 - 1, datos.data(), 3);
    pc::vga_poner(80 * 480, 0xFF);
    pc::vga_poner(0xFFFFFFFFu, 0xFF);
    EXPECT_EQ(pc::vga_pixel(639, 479), 15);
    EXPECT_EQ(pc::vga_pixel(0, 0), 0);
}

TEST_F(Vga, ModeSetClearsMemoryAndResetsTheMask) {
    mascara(0x01);
    pc::vga_llenar(0, 0xFF, 80 * 480);
    pc::int10_modo(0x12);
    EXPECT_EQ(pc::vga_pixel(0, 0), 0);
    EXPECT_EQ(pc::vga_pixel(639, 479), 0);
    pc::vga_poner(0, 0x80);
    // Colour 15 needs all four planes, so the mask of 1 set above is gone.
    EXPECT_EQ(pc::vga_pixel(0, 0), 15);
}

TEST_F(Vga, Mode13hIsOneBytePerPixel) {
    pc::int10_modo(0x13);
    EXPECT_EQ(pc::vga_modo(), ModoVideo::lineal320);
    pc::vga_poner(320 * 5 + 7, 200);
    // The last pixel of the screen, at offset 63999; the next write, at 64000, is the first one
    // past it.
    pc::vga_poner(320 * 199 + 319, 77);
    pc::vga_poner(320 * 200, 99);  // dropped
    EXPECT_EQ(pc::vga_pixel(7, 5), 200);
    EXPECT_EQ(pc::vga_pixel(8, 5), 0);
    EXPECT_EQ(pc::vga_pixel(319, 199), 77);
    // Column 320 is off the screen and reads 0; it does not run on into the next row.
    EXPECT_EQ(pc::vga_pixel(320, 5), 0);
    const Imagen m = monitor();
    ASSERT_EQ(m.ancho, 320);
    ASSERT_EQ(m.alto, 200);
    uint8_t r, g, b;
    pc::vga_dac(200, &r, &g, &b);
    // The DAC holds 6 bits per part. Repeating the top two bits at the bottom widens them to 8 so
    // that 63 becomes 255 and not 252; 42 becomes 170.
    EXPECT_EQ(m.en(7, 5), rgb((r << 2) | (r >> 4), (g << 2) | (g >> 4), (b << 2) | (b >> 4)));
    // The map mask plays no part in mode 13h.
    mascara(0x01);
    pc::vga_poner(0, 9);
    EXPECT_EQ(pc::vga_pixel(0, 0), 9);
}

TEST_F(Vga, TextModeShowsABlackScreenAndTakesNoPixels) {
    pc::vga_poner(0, 0xFF);
    pc::int10_modo(0x03);
    EXPECT_EQ(pc::vga_modo(), ModoVideo::texto);
    pc::vga_poner(0, 0xFF);
    pc::vga_pintar(0, 0, 15);
    EXPECT_EQ(pc::vga_pixel(0, 0), 0);
    const Imagen m = monitor();
    ASSERT_EQ(m.ancho, 640);
    ASSERT_EQ(m.alto, 480);
    for (uint32_t p : m.pixeles) ASSERT_EQ(p, 0u);
}

TEST_F(Vga, UnknownModesAreIgnored) {
    // Drawn beforehand to show that an unknown mode neither switches nor clears the screen.
    pc::vga_pintar(3, 3, 9);
    pc::int10_modo(0x6A);
    EXPECT_EQ(pc::vga_modo(), ModoVideo::planar640);
    EXPECT_EQ(pc::vga_pixel(3, 3), 9);
}

TEST_F(Vga, AttributeRegistersStartAtTheEgaDefaults) {
    // Colour 6 selects DAC register 20, and colours 8 to 15 select 56 to 63; the others select
    // their own number.
    const std::array<int, 16> esperado = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pc::vga_atributo(i), esperado[i]) << i;
    pc::palettetype p{};
    pc::getpalette(&p);
    EXPECT_EQ(p.size, 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p.colors[i], esperado[i]) << i;
}

TEST_F(Vga, DefaultSixteenColoursOnTheMonitor) {
    const std::array<std::tuple<int, uint32_t>, 9> casos = {{
        {0, rgb(0, 0, 0)},
        {1, rgb(0, 0, 170)},
        {4, rgb(170, 0, 0)},
        {6, rgb(170, 85, 0)},  // brown, register 20
        {7, rgb(170, 170, 170)},
        {8, rgb(85, 85, 85)},
        {9, rgb(85, 85, 255)},
        {14, rgb(255, 255, 85)},
        {15, rgb(255, 255, 255)},
    }};
    // Each colour is drawn at the x of its own number, so the loop below can find it again.
    for (const auto& [color, esperado] : casos) pc::vga_pintar(color, 10, color);
    const Imagen m = monitor();
    ASSERT_EQ(m.ancho, 640);
    ASSERT_EQ(m.alto, 480);
    for (const auto& [color, esperado] : casos) EXPECT_EQ(m.en(color, 10), esperado) << "colour " << color;
    EXPECT_EQ(m.en(639, 479), 0u);
}

TEST_F(Vga, DacHoldsTheEgaColoursAtTheRegistersTheAttributesSelect) {
    // These are 6-bit values: 21 and 42 appear as 85 and 170 on the monitor, so register 20 is the
    // brown of colour 6.
    const std::array<std::tuple<int, int, int, int>, 5> casos = {{
        {7, 42, 42, 42}, {20, 42, 21, 0}, {56, 21, 21, 21}, {57, 21, 21, 63}, {63, 63, 63, 63},
    }};
    for (const auto& [i, r, g, b] : casos) {
        uint8_t dr, dg, db;
        pc::vga_dac(i, &dr, &dg, &db);
        EXPECT_EQ(std::tuple(int{dr}, int{dg}, int{db}), std::tuple(r, g, b)) << "register " << i;
    }
}

TEST_F(Vga, SetRgbPaletteThroughGetPaletteChangesTheColourShown) {
    pc::palettetype p{};
    pc::getpalette(&p);
    // setrgbpalette takes a DAC register and not a colour. Colour 9 selects register 57, so the
    // number must come from getpalette.
    pc::setrgbpalette(p.colors[9], 63, 1, 32);
    pc::setrgbpalette(p.colors[6], 0x40 | 10, 0xFF, 0);  // only the low 6 bits count
    pc::vga_pintar(0, 0, 9);
    pc::vga_pintar(1, 0, 6);
    pc::vga_pintar(2, 0, 1);
    const Imagen m = monitor();
    // 1 widens to 4, and 32 to 128 + 2 = 130. Below, 0x40 | 10 keeps only its 10, which gives 40,
    // and 0xFF keeps 63, which gives 255.
    EXPECT_EQ(m.en(0, 0), rgb(255, 4, 130));
    EXPECT_EQ(m.en(1, 0), rgb(40, 255, 0));
    EXPECT_EQ(m.en(2, 0), rgb(0, 0, 170));  // untouched
    // Register 9 itself, which colour 9 does not select, is another one.
    uint8_t r, g, b;
    pc::vga_dac(9, &r, &g, &b);
    EXPECT_EQ(std::tuple(int{r}, int{g}, int{b}), std::tuple(0, 0, 63));
}

TEST_F(Vga, AttributeRegisterRedirectsAColour) {
    // Colour 3 now selects DAC register 63, which is white; the DAC itself is not changed.
    pc::vga_poner_atributo(3, 63);
    EXPECT_EQ(pc::vga_atributo(3), 63);
    pc::vga_pintar(0, 0, 3);
    EXPECT_EQ(monitor().en(0, 0), rgb(255, 255, 255));
    pc::vga_poner_atributo(16, 1);  // no such register: ignored
    pc::vga_poner_atributo(-1, 1);
    // Attribute registers run from 0 to 15, and reading outside them gives 0.
    EXPECT_EQ(pc::vga_atributo(16), 0);
}

TEST_F(Vga, DacBlockLoadsConsecutiveRegisters) {
    const std::array<uint8_t, 9> bloque = {1, 2, 3, 4, 5, 6, 0xFF, 0x40, 63};
    // Three registers of three bytes each. Parts are cut to 6 bits, so 0xFF is stored as 63 and
    // 0x40 as 0, and register 13 must keep its default.
    pc::int10_dac_bloque(10, 3, bloque.data());
    const std::array<std::tuple<int, int, int, int>, 4> casos = {{
        {10, 1, 2, 3}, {11, 4, 5, 6}, {12, 63, 0, 63}, {13, 42, 0, 63},
    }};
    for (const auto& [i, r, g, b] : casos) {
        uint8_t dr, dg, db;
        pc::vga_dac(i, &dr, &dg, &db);
        EXPECT_EQ(std::tuple(int{dr}, int{dg}, int{db}), std::tuple(r, g, b)) << "register " << i;
    }
    // A block running past register 255 stops there.
    pc::int10_dac_bloque(254, 3, bloque.data());
    uint8_t r, g, b;
    // Register 254 took the first triple and 255 the second; the third would belong to 256 and is
    // dropped.
    pc::vga_dac(255, &r, &g, &b);
    EXPECT_EQ(std::tuple(int{r}, int{g}, int{b}), std::tuple(4, 5, 6));
}

TEST_F(Vga, Mode13hLoadsTheDefault256ColourDac) {
    pc::int10_modo(0x13);
    // Registers 0 to 15 hold the sixteen text colours, 16 to 31 the greys, and from 32 a circle of
    // hues runs from blue through red and green.
    const std::array<std::tuple<int, int, int, int>, 16> casos = {{
        {0, 0, 0, 0},       {6, 42, 21, 0},     {7, 42, 42, 42},   {9, 21, 21, 63},
        {15, 63, 63, 63},   {16, 0, 0, 0},      {23, 24, 24, 24},  {31, 63, 63, 63},
        {32, 0, 0, 63},     {33, 16, 0, 63},    {36, 63, 0, 63},   {40, 63, 0, 0},
        {44, 63, 63, 0},    {48, 0, 63, 0},     {52, 0, 63, 63},   {56, 31, 31, 63},
    }};
    for (const auto& [i, r, g, b] : casos) {
        uint8_t dr, dg, db;
        pc::vga_dac(i, &dr, &dg, &db);
        EXPECT_EQ(std::tuple(int{dr}, int{dg}, int{db}), std::tuple(r, g, b)) << "register " << i;
    }
    // The hues repeat darker every 72 registers: the blue part of 32, 104 and 176 is 63, 28 and
    // 16. 248 is black.
    const std::array<std::tuple<int, int, int, int>, 7> mas = {{
        {80, 45, 45, 63}, {104, 0, 0, 28}, {112, 28, 0, 0}, {116, 28, 28, 0}, {176, 0, 0, 16}, {247, 11, 12, 16}, {248, 0, 0, 0},
    }};
    for (const auto& [i, r, g, b] : mas) {
        uint8_t dr, dg, db;
        pc::vga_dac(i, &dr, &dg, &db);
        EXPECT_EQ(std::tuple(int{dr}, int{dg}, int{db}), std::tuple(r, g, b)) << "register " << i;
    }
    // Greys rise steadily from black to white.
    for (int i = 17; i < 32; ++i) {
        uint8_t a, b, c, pa, pb, pcc;
        pc::vga_dac(i, &a, &b, &c);
        pc::vga_dac(i - 1, &pa, &pb, &pcc);
        // Comparing only the red parts of neighbours is enough, since the three parts are checked
        // to be equal.
        EXPECT_TRUE(a == b && b == c && a > pa) << "register " << i;
    }
}

TEST_F(Vga, ModeSetReloadsTheDefaultPalette) {
    pc::setrgbpalette(7, 1, 2, 3);
    pc::vga_poner_atributo(7, 9);
    pc::int10_modo(0x13);
    // Changed in mode 13h and checked after leaving and returning, so that both modes are seen to
    // reload the DAC.
    pc::setrgbpalette(100, 1, 2, 3);
    pc::int10_modo(0x12);
    EXPECT_EQ(pc::vga_atributo(7), 7);
    uint8_t r, g, b;
    pc::vga_dac(7, &r, &g, &b);
    EXPECT_EQ(std::tuple(int{r}, int{g}, int{b}), std::tuple(42, 42, 42));
    pc::int10_modo(0x13);
    pc::vga_dac(100, &r, &g, &b);
    EXPECT_NE(std::tuple(int{r}, int{g}, int{b}), std::tuple(1, 2, 3));
}

TEST_F(Vga, PresenceFlag) {
    EXPECT_TRUE(pc::vga_presente());
    pc::vga_instalar(false);
    EXPECT_FALSE(pc::vga_presente());
    // The flag is global, so the adapter is put back for whatever runs next.
    pc::vga_instalar(true);
    EXPECT_TRUE(pc::vga_presente());
}

}  // namespace
