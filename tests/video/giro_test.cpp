// Mirroring single lines and whole images.
#include "video/giro.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "comun/imagen_prueba.h"
#include "pc/xms.h"
#include "shell/error.h"

namespace {

using prueba::bitPixel;
using prueba::Linea;
using prueba::Lineas;
using prueba::ponerPixel;

// Only the layout fields matter to the line mirror.
IMAGEN disposicion(int16_t modo, int16_t ancho, int16_t bytes) {
    IMAGEN img{};
    img.modo = modo;
    img.ancho = ancho;
    // Length of the whole line, not of one plane: with MODO_EGA the four planes share it, so 12
    // bytes mean 3 per plane.
    img.bytes = bytes;
    return img;
}

// Random pixels in every plane of longitud bytes, fill bits beyond ancho clear.
Linea planosAzar(int planos, int longitud, int ancho, unsigned semilla) {
    // A fixed seed gives the same line on every run, so a failure can be repeated.
    std::mt19937 gen(semilla);
    // The line always has TAM_LINEA bytes, with plane k starting at k * longitud. The caller must
    // make sure that planos * longitud fits.
    Linea l(TAM_LINEA, 0);
    for (int k = 0; k < planos; ++k)
        for (int i = 0; i < ancho; ++i)
            if (gen() & 1) ponerPixel(&l[k * longitud], i);
    return l;
}

TEST(ByteInvertir, MovesBitKToSevenMinusK) {
    // Covers all 256 values. The byte is changed in place and its own address returned; 0x01, for
    // example, becomes 0x80.
    for (int v = 0; v < 256; ++v) {
        uint8_t b = static_cast<uint8_t>(v);
        ASSERT_EQ(ByteInvertir(&b), &b);
        for (int k = 0; k < 8; ++k) ASSERT_EQ((b >> (7 - k)) & 1, (v >> k) & 1) << v;
    }
}

TEST(Cambiar, ExchangesTwoBytes) {
    uint8_t a = 0x12, b = 0xF0;
    cambiar(&a, &b);
    EXPECT_EQ(a, 0xF0);
    EXPECT_EQ(b, 0x12);
}

TEST(InvertirLinea, KnownLines) {
    struct Caso {
        int16_t modo, ancho, bytes;
        Linea antes, despues;
    };
    // In the 24-pixel line the bytes swap ends and each one is reversed as well: 01h becomes 80h
    // in front, 0Fh becomes F0h in the middle and C0h becomes 03h at the end.
    const Caso casos[] = {
        {MODO_VGA, 4, 4, {1, 2, 3, 4}, {4, 3, 2, 1}},
        {MODO_VGA, 3, 3, {1, 2, 3}, {3, 2, 1}},
        {MODO_VGA, 3, 5, {1, 2, 3, 9, 8}, {3, 2, 1, 9, 8}},  // bytes beyond ancho stay
        {MODO_VGA, 1, 1, {7}, {7}},
        {MODO_MONO, 24, 3, {0xC0, 0x0F, 0x01}, {0x80, 0xF0, 0x03}},
        {MODO_MONO, 8, 1, {0x01}, {0x80}},
        {MODO_MONO, 16, 2, {0x80, 0x03}, {0xC0, 0x01}},
        // Five pixels 1 1 0 1 0 mirror to 0 1 0 1 1; the fill bits follow them.
        {MODO_MONO, 5, 1, {0xD0}, {0x58}},
        {MODO_MONO, 1, 1, {0x80}, {0x80}},
        // Planes of one byte, each mirrored on its own.
        {MODO_EGA, 8, 4, {0x01, 0x80, 0xF0, 0x3C}, {0x80, 0x01, 0x0F, 0x3C}},
        {MODO_EGA, 3, 4, {0x80, 0x40, 0x20, 0xE0}, {0x20, 0x40, 0x80, 0xE0}},
        // Any other layout is left alone.
        {3, 8, 2, {0x01, 0x02}, {0x01, 0x02}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(::testing::Message() << "modo " << caso.modo << " ancho " << caso.ancho);
        const IMAGEN img = disposicion(caso.modo, caso.ancho, caso.bytes);
        Linea l(TAM_LINEA, 0);
        std::copy(caso.antes.begin(), caso.antes.end(), l.begin());
        ASSERT_EQ(VIDEOinvertirLinea(&img, l.data()), l.data());
        EXPECT_EQ(Linea(l.begin(), l.begin() + caso.bytes), caso.despues);
        // The rest of the buffer started at zero and must stay so, which catches writes past the
        // line's bytes.
        for (size_t j = caso.bytes; j < l.size(); ++j) ASSERT_EQ(l[j], 0);
    }
}

// Pixel i of every plane ends on ancho - 1 - i, for lines whose width does
// and does not fill their bytes, and for lines longer than the pixels need.
TEST(InvertirLinea, PackedAndPlanarPixelsMirrorExactly) {
    for (int16_t modo : {MODO_MONO, MODO_EGA}) {
        const int planos = modo == MODO_MONO ? 1 : 4;
        for (int ancho : {1, 5, 7, 8, 9, 17, 33, 100, 255, 640}) {
            // Bytes needed for ancho pixels, rounded up: 17 pixels take 3. The longer planes tried
            // below leave whole spare bytes, so the mirror has to turn around ancho and not around
            // the plane's length.
            const int p = (ancho + 7) / 8;
            for (int longitud : {p, p + 1, p + 3}) {
                if (planos * longitud > TAM_LINEA) continue;
                SCOPED_TRACE(::testing::Message()
                             << "modo " << modo << " ancho " << ancho << " plano " << longitud);
                const Linea antes = planosAzar(planos, longitud, ancho, 17u * ancho + longitud);
                Linea l = antes;
                const IMAGEN img = disposicion(modo, static_cast<int16_t>(ancho),
                                               static_cast<int16_t>(planos * longitud));
                VIDEOinvertirLinea(&img, l.data());
                for (int k = 0; k < planos; ++k) {
                    for (int i = 0; i < ancho; ++i)
                        ASSERT_EQ(bitPixel(&l[k * longitud], ancho - 1 - i), bitPixel(&antes[k * longitud], i))
                            << "plano " << k << " pixel " << i;
                    // Fill bits were clear before and must be clear afterwards, or the second
                    // mirroring would bring them into view.
                    for (int i = ancho; i < longitud * 8; ++i) ASSERT_FALSE(bitPixel(&l[k * longitud], i));
                }
                for (size_t j = planos * longitud; j < l.size(); ++j) ASSERT_EQ(l[j], 0);

                VIDEOinvertirLinea(&img, l.data());
                ASSERT_EQ(l, antes);
            }
        }
    }
}

TEST(InvertirLinea, BytePixelsMirrorAndTwiceRestore) {
    for (int ancho : {1, 2, 5, 8, 17, 640, 1024}) {
        SCOPED_TRACE(ancho);
        Linea antes(TAM_LINEA, 0);
        // The bytes beyond ancho are filled too, so a stray write there shows up. As 13 is odd,
        // any 256 consecutive bytes all differ, and a pixel landing in the wrong place is noticed.
        for (int i = 0; i < TAM_LINEA; ++i) antes[i] = static_cast<uint8_t>(i * 13 + 1);
        Linea l = antes;
        const IMAGEN img = disposicion(MODO_VGA, static_cast<int16_t>(ancho), static_cast<int16_t>(ancho));
        VIDEOinvertirLinea(&img, l.data());
        for (int i = 0; i < ancho; ++i) ASSERT_EQ(l[ancho - 1 - i], antes[i]);
        for (int i = ancho; i < TAM_LINEA; ++i) ASSERT_EQ(l[i], antes[i]);
        VIDEOinvertirLinea(&img, l.data());
        ASSERT_EQ(l, antes);
    }
}

TEST(InvertirLinea, FieldsBeyondALineBufferStayInside) {
    for (int16_t modo : {MODO_MONO, MODO_EGA, MODO_VGA}) {
        // Sizes far too large, zero and negative. No result is compared: the point is that the
        // call returns without touching memory outside the TAM_LINEA bytes of the vector, which a
        // memory checker can confirm.
        for (auto [ancho, bytes] : {std::pair<int16_t, int16_t>{32767, 32767}, {-3, 5}, {0, 0}, {5, -4}}) {
            Linea l(TAM_LINEA, 0xA5);
            const IMAGEN img = disposicion(modo, ancho, bytes);
            VIDEOinvertirLinea(&img, l.data());
        }
    }
}

// Fixture for the tests on whole images. It sets up the emulated memory, selects where images are
// stored and clears the global codigoError, which would otherwise carry over from an earlier test.
class Giro : public ::testing::Test {
protected:
    void SetUp() override {
        pc::xms_configurar({});
        MEMSeleccionar('#');
        ERRORponer(0);
    }
    // Runs even when an ASSERT ends a test early, so a test must keep its live image in img to
    // have it released.
    void TearDown() override { img = MEMliberar(img); }
    IMAGEN* img = nullptr;
};

Lineas numeradas(int alto, int bytes) {
    Lineas lineas;
    for (int fila = 0; fila < alto; ++fila) {
        Linea l(bytes);
        // Rows start 31 apart, so with 9 bytes row 0 holds 0 to 8 and row 1 holds 31 to 39, and no
        // two rows of a small image are alike.
        for (int j = 0; j < bytes; ++j) l[j] = static_cast<uint8_t>(fila * 31 + j);
        lineas.push_back(l);
    }
    return lineas;
}

TEST_F(Giro, HorizontalMirrorsEveryLineInPlace) {
    const Lineas lineas = {{0xC0, 0x0F, 0x01}, {0x01, 0x00, 0x80}, {0xFF, 0x00, 0x00}};
    img = prueba::crearImagen(MODO_MONO, 24, 3, 2, lineas);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(VIDEOinvertirHorizontal(img), img);
    // The middle line is its own mirror image and must come out unchanged; the order of the lines
    // stays as it was.
    const Lineas esperado = {{0x80, 0xF0, 0x03}, {0x01, 0x00, 0x80}, {0x00, 0x00, 0xFF}};
    EXPECT_EQ(prueba::leerLineas(img), esperado);
    EXPECT_EQ(img->modo, MODO_MONO);
    EXPECT_EQ(img->ancho, 24);
    EXPECT_EQ(img->alto, 3);
    EXPECT_EQ(img->bytes, 3);
}

TEST_F(Giro, HorizontalTwiceRestoresEveryLayoutAndWidth) {
    struct Caso {
        int16_t modo, ancho, bytes;
    };
    // Each layout appears with widths that fill their bytes and widths that do not. 61 pixels in
    // 10 bytes, for instance, leave 3 fill bits and 2 spare bytes.
    for (const Caso caso : {Caso{MODO_MONO, 64, 8}, Caso{MODO_MONO, 61, 8}, Caso{MODO_MONO, 61, 10},
                            Caso{MODO_EGA, 64, 32}, Caso{MODO_EGA, 59, 32}, Caso{MODO_EGA, 13, 12},
                            Caso{MODO_VGA, 37, 37}, Caso{MODO_VGA, 36, 40}}) {
        SCOPED_TRACE(::testing::Message() << "modo " << caso.modo << " ancho " << caso.ancho);
        const int planos = caso.modo == MODO_EGA ? 4 : 1;
        Lineas lineas;
        for (int fila = 0; fila < 6; ++fila) {
            Linea l = caso.modo == MODO_VGA ? numeradas(1, caso.bytes)[0]
                                            : planosAzar(planos, caso.bytes / planos, caso.ancho, fila + 1u);
            // planosAzar returns a full TAM_LINEA buffer; it is cut to the image's line length so
            // that it can be compared with what leerLineas gives back.
            l.resize(caso.bytes);
            lineas.push_back(l);
        }
        img = prueba::crearImagen(caso.modo, caso.ancho, caso.bytes, 16, lineas);
        ASSERT_NE(img, nullptr);
        VIDEOinvertirHorizontal(img);
        // Without this check a mirror that did nothing at all would pass the test for restoring
        // the image.
        ASSERT_NE(prueba::leerLineas(img), lineas);
        VIDEOinvertirHorizontal(img);
        EXPECT_EQ(prueba::leerLineas(img), lineas);
        // Released on each round, because the next crearImagen overwrites the pointer.
        img = MEMliberar(img);
    }
}

TEST_F(Giro, VerticalReversesLineOrder) {
    // Odd heights have a middle line that must stay where it is. With three lines starting 0, 31
    // and 62 the result starts 62, 31 and 0; a single line does not change.
    for (int alto : {1, 2, 3, 5, 6}) {
        SCOPED_TRACE(alto);
        const Lineas lineas = numeradas(alto, 9);
        img = prueba::crearImagen(MODO_VGA, 9, 9, 256, lineas);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(VIDEOinvertirVertical(img), img);
        const Lineas esperado(lineas.rbegin(), lineas.rend());
        EXPECT_EQ(prueba::leerLineas(img), esperado);
        img = MEMliberar(img);
    }
}

TEST_F(Giro, NoImageGivesErrorOneAndNull) {
    EXPECT_EQ(VIDEOinvertirHorizontal(nullptr), nullptr);
    EXPECT_EQ(codigoError, 1);
    // Cleared in between, so that the second check cannot be met by the code the first call left
    // behind.
    ERRORponer(0);
    EXPECT_EQ(VIDEOinvertirVertical(nullptr), nullptr);
    EXPECT_EQ(codigoError, 1);
}

}  // namespace
