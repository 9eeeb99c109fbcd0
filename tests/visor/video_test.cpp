// The image viewer: what reaches display memory and the colour registers for
// each layout, the panning keys, leaving, and the screen left behind; and
// graphics start-up, the grey ramp and palette loading.
#include "video/video.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "comun/entrada.h"
#include "comun/imagen_prueba.h"
#include "comun/pantalla.h"
#include "pc/bgi.h"
#include "pc/vga.h"
#include "shell/error.h"

namespace {

using prueba::Linea;
using prueba::Lineas;

// Bytes that differ from line to line and along a line, so that a window at
// the wrong offset cannot match by chance.
uint8_t patron(int fila, int j) {
    // The products wrap modulo 2^32, which is well defined for unsigned values. j + 1 keeps the
    // first byte of row 0 from hashing zero. In the last line the product is taken before the
    // shift, so the result is its top byte.
    uint32_t h = static_cast<uint32_t>(fila) * 2654435761u ^ static_cast<uint32_t>(j + 1) * 40503u;
    h ^= h >> 15;
    return static_cast<uint8_t>(h * 2246822519u >> 24);
}

// bytes is the stored length of a line, planes included: an 800-pixel image in four planes asks
// for 400.
Lineas lineas_patron(int alto, int bytes) {
    Lineas l(static_cast<size_t>(alto), Linea(static_cast<size_t>(bytes)));
    for (int r = 0; r < alto; ++r)
        for (int j = 0; j < bytes; ++j) l[r][j] = patron(r, j);
    return l;
}

// Byte c of screen row s in the 16-colour mode, as the bits of plane k.
uint8_t byte_plano(int s, int c, int k) {
    // Rebuilds a stored byte from eight displayed pixels, the leftmost as the high bit, so it can
    // be compared directly with image data. Column c = 1 covers pixels 8 to 15.
    uint8_t v = 0;
    for (int b = 0; b < 8; ++b)
        if ((pc::vga_pixel(8 * c + b, s) >> k) & 1) v |= static_cast<uint8_t>(0x80 >> b);
    return v;
}

// The defaulted comparison covers both arrays, so one == tells whether any of the 16 attribute
// registers or 256 colour registers changed.
struct Registros {
    std::array<uint8_t, 16> atributos{};
    std::array<std::array<uint8_t, 3>, 256> dac{};
    bool operator==(const Registros&) const = default;
};

// In 16-colour modes a pixel value selects an attribute register, whose value selects the colour
// register, so both sets are needed to describe what is displayed.
Registros registros() {
    Registros r;
    for (int i = 0; i < 16; ++i) r.atributos[i] = pc::vga_atributo(i);
    for (int i = 0; i < 256; ++i) pc::vga_dac(i, &r.dac[i][0], &r.dac[i][1], &r.dac[i][2]);
    return r;
}

// Components come back in the 6-bit range of the hardware, 0 to 63, not 0 to 255.
std::array<uint8_t, 3> dac(int i) {
    std::array<uint8_t, 3> c{};
    pc::vga_dac(i, &c[0], &c[1], &c[2]);
    return c;
}

// Looks at pixel values, not at colours, and covers 640 by 480, so it suits the 16-colour screen
// and not mode 13h.
bool pantalla_negra() {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (pc::vga_pixel(x, y) != 0) return false;
    return true;
}

class Visor : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. inicial is read after the graphics
    // start, so it holds the default palette that the viewer must restore on leaving.
    void SetUp() override {
        entrada::iniciar();
        ASSERT_EQ(prueba::iniciar_graficos(), pc::grOk);
        ASSERT_EQ(MEMSeleccionar('#'), MEM_XMS);
        codigoError = 0;
        inicial = registros();
    }
    void TearDown() override {
        img = MEMliberar(img);
        codigoError = 0;
    }

    // Releases the previous image first, so a test can call it repeatedly. A failed ASSERT_NE
    // returns from this helper but does not stop the test that called it.
    void crear(int16_t modo, int ancho, int bytes, int16_t colores, const Lineas& lineas) {
        img = MEMliberar(img);
        img = prueba::crearImagen(modo, static_cast<int16_t>(ancho), static_cast<int16_t>(bytes), colores, lineas);
        ASSERT_NE(img, nullptr);
    }

