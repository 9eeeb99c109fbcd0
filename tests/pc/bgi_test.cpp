// The graphics library subset: modes and defaults, bar, rectangle, lines,
// flood fill, text, palette.
#include "pc/bgi.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "comun/pantalla.h"
#include "pc/fuente.h"
#include "pc/vga.h"

namespace {

// Valid coordinates run from 0 to ANCHO - 1 and 0 to ALTO - 1; the tests use 639 and 479 as the
// last column and row.
constexpr int ANCHO = 640, ALTO = 480;

// The pixels that differ from colour 0, as (x, y) pairs in row order.
std::vector<std::pair<int, int>> pintados() {
    std::vector<std::pair<int, int>> v;
    // Rows on the outside and columns inside keep the list sorted by y, then x. The tests depend
    // on it: they compare the result with literal lists and read front() and back() as the top
    // left and bottom right corners.
    for (int y = 0; y < ALTO; ++y)
        for (int x = 0; x < ANCHO; ++x)
            if (pc::getpixel(x, y) != 0) v.emplace_back(x, y);
    return v;
}

// Every test gets the VGA installed and graphics newly started, so it may count on a black screen,
// colour 15, solid fill and position 0, 0. A failed ASSERT in SetUp keeps the test body from
// running.
class Bgi : public ::testing::Test {
protected:
    void SetUp() override {
        pc::vga_instalar(true);
        ASSERT_EQ(prueba::iniciar_graficos(), pc::grOk);
    }
};

// The failure is reported twice, in the driver variable and through graphresult, and reading
// graphresult resets it to grOk.
TEST(BgiInicio, WithoutVgaInitgraphFailsAsNotDetected) {
    pc::vga_instalar(false);
    int driver = pc::VGA, modo = pc::VGAHI;
    pc::initgraph(&driver, &modo, "");
    EXPECT_EQ(pc::graphresult(), pc::grNotDetected);
    EXPECT_EQ(driver, pc::grNotDetected);
    EXPECT_EQ(pc::graphresult(), pc::grOk);  // read once, then cleared
    // The installed flag is shared by the whole process, so it is put back for whichever test runs
    // next.
    pc::vga_instalar(true);
}

TEST(BgiInicio, InitgraphBringsUpThe16ColourMode) {
    pc::vga_instalar(true);
    // Starting from text mode makes the later planar640 check prove that initgraph itself changed
    // the mode.
    pc::int10_modo(0x03);
    int driver = pc::VGA, modo = pc::VGAHI;
    pc::initgraph(&driver, &modo, "");
    EXPECT_EQ(pc::graphresult(), pc::grOk);
    EXPECT_EQ(pc::vga_modo(), pc::ModoVideo::planar640);
    int otro = 1;
    // initgraph takes the driver by pointer and can overwrite it, as the failure case above shows,
    // so it is set again before the second call.
    driver = pc::VGA;
    pc::initgraph(&driver, &otro, "");
    EXPECT_EQ(pc::graphresult(), pc::grInvalidMode);
}

TEST_F(Bgi, DefaultsAfterInitgraph) {
    // Both ends are drawn: a move of 3 paints columns 0 to 3 and leaves column 4 black.
    pc::linerel(3, 0);  // from 0, 0 in colour 15
    pc::bar(10, 10, 10, 10);  // solid fill in 15
    EXPECT_EQ(pc::getpixel(0, 0), 15);
    EXPECT_EQ(pc::getpixel(3, 0), 15);
    EXPECT_EQ(pc::getpixel(4, 0), 0);
    EXPECT_EQ(pc::getpixel(10, 10), 15);
}

// Every setting is first moved away from its default, so each later check can only pass if
// setgraphmode itself put the value back.
TEST_F(Bgi, SetgraphmodeClearsTheScreenAndRestoresEveryDefault) {
    pc::setcolor(4);
    pc::setfillstyle(pc::SOLID_FILL, 2);
    pc::bar(0, 0, 639, 479);
    pc::moveto(100, 100);
    pc::setrgbpalette(7, 1, 2, 3);
    pc::vga_poner_atributo(1, 9);
    // Register 2 of the sequencer is the map mask; 8 leaves only plane 3 writable. The screen is
    // full of colour 2, which lives in plane 1, so a clear that obeyed this mask would leave it
    // painted.
    pc::outportb(0x3C4, 2);
    pc::outportb(0x3C5, 8);
    pc::setgraphmode(pc::VGAHI);
    EXPECT_EQ(pintados().size(), 0u);
    // Neither colour, fill nor position is set again here: the line must start at 0, 0, not at the
    // earlier 100, 100.
    pc::linerel(2, 0);
    pc::bar(5, 5, 5, 5);
    EXPECT_EQ(pc::getpixel(0, 0), 15);
    EXPECT_EQ(pc::getpixel(2, 0), 15);
    EXPECT_EQ(pc::getpixel(100, 100), 0);
    EXPECT_EQ(pc::getpixel(5, 5), 15);
    EXPECT_EQ(pc::vga_atributo(1), 1);
    uint8_t r, g, b;
    pc::vga_dac(7, &r, &g, &b);
    // 42 is the default red of register 7; the 1 written above must be gone.
    EXPECT_EQ(r, 42);
    // A row takes 80 bytes of 8 pixels, so offset 80 is the start of row 1 and bit 0x80 its
    // leftmost pixel. The raw write goes through the map mask, and only with all four planes
    // enabled does it read back as 15.
    pc::vga_poner(80, 0x80);  // the map mask is on all planes again
    EXPECT_EQ(pc::getpixel(0, 1), 15);
}

TEST_F(Bgi, BarFillsTheInclusiveRectangleWithoutOutline) {
    pc::setcolor(14);  // the outline colour plays no part
    pc::setfillstyle(pc::SOLID_FILL, 4);
    // Columns 10 to 13 and rows 20 to 22, both ends included, make 4 by 3 pixels.
    pc::bar(13, 22, 10, 20);  // corners in either order
    const auto v = pintados();
    ASSERT_EQ(v.size(), 4u * 3u);
    EXPECT_EQ(v.front(), std::pair(10, 20));
    EXPECT_EQ(v.back(), std::pair(13, 22));
    for (const auto& [x, y] : v) EXPECT_EQ(pc::getpixel(x, y), 4);
}

TEST_F(Bgi, BarIsClippedToTheScreen) {
    pc::setfillstyle(pc::SOLID_FILL, 9);
    // What remains is two pixels of row 0 from this bar and a 2 by 2 block in the far corner from
    // the next. The third must vanish altogether: clamping its corners to the screen would leave a
    // stripe in column 0.
    pc::bar(-5, -5, 1, 0);
    pc::bar(638, 478, 5000, 5000);
    pc::bar(-100, 10, -50, 20);  // wholly off the screen
    const auto v = pintados();
    const std::vector<std::pair<int, int>> esperado = {{0, 0}, {1, 0}, {638, 478}, {639, 478}, {638, 479}, {639, 479}};
    EXPECT_EQ(v, esperado);
}

TEST_F(Bgi, EmptyFillUsesTheBackground) {
    pc::bar(0, 0, 9, 9);
    // Style 0 paints colour 0 and ignores the 12. It still writes its pixels, so it erases the bar
    // below instead of leaving it visible.
    pc::setfillstyle(0, 12);
    pc::bar(2, 2, 7, 7);
    EXPECT_EQ(pc::getpixel(1, 1), 15);
    EXPECT_EQ(pc::getpixel(2, 2), 0);
}

TEST_F(Bgi, RectangleDrawsOnlyTheOutline) {
    pc::setcolor(3);
    pc::rectangle(20, 30, 24, 33);
    const auto v = pintados();
    // The frame is 5 wide and 4 high: two full rows of 5, plus two columns of 2 between them, so
    // that no corner is counted twice.
    EXPECT_EQ(v.size(), 2u * 5u + 2u * 2u);
    for (int x = 20; x <= 24; ++x) {
        EXPECT_EQ(pc::getpixel(x, 30), 3);
        EXPECT_EQ(pc::getpixel(x, 33), 3);
    }
    for (int y = 30; y <= 33; ++y) {
        EXPECT_EQ(pc::getpixel(20, y), 3);
        EXPECT_EQ(pc::getpixel(24, y), 3);
    }
    EXPECT_EQ(pc::getpixel(22, 31), 0);
}

TEST_F(Bgi, LinerelDrawsBothEndsAndMovesThePosition) {
    pc::setcolor(5);
    pc::moveto(10, 10);
    // The path goes from 10,10 to 14,10, then 14,7, then 12,9, each line starting where the last
    // one ended. The two joints are shared, so 5 + 4 + 3 points give 10 distinct pixels.
    pc::linerel(4, 0);
    pc::linerel(0, -3);
    pc::linerel(-2, 2);
    const std::vector<std::pair<int, int>> esperado = {
        {14, 7}, {13, 8}, {14, 8}, {12, 9}, {14, 9}, {10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}};
    EXPECT_EQ(pintados(), esperado);
    // A zero move draws the single point.
    pc::moveto(100, 100);
    pc::linerel(0, 0);
    EXPECT_EQ(pc::getpixel(100, 100), 5);
}

TEST_F(Bgi, SlopedLineHasOnePixelPerStepOfItsLongAxis) {
    pc::moveto(0, 0);
    pc::linerel(20, 7);
    const auto v = pintados();
    // x is the long axis: columns 0 to 20 make 21 pixels with both ends, one to a column, while y
    // climbs no further than 7.
    ASSERT_EQ(v.size(), 21u);
    std::array<int, 21> columnas{};
    for (const auto& [x, y] : v) {
        ++columnas[x];
        EXPECT_LE(y, 7);
    }
    for (int c : columnas) EXPECT_EQ(c, 1);
    EXPECT_EQ(pc::getpixel(0, 0), 15);
    EXPECT_EQ(pc::getpixel(20, 7), 15);
}

TEST_F(Bgi, LinesLeavingTheScreenAreClipped) {
    pc::moveto(635, 475);
    // The line aims at 645, 485, and only its points from 635, 475 to 639, 479 fall on the screen.
    pc::linerel(10, 10);
    EXPECT_EQ(pc::getpixel(639, 479), 15);
    EXPECT_EQ(pintados().size(), 5u);
    pc::moveto(-1000, -1000);
    // This line spans all the columns but lies at y = -1000, so the count must stay at 5; clipping
    // x alone would not be enough.
    pc::linerel(2000, 0);
    EXPECT_EQ(pintados().size(), 5u);
}

// With the mask at 1, direct writes reach plane 0 only. Colour 10 has that bit clear, so a bar
// that obeyed the mask would leave the pixel at 0.
TEST_F(Bgi, DrawingWritesEveryPlaneWhateverTheMapMask) {
    pc::outportb(0x3C4, 2);
    pc::outportb(0x3C5, 1);
    pc::setfillstyle(pc::SOLID_FILL, 10);
    pc::bar(0, 0, 7, 0);
    EXPECT_EQ(pc::getpixel(0, 0), 10);
    pc::setcolor(6);
    pc::rectangle(0, 0, 3, 3);
    EXPECT_EQ(pc::getpixel(0, 0), 6);
    // The mask stays as the program set it.
    pc::vga_poner(80 * 10, 0x80);
    // Offset 800 is the start of row 10. The raw write gives colour 1, plane 0 alone, which shows
    // that bar and rectangle put the mask back after using all planes.
    EXPECT_EQ(pc::getpixel(0, 10), 1);
}

TEST_F(Bgi, FloodfillStaysInsideTheBorder) {
    pc::setcolor(15);
    pc::rectangle(100, 100, 200, 150);
    pc::setcolor(2);  // lines of another colour inside are filled over
    pc::moveto(120, 101);
    // Rows 101 to 149 are the full inner height, so this line cuts the interior in two and the
    // fill has to go over it to reach both halves.
    pc::linerel(0, 48);
    pc::setfillstyle(pc::SOLID_FILL, 3);
    // The last argument is the border colour that stops the fill; the colour painted comes from
    // setfillstyle, and the current drawing colour plays no part.
    pc::floodfill(150, 125, 15);
    for (int y = 101; y <= 149; ++y)
        for (int x = 101; x <= 199; ++x) ASSERT_EQ(pc::getpixel(x, y), 3) << x << "," << y;
    EXPECT_EQ(pc::getpixel(100, 125), 15);
    EXPECT_EQ(pc::getpixel(99, 125), 0);
    EXPECT_EQ(pc::getpixel(150, 151), 0);
    // 101 by 51 is the rectangle with its outline, so this total also proves that nothing was
    // painted outside.
    EXPECT_EQ(pintados().size(), 101u * 51u);
}

TEST_F(Bgi, FloodfillPassesPixelsAlreadyInTheFillColour) {
    pc::setcolor(15);
    pc::rectangle(10, 10, 40, 20);
    pc::setcolor(3);
    pc::moveto(25, 11);
    pc::linerel(0, 8);  // a wall in the fill colour, not the border
    pc::setfillstyle(pc::SOLID_FILL, 3);
    // The wall fills column 25 from row 11 to 19 and splits the interior. The seed is on its left
    // and the checked pixels on its right, so a fill that took its own colour for finished ground
    // would stop halfway.
    pc::floodfill(12, 15, 15);
    EXPECT_EQ(pc::getpixel(35, 15), 3);
    EXPECT_EQ(pc::getpixel(39, 19), 3);
}

TEST_F(Bgi, FloodfillDoesNotLeakThroughDiagonals) {
    // A diamond of 45-degree lines: its pixels touch only at corners, which
    // stops a 4-connected fill.
    pc::setcolor(12);
    // The corners are 300,200, 320,220, 300,240 and 280,220. Four closed strokes bring the
    // position back to the start.
    pc::moveto(300, 200);
    pc::linerel(20, 20);
    pc::linerel(-20, 20);
    pc::linerel(-20, -20);
    pc::linerel(20, -20);
    pc::setfillstyle(pc::SOLID_FILL, 1);
    pc::floodfill(300, 220, 12);
    EXPECT_EQ(pc::getpixel(300, 220), 1);
    EXPECT_EQ(pc::getpixel(300, 201), 1);
    EXPECT_EQ(pc::getpixel(319, 220), 1);
    EXPECT_EQ(pc::getpixel(320, 219), 0);
    EXPECT_EQ(pc::getpixel(301, 200), 0);
    EXPECT_EQ(pc::getpixel(0, 0), 0);
    // Row 201 holds one inner pixel and each row below it two more, up to 39 in row 220, and then
    // they shrink again.
    int dentro = 0;
    for (const auto& [x, y] : pintados()) dentro += pc::getpixel(x, y) == 1;
    // Rows 201 to 239 inside the diamond: 2 * (1 + 3 + ... + 39) - 39.
    EXPECT_EQ(dentro, 2 * 400 - 39);
}

TEST_F(Bgi, FloodfillDoesNothingOnTheBorderOrOffTheScreen) {
    pc::setcolor(15);
    pc::rectangle(10, 10, 20, 20);
    pc::setfillstyle(pc::SOLID_FILL, 4);
    // The first seed lies on the border itself; the other two are just past the left and right
    // edges, where reading a start pixel has no meaning.
    pc::floodfill(10, 15, 15);
    pc::floodfill(-1, 5, 15);
    pc::floodfill(640, 5, 15);
    // An 11 by 11 outline has 40 pixels, so the count shows that none of the three calls painted.
    EXPECT_EQ(pintados().size(), 40u);
    EXPECT_EQ(pc::getpixel(15, 15), 0);
}

TEST_F(Bgi, FloodfillOfAnOpenRegionIsBoundedByTheScreen) {
    pc::setcolor(9);
    pc::rectangle(10, 10, 20, 20);
    // Fill and border share colour 9, so painted ground and border look the same to the fill,
    // which must still end.
    pc::setfillstyle(pc::SOLID_FILL, 9);
    pc::floodfill(0, 0, 9);
    const auto p = prueba::captura(0, 0, ANCHO - 1, ALTO - 1);
    int nueve = 0;
    for (int c : p) nueve += c == 9;
    // The outline is colour 9 as well; only the 9 by 9 interior, columns and rows 11 to 19, stays
    // black.
    EXPECT_EQ(nueve, ANCHO * ALTO - 9 * 9);
    EXPECT_EQ(pc::getpixel(15, 15), 0);
}

// The raised frame of a button: a white outline of the top and left bevels
// flood-filled in white, then a dark grey outline of the bottom and right
// bevels flood-filled in dark grey.
void cuadro(int x, int y, int ancho, int alto) {
    // Offsets to the last column and row, one less than the size, because linerel draws both ends.
    const int w = ancho - 1, h = alto - 1;
    pc::setcolor(15);
    pc::moveto(x, y);
    // The six strokes add up to zero and close the outline: out along the top, in by 3 along the
    // diagonal, back, down, out by 3, and up. Any gap would let the fill below escape over the
    // screen.
    for (const auto& [dx, dy] : {std::pair{w, 0}, {-3, 3}, {-(w - 6), 0}, {0, h - 6}, {-3, 3}, {0, -h}}) pc::linerel(dx, dy);
    pc::setfillstyle(pc::SOLID_FILL, 15);
    pc::floodfill(x + 1, y + 1, 15);
    pc::setcolor(8);
    pc::moveto(x + w, y);
    // The mirror image, from the upper right corner. It runs second so that its diagonals
    // overwrite the white ones; swapping the two halves would turn the mitres white.
    for (const auto& [dx, dy] : {std::pair{0, h}, {-w, 0}, {3, -3}, {w - 6, 0}, {0, -(h - 6)}, {3, -3}}) pc::linerel(dx, dy);
    pc::setfillstyle(pc::SOLID_FILL, 8);
    pc::floodfill(x + w - 1, y + h - 1, 8);
}

TEST_F(Bgi, ButtonBevelFillsBothBevelsAndLeavesTheFace) {
    const int x = 180, y = 100, w = 49, h = 24;
    // Here w and h are offsets to the last pixel, while cuadro takes sizes, hence the + 1.
    cuadro(x, y, w + 1, h + 1);
    for (int i = 0; i < 3; ++i) {
        // Top and left bevels white, bottom and right dark grey.
        for (int c = x; c <= x + w - 3; ++c) EXPECT_EQ(pc::getpixel(c, y + i), 15) << c << "," << y + i;
        for (int r = y; r <= y + h - 3; ++r) EXPECT_EQ(pc::getpixel(x + i, r), 15) << x + i << "," << r;
        for (int c = x + 4; c <= x + w; ++c) EXPECT_EQ(pc::getpixel(c, y + h - i), 8) << c << "," << y + h - i;
        for (int r = y + 4; r <= y + h; ++r) EXPECT_EQ(pc::getpixel(x + w - i, r), 8) << x + w - i << "," << r;
    }
    // The mitres: upper right and lower left corners go to dark grey from
    // the diagonal outward.
    EXPECT_EQ(pc::getpixel(x + w - 1, y + 1), 8);
    // In row y + 2 the dark diagonal is at x + w - 2, so this pixel lies beyond it, inside the
    // dark fill.
    EXPECT_EQ(pc::getpixel(x + w - 1, y + 2), 8);
    EXPECT_EQ(pc::getpixel(x + w - 3, y + 1), 15);
    EXPECT_EQ(pc::getpixel(x + 1, y + h - 1), 8);
    EXPECT_EQ(pc::getpixel(x + 1, y + h - 3), 15);
    // The face is untouched, and nothing outside the frame is drawn.
    for (int r = y + 4; r <= y + h - 4; ++r)
        for (int c = x + 4; c <= x + w - 4; ++c) ASSERT_EQ(pc::getpixel(c, r), 0) << c << "," << r;
    for (const auto& [px, py] : pintados()) {
        EXPECT_TRUE(px >= x && px <= x + w && py >= y && py <= y + h) << px << "," << py;
    }
}

TEST_F(Bgi, ButtonBevelOnTopOfAFilledPanel) {
    // Buttons are drawn over a light grey screen: the fills must still stop
    // at their own outlines.
    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(0, 0, 639, 479);
    // The frame covers columns 0 to 78 and rows 395 to 424; the last three checks look one pixel
    // to its right, above and below.
    cuadro(0, 395, 79, 30);
    EXPECT_EQ(pc::getpixel(1, 396), 15);
    EXPECT_EQ(pc::getpixel(77, 423), 8);
    EXPECT_EQ(pc::getpixel(40, 410), 7);
    EXPECT_EQ(pc::getpixel(79, 395), 7);
    EXPECT_EQ(pc::getpixel(40, 394), 7);
    EXPECT_EQ(pc::getpixel(40, 425), 7);
}

TEST_F(Bgi, OuttextxyDrawsGlyphBitsInTheCurrentColourOnly) {
    pc::setfillstyle(pc::SOLID_FILL, 1);
    pc::bar(0, 0, 639, 479);
    pc::setcolor(14);
    pc::outtextxy(100, 50, "A\xDB");
    const uint8_t* a = pc::glifo('A');
    for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b) {
            // Bit 0x80 is the leftmost pixel. Clear bits must show the panel's 1, not 0: text does
            // not paint its cell background.
            const int esperado = (a[r] & (0x80 >> b)) ? 14 : 1;
            EXPECT_EQ(pc::getpixel(100 + b, 50 + r), esperado) << b << "," << r;
            EXPECT_EQ(pc::getpixel(108 + b, 50 + r), 14);  // full block, next cell
        }
    EXPECT_EQ(pc::getpixel(99, 50), 1);
    EXPECT_EQ(pc::getpixel(116, 50), 1);
    EXPECT_EQ(pc::getpixel(108, 58), 1);
}

