// Line layout converters, the whole-image layout switch, the image copy and
// the palette byte-order swap.
#include "video/vision.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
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

// Buffers on the heap at exactly TAM_LINEA bytes, so the sanitizer sees any
// access beyond a line buffer. The destination starts dirty to show that the
// converter clears it.
Linea buffer(uint8_t relleno = 0) { return Linea(TAM_LINEA, relleno); }

// Only the first n bytes are random, in 0..maximo; the tail stays zero, so a result can be
// compared over the whole buffer and the comparison also proves the converter cleared its end. The
// fixed seed makes a failing run repeatable. n must not exceed TAM_LINEA, since v[i] is unchecked.
Linea azar(int n, int maximo, unsigned semilla) {
    std::mt19937 gen(semilla);
    std::uniform_int_distribution<int> d(0, maximo);
    Linea v(TAM_LINEA, 0);
    for (int i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(d(gen));
    return v;
}

// Rounds up, so a partly filled last byte still counts: 8 pixels take 1 byte, 9 take 2, 17 take 3.
int bytesPlano(int ancho) { return (ancho + 7) / 8; }

// Four planes of P bytes built pixel by pixel from colour indices.
Linea planos(const Linea& pixeles, int ancho) {
    Linea l = buffer();
    const int p = bytesPlano(ancho);
    // Bit k of a colour goes to plane k, which starts at byte k * p. With 10 pixels p is 2, so
    // colour 10 (binary 1010) at pixel 9 sets a bit in bytes 3 and 7, the second bytes of planes 1
    // and 3.
    for (int i = 0; i < ancho; ++i)
        for (int k = 0; k < 4; ++k)
            if (pixeles[i] & (1 << k)) ponerPixel(&l[k * p], i);
    return l;
}

// ASSERT_EQ leaves this helper at the first dirty byte, but the calling test goes on. If desde
// equals the buffer size the loop does nothing and the check passes.
void esperarCerosDesde(const Linea& l, size_t desde) {
    for (size_t j = desde; j < l.size(); ++j) ASSERT_EQ(l[j], 0) << "byte " << j;
}

// Widths 1 and 5 stay inside one byte, 8 fills it exactly, 17 and 33 spill one pixel into a new
// byte, 100 ends halfway through a byte, and 640 and 1024 are long lines of whole bytes.
const int kAnchos[] = {1, 5, 8, 17, 33, 100, 640, 1024};

TEST(ConversoresDeLinea, MONOaVGAKnownLine) {
    Linea origen = buffer();
    // The leftmost pixel is the high bit: 0xA5 is 10100101, which gives the first eight expected
    // values, and the top bit of 0x80 gives the ninth.
    origen[0] = 0xA5;
    origen[1] = 0x80;
    origen[2] = 0xFF;  // beyond the 9 pixels: ignored
    Linea destino = buffer(0xEE);
    MONOaVGA(origen.data(), destino.data(), 9);
    const Linea esperado = {1, 0, 1, 0, 0, 1, 0, 1, 1};
    EXPECT_EQ(Linea(destino.begin(), destino.begin() + 9), esperado);
    esperarCerosDesde(destino, 9);
}

TEST(ConversoresDeLinea, VGAaMONOSetsEveryNonZeroByte) {
    Linea origen = buffer();
    // The first eight pixels read as 01011000, hence 0x58. Pixel 8 is non-zero and lands alone in
    // the top bit of the next byte, hence 0x80.
    const Linea pixeles = {0, 5, 0, 255, 1, 0, 0, 0, 7};
    std::copy(pixeles.begin(), pixeles.end(), origen.begin());
    origen[9] = 3;  // beyond the 9 pixels: ignored
    Linea destino = buffer(0xEE);
    VGAaMONO(origen.data(), destino.data(), 9);
    EXPECT_EQ(destino[0], 0x58);
    EXPECT_EQ(destino[1], 0x80);
    esperarCerosDesde(destino, 2);
}

TEST(ConversoresDeLinea, BitsToBytesAndBackForEveryWidth) {
    for (int ancho : kAnchos) {
        SCOPED_TRACE(ancho);
        // Values 0 to 3 mix zeros with non-zero values other than 1, so a converter that copied
        // just the low bit would fail on a 2.
        const Linea pixeles = azar(ancho, 3, 100 + ancho);
        Linea bits = buffer(0xEE);
        VGAaMONO(pixeles.data(), bits.data(), static_cast<int16_t>(ancho));
        for (int i = 0; i < ancho; ++i) ASSERT_EQ(bitPixel(bits.data(), i), pixeles[i] != 0) << i;
        // The padding after the last pixel must be clear too. At width 17 the line takes 3 bytes,
        // and bits 17 to 23 belong to no pixel.
        for (int i = ancho; i < bytesPlano(ancho) * 8; ++i) ASSERT_FALSE(bitPixel(bits.data(), i));
        esperarCerosDesde(bits, bytesPlano(ancho));

        Linea bytes = buffer(0xEE);
        MONOaVGA(bits.data(), bytes.data(), static_cast<int16_t>(ancho));
        // The trip through bits keeps just zero or non-zero, so an original 3 comes back as 1 and
        // the comparison is not with pixeles itself.
        for (int i = 0; i < ancho; ++i) ASSERT_EQ(bytes[i], pixeles[i] != 0 ? 1 : 0) << i;
        esperarCerosDesde(bytes, ancho);
    }
}

TEST(ConversoresDeLinea, EGAaVGAKnownLine) {
    // Ten pixels, two bytes per plane.
    Linea origen = buffer();
    // Two bytes per plane, plane 0 first and worth 1, plane 3 last and worth 8. Pixel 0 is set in
    // planes 0 and 3, giving 9; pixels 4 to 7 in planes 0 and 1, giving 3; pixel 9 in planes 1 and
    // 3, giving 10.
    const uint8_t planosConocidos[] = {0xFF, 0x00, 0x0F, 0xC0, 0x00, 0x00, 0x80, 0x40};
    std::copy(std::begin(planosConocidos), std::end(planosConocidos), origen.begin());
    Linea destino = buffer(0xEE);
    EGAaVGA(origen.data(), destino.data(), 10);
    const Linea esperado = {9, 1, 1, 1, 3, 3, 3, 3, 2, 10};
    EXPECT_EQ(Linea(destino.begin(), destino.begin() + 10), esperado);
    esperarCerosDesde(destino, 10);

    Linea vuelta = buffer(0xEE);
    VGAaEGA(destino.data(), vuelta.data(), 10);
    // Eight bytes are the four planes of two bytes each; converting back must give the same bits,
    // with the six unused pixels of each plane clear.
    EXPECT_EQ(Linea(vuelta.begin(), vuelta.begin() + 8),
              Linea(std::begin(planosConocidos), std::end(planosConocidos)));
    esperarCerosDesde(vuelta, 8);
}

TEST(ConversoresDeLinea, PlanesAndBytesRoundTripForEveryWidth) {
    for (int ancho : kAnchos) {
        SCOPED_TRACE(ancho);
        const Linea pixeles = azar(ancho, 15, 200 + ancho);
        Linea plan = buffer(0xEE);
        VGAaEGA(pixeles.data(), plan.data(), static_cast<int16_t>(ancho));
        const Linea esperado = planos(pixeles, ancho);
        // Compares the full buffer, so this one line checks the position of the planes, their bits
        // and the zeros behind the last plane. The expected planes come from planos, which does
        // not use the converters.
        ASSERT_EQ(plan, esperado);

        Linea vuelta = buffer(0xEE);
        EGAaVGA(plan.data(), vuelta.data(), static_cast<int16_t>(ancho));
        // pixeles has a zero tail from azar, so equality also shows that the bytes past the width
        // were cleared.
        ASSERT_EQ(vuelta, pixeles);
    }
}

TEST(ConversoresDeLinea, ValuesAboveFifteenLoseBitsFourToSeven) {
    for (int ancho : kAnchos) {
        SCOPED_TRACE(ancho);
        // The full byte range is used on purpose: four planes have room for four bits, so 0xF7
        // must return as 0x07 without disturbing its neighbours.
        const Linea pixeles = azar(ancho, 255, 300 + ancho);
        Linea plan = buffer(0xEE);
        VGAaEGA(pixeles.data(), plan.data(), static_cast<int16_t>(ancho));
        Linea vuelta = buffer(0xEE);
        EGAaVGA(plan.data(), vuelta.data(), static_cast<int16_t>(ancho));
        for (int i = 0; i < ancho; ++i) ASSERT_EQ(vuelta[i], pixeles[i] & 0x0F) << i;
        esperarCerosDesde(vuelta, ancho);
    }
}

TEST(ConversoresDeLinea, WidthOneUsesOneBytePerPlane) {
    Linea pixel = buffer();
    // 0x0B is binary 1011, so planes 0, 1 and 3 get the top bit and plane 2 stays empty. With one
    // pixel each plane is one byte long, and the four planes sit in bytes 0 to 3.
    pixel[0] = 0x0B;
    Linea plan = buffer(0xEE);
    VGAaEGA(pixel.data(), plan.data(), 1);
    const Linea esperado = {0x80, 0x80, 0x00, 0x80};
    EXPECT_EQ(Linea(plan.begin(), plan.begin() + 4), esperado);
    esperarCerosDesde(plan, 4);

    Linea bits = buffer(0xEE);
    VGAaMONO(pixel.data(), bits.data(), 1);
    EXPECT_EQ(bits[0], 0x80);
    esperarCerosDesde(bits, 1);
}

TEST(ConversoresDeLinea, EGAdePlanoaPixelPacksNibbles) {
    Linea origen = buffer();
    const uint8_t planosConocidos[] = {0xFF, 0x00, 0x0F, 0xC0, 0x00, 0x00, 0x80, 0x40};
    std::copy(std::begin(planosConocidos), std::end(planosConocidos), origen.begin());
    Linea destino = buffer(0xEE);
    EGAdePlanoaPixel(origen.data(), destino.data(), 10);
    // Two pixels share a byte, the left one in the high nibble. The same planes decode to 9, 1, 1,
    // 1, 3, 3, 3, 3, 2, 10, which pack to 0x91, 0x11, 0x33, 0x33 and 0x2A.
    const Linea esperado = {0x91, 0x11, 0x33, 0x33, 0x2A};
    EXPECT_EQ(Linea(destino.begin(), destino.begin() + 5), esperado);
    esperarCerosDesde(destino, 5);

    // An odd width leaves the low nibble of the last byte clear.
    EGAdePlanoaPixel(origen.data(), destino.data(), 9);
    // destino is not refilled between the two calls, so byte 4 still held 0x2A. Reading 0x20 shows
    // that the second call removed the old tenth pixel as well as writing the ninth.
    EXPECT_EQ(destino[4], 0x20);
    esperarCerosDesde(destino, 5);
}

TEST(ConversoresDeLinea, EGAdePlanoaPixelMatchesPixelValues) {
    for (int ancho : kAnchos) {
        SCOPED_TRACE(ancho);
        const Linea pixeles = azar(ancho, 15, 400 + ancho);
        const Linea plan = planos(pixeles, ancho);
        Linea destino = buffer(0xEE);
        EGAdePlanoaPixel(plan.data(), destino.data(), static_cast<int16_t>(ancho));
        for (int i = 0; i < ancho; ++i) {
            // Even pixels sit in the high nibble and odd ones in the low nibble, so pixel 5 is the
            // low half of byte 2.
            const int nibble = (i % 2 == 0) ? destino[i / 2] >> 4 : destino[i / 2] & 0x0F;
            ASSERT_EQ(nibble, pixeles[i]) << i;
        }
        if (ancho % 2 != 0) {
            ASSERT_EQ(destino[ancho / 2] & 0x0F, 0);
        }
        // Two pixels a byte, rounded up: 5 pixels use 3 bytes, and the zeros must start at byte 3.
        esperarCerosDesde(destino, (ancho + 1) / 2);
    }
}

TEST(ConversoresDeLinea, EightPlanesKnownLine) {
    // Eight pixels: one byte per plane, plane 0 the most significant bit.
    Linea plan = buffer();
    // Plane k carries bit 7 - k of the pixel, the reverse of the four-plane layout, where plane 0
    // is the lowest bit. Plane 3 is therefore worth 0x10, and its byte 0x10 selects pixel 3, so
    // pixel 3 becomes 0x10.
    plan[0] = 0x80;  // plane 0, pixel 0
    plan[7] = 0x01;  // plane 7, pixel 7
    plan[3] = 0x10;  // plane 3, pixel 3
    Linea destino = buffer(0xEE);
    VGAdePlanoaPixel(plan.data(), destino.data(), 8);
    const Linea esperado = {0x80, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(Linea(destino.begin(), destino.begin() + 8), esperado);
    esperarCerosDesde(destino, 8);

    Linea vuelta = buffer(0xEE);
    VGAdePixelaPlano(destino.data(), vuelta.data(), 8);
    EXPECT_EQ(vuelta, plan);
}

TEST(ConversoresDeLinea, EightPlanesRoundTripForWholeBytes) {
    // Multiples of 8 only, so that ancho / 8 is the exact plane length. At 1024 the eight planes
    // of 128 bytes fill the line completely and no tail is left to check.
    for (int ancho : {8, 16, 64, 640, 1024}) {
        SCOPED_TRACE(ancho);
        const Linea pixeles = azar(ancho, 255, 500 + ancho);
        Linea plan = buffer(0xEE);
        VGAdePixelaPlano(pixeles.data(), plan.data(), static_cast<int16_t>(ancho));
        const int q = ancho / 8;
        // Tests each bit against the source value before the return trip; a round trip alone would
        // also pass if both converters used the same wrong plane order.
        for (int i = 0; i < ancho; ++i)
            for (int k = 0; k < 8; ++k)
                ASSERT_EQ(bitPixel(&plan[k * q], i), (pixeles[i] >> (7 - k)) & 1) << i << " " << k;
        esperarCerosDesde(plan, 8 * q);

        Linea vuelta = buffer(0xEE);
        VGAdePlanoaPixel(plan.data(), vuelta.data(), static_cast<int16_t>(ancho));
        ASSERT_EQ(vuelta, pixeles);
    }
}

// Widths no line buffer can hold, and widths below one pixel: every
// converter clears its destination and stays inside both buffers.
TEST(ConversoresDeLinea, WidthsOutsideALineBufferStayInside) {
    using Conversor = void (*)(const uint8_t*, uint8_t*, int16_t);
    // The converters share one signature, so a table of pointers puts each of them through the
    // same widths.
    const Conversor conversores[] = {MONOaVGA, VGAaMONO, EGAaVGA, VGAaEGA,
                                     EGAdePlanoaPixel, VGAdePlanoaPixel, VGAdePixelaPlano};
    // At a byte per pixel 1025 is one byte too long; at 2049 four planes need 4 * 257 = 1028
    // bytes; 8192 bits fill exactly 1024 bytes; 32767 is the largest int16_t.
    for (int16_t ancho : {int16_t{0}, int16_t{-7}, int16_t{1025}, int16_t{2049}, int16_t{8192},
                          int16_t{32767}}) {
        for (Conversor convertir : conversores) {
            const Linea origen = buffer(0xFF);
            Linea destino = buffer(0xEE);
            convertir(origen.data(), destino.data(), ancho);
            // The contents are compared just for widths of zero or less, where the whole line must
            // be zero. For larger widths the check is that no access leaves the exactly sized heap
            // buffers.
            if (ancho <= 0) esperarCerosDesde(destino, 0);
        }
    }
}

TEST(Paleta, InvertirSwapsFirstAndThirdByteAndTwiceRestores) {
    std::vector<uint8_t> paleta(256 * 3);
    // Neighbouring bytes differ by 7 modulo 256, so the first and third byte of an entry are never
    // equal and a missing swap shows.
    for (size_t j = 0; j < paleta.size(); ++j) paleta[j] = static_cast<uint8_t>(j * 7 + 3);
    const auto original = paleta;

    EXPECT_EQ(VIDEOinvertirPaleta(paleta.data(), 2), paleta.data());
    const std::vector<uint8_t> dos = {original[2], original[1], original[0],
                                      original[5], original[4], original[3]};
    EXPECT_EQ(std::vector<uint8_t>(paleta.begin(), paleta.begin() + 6), dos);
    // The count is in entries, not bytes: with 2, just the first 6 bytes change and the other 254
    // entries keep their order.
    EXPECT_TRUE(std::equal(paleta.begin() + 6, paleta.end(), original.begin() + 6));

    VIDEOinvertirPaleta(paleta.data(), 2);
    EXPECT_EQ(paleta, original);
    VIDEOinvertirPaleta(paleta.data(), 256);
    VIDEOinvertirPaleta(paleta.data(), 256);
    EXPECT_EQ(paleta, original);
}

// Whole images, in extended memory.
class Imagenes : public ::testing::Test {
protected:
    // agotarHandles keeps the blocks it takes, so the driver is configured anew before each test.
    // The error code is cleared because several tests expect 0 after a success.
    void SetUp() override {
        pc::xms_configurar({});
        MEMSeleccionar('#');
        ERRORponer(0);
    }
    void TearDown() override {
        for (IMAGEN*& img : vivas) img = MEMliberar(img);
    }
    // Images created here are released at the end of the test; a test that
    // hands one to VIDEOvision replaces the entry with the result.
    IMAGEN*& guardar(IMAGEN* img) {
        vivas.push_back(img);
        return vivas.back();
    }
    // Returns a reference to the entry in vivas, so that img = VIDEOvision(img) updates the
    // pointer TearDown will release. EXPECT_NE is used because ASSERT_NE cannot appear in a
    // function that returns a value.
    IMAGEN*& crear(int16_t modo, int16_t ancho, int16_t bytes, int16_t colores, const Lineas& lineas) {
        IMAGEN* img = prueba::crearImagen(modo, ancho, bytes, colores, lineas);
        EXPECT_NE(img, nullptr);
        return guardar(img);
    }
    // A vector could move its elements on push_back and leave dangling references; the copy test
    // holds img while guardar adds a second entry.
    std::deque<IMAGEN*> vivas;  // references stay valid as it grows
};

// ancho is the number of bytes in a line, which equals the pixels just for byte images: the packed
// image 1100 pixels wide passes 138. Each row has its own seed, so swapped rows would be noticed.
Lineas lineasAzar(int alto, int ancho, int maximo, unsigned semilla) {
    Lineas lineas;
    for (int fila = 0; fila < alto; ++fila) {
        Linea l = azar(ancho, maximo, semilla + fila);
        // azar returns TAM_LINEA bytes; the line is cut to its real length so that it can equal
        // what leerLineas reads back.
        l.resize(ancho);
        lineas.push_back(l);
    }
    return lineas;
}

// The three components of an entry differ by one and so do neighbouring entries at their ends, so
// a swapped component or a shifted entry changes the comparison. Values wrap modulo 256.
void ponerPaleta(IMAGEN* img, uint8_t base) {
    img->paletaPropia = 1;
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) img->paleta[i][c] = static_cast<uint8_t>(base + i * 3 + c);
}

// Checks what a conversion must carry over. modo and bytes are left out because a layout switch
// changes them.
void esperarCabecera(const IMAGEN* n, const IMAGEN& antes) {
    EXPECT_STREQ(n->nombre, antes.nombre);
    EXPECT_EQ(n->formato, antes.formato);
    EXPECT_EQ(n->ancho, antes.ancho);
    EXPECT_EQ(n->alto, antes.alto);
    EXPECT_EQ(n->colores, antes.colores);
}

// The record is exactly as it was: header, storage and the whole palette.
void esperarIntacta(const IMAGEN* img, const IMAGEN& antes) {
    // antes is a copy of the record, not of the pixels: it shows that the handle is the same, and
    // callers compare the lines separately.
    esperarCabecera(img, antes);
    EXPECT_EQ(img->modo, antes.modo);
    EXPECT_EQ(img->bytes, antes.bytes);
    EXPECT_EQ(img->paletaPropia, antes.paletaPropia);
    EXPECT_EQ(img->memoria.xms.handle, antes.memoria.xms.handle);
    EXPECT_EQ(std::memcmp(img->paleta, antes.paleta, sizeof antes.paleta), 0);
}

TEST_F(Imagenes, SixteenColourBytesToPlanesAndBackForEveryWidth) {
    for (int ancho : kAnchos) {
        SCOPED_TRACE(ancho);
        const Lineas lineas = lineasAzar(3, ancho, 15, 600 + ancho);
        IMAGEN*& img = crear(MODO_VGA, static_cast<int16_t>(ancho), static_cast<int16_t>(ancho), 16, lineas);
        ponerPaleta(img, 11);
        img->formato = FORMATO_GIF;
        // Copied by value because VIDEOvision may hand back a different record, after which the
        // old pointer must not be read.
        const IMAGEN antes = *img;

        img = VIDEOvision(img);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(codigoError, 0);
        EXPECT_EQ(img->modo, MODO_EGA);
        EXPECT_EQ(img->bytes, 4 * bytesPlano(ancho));
        EXPECT_EQ(img->paletaPropia, 1);
        esperarCabecera(img, antes);
        // Compares 48 bytes, the entries of the 16 colours the image uses; the rest of the palette
        // is not checked here.
        EXPECT_EQ(std::memcmp(img->paleta, antes.paleta, 16 * 3), 0);
        for (int16_t fila = 0; fila < 3; ++fila) {
            Linea esperado = planos(lineas[fila], ancho);
            esperado.resize(img->bytes);
            ASSERT_EQ(prueba::leerLinea(img, fila), esperado) << fila;
        }

        // The direction follows from the current layout, so the same call now turns planes into
        // bytes. With pixels of 0 to 15 nothing is lost and the lines must match exactly.
        img = VIDEOvision(img);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->modo, MODO_VGA);
        EXPECT_EQ(img->bytes, ancho);
        esperarCabecera(img, antes);
        EXPECT_EQ(std::memcmp(img->paleta, antes.paleta, 16 * 3), 0);
        EXPECT_EQ(prueba::leerLineas(img), lineas);
    }
}