    // Views the image with the scripted keys and stops it while it waits for
    // more, so that the window can be looked at.
    void ver_con(const std::vector<uint16_t>& teclas) {
        // Starts a fresh script, so no key from an earlier view is left over and several views can
        // follow each other in one test.
        entrada::iniciar();
        for (uint16_t k : teclas) entrada::tecla(k);
        // SinEntrada is thrown when the viewer asks for input after the script has run out. It
        // leaves the last window on the screen, and an empty queue confirms that all the keys were
        // consumed.
        EXPECT_THROW(VIDEOver(img), entrada::SinEntrada);
        EXPECT_EQ(entrada::quedan(), 0u);
    }

    // The 16-colour screen shows a monochrome image with its top-left
    // corner at pixel column x of line y: rows 0, 1 and the last one drawn.
    void ventana_mono(const Lineas& lineas, int x, int y) {
        // At most 480 rows are drawn; for a shorter image the rows from n down must be black.
        const int n = std::min<int>(img->alto, 480);
        for (int s : {0, 1, n - 1}) {
            for (int c = 0; c < 80; ++c) {
                // The window starts on a whole byte, so a column that is not a multiple of 8 is
                // rounded down: x = 353 gives byte 44, which is pixel 352.
                const int j = x / 8 + c;
                const uint8_t esperado = j < img->bytes && c < img->bytes ? lineas[y + s][j] : 0;
                // A set bit appears as colour 15, which has all four bits on, so planes 0 and 3
                // must both equal the image byte.
                ASSERT_EQ(byte_plano(s, c, 0), esperado) << "row " << s << " byte " << c;
                ASSERT_EQ(byte_plano(s, c, 3), esperado) << "row " << s << " byte " << c;
            }
        }
        // Every seventh byte is enough to notice leftovers and keeps the pixel-by-pixel reading
        // short.
        for (int s = n; s < 480; ++s)
            for (int c = 0; c < 80; c += 7) ASSERT_EQ(byte_plano(s, c, 0), 0) << "row " << s;
    }

    IMAGEN* img = nullptr;
    Registros inicial;
};

// --- Monochrome: placement and panning ---------------------------------------

TEST_F(Visor, SmallImageAtTopLeftRestBlackAndNoKeyMovesIt) {
    const Lineas lineas = lineas_patron(50, 13);
    crear(MODO_MONO, 100, 13, 2, lineas);
    ver_con({});
    ventana_mono(lineas, 0, 0);
    // Pixel 7 is the low bit of byte 0; the full pixel value confirms that a set bit is 15 and not
    // just planes 0 and 3.
    EXPECT_EQ(pc::vga_pixel(7, 0), (lineas[0][0] & 1) ? 15 : 0);
    // The image is smaller than the screen both ways, so the furthest offset is zero and even End
    // must leave the window at the corner.
    for (uint16_t k : {entrada::DERECHA, entrada::ABAJO, entrada::FIN, entrada::AVPAG}) {
        SCOPED_TRACE(k);
        ver_con({k});
        ventana_mono(lineas, 0, 0);
    }
}