TEST_F(Bgi, OuttextxyIsClippedAndLeavesThePosition) {
    pc::moveto(5, 5);
    // Only 4 columns and 4 rows of the first block fit, and the second block starts at 644, off
    // the screen. The next call shows the lower right quarter of its block, another 16 pixels.
    pc::outtextxy(636, 476, "\xDB\xDB");
    pc::outtextxy(-4, -4, "\xDB");
    auto v = pintados();
    EXPECT_EQ(v.size(), 4u * 4u + 4u * 4u);
    EXPECT_EQ(pc::getpixel(639, 479), 15);
    EXPECT_EQ(pc::getpixel(0, 0), 15);
    // A zero move paints one pixel at the current position, which shows that the text left it at
    // 5, 5.
    pc::linerel(0, 0);
    EXPECT_EQ(pc::getpixel(5, 5), 15);
}

TEST_F(Bgi, TextwidthIsEightPixelsACharacter) {
    EXPECT_EQ(pc::textwidth(""), 0);
    EXPECT_EQ(pc::textwidth("Cargar"), 48);
    // Five bytes, five cells: codes above 0x7F count like any other.
    EXPECT_EQ(pc::textwidth("C:\xB2\xB2\xB2"), 40);
}

TEST_F(Bgi, CleardeviceClearsAndHomesThePosition) {
    pc::bar(0, 0, 639, 479);
    pc::moveto(300, 300);
    pc::cleardevice();
    EXPECT_TRUE(pintados().empty());
    pc::linerel(0, 0);
    EXPECT_EQ(pc::getpixel(0, 0), 15);
}

