// Buttons, text, the status line, the hit test, the event source and the line
// editor, checked on the pixels of the emulated screen and with scripted input.
#include "ui/tecla.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comun/entrada.h"
#include "comun/pantalla.h"
#include "pc/bgi.h"
#include "pc/vga.h"

namespace {

using prueba::captura;
using prueba::Pixeles;

// Corners are inclusive at both ends. The scan stops at the first pixel of another colour, and a
// capture with no pixels would count as uniform, so the corners must be given in ascending order.
bool todo_de(int color, int x0, int y0, int x1, int y1) {
    for (int c : captura(x0, y0, x1, y1))
        if (c != color) return false;
    return true;
}


// Fixture for the tests that draw or read input. The button table t and the panel table m are
// globals shared by the whole program, so each test works on them between a saved copy and its
// restoration; tests outside the fixture, such as the TestTecla ones, rely on that restoration.
class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables are saved before the ASSERT below can fail: gtest still runs TearDown after a
        // fatal failure in SetUp, and it would then copy back arrays that had never been filled.
        std::memcpy(t_guardado, t, sizeof t);
        std::memcpy(m_guardado, m, sizeof m);
        entrada::iniciar();
        pc::raton_instalar(true);
        ASSERT_EQ(prueba::iniciar_graficos(), pc::grOk);
        // evento is a global too, and TearDown does not restore it, so each test starts by
        // clearing it.
        evento = {0, 0, 0};
    }
    void TearDown() override {
        std::memcpy(t, t_guardado, sizeof t);
        std::memcpy(m, m_guardado, sizeof m);
    }

    // What the face of a button with label 'texto' at (lx, ly) in colour
    // 'cara' looks like, drawn by hand on a cleared screen.
    Pixeles cara_esperada(const TECLA& b, int cara, int lx, int ly) {
        // Wipes the whole screen, so a caller has to take this reference image first and draw the
        // real button afterwards. The captured area is the face alone: for t[0], 79 x 30 at (0,
        // 395), it runs from (3, 398) to (75, 421).
        pc::cleardevice();
        pc::setfillstyle(pc::SOLID_FILL, cara);
        pc::bar(b.x + 3, b.y + 3, b.x + b.ancho - 4, b.y + b.alto - 4);
        pc::setcolor(0);
        pc::outtextxy(lx, ly, b.texto);
        return captura(b.x + 3, b.y + 3, b.x + b.ancho - 4, b.y + b.alto - 4);
    }

    TECLA t_guardado[NUM_TECLAS];
    TECLA m_guardado[NUM_PANELES];
};

// --- Tables -------------------------------------------------------------------

TEST_F(Widgets, CommandButtonsFormTwoRowsOfEight) {
    // Index 9, for example, must lie at column 9 % 8 = 1 and row 9 / 8 = 1, which is (80, 425). A
    // width of 79 on a pitch of 80 leaves one free column between neighbours, while the rows
    // touch.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[i].x, (i % 8) * 80);
        EXPECT_EQ(t[i].y, 395 + (i / 8) * 30);
        EXPECT_EQ(t[i].ancho, 79);
        EXPECT_EQ(t[i].alto, 30);
    }
    EXPECT_STREQ(t[0].texto, "Cargar");
    EXPECT_STREQ(t[15].texto, "Salir");
}

TEST_F(Widgets, RadioGroupMarksAtStart) {
    // Indices absent from the set must have estado 0, so a button marked by mistake fails as
    // surely as one left unmarked.
    const std::set<int> marcados = {20, 22, 35, 39, 42, 43, 48};
    for (int i = 0; i < NUM_TECLAS; ++i) EXPECT_EQ(t[i].estado, marcados.count(i) ? 1 : 0) << i;
    for (const TECLA& panel : m) {
        EXPECT_EQ(panel.estado, 0);
        EXPECT_STREQ(panel.texto, "");
    }
}