TEST_F(Visor, PanningKeys) {
    struct Caso {
        const char* nombre;
        int ancho, alto;
        std::vector<uint16_t> teclas;
        int x, y;
    };
    using namespace entrada;
    // The furthest corner is the image size less 640 by 480: 1024 by 600 gives 384, 120. An arrow
    // moves 8 pixels, so 14 downs reach 112 and 15 reach 120, while 48 rights reach 384. At width
    // 1001 End gives 361 and one step left 353. The page keys move y alone and stop at the edges.
    const std::vector<Caso> casos = {
        {"start", 1024, 600, {}, 0, 0},
        {"at the corner nothing goes back", 1024, 600, {ARRIBA, IZQUIERDA, INICIO, REPAG}, 0, 0},
        {"one step right and down", 1024, 600, {DERECHA, ABAJO}, 8, 8},
        {"right right left", 1024, 600, {DERECHA, DERECHA, IZQUIERDA}, 8, 0},
        {"end shows the bottom right", 1024, 600, {FIN}, 384, 120},
        {"nothing passes the far edges", 1024, 600, {FIN, DERECHA, ABAJO}, 384, 120},
        {"end then left and up", 1024, 600, {FIN, IZQUIERDA, ARRIBA}, 376, 112},
        {"page up keeps the column", 1024, 600, {FIN, REPAG}, 384, 0},
        {"page down keeps the column", 1024, 600, {DERECHA, AVPAG}, 8, 120},
        {"home", 1024, 600, {FIN, INICIO}, 0, 0},
        {"last full step down", 1024, 600, std::vector<uint16_t>(14, ABAJO), 0, 112},
        {"a short step ends at the edge", 1024, 600, std::vector<uint16_t>(15, ABAJO), 0, 120},
        {"right to the edge", 1024, 600, std::vector<uint16_t>(48, DERECHA), 384, 0},
        {"offset not a multiple of 8", 1001, 480, {FIN, IZQUIERDA}, 353, 0},
        {"640 wide does not move right", 640, 500, {DERECHA, FIN}, 0, 20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The line length follows from the width, so the image always has enough bytes for the
        // window being checked.
        const int bytes = DePixelsABytes(static_cast<int16_t>(c.ancho));
        const Lineas lineas = lineas_patron(c.alto, bytes);
        crear(MODO_MONO, c.ancho, bytes, 2, lineas);
        ver_con(c.teclas);
        ventana_mono(lineas, c.x, c.y);
    }
}

// Polls seen by a front end that spoils the screen at the first one.
int sondeos = 0;

TEST_F(Visor, WindowIsDrawnAgainAfterAnIgnoredKey) {
    const Lineas lineas = lineas_patron(480, 80);
    crear(MODO_MONO, 640, 80, 2, lineas);
    // A key the viewer has no use for: it must neither move the window nor leave.
    entrada::tecla('x');
    sondeos = 0;
    pc::Anfitrion a;
    a.sondeo = [] {
        // The first poll paints the whole screen in colour 4 and then passes on to the scripted
        // input. The window can match at the end only if the viewer draws it once more after that.
        if (sondeos++ == 0) {
            pc::setfillstyle(pc::SOLID_FILL, 4);
            pc::bar(0, 0, 639, 479);
        }
        entrada::sondeo();
    };
    // Waiting does nothing here, so the test does not depend on time.
    a.esperar = [](unsigned) {};
    pc::fijar_anfitrion(a);
    EXPECT_THROW(VIDEOver(img), entrada::SinEntrada);
    ventana_mono(lineas, 0, 0);
}

// --- Leaving ------------------------------------------------------------------------

TEST_F(Visor, LeftOrRightButtonOrEscLeavesBothButtonsDoNot) {
    crear(MODO_MONO, 640, 80, 2, lineas_patron(480, 80));
    for (int botones : {entrada::IZQUIERDO, entrada::DERECHO}) {
        // Each round begins with an empty script; otherwise an unread event from one round could
        // end the next.
        entrada::iniciar();
        entrada::clic(10, 10, botones);
        EXPECT_EQ(VIDEOver(img), 1);
    }
    entrada::iniciar();
    entrada::tecla(entrada::ESC);
    EXPECT_EQ(VIDEOver(img), 1);

    entrada::iniciar();
    // Pressing both buttons together does not leave, so the viewer keeps waiting until the script
    // is empty and the exception ends the call.
    entrada::clic(10, 10, entrada::IZQUIERDO | entrada::DERECHO);
    EXPECT_THROW(VIDEOver(img), entrada::SinEntrada);
}

TEST_F(Visor, LeavesAClearedScreenWithTheDefaultPalette) {
    struct Caso {
        int16_t modo;
        int ancho, bytes;
        int16_t colores;
    };
    // The bits and the planes are shown at 640 by 480, but the byte image switches to 320 by 200,
    // so its case also proves that leaving returns to the 16-colour mode.
    for (const Caso c : {Caso{MODO_MONO, 640, 80, 2}, Caso{MODO_EGA, 640, 320, 16}, Caso{MODO_VGA, 320, 320, 256}}) {
        SCOPED_TRACE(c.modo);
        crear(c.modo, c.ancho, c.bytes, c.colores, lineas_patron(200, c.bytes));
        entrada::iniciar();
        entrada::tecla(entrada::ESC);
        EXPECT_EQ(VIDEOver(img), 1);
        EXPECT_EQ(pc::vga_modo(), pc::ModoVideo::planar640);
        EXPECT_TRUE(pantalla_negra());
        // None of the images has a palette of its own, so viewing loads a grey ramp; equality
        // shows that the registers went back to the state read in SetUp.
        EXPECT_TRUE(registros() == inicial);
    }
}

TEST_F(Visor, NullImageSetsErrorOneAndLeavesTheScreen) {
    // A marker pixel: if the call cleared or drew anything before checking the pointer, it would
    // be lost.
    pc::vga_pintar(5, 5, 9);
    EXPECT_EQ(VIDEOver(nullptr), 0);
    EXPECT_EQ(codigoError, 1);
    EXPECT_EQ(pc::vga_pixel(5, 5), 9);
    // Zero waited time shows that the call returned without pausing for input.
    EXPECT_EQ(entrada::esperado_ms(), 0u);
}

// --- 16 colours ---------------------------------------------------------------------

// One line of a 16-colour image whose pixel i has colour i % 16; p bytes a plane.
Linea linea_ega(int ancho, int p) {
    Linea l(static_cast<size_t>(4 * p));
    // The remainder is taken before the shift. Pixel 5 has colour 5, binary 101, so it sets its
    // bit in planes 0 and 2, at p * 0 and p * 2.
    for (int i = 0; i < ancho; ++i)
        for (int k = 0; k < 4; ++k)
            if ((i % 16 >> k) & 1) prueba::ponerPixel(l.data() + p * k, i);
    return l;
}

TEST_F(Visor, SixteenColoursWithoutPaletteShowAGreyRampThatStays) {
    crear(MODO_EGA, 16, 8, 16, {linea_ega(16, 2)});
    ver_con({});
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(pc::vga_pixel(i, 0), i);
        // The ramp for 16 colours is 16 i in 8 bits, and dropping two bits gives 4 i, so colour 15
        // is 240 in the image and 60 in the register.
        const uint8_t g = static_cast<uint8_t>(4 * i);  // 16 i, 6 bits
        EXPECT_EQ(dac(pc::vga_atributo(i)), (std::array<uint8_t, 3>{g, g, g})) << i;
    }
    EXPECT_EQ(pc::vga_pixel(16, 0), 0);
    EXPECT_EQ(pc::vga_pixel(0, 1), 0);
    for (int i = 0; i < 16; ++i) {
        // The viewer writes the ramp into the image's own palette, where it keeps the 8-bit
        // values.
        EXPECT_EQ(img->paleta[i][0], 16 * i);
        EXPECT_EQ(img->paleta[i][2], 16 * i);
    }
}