TEST_F(Imagenes, ByteImageColourCountChoosesTheLayout) {
    struct Caso {
        int16_t colores;
        int16_t modo;
    };
    // The counts lie on both sides of each limit: up to 2 colours gives bits, 3 to 16 gives four
    // planes.
    for (const Caso caso : {Caso{1, MODO_MONO}, Caso{2, MODO_MONO}, Caso{3, MODO_EGA}, Caso{16, MODO_EGA}}) {
        SCOPED_TRACE(caso.colores);
        IMAGEN*& img = crear(MODO_VGA, 17, 20, caso.colores, lineasAzar(2, 17, 1, 700));
        img = VIDEOvision(img);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->modo, caso.modo);
        // The new line length for 17 pixels is 3 bytes as bits, and 4 * 3 = 12 in four planes.
        EXPECT_EQ(img->bytes, caso.modo == MODO_MONO ? 3 : 12);
        EXPECT_EQ(img->colores, caso.colores);
        EXPECT_EQ(img->paletaPropia, 0);
    }
}

TEST_F(Imagenes, TwoColourBytesBecomeBitsSetWhereNonZero) {
    // Pixels run up to 255 although the image declares two colours, to show that any non-zero byte
    // sets its bit.
    const Lineas lineas = lineasAzar(4, 33, 255, 800);
    IMAGEN*& img = crear(MODO_VGA, 33, 33, 2, lineas);
    img = VIDEOvision(img);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->modo, MODO_MONO);
    ASSERT_EQ(img->bytes, 5);
    for (int16_t fila = 0; fila < 4; ++fila) {
        const Linea bits = prueba::leerLinea(img, fila);
        for (int i = 0; i < 33; ++i) ASSERT_EQ(bitPixel(bits.data(), i), lineas[fila][i] != 0);
        for (int i = 33; i < 40; ++i) ASSERT_FALSE(bitPixel(bits.data(), i));
    }
}