TEST_F(Widgets, LabelsWithPcGlyphs) {
    EXPECT_STREQ(t[16].texto, "\x20\x18\x20");
    EXPECT_STREQ(t[17].texto, "\x20\x19\x20");
    // Buttons 30 and 33 must carry the same labels as 16 and 17, compared by content and not by
    // address.
    EXPECT_STREQ(t[30].texto, t[16].texto);
    EXPECT_STREQ(t[33].texto, t[17].texto);
    EXPECT_STREQ(t[18].texto, "A:\xDF\xDB\xDF");
    EXPECT_STREQ(t[19].texto, "B:\xDF\xDB\xDF");
    EXPECT_STREQ(t[20].texto, "C:\xB2\xB2\xB2");
    EXPECT_STREQ(t[35].texto, "Extendida(XMS)");
    EXPECT_STREQ(t[37].texto, "Virtual (VMS)");
}

TEST_F(Widgets, StatusPanel) {
    EXPECT_EQ(m[1].x, 0);
    // With 20 rows from 459 the panel ends on row 478, one short of the bottom of the screen.
    EXPECT_EQ(m[1].y, 459);
    EXPECT_EQ(m[1].ancho, 639);
    EXPECT_EQ(m[1].alto, 20);
}

// --- Boxes and buttons ----------------------------------------------------------

TEST_F(Widgets, CuadroBevelLitTopLeftShadedBottomRightWithMitres) {
    const TECLA& b = t[0];  // 0, 395, 79 x 30
    // w and h are offsets to the last column and row, not sizes: 78 and 29 here, so the record
    // covers columns 0 to 78 and rows 395 to 424.
    const int x = b.x, y = b.y, w = b.ancho - 1, h = b.alto - 1;
    Cuadro(&b);
    // Three rows and columns of white along the top and the left.
    EXPECT_TRUE(todo_de(15, x, y, x + w - 3, y + 2));
    EXPECT_TRUE(todo_de(15, x, y, x + 2, y + h - 3));
    // Three of dark grey along the bottom and the right.
    EXPECT_TRUE(todo_de(8, x + 3, y + h - 2, x + w, y + h));
    EXPECT_TRUE(todo_de(8, x + w - 2, y + 3, x + w, y + h));
    // The inner edges close the face, which Cuadro leaves alone.
    EXPECT_EQ(pc::getpixel(x + 10, y + 3), 15);
    EXPECT_EQ(pc::getpixel(x + 3, y + 10), 15);
    EXPECT_EQ(pc::getpixel(x + 10, y + h - 3), 8);
    EXPECT_EQ(pc::getpixel(x + w - 3, y + 10), 8);
    // Still black from the cleared screen, because Cuadro is called directly and TECLAponer, which
    // fills the face, is not.
    EXPECT_TRUE(todo_de(0, x + 4, y + 4, x + w - 4, y + h - 4));
    // Upper right mitre: white above the diagonal, dark on and below it.
    EXPECT_EQ(pc::getpixel(x + w, y), 8);
    // Row y + r turns dark at column x + w - r. On row 396 that is column 77, so 76 is still white
    // and 77 is the first dark pixel.
    EXPECT_EQ(pc::getpixel(x + w - 2, y + 1), 15);
    EXPECT_EQ(pc::getpixel(x + w - 1, y + 1), 8);
    EXPECT_EQ(pc::getpixel(x + w - 1, y + 2), 8);
    // Lower left mitre.
    EXPECT_EQ(pc::getpixel(x, y + h), 8);
    // The same rule turned on its side: column x + c turns dark at row y + h - c, so in column 1
    // row 422 is white and row 423 dark.
    EXPECT_EQ(pc::getpixel(x + 1, y + h - 2), 15);
    EXPECT_EQ(pc::getpixel(x + 1, y + h - 1), 8);
    EXPECT_EQ(pc::getpixel(x + 2, y + h - 1), 8);
    // Nothing outside the record's rectangle.
    EXPECT_TRUE(todo_de(0, x + w + 1, y, x + w + 1, y + h));
    EXPECT_TRUE(todo_de(0, x, y + h + 1, x + w, y + h + 1));
}