TEST_F(Visor, OwnPaletteLoadsOnlyItsColours) {
    // The pixels use all 16 values but the image declares 4 colours, which separates the number of
    // registers loaded from the values present.
    crear(MODO_EGA, 16, 8, 4, {linea_ega(16, 2)});
    img->paletaPropia = 1;
    const uint8_t colores[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {12, 34, 56}};
    std::memcpy(img->paleta, colores, sizeof colores);
    ver_con({});
    EXPECT_EQ(dac(pc::vga_atributo(0)), (std::array<uint8_t, 3>{63, 0, 0}));
    EXPECT_EQ(dac(pc::vga_atributo(1)), (std::array<uint8_t, 3>{0, 63, 0}));
    EXPECT_EQ(dac(pc::vga_atributo(2)), (std::array<uint8_t, 3>{0, 0, 63}));
    // Each component loses its two low bits: 12, 34 and 56 become 3, 8 and 14.
    EXPECT_EQ(dac(pc::vga_atributo(3)), (std::array<uint8_t, 3>{3, 8, 14}));
    for (int i = 4; i < 16; ++i) EXPECT_EQ(dac(pc::vga_atributo(i)), inicial.dac[inicial.atributos[i]]) << i;
    // The reduction to 6 bits must not touch the image, or a second view would show it darker.
    EXPECT_EQ(img->paleta[1][1], 255);
}

TEST_F(Visor, SixteenColourPlanesAtTheEndOfAWideImage) {
    // 800 pixels, 100 bytes a plane: End puts the window at 160, byte 20.
    const Lineas lineas = lineas_patron(500, 400);
    crear(MODO_EGA, 800, 400, 16, lineas);
    // Vertically End gives 500 - 480 = 20. Plane k starts at byte 100 k, and the window's last
    // byte is 100 k + 99, the final one of that plane.
    ver_con({entrada::FIN});
    for (int s : {0, 479})
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 80; ++c)
                ASSERT_EQ(byte_plano(s, c, k), lineas[20 + s][100 * k + 20 + c]) << s << " " << k << " " << c;
}