TEST_F(Imagenes, MonoBecomesBlackAndWhiteBytesWithItsOwnPalette) {
    // At 17 pixels just the top bit of the third byte counts, so the 0xFF in row 0 adds a single 1
    // and the 0x00 in row 1 a single 0.
    Lineas lineas = {{0xA5, 0x80, 0xFF}, {0x00, 0xFF, 0x00}};
    IMAGEN*& img = crear(MODO_MONO, 17, 3, 2, lineas);
    ponerPaleta(img, 40);
    img->paletaPropia = 0;  // whatever its palette held, the result is black and white
    img = VIDEOvision(img);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->modo, MODO_VGA);
    EXPECT_EQ(img->bytes, 17);
    EXPECT_EQ(img->paletaPropia, 1);
    const uint8_t negroBlanco[2][3] = {{0, 0, 0}, {255, 255, 255}};
    EXPECT_EQ(std::memcmp(img->paleta, negroBlanco, sizeof negroBlanco), 0);
    const Lineas esperado = {{1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1},
                             {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0}};
    EXPECT_EQ(prueba::leerLineas(img), esperado);
}

TEST_F(Imagenes, MoreThanSixteenColoursAreRefusedAndTheImageKept) {
    // 17 is the first count that four planes cannot hold, and 256 is the usual full count of a
    // byte image.
    for (int16_t colores : {int16_t{17}, int16_t{256}}) {
        SCOPED_TRACE(colores);
        const Lineas lineas = lineasAzar(3, 20, 255, 900);
        IMAGEN*& img = crear(MODO_VGA, 20, 20, colores, lineas);
        ponerPaleta(img, 5);
        const IMAGEN antes = *img;
        // The earlier round of the loop left error 2 behind; without this reset the second check
        // could pass on the old value.
        ERRORponer(0);
        IMAGEN* resultado = VIDEOvision(img);
        EXPECT_EQ(resultado, img);
        EXPECT_EQ(codigoError, 2);
        esperarIntacta(img, antes);
        EXPECT_EQ(prueba::leerLineas(img), lineas);
    }
}