TEST_F(Widgets, FaceColourFollowsEstado) {
    // A copy, so changing estado here does not touch the global table.
    TECLA b = t[2];
    b.estado = 1;
    TECLAponer(&b);
    EXPECT_EQ(pc::getpixel(b.x + 3, b.y + 3), 9);
    // Opposite corners of the face together show that the fill reaches its full extent. They lie
    // on the inner edge lines that Cuadro draws, so the fill has to come after the bevel.
    EXPECT_EQ(pc::getpixel(b.x + b.ancho - 4, b.y + b.alto - 4), 9);
    b.estado = 0;
    TECLAponer(&b);
    EXPECT_EQ(pc::getpixel(b.x + 3, b.y + 3), 7);
    EXPECT_EQ(pc::getpixel(b.x + b.ancho - 4, b.y + b.alto - 4), 7);
}

TEST_F(Widgets, LabelCentredWithTruncatingDivisions) {
    struct Caso {
        int indice;
        int lx, ly;  // where the label's top-left corner must be
    };
    // "Ver": 80 + (78 - 24) / 2, 395 + (29 - 8) / 2. "A:" plus three glyphs
    // on a 50 x 25 button: 180 + 9 / 2, 100 + 16 / 2.
    for (const Caso c : {Caso{1, 107, 405}, Caso{18, 184, 108}, Caso{35, 268, 200}}) {
        SCOPED_TRACE(c.indice);
        const TECLA& b = t[c.indice];
        // The reference is built before the button is drawn, since building it clears the screen.
        // Button 35 is marked at start and gets colour 9; buttons 1 and 18 are not and get 7.
        const Pixeles esperada = cara_esperada(b, b.estado ? 9 : 7, c.lx, c.ly);
        pc::cleardevice();
        TECLAponer(&b);
        EXPECT_EQ(captura(b.x + 3, b.y + 3, b.x + b.ancho - 4, b.y + b.alto - 4), esperada);
    }
}

// Samples the face of the button under test while TECLAresaltar waits.
int color_durante_espera = -1;
// The waiting callback below captures nothing, so the button reaches it through this global. It
// points at a local of the test and is valid only while that test runs.
const TECLA* tecla_en_espera = nullptr;

TEST_F(Widgets, ResaltarFlashesBlueForADelayAndEndsGrey) {
    TECLA b = t[20];  // selected
    TECLAponer(&b);
    pc::Anfitrion a;
    tecla_en_espera = &b;
    // Called in the middle of the highlight, the only moment when the temporary colour can be
    // seen. It returns at once whatever delay it is given.
    a.esperar = [](unsigned) { color_durante_espera = pc::getpixel(tecla_en_espera->x + 3, tecla_en_espera->y + 3); };
    pc::fijar_anfitrion(a);
    const uint64_t antes = pc::reloj_ms();
    TECLAresaltar(&b);
    // The callback does not really wait, so the exact 100 holds because the emulated clock counts
    // the requested delay and not elapsed time.
    EXPECT_EQ(pc::reloj_ms() - antes, 100u);
    EXPECT_EQ(color_durante_espera, 9);
    EXPECT_EQ(pc::getpixel(b.x + 3, b.y + 3), 7);
    // The highlight changes the screen but not the record: the face ends grey while estado still
    // says selected, until something draws the button again.
    EXPECT_EQ(b.estado, 1);
}

TEST_F(Widgets, ActivarAndDesactivarDrawOnlyOnChange) {
    TECLA b = t[21];
    const int fx = b.x + 3, fy = b.y + 3;
    TECLAponer(&b);
    ASSERT_EQ(pc::getpixel(fx, fy), 7);

    TECLAdesactivar(&b);  // already normal
    // Colour 4 is neither face colour, so this pixel serves as a marker. It survives only if the
    // next call draws nothing; any redraw would paint it 7 or 9.
    pc::vga_pintar(fx, fy, 4);
    TECLAdesactivar(&b);
    EXPECT_EQ(pc::getpixel(fx, fy), 4);
    EXPECT_EQ(b.estado, 0);

    TECLAactivar(&b);
    EXPECT_EQ(b.estado, 1);
    EXPECT_EQ(pc::getpixel(fx, fy), 9);
    pc::vga_pintar(fx, fy, 4);
    TECLAactivar(&b);  // already selected
    EXPECT_EQ(pc::getpixel(fx, fy), 4);

    // A real change of state, so the marker left above must be painted over with grey.
    TECLAdesactivar(&b);
    EXPECT_EQ(b.estado, 0);
    EXPECT_EQ(pc::getpixel(fx, fy), 7);
}