TEST_F(Visor, NarrowSixteenColourImageClearsTheRestOfEachPlane) {
    const Lineas lineas = lineas_patron(30, 52);  // 13 bytes a plane
    crear(MODO_EGA, 100, 52, 16, lineas);
    ver_con({});
    for (int k = 0; k < 4; ++k) {
        // Byte 13 of the line is already the start of plane 1, so reading on past the image width
        // would show the next plane instead of black.
        for (int c = 0; c < 80; ++c) ASSERT_EQ(byte_plano(29, c, k), c < 13 ? lineas[29][13 * k + c] : 0);
        ASSERT_EQ(byte_plano(30, 0, k), 0);
        ASSERT_EQ(byte_plano(479, 5, k), 0);
    }
}

// --- 256 colours --------------------------------------------------------------------

TEST_F(Visor, ByteImagesUseMode13h) {
    const Lineas lineas = lineas_patron(250, 400);
    crear(MODO_VGA, 400, 400, 256, lineas);
    // The byte image is 400 by 250 on a 320 by 200 screen, so the window can move by at most 80
    // columns and 50 rows.
    ver_con({});
    EXPECT_EQ(pc::vga_modo(), pc::ModoVideo::lineal320);
    std::vector<uint32_t> rgb;
    int ancho = 0, alto = 0;
    pc::vga_rgb(rgb, ancho, alto);
    EXPECT_EQ(ancho, 320);
    EXPECT_EQ(alto, 200);

    struct Caso {
        std::vector<uint16_t> teclas;
        int x, y;
    };
    for (const Caso& c : {Caso{{}, 0, 0}, Caso{{entrada::DERECHA, entrada::ABAJO}, 8, 8}, Caso{{entrada::FIN}, 80, 50},
                          Caso{{entrada::AVPAG}, 0, 50}}) {
        ver_con(c.teclas);
        // The first and last screen rows together fix both the vertical offset and the step from
        // one row to the next.
        for (int s : {0, 199})
            for (int col = 0; col < 320; ++col)
                ASSERT_EQ(pc::vga_pixel(col, s), lineas[c.y + s][c.x + col]) << c.x << "," << c.y << " " << col;
    }
}

TEST_F(Visor, SmallByteImageRestBlack) {
    const Lineas lineas = lineas_patron(50, 100);
    crear(MODO_VGA, 100, 100, 256, lineas);
    // End has nowhere to go in an image of 100 by 50, so the picture must stay at the corner.
    ver_con({entrada::FIN});
    for (int col = 0; col < 320; ++col) ASSERT_EQ(pc::vga_pixel(col, 49), col < 100 ? lineas[49][col] : 0);
    for (int col = 0; col < 320; col += 3) ASSERT_EQ(pc::vga_pixel(col, 50), 0);
    ASSERT_EQ(pc::vga_pixel(319, 199), 0);
}