TEST_F(Imagenes, FailedReservationReturnsTheSameImage) {
    // A packed image wider than a stored line can be in bytes: the
    // byte-per-pixel copy cannot be reserved.
    const Lineas lineas = lineasAzar(2, 138, 255, 1000);
    // 1100 pixels fit in 138 bytes as bits, but at a byte each they need 1100, more than the 1024
    // of a line.
    IMAGEN*& img = crear(MODO_MONO, 1100, 138, 2, lineas);
    const IMAGEN antes = *img;
    IMAGEN* resultado = VIDEOvision(img);
    EXPECT_EQ(resultado, img);
    EXPECT_EQ(codigoError, 2);
    esperarIntacta(img, antes);
    EXPECT_EQ(prueba::leerLineas(img), lineas);
}

TEST_F(Imagenes, NoImageGivesErrorOne) {
    EXPECT_EQ(VIDEOvision(nullptr), nullptr);
    EXPECT_EQ(codigoError, 1);
    // Cleared between the calls, so that the second error 1 must come from IMAGENduplicar.
    ERRORponer(0);
    EXPECT_EQ(IMAGENduplicar(nullptr), nullptr);
    EXPECT_EQ(codigoError, 1);
}

TEST_F(Imagenes, DuplicarCopiesHeaderPaletteAndLines) {
    for (int16_t modo : {MODO_MONO, MODO_EGA, MODO_VGA}) {
        SCOPED_TRACE(modo);
        const Lineas lineas = lineasAzar(5, 24, 255, 1100 + modo);
        // 24 bytes match a width of 61 in none of the layouts, which would need 8, 32 or 61. The
        // copy must therefore go by the stored line length, not work it out from the width.
        IMAGEN*& img = crear(modo, 61, 24, 16, lineas);
        ponerPaleta(img, 9);
        std::strcpy(img->nombre, "C:\\FOTOS\\UNA.GIF");
        img->formato = FORMATO_GIF;
        const IMAGEN antes = *img;

        IMAGEN*& copia = guardar(IMAGENduplicar(img));
        ASSERT_NE(copia, nullptr);
        ASSERT_NE(copia, img);
        EXPECT_EQ(codigoError, 0);
        esperarCabecera(copia, antes);
        EXPECT_EQ(copia->modo, modo);
        EXPECT_EQ(copia->bytes, 24);
        EXPECT_EQ(copia->paletaPropia, 1);
        EXPECT_EQ(std::memcmp(copia->paleta, antes.paleta, 16 * 3), 0);
        EXPECT_EQ(prueba::leerLineas(copia), lineas);

        // The copy has storage of its own; the source is untouched.
        const Linea otra(24, 0x5A);
        MEMescribir(otra.data(), 0, copia);
        esperarIntacta(img, antes);
        EXPECT_EQ(prueba::leerLineas(img), lineas);
    }
}