// --- Text ---------------------------------------------------------------------

// A text drawn by hand in a colour at (x, y) on a background, inside a box.
Pixeles texto_esperado(int fondo, int color, int x, int y, const char* texto, int x0, int y0, int x1, int y1) {
    // Clears everything before drawing, so callers capture the expected picture first and then
    // clear again for the code under test.
    pc::cleardevice();
    pc::setfillstyle(pc::SOLID_FILL, fondo);
    pc::bar(x0, y0, x1, y1);
    pc::setcolor(color);
    pc::outtextxy(x, y, texto);
    return captura(x0, y0, x1, y1);
}

TEST_F(Widgets, MensajeShowsTheTailOfALongText) {
    // (45 - 5) / 8 = 5 characters fit.
    const Pixeles cola = texto_esperado(8, 15, 105, 53, "FGHIJ", 100, 50, 144, 64);
    pc::cleardevice();
    // Ten characters in room for five: the start is dropped and FGHIJ stays. Drawn from column 105
    // at 8 pixels each, they end exactly on column 144, the last one of the field.
    MENSAJEponer(100, 50, 45, "ABCDEFGHIJ");
    EXPECT_EQ(captura(100, 50, 144, 64), cola);

    const Pixeles corto = texto_esperado(8, 15, 105, 53, "ABC", 100, 50, 144, 64);
    pc::cleardevice();
    MENSAJEponer(100, 50, 45, "ABC");
    EXPECT_EQ(captura(100, 50, 144, 64), corto);
    // The field is 45 columns by 15 rows; the first column and row beyond it must keep the black
    // of the cleared screen.
    EXPECT_TRUE(todo_de(0, 145, 50, 145, 64));
    EXPECT_TRUE(todo_de(0, 100, 65, 144, 65));
}

TEST_F(Widgets, TextoResaltarBarAndWhiteText) {
    // A grey screen makes both the black bar and its outer limits visible; on a cleared one the
    // bar could not be told from the background.
    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(0, 0, 639, 479);
    // The bar takes its width from the third argument, 20 + 100 - 1 = 119, and runs from two rows
    // above the text to row 110. The text starts one pixel inside it.
    TEXTOresaltar(20, 100, 100, "\xDB");
    EXPECT_TRUE(todo_de(0, 20, 98, 119, 99));
    EXPECT_TRUE(todo_de(15, 21, 100, 28, 107));  // the full-block glyph
    EXPECT_TRUE(todo_de(0, 29, 100, 119, 110));
    EXPECT_TRUE(todo_de(7, 19, 98, 19, 110));
    EXPECT_TRUE(todo_de(7, 120, 98, 120, 110));
    EXPECT_TRUE(todo_de(7, 20, 97, 119, 97));
    EXPECT_TRUE(todo_de(7, 20, 111, 119, 111));
}

TEST_F(Widgets, TextoPonerBlackOneToTheRight) {
    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(0, 0, 639, 479);
    TEXTOponer(20, 100, "\xDB");
    EXPECT_TRUE(todo_de(0, 21, 100, 28, 107));
    // No bar is drawn here: the columns on both sides of the glyph keep the grey background.
    EXPECT_TRUE(todo_de(7, 20, 100, 20, 107));
    EXPECT_TRUE(todo_de(7, 29, 100, 29, 107));
}