TEST_F(Visor, TwoColourByteImageShowsIndexOneAsMidGrey) {
    // The ramp divides 256 by the number of colours: with two, index 1 is 128, which becomes 32 in
    // 6 bits, and not white.
    crear(MODO_VGA, 4, 4, 2, {Linea{0, 1, 1, 0}});
    ver_con({});
    EXPECT_EQ(pc::vga_pixel(1, 0), 1);
    EXPECT_EQ(dac(0), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(dac(1), (std::array<uint8_t, 3>{32, 32, 32}));
    EXPECT_EQ(img->paleta[1][0], 128);
}

TEST_F(Visor, SixteenColourByteImageLoadsOnlyRegistersZeroToFifteen) {
    // Setting a mode loads its default colours, so the registers the viewer leaves alone must
    // match those of mode 13h, not those of SetUp. The snapshot is taken first and the 16-colour
    // mode restored before viewing.
    pc::int10_modo(0x13);
    const Registros modo13 = registros();
    pc::setgraphmode(pc::VGAHI);

    crear(MODO_VGA, 16, 16, 16, {Linea(16, 3)});
    img->paletaPropia = 1;
    for (int i = 0; i < 16; ++i) {
        // Chosen so that each component tests the shift differently: red falls from 63 to 60,
        // green becomes i, and blue 7 becomes 1.
        img->paleta[i][0] = static_cast<uint8_t>(255 - i);
        img->paleta[i][1] = static_cast<uint8_t>(4 * i);
        img->paleta[i][2] = 7;
    }
    ver_con({});
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(dac(i), (std::array<uint8_t, 3>{static_cast<uint8_t>((255 - i) >> 2), static_cast<uint8_t>(i), 1}));
    for (int i = 16; i < 256; ++i) EXPECT_EQ(dac(i), modo13.dac[i]) << i;
}

// The drawing routines clear what the image does not cover, whatever the
// screen held before.
TEST_F(Visor, DrawingClearsWhatTheImageDoesNotCover) {
    // One set of 52-byte lines serves the three layouts: as bits the first 13 bytes are used, as
    // planes four groups of 13, and as pixels all 52.
    const Lineas lineas = lineas_patron(30, 52);
    {
        crear(MODO_MONO, 100, 13, 2, lineas);
        pc::setfillstyle(pc::SOLID_FILL, 15);
        pc::bar(0, 0, 639, 479);
        // Called directly, without VIDEOver, so no mode change or clearing by the viewer can hide
        // pixels that the drawing routine left behind.
        VIDEOverMONO(img, 0, 0);
        for (int c = 0; c < 80; ++c) ASSERT_EQ(byte_plano(29, c, 0), c < 13 ? lineas[29][c] : 0) << c;
        ASSERT_EQ(pc::vga_pixel(0, 30), 0);
        ASSERT_EQ(pc::vga_pixel(639, 479), 0);
    }
    {
        crear(MODO_EGA, 100, 52, 16, lineas);
        pc::setfillstyle(pc::SOLID_FILL, 15);
        pc::bar(0, 0, 639, 479);
        VIDEOverEGA(img, 0, 0);
        for (int k = 0; k < 4; ++k) {
            for (int c = 0; c < 80; ++c) ASSERT_EQ(byte_plano(29, c, k), c < 13 ? lineas[29][13 * k + c] : 0);
            ASSERT_EQ(byte_plano(30, 0, k), 0);
            ASSERT_EQ(byte_plano(479, 79, k), 0);
        }
    }
    {
        crear(MODO_VGA, 52, 52, 256, lineas);
        // The mode has to change before the fill: the next line sets the 64,000 bytes of the 320
        // by 200 screen.
        VIDEOmodoVGA();
        pc::vga_llenar(0, 0xFF, 320 * 200);
        VIDEOverVGA(img, 0, 0);
        for (int col = 0; col < 320; ++col) ASSERT_EQ(pc::vga_pixel(col, 29), col < 52 ? lineas[29][col] : 0);
        ASSERT_EQ(pc::vga_pixel(0, 30), 0);
        ASSERT_EQ(pc::vga_pixel(319, 199), 0);
    }
}

// --- Records whose width and line length disagree ---------------------------------------

// The window never reads past the 1,024-byte line buffer: what would lie
// beyond it shows black.
TEST_F(Visor, WindowPastTheLineBufferShowsBlack) {
    {
        const Lineas lineas = lineas_patron(2, 1024);
        crear(MODO_MONO, 8800, 1024, 2, lineas);  // End: x = 8160, byte 1020
        ver_con({entrada::FIN});
        // 1024 - 1020 leaves 4 bytes to show; screen bytes 4 to 79 must be black.
        for (int c = 0; c < 80; ++c) ASSERT_EQ(byte_plano(0, c, 0), c < 4 ? lineas[0][1020 + c] : 0) << c;
    }
    {
        // (30000 - 640) / 8 is 3670, far beyond both the 100-byte line and the buffer, so nothing
        // of the image is visible.
        crear(MODO_MONO, 30000, 100, 2, lineas_patron(2, 100));  // byte 3670
        ver_con({entrada::FIN});
        for (int c = 0; c < 80; ++c) ASSERT_EQ(byte_plano(0, c, 0), 0);
    }
    {
        crear(MODO_EGA, 30000, 400, 16, lineas_patron(2, 400));
        ver_con({entrada::FIN});
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 80; ++c) ASSERT_EQ(byte_plano(0, c, k), 0);
    }
    {
        const Lineas lineas = lineas_patron(2, 1024);
        crear(MODO_VGA, 1200, 1024, 256, lineas);  // End: x = 880
        ver_con({entrada::FIN});
        // 1024 - 880 leaves 144 pixels of the line to show, and the remaining 176 columns are
        // black.
        for (int col = 0; col < 320; ++col) ASSERT_EQ(pc::vga_pixel(col, 0), col < 144 ? lineas[0][880 + col] : 0);
    }
}