// The driver has no block left for the new image.
void agotarHandles() {
    pc::RegistrosXMS r;
    for (;;) {
        r = {};
        // XMS function 09h, with the number in AH, reserves DX kilobytes and returns AX = 0 when
        // refused. The registers are set again each time because the call answers in them. Nothing
        // is freed, so the loop ends once the driver runs out.
        r.ax = 0x0900;
        r.dx = 1;
        pc::xms_entrada(r);
        if (r.ax == 0) break;
    }
}

TEST_F(Imagenes, DuplicarFailedReservationGivesErrorTwo) {
    const Lineas lineas = lineasAzar(2, 8, 1, 1200);
    IMAGEN*& img = crear(MODO_VGA, 8, 8, 2, lineas);
    // Must come after crear, which needs a block of its own.
    agotarHandles();
    EXPECT_EQ(IMAGENduplicar(img), nullptr);
    EXPECT_EQ(codigoError, 2);
    EXPECT_EQ(prueba::leerLineas(img), lineas);
}

TEST_F(Imagenes, VisionWithTheDriverRefusingReturnsTheSameImage) {
    const Lineas lineas = lineasAzar(3, 40, 15, 1300);
    IMAGEN*& img = crear(MODO_VGA, 40, 40, 16, lineas);
    ponerPaleta(img, 3);
    const IMAGEN antes = *img;
    // A 16-colour byte image would normally become planes; here the new block is refused, so the
    // caller must get its own record back with storage, palette and lines unchanged.
    agotarHandles();
    EXPECT_EQ(VIDEOvision(img), img);
    EXPECT_EQ(codigoError, 2);
    esperarIntacta(img, antes);
    EXPECT_EQ(prueba::leerLineas(img), lineas);
}

}  // namespace