TEST_F(Bgi, SetrgbpaletteIgnoresRegistersOutOfRange) {
    pc::setrgbpalette(256, 1, 1, 1);
    pc::setrgbpalette(-1, 1, 1, 1);
    // A component keeps its low six bits: 70 is 64 + 6 and reads back as 6, 64 becomes 0, and 63
    // is the largest value that survives.
    pc::setrgbpalette(255, 70, 64, 63);
    uint8_t r, g, b;
    pc::vga_dac(255, &r, &g, &b);
    EXPECT_EQ(r, 6);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 63);
}

TEST_F(Bgi, ClosegraphAndTextmodeLeaveGraphics) {
    pc::closegraph();
    EXPECT_EQ(pc::vga_modo(), pc::ModoVideo::texto);
    EXPECT_EQ(pc::getpixel(0, 0), 0);
    // After closegraph, setgraphmode alone is enough to return to graphics; initgraph is not
    // called again.
    pc::setgraphmode(pc::VGAHI);
    EXPECT_EQ(pc::vga_modo(), pc::ModoVideo::planar640);
    pc::textmode(3);
    EXPECT_EQ(pc::vga_modo(), pc::ModoVideo::texto);
    pc::bar(0, 0, 10, 10);  // nothing to draw on
    pc::setgraphmode(pc::VGAHI);
    EXPECT_TRUE(pintados().empty());
}

TEST_F(Bgi, GetpixelOffTheScreenIsZero) {
    // With the whole screen at 15, a 0 can only come from the range check. Without one, x = 640
    // would compute the address of the first pixel of row 1.
    pc::bar(0, 0, 639, 479);
    EXPECT_EQ(pc::getpixel(-1, 0), 0);
    EXPECT_EQ(pc::getpixel(640, 0), 0);
    EXPECT_EQ(pc::getpixel(0, 480), 0);
    EXPECT_EQ(pc::getpixel(639, 479), 15);
}

}  // namespace