TEST_F(Widgets, StatusLinePositionColoursAndTrace) {
    const Pixeles esperada = texto_esperado(8, 15, 10, 464, "Cargando X", 5, 464, 634, 474);
    pc::cleardevice();
    // The panel goes first because ESTADOponer paints only the text strip, columns 5 to 634 and
    // rows 464 to 474. The four grey pixels checked below lie just outside that strip.
    TECLAponer(&m[1]);
    ESTADOponer("Cargando X");
    EXPECT_EQ(captura(5, 464, 634, 474), esperada);
    EXPECT_EQ(pc::getpixel(4, 464), 7);
    EXPECT_EQ(pc::getpixel(635, 470), 7);
    EXPECT_EQ(pc::getpixel(300, 463), 7);
    EXPECT_EQ(pc::getpixel(300, 475), 7);
    // Comparing the whole list also proves that the text is traced exactly once and that drawing
    // the panel adds no entry.
    EXPECT_EQ(entrada::trazas("estado"), std::vector<std::string>{"Cargando X"});
}

TEST_F(Widgets, StatusTextIsNotClipped) {
    // 79 characters of 8 pixels starting at column 10 would reach column 641, past both the strip,
    // which ends at 634, and the screen, which ends at 639. The text must still be lit up to the
    // screen edge.
    ESTADOponer(std::string(79, '\xDB').c_str());
    EXPECT_EQ(pc::getpixel(636, 464), 15);
    EXPECT_EQ(pc::getpixel(639, 471), 15);
}

TEST_F(Widgets, EstadoQuitarRedrawsTheEmptyPanel) {
    TECLAponer(&m[1]);
    // Covers the panel's whole rectangle, bevel included, so leftovers of the text anywhere in it
    // would show up after ESTADOquitar.
    const Pixeles vacio = captura(0, 459, 638, 478);
    ESTADOponer("Algo");
    ESTADOquitar();
    EXPECT_EQ(captura(0, 459, 638, 478), vacio);
    EXPECT_TRUE(todo_de(7, 3, 462, 635, 475));
}

// --- Hit test -------------------------------------------------------------------

TEST(TestTecla, BoundariesAndZones) {
    struct Caso {
        int x, y, esperado;
    };
    // Mostly pairs of points on either side of an edge. Columns 79 and 639 fall in the gap after a
    // button and give -1. The codes 49, 50 and 51 belong to plain areas: 49 covers columns 16 to
    // 124 and rows 96 to 348, 50 covers 18 to 240 and 62 to 76, and 51 covers 271 to 429 and 361
    // to 375.
    const Caso casos[] = {
        {0, 395, 0},     {78, 424, 0},    {79, 395, -1},   {80, 395, 1},    {0, 425, 8},
        {639, 454, -1},  {638, 454, 15},  {0, 455, -1},    {-1, 400, -1},   {125, 95, 16},
        {144, 114, 16},  {145, 100, -1},  {360, 260, 30},  {599, 300, 46},  {600, 300, -1},
        {16, 96, 49},    {124, 348, 49},  {15, 200, -1},   {125, 200, -1},  {100, 95, -1},
        {100, 349, -1},  {18, 62, 50},    {240, 76, 50},   {17, 70, -1},    {241, 70, -1},
        {100, 61, -1},   {100, 77, -1},   {271, 361, 51},  {429, 375, 51},  {270, 370, -1},
        {430, 370, -1},  {300, 360, -1},  {300, 376, -1},  {549, 360, -1},  {550, 360, 48},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TestTecla(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)), c.esperado)
            << c.x << ", " << c.y;
}

TEST(TestTecla, EveryButtonIsHitAtItsCornersWhateverItsEstado) {
    for (int i = 0; i < NUM_TECLAS; ++i) {
        const TECLA& b = t[i];
        EXPECT_EQ(TestTecla(b.x, b.y), i);
        // The last pixel inside is at x + ancho - 1. Getting i back at both corners also shows
        // that no other button or area claims them first.
        EXPECT_EQ(TestTecla(static_cast<int16_t>(b.x + b.ancho - 1), static_cast<int16_t>(b.y + b.alto - 1)), i);
    }
}

// --- Events ---------------------------------------------------------------------

