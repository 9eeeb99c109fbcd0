// The PNG encoder of the screenshots, read back by the tests' own reader and
// by netpbm's pngtopnm as an independent decoder.
#include "front/comun/png.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "comun/png.h"

namespace frente {
namespace {

// Pixels are 0x00RRGGBB, row by row. Each channel follows its own formula, so swapped channels or
// a shifted row show up: x = 40, y = 10 gives red 280 & 255 = 0x18, green 0x1E and blue 40 ^ 10 =
// 0x22, so 0x181E22.
std::vector<uint32_t> degradado(int ancho, int alto) {
    std::vector<uint32_t> p(static_cast<size_t>(ancho) * alto);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            p[static_cast<size_t>(y) * ancho + x] =
                static_cast<uint32_t>((x * 7 & 0xFF) << 16 | (y * 3 & 0xFF) << 8 | ((x ^ y) & 0xFF));
    return p;
}

// Sizes are checked before any pixel is fetched, and the first wrong pixel ends the comparison, so
// a shifted picture gives one message instead of thousands.
void comparar(const prueba::Png& png, const std::vector<uint32_t>& p, int ancho, int alto) {
    ASSERT_EQ(png.ancho, ancho);
    ASSERT_EQ(png.alto, alto);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            uint32_t v = p[static_cast<size_t>(y) * ancho + x];
            auto rgb = png.pixel(x, y);
            ASSERT_EQ(rgb[0], static_cast<int>(v >> 16 & 0xFF)) << x << "," << y;
            ASSERT_EQ(rgb[1], static_cast<int>(v >> 8 & 0xFF)) << x << "," << y;
            ASSERT_EQ(rgb[2], static_cast<int>(v & 0xFF)) << x << "," << y;
        }
}

struct Carpeta : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        std::string plantilla = (std::filesystem::temp_directory_path() / "zurk-png-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // buffer, and dir may be set only afterwards.
        ASSERT_NE(mkdtemp(plantilla.data()), nullptr);
        dir = plantilla;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST(Png, IdaYVueltaEnVariosTamanos) {
    // 640 x 480 and 320 x 200 need several stored blocks; 1 x 1 and 3 x 2 one short block.
    for (auto [ancho, alto] : {std::pair{640, 480}, {320, 200}, {1, 1}, {3, 2}}) {
        SCOPED_TRACE(std::to_string(ancho) + "x" + std::to_string(alto));
        auto p = degradado(ancho, alto);
        // A raw row is one filter byte plus three bytes per pixel. At 640 x 480 that is 480 *
        // 1,921 = 922,080 bytes, while a stored block holds at most 65,535.
        auto png = prueba::png_decodificar(png_codificar(p, ancho, alto));
        ASSERT_TRUE(png.has_value());
        comparar(*png, p, ancho, alto);
    }
}

TEST(Png, UnBloqueAlmacenadoJustoLleno) {
    // One row of 21,845 pixels is 65,536 raw bytes with its filter byte:
    // one full block and a block of one byte.
    auto p = degradado(21845, 1);
    auto png = prueba::png_decodificar(png_codificar(p, 21845, 1));
    ASSERT_TRUE(png.has_value());
    comparar(*png, p, 21845, 1);
}

TEST(Png, ImagenNoValidaNoDaFichero) {
    // Six pixels would suit 3 x 2, so each refusal comes from the size passed with them.
    std::vector<uint32_t> p(6);
    EXPECT_TRUE(png_codificar(p, 0, 6).empty());
    EXPECT_TRUE(png_codificar(p, 3, -2).empty());
    EXPECT_TRUE(png_codificar(p, 4, 2).empty());  // 8 pixels expected, 6 given
    EXPECT_FALSE(png_escribir("/nonexistent-dir/x.png", p, 0, 6));
}

TEST(Png, UnByteCambiadoSeNota) {
    auto p = degradado(8, 8);
    auto datos = png_codificar(p, 8, 8);
    // Byte 20 is the first of the height in the PNG header, after 8 of signature, 8 of chunk
    // length and type and 4 of width. The others lie further in and near the end.
    for (size_t pos : {size_t{20}, size_t{60}, datos.size() - 20}) {
        // A fresh copy each time keeps the damage to a single byte; flipping one bit with XOR is
        // sure to change it.
        auto malos = datos;
        malos[pos] ^= 0x40;
        EXPECT_FALSE(prueba::png_decodificar(malos).has_value()) << "byte " << pos;
    }
}

TEST_F(Carpeta, EscribeElFichero) {
    auto p = degradado(640, 480);
    auto ruta = dir / "s.png";
    ASSERT_TRUE(png_escribir(ruta.string(), p, 640, 480));
    auto png = prueba::png_leer(ruta.string());
    ASSERT_TRUE(png.has_value());
    comparar(*png, p, 640, 480);
    // The folder "no" was not created, and the writer must report that instead of making it.
    EXPECT_FALSE(png_escribir((dir / "no" / "s.png").string(), p, 640, 480));
}

// pngtopnm (netpbm) decodes the file to a binary PPM that must hold the same pixels.
TEST_F(Carpeta, PngtopnmLeeLoMismo) {
    // The shell's "command -v" fails when the tool is absent, and the test is then skipped, not
    // failed.
    if (std::system("command -v pngtopnm >/dev/null 2>&1") != 0) GTEST_SKIP() << "netpbm is not installed";
    auto p = degradado(320, 200);
    ASSERT_TRUE(png_escribir((dir / "s.png").string(), p, 320, 200));
    // The quotes keep a temporary path with blanks in one piece for the shell.
    std::string orden = "pngtopnm '" + (dir / "s.png").string() + "' > '" + (dir / "s.ppm").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(orden.c_str()), 0);
    std::ifstream f(dir / "s.ppm", std::ios::binary);
    std::string magia;
    int ancho = 0, alto = 0, maximo = 0;
    f >> magia >> ancho >> alto >> maximo;
    // Exactly one whitespace byte separates the maximum from the pixels. It must be taken
    // unformatted: left in place, it would shift every colour by one byte.
    f.get();
    ASSERT_EQ(magia, "P6");
    ASSERT_EQ(ancho, 320);
    ASSERT_EQ(alto, 200);
    ASSERT_EQ(maximo, 255);
    std::vector<uint32_t> leidos;
    // Going through uint8_t matters where char is signed, since a byte above 127 would otherwise
    // spread ones over the higher channels. The loop ends at the first read short of three bytes.
    for (char rgb[3]; f.read(rgb, 3);)
        leidos.push_back(static_cast<uint32_t>(static_cast<uint8_t>(rgb[0]) << 16 |
                                               static_cast<uint8_t>(rgb[1]) << 8 | static_cast<uint8_t>(rgb[2])));
    // Comparing whole vectors checks the count as well, 64,000 pixels here.
    EXPECT_EQ(leidos, p);
}

}  // namespace
}  // namespace frente