TEST_F(Visor, ColourCountsOutsideTheRegistersAreBounded) {
    // Zero, 40 and 300 lie outside the 16 or 256 registers of their layouts. The pixels are not
    // checked, just that the viewer still draws and reaches its wait for a key.
    crear(MODO_EGA, 16, 8, 0, {linea_ega(16, 2)});
    ver_con({});
    crear(MODO_EGA, 16, 8, 40, {linea_ega(16, 2)});
    ver_con({});
    crear(MODO_VGA, 16, 16, 300, {Linea(16, 1)});
    ver_con({});
}

// --- Start-up, grey ramp, palette loading ---------------------------------------------

TEST(Video, IniciarAndCerrar) {
    EXPECT_EQ(VIDEOiniciar(), 1);
    EXPECT_EQ(pc::vga_modo(), pc::ModoVideo::planar640);
    VIDEOcerrar();
    EXPECT_EQ(pc::vga_modo(), pc::ModoVideo::texto);
    // With the adapter removed, start-up must report 0. It is put back afterwards because the
    // setting would otherwise carry over to later tests.
    pc::vga_instalar(false);
    EXPECT_EQ(VIDEOiniciar(), 0);
    pc::vga_instalar(true);
    EXPECT_EQ(VIDEOiniciar(), 1);
}

TEST(Video, CrearPaletaGris) {
    struct Caso {
        int16_t n;
        std::vector<int> grises;
    };
    std::vector<int> todos(256);
    for (int i = 0; i < 256; ++i) todos[i] = i;
    // The expected grey is 256 i / n rounded down, so 3 colours give 0, 85 and 170, and 256
    // colours give i itself. The top grey stays below 255 for smaller counts. Zero and negative
    // counts write nothing.
    const Caso casos[] = {{2, {0, 128}}, {3, {0, 85, 170}}, {16, {0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240}},
                          {256, todos}, {0, {}}, {-4, {}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.n);
        uint8_t paleta[256][3];
        // A filler that shows where writing stopped: entries from n on must still hold it.
        std::memset(paleta, 0xAA, sizeof paleta);
        CrearPaletaGris(&paleta[0][0], c.n);
        for (size_t i = 0; i < 256; ++i) {
            const int g = i < c.grises.size() ? c.grises[i] : 0xAA;
            ASSERT_EQ(paleta[i][0], g) << i;
            ASSERT_EQ(paleta[i][1], g) << i;
            ASSERT_EQ(paleta[i][2], g) << i;
        }
    }
}

TEST(Video, PonerPaletaThroughTheAttributeRegisters) {
    ASSERT_EQ(VIDEOiniciar(), 1);
    // Points colour 1 at register 0x20, so that a loader writing straight to register 1 would
    // fail. Tipo 1 must look up the attribute register first.
    pc::vga_poner_atributo(1, 0x20);
    const uint8_t paleta[3][3] = {{8, 16, 24}, {200, 100, 50}, {255, 255, 255}};
    VIDEOponerPaleta(&paleta[0][0], 2, 1);
    EXPECT_EQ(dac(0), (std::array<uint8_t, 3>{2, 4, 6}));
    EXPECT_EQ(dac(0x20), (std::array<uint8_t, 3>{50, 25, 12}));
    // Two entries were requested, so the white third one must not reach the registers.
    EXPECT_NE(dac(pc::vga_atributo(2)), (std::array<uint8_t, 3>{63, 63, 63}));
}

TEST(Video, PonerPaletaBlockAndUnknownTipo) {
    ASSERT_EQ(VIDEOiniciar(), 1);
    VIDEOmodoVGA();
    EXPECT_EQ(pc::vga_modo(), pc::ModoVideo::lineal320);
    const Registros antes = registros();
    const uint8_t paleta[2][3] = {{4, 8, 12}, {255, 128, 3}};
    // An unknown tipo must leave all registers as they were.
    VIDEOponerPaleta(&paleta[0][0], 2, 3);
    EXPECT_TRUE(registros() == antes);
    // Tipo 2 writes consecutive registers from 0 without the attribute registers. 255, 128 and 3
    // become 63, 32 and 0, and register 2 lies beyond the count.
    VIDEOponerPaleta(&paleta[0][0], 2, 2);
    EXPECT_EQ(dac(0), (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(dac(1), (std::array<uint8_t, 3>{63, 32, 0}));
    EXPECT_EQ(dac(2), antes.dac[2]);
    EXPECT_EQ(paleta[1][0], 255);  // the caller's palette is not shifted
}

}  // namespace