TEST_F(Widgets, LeetectaGivesAsciiOrExtendedCode) {
    struct Caso {
        uint16_t bios;
        int16_t codigo;
    };
    // A key word holds the scan code in its high byte and the character in its low byte. A zero
    // low byte yields 256 plus the scan code: F1 has scan code 59 and gives 315. Otherwise the low
    // byte is the result, even above 127, as with A4h.
    const Caso casos[] = {{0x1E61, 'a'},         {entrada::ENTER, 13},  {entrada::F1, 315},
                          {entrada::F10, 324},   {entrada::INICIO, 327}, {entrada::ARRIBA, 328},
                          {entrada::AVPAG, 337}, {entrada::SUPRIMIR, 339}, {0x00A4, 0xA4}};
    for (const Caso c : casos) {
        entrada::tecla(c.bios);
        EXPECT_EQ(leetecla(), c.codigo) << std::hex << c.bios;
    }
}

TEST_F(Widgets, LeerEventoKeyFilter) {
    struct Caso {
        uint16_t bios;
        bool pasa;
        int16_t codigo;
    };
    const Caso casos[] = {
        {entrada::RETROCESO, true, 8}, {entrada::ENTER, true, 13},   {entrada::ESC, true, 27},
        {entrada::ESPACIO, true, 32},  {0x2B7E, true, '~'},          {0x0231, true, '1'},
        {entrada::F1, true, 315},      {entrada::F10, true, 324},    {entrada::INICIO, true, 327},
        {entrada::FIN, true, 335},     {entrada::INSERTAR, true, 338}, {entrada::SUPRIMIR, true, 339},
        {0x2D00, true, 301},  // Alt+X: low byte 2Dh lies in the printable range
        {0x0F09, false, 0},   // Tab
        {0x1E01, false, 0},   // Ctrl+A
        {0x0E7F, false, 0},   // Ctrl+Backspace
        {0x00A4, false, 0},   // a letter of code page 850
        {0x8500, false, 0},   // F11: 389, low byte 85h
        {0x4C00, true, 332},  // keypad 5: 332 = 14Ch, low byte 'L'
    };
    for (const Caso c : casos) {
        SCOPED_TRACE(std::to_string(c.bios));
        // A key that passes leaves the F10 of its round unread, so the queue is emptied before the
        // next case.
        entrada::iniciar();
        entrada::tecla(c.bios);
        // F10 acts as a sentinel. If the key under test is filtered out, leer_evento reads on and
        // returns 324 with nothing left; if it passes, F10 remains and quedan gives 1.
        entrada::tecla(entrada::F10);
        const EVENTO ev = leer_evento({1, 2, 0});
        EXPECT_EQ(ev.codigo, c.pasa ? c.codigo : 324);
        EXPECT_EQ(entrada::quedan(), c.pasa ? 1u : 0u);
    }
}

TEST_F(Widgets, LeerEventoWaitsOneHundredMillisecondsPerPoll) {
    entrada::nada();
    entrada::nada();
    entrada::tecla(0x1E61);
    const EVENTO ev = leer_evento({123, 45, 0});
    EXPECT_EQ(ev.codigo, 'a');
    // Two empty polls and the one that finds the key make three, so the wait also precedes the
    // successful poll.
    EXPECT_EQ(entrada::esperado_ms(), 300u);
}

TEST_F(Widgets, KeyEventKeepsThePositionPassedIn) {
    entrada::tecla(0x1E61);
    const EVENTO ev = leer_evento({123, 45, 0});
    EXPECT_EQ(ev.x, 123);
    EXPECT_EQ(ev.y, 45);
}

// The code is the sum of the buttons that are down: 1 for the left, 2 for the right, 3 for both.
TEST_F(Widgets, MouseCodesWithPressPositions) {
    entrada::clic(100, 200, entrada::IZQUIERDO);
    entrada::clic(300, 400, entrada::DERECHO);
    entrada::clic(50, 60, entrada::IZQUIERDO | entrada::DERECHO);
    EVENTO ev = leer_evento({});
    EXPECT_EQ(ev.codigo, 1);
    EXPECT_EQ(ev.x, 100);
    EXPECT_EQ(ev.y, 200);
    // The right button alone: the position is still where the left one went down.
    ev = leer_evento(ev);
    EXPECT_EQ(ev.codigo, 2);
    EXPECT_EQ(ev.x, 100);
    EXPECT_EQ(ev.y, 200);
    ev = leer_evento(ev);
    EXPECT_EQ(ev.codigo, 3);
    EXPECT_EQ(ev.x, 50);
    EXPECT_EQ(ev.y, 60);
}

TEST_F(Widgets, ButtonHeldGivesTheSameEventAtEveryPoll) {
    // The button is never released, so the event reports a state and not a change: a caller that
    // loops on leer_evento sees the same press again on each poll.
    pc::raton_mover(10, 20, 1);
    for (int i = 0; i < 3; ++i) {
        entrada::nada();
        const EVENTO ev = leer_evento({});
        EXPECT_EQ(ev.codigo, 1);
        EXPECT_EQ(ev.x, 10);
    }
}

TEST_F(Widgets, Raton) {
    pc::raton_instalar(true);
    EXPECT_EQ(RATONiniciar(), 2);
    // RATONiniciar leaves the cursor hidden; showing it is a separate call.
    EXPECT_FALSE(pc::raton_cursor_visible());
    RATONvisible();
    EXPECT_TRUE(pc::raton_cursor_visible());
    RATONoculto();
    EXPECT_FALSE(pc::raton_cursor_visible());
    pc::raton_instalar(false);
    EXPECT_EQ(RATONiniciar(), 0);
    pc::raton_instalar(true);
}

// --- Line editor ----------------------------------------------------------------

// A heap buffer of exactly 80 bytes, so that any write past it is caught.
struct Cadena {
    std::unique_ptr<char[]> datos = std::make_unique<char[]>(80);
    explicit Cadena(const std::string& s) {
        std::memset(datos.get(), 0, 80);
        // Texts shorter than 80 characters stay terminated by the zeros set above; with 80 or more
        // there would be no terminator.
        std::memcpy(datos.get(), s.data(), std::min<size_t>(s.size(), 80));
    }
    char* get() { return datos.get(); }
};

// The field as MENSAJEponer draws it with 'texto'.
Pixeles campo(int x, int y, int ancho, const std::string& texto) {
    // Clears the screen, so the field under test must be captured into a variable before this is
    // called for comparison.
    pc::cleardevice();
    MENSAJEponer(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(ancho), texto.c_str());
    return captura(x, y, x + ancho - 1, y + 14);
}

std::string editar(const std::string& inicial) {
    Cadena c(inicial);
    pc::cleardevice();
    // The returned pointer must be the caller's own buffer. The function returns a std::string, so
    // the text is copied out before c is destroyed.
    char* r = LeerCadena(18, 62, 224, c.get());
    EXPECT_EQ(r, c.get());
    return r;
}

TEST_F(Widgets, LeerCadenaEditsAndAccepts) {
    struct Caso {
        const char* nombre;
        std::string inicial;
        std::vector<uint16_t> teclas;
        std::string final;
    };
    // In the last case 78 characters leave room for one more: '1' makes 79, '2' and '3' are
    // dropped, and the last of the 80 bytes is kept for the terminator.
    const std::vector<Caso> casos = {
        {"typed", "C:\\", {'A', '.', 'P', 'C', 'X', entrada::ENTER}, "C:\\A.PCX"},
        {"backspace", "ABC", {entrada::RETROCESO, 'Z', entrada::ENTER}, "ABZ"},
        {"space ignored", "", {'A', entrada::ESPACIO, 'B', entrada::ENTER}, "AB"},
        {"F1 ignored", "X", {entrada::F1, entrada::SUPRIMIR, entrada::ENTER}, "X"},
        {"backspace on empty", "", {entrada::RETROCESO, entrada::RETROCESO, 'a', entrada::ENTER}, "a"},
        {"no case change", "", {'a', 'B', entrada::ENTER}, "aB"},
        {"79 characters", std::string(78, 'x'), {'1', '2', '3', entrada::ENTER}, std::string(78, 'x') + "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        entrada::iniciar();
        for (uint16_t k : c.teclas) entrada::tecla(k);
        EXPECT_EQ(editar(c.inicial), c.final);
        // An empty queue shows that ignored keys were consumed and not left for the next reader.
        EXPECT_EQ(entrada::quedan(), 0u);
    }
}

TEST_F(Widgets, LeerCadenaLeftButtonAcceptsRightButtonCancels) {
    entrada::texto("AB");
    // The click at (5, 5) lies outside the field, so the button decides the outcome and not the
    // position.
    entrada::clic(5, 5, entrada::IZQUIERDO);
    EXPECT_EQ(editar("X"), "XAB");
    entrada::texto("AB");
    entrada::clic(5, 5, entrada::DERECHO);
    EXPECT_EQ(editar("X"), "X");
}

TEST_F(Widgets, EscRestoresTheTextAfterSeveralEdits) {
    // The five deletions leave C:\VIEJ, the typing makes C:\VIEJNUEVO and the last deletion
    // C:\VIEJNUEV. Esc must bring back the whole starting text, not undo a single step.
    for (int i = 0; i < 5; ++i) entrada::tecla(entrada::RETROCESO);
    entrada::texto("NUEVO");
    entrada::tecla(entrada::RETROCESO);
    entrada::tecla(entrada::ESC);
    EXPECT_EQ(editar("C:\\VIEJO.PCX"), "C:\\VIEJO.PCX");
    const Pixeles restaurado = captura(18, 62, 241, 76);
    EXPECT_EQ(restaurado, campo(18, 62, 224, "C:\\VIEJO.PCX"));
}

TEST_F(Widgets, FieldShowsCursorWhileEditingAndTextAloneAfter) {
    Cadena c("ABC");
    entrada::tecla('D');
    // The script ends without Enter, so the next read throws SinEntrada and freezes the screen as
    // it looked while waiting for a key, cursor included.
    EXPECT_THROW(LeerCadena(18, 62, 224, c.get()), entrada::SinEntrada);
    const Pixeles editando = captura(18, 62, 241, 76);
    EXPECT_EQ(editando, campo(18, 62, 224, "ABCD_"));

    entrada::iniciar();
    entrada::tecla(entrada::ENTER);
    pc::cleardevice();
    // The buffer already holds ABCD: editing happens in place, so the D typed before the exception
    // is still there.
    LeerCadena(18, 62, 224, c.get());
    const Pixeles aceptado = captura(18, 62, 241, 76);
    EXPECT_EQ(aceptado, campo(18, 62, 224, "ABCD"));
}

TEST_F(Widgets, LongTextShowsItsLastVisibleCharactersBeforeTheCursor) {
    // 224 / 8 - 3 = 25 characters and the cursor.
    const std::string largo = "C:\\UN\\DIRECTORIO\\MUY\\LARGO\\FOTO.PCX";
    Cadena c(largo);
    EXPECT_THROW(LeerCadena(18, 62, 224, c.get()), entrada::SinEntrada);
    const Pixeles visto = captura(18, 62, 241, 76);
    // The path has 35 characters, so the first 10 are hidden. With the cursor that makes 26, which
    // fits the (224 - 5) / 8 = 27 that MENSAJEponer can show, so it cuts nothing more.
    EXPECT_EQ(visto, campo(18, 62, 224, largo.substr(largo.size() - 25) + "_"));
}

TEST_F(Widgets, UnterminatedBufferIsCutTo79Characters) {
    auto datos = std::make_unique<char[]>(80);
    // All 80 bytes are filled and none is zero. The cut has to put a terminator in the last byte,
    // and the 'y' then finds no room.
    std::memset(datos.get(), 'x', 80);
    entrada::tecla('y');
    entrada::tecla(entrada::ENTER);
    LeerCadena(18, 62, 224, datos.get());
    EXPECT_EQ(std::string(datos.get()), std::string(79, 'x'));
}

}  // namespace
