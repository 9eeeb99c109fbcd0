// Scripted runs of zurk-headless through the main screen: the screen after
// start-up, the dialogs, the file browser on real trees, deleting and
// renaming files, and a whole path from a PCX file through the commands back
// to a PCX file. What the program shows is read from the screenshots (colour
// indices, and text compared with the same text drawn by the graphics
// library) and from the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "comun/botones.h"
#include "comun/entrada.h"
#include "comun/imagen_prueba.h"
#include "comun/pantalla.h"
#include "comun/sesion.h"
#include "formats/pcx.h"
#include "pc/dos.h"
#include "shell/main.h"
#include "ui/menu.h"
#include "ui/tecla.h"
#include "video/giro.h"
#include "video/vision.h"

namespace fs = std::filesystem;
using prueba::cuenta;
using prueba::indice;
using prueba::Png;
using prueba::texto_en;

namespace {

// --- Reading the screenshots ------------------------------------------------------

// Row r of the file list holds that entry (black on grey, or white on black
// when marked); an empty text means an empty row.
testing::AssertionResult fila_muestra(const Png& png, int r, const std::string& nombre, bool marcado = false) {
    // Rows are 12 pixels apart and the text of row 0 starts at y = 100, so row 20, the last one,
    // has its text at y = 340.
    const int y = 100 + 12 * r;
    if (nombre.empty()) {
        // The rectangle is one whole row high, y - 2 to y + 9. Counting black finds black letters
        // as well as the black bar of a marked row, so zero means neither is there.
        if (cuenta(png, 16, y - 2, 123, y + 9, 0) == 0) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "row " << r << " is not empty";
    }
    // x = 120 lies to the right of any 8.3 name: twelve characters of 8 pixels from x = 17 end
    // before 113. The pixel therefore shows the background, black (0) for a marked row and grey
    // (7) for a plain one.
    if (marcado && indice(png, 120, y - 1) != 0) return testing::AssertionFailure() << "row " << r << " is not marked";
    if (!marcado && indice(png, 120, y - 1) != 7) return testing::AssertionFailure() << "row " << r << " is marked";
    return texto_en(png, 17, y, nombre, marcado ? 15 : 0);
}

// Checks the names from row 0 down, unmarked, and then that the next row is empty, so that a
// longer list does not pass. Twenty-one names fill the list and leave no row to check; an empty
// vector asks for an empty row 0. The first mismatch is the one returned.
testing::AssertionResult lista_muestra(const Png& png, const std::vector<std::string>& nombres) {
    for (size_t r = 0; r < nombres.size(); ++r) {
        auto bien = fila_muestra(png, static_cast<int>(r), nombres[r]);
        if (!bien) return bien;
    }
    if (nombres.size() >= 21) return testing::AssertionSuccess();
    return fila_muestra(png, static_cast<int>(nombres.size()), "");
}

// The file-name field shows the text (white on dark grey).
testing::AssertionResult campo_muestra(const Png& png, const std::string& texto) {
    // This pixel is to the left of the text, which starts at x = 23, so it shows the field's
    // background whatever the name is.
    if (indice(png, 20, 64) != 8) return testing::AssertionFailure() << "no dark grey field";
    return texto_en(png, 23, 65, texto, 15);
}

// The face of button i: 9 when marked, 7 when not.
int cara(const Png& png, int i) { return indice(png, t[i].x + 4, t[i].y + 4); }

// Reads back a picture that the script took with the other foto, the one that returns a script
// line. If the picture is missing the test is marked as failed and gets a black 640 x 480 image,
// so the checks that follow still have pixels to read.
Png foto(const prueba::Sesion& s, const std::string& nombre) {
    auto png = s.foto(nombre);
    EXPECT_TRUE(png.has_value()) << "no shot " << nombre;
    return png.value_or(Png{640, 480, std::vector<uint8_t>(640 * 480 * 3, 0)});
}

// --- Writing the scripts -----------------------------------------------------------

std::string clic_en(int x, int y, const char* boton = "left") {
    return "click " + std::to_string(x) + " " + std::to_string(y) + " " + boton + "\n";
}
// Clicks the middle of button i, so the scripts follow the button table if a button is moved or
// resized.
std::string clic(int i, const char* boton = "left") {
    return clic_en(t[i].x + t[i].ancho / 2, t[i].y + t[i].alto / 2, boton);
}
// Keeps the left button down on button i for that many polls of the mouse, for the arrows that
// repeat while they are held.
std::string mantener(int i, int sondeos) {
    return "hold " + std::to_string(t[i].x + t[i].ancho / 2) + " " + std::to_string(t[i].y + t[i].alto / 2) +
           " left " + std::to_string(sondeos) + "\n";
}
std::string tecla(const std::string& nombre) { return "key " + nombre + "\n"; }
std::string escribir(const std::string& texto) { return "type " + texto + "\n"; }
std::string foto(const std::string& nombre) { return "shot " + nombre + "\n"; }

// The text of the field being edited replaced by another.
std::string reemplazar_texto(const std::string& texto) {
    std::string s;
    // Eighty deletions are more than the longest path typed in these tests, 78 characters, so the
    // field is empty before the new text goes in, whatever it held. The Enter at the end closes
    // the field and nothing else; a box around it needs an Enter of its own.
    for (int k = 0; k < 80; ++k) s += tecla("Backspace");
    return s + escribir(texto) + tecla("Enter");
}
// The main screen's file-name field set to a path (Enter opens it).
std::string nombre(const std::string& ruta) { return tecla("Enter") + reemplazar_texto(ruta); }
// The confirmation box's name field set to a path.
std::string nombre_confirmacion(const std::string& ruta) { return clic_en(300, 365) + reemplazar_texto(ruta); }
// A click on row r of the list; twice opens it.
std::string fila(int r) { return clic_en(50, 103 + 12 * r); }
// The first click marks the row and the second opens it. The row must not be marked beforehand, or
// the first click would open it and the second would land on the next list.
std::string abrir(int r) { return fila(r) + fila(r); }
// Leaving the program through the exit box.
std::string salir() { return tecla("Esc") + tecla("Enter"); }

// --- Files ------------------------------------------------------------------------

constexpr int ANCHO = 64;
// The width is a multiple of 8, so a plane's row takes whole bytes: 64 / 8 = 8. The height gives
// four bands of 8 rows in the pattern below.
constexpr int ALTO = 32;

// The colour of pixel x, y of the test image, and its palette.
int color_gato(int x, int y) { return (x / 4 + 3 * (y / 8)) % 16; }
// Colour 3 is {48, 207, 240}; from colour 4 on the blue wraps, 4 * 80 = 320 giving 64. The red of
// any two colours differs by at least 16, well above the tolerance of 4 in visor_muestra, so two
// colours are not taken for each other.
std::array<int, 3> paleta_gato(int i) { return {i * 16, 255 - i * 16, (i * 80) % 256}; }

// Writes the 16-colour test image with our own PCX writer as DOS path
// `nombre` of drive C: = unidad.
void escribir_gato(const fs::path& unidad, const char* nombre) {
    // The drive and the memory store are settings of this process, not of the program run by the
    // session, so they are set here before the image is made and saved.
    pc::dos_iniciar(unidad.string());
    MEMSeleccionar('#');
    prueba::Lineas lineas;
    for (int y = 0; y < ALTO; ++y) {
        // A row holds its four bit planes one after the other, 8 bytes each, so plane k starts at
        // byte 8 * k. Pixel (5, 9) has colour 5/4 + 3 * (9/8) = 4, binary 0100, and so sets its
        // bit in plane 2 alone, which starts at byte 16.
        prueba::Linea l(4 * ANCHO / 8, 0);
        for (int x = 0; x < ANCHO; ++x)
            for (int k = 0; k < 4; ++k)
                if (color_gato(x, y) >> k & 1) prueba::ponerPixel(&l[k * ANCHO / 8], x);
        lineas.push_back(l);
    }
    IMAGEN* img = prueba::crearImagen(MODO_EGA, ANCHO, 4 * ANCHO / 8, 16, lineas);
    // In a helper ASSERT only leaves the helper: the test that called it goes on, already marked
    // as failed.
    ASSERT_NE(img, nullptr);
    // The picture carries its own palette. The report box of the program is later expected to say
    // so after loading the file ("Paleta propia: SI").
    img->paletaPropia = 1;
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) img->paleta[i][k] = static_cast<uint8_t>(paleta_gato(i)[k]);
    ASSERT_EQ(PCXsalvar(nombre, img), 1);
    MEMliberar(img);
}

// A file that cannot be opened gives an empty string, the same as an empty file, so a test that
// compares two files must also check that one of them is not empty.
std::string contenido(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Makes the missing directories on the way, so one call can set up a whole branch. The default
// text is no picture: such files serve to be listed, deleted or renamed, not loaded.
void fichero(const fs::path& ruta, const std::string& texto = "x") {
    fs::create_directories(ruta.parent_path());
    std::ofstream(ruta, std::ios::binary) << texto;
}

// Whether the viewer's shot shows the test image, mirrored as asked, at the
// top left, each pixel within the rounding of the 6-bit colour registers.
testing::AssertionResult visor_muestra(const Png& png, bool espejo_h, bool espejo_v) {
    for (int y = 0; y < ALTO; ++y) {
        for (int x = 0; x < ANCHO; ++x) {
            // A mirrored picture shows at x what the original has at 63 - x, and at y what it has
            // at 31 - y. With one mirror every pixel changes colour: the column band b becomes 15
            // - b, an odd difference, and the row band r becomes 3 - r, which moves the colour by
            // 9 - 6 * r, odd too. A missing or unasked mirror therefore cannot pass.
            const auto esperado = paleta_gato(color_gato(espejo_h ? ANCHO - 1 - x : x, espejo_v ? ALTO - 1 - y : y));
            const auto visto = png.pixel(x, y);
            for (int k = 0; k < 3; ++k) {
                // A 6-bit register keeps 64 levels, so a component comes back in steps of about 4:
                // 255 is stored as 63, which is 252 when multiplied by 4.
                if (std::abs(visto[k] - esperado[k]) > 4) {
                    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << visto[0] << ","
                                                       << visto[1] << "," << visto[2];
                }
            }
        }
    }
    return testing::AssertionSuccess();
}

// Counts the lines that start with the prefix; rfind with position 0 looks nowhere else. Thus
// "error:" does not count a status line such as "estado: Error:No hay imagen cargada", which shows
// the same message.
int veces(const std::vector<std::string>& registro, const std::string& prefijo) {
    int n = 0;
    for (const auto& l : registro) n += l.rfind(prefijo, 0) == 0;
    return n;
}

// The script that loads C:\GATO.PCX and leaves the viewer.
std::string cargar_gato() { return nombre("C:\\GATO.PCX") + clic(0) + tecla("Esc"); }

// --- The main screen ------------------------------------------------------------

TEST(SesionPantalla, MainScreenAfterStartUp) {
    prueba::Sesion s;
    fs::create_directory(s.unidad() / "FOTOS");
    fichero(s.unidad() / "B.PCX");
    fichero(s.unidad() / "A.PCX");
    fichero(s.unidad() / "NOTAS.TXT");
    auto r = s.ejecutar(foto("inicio"));
    // The status is 3 when the script runs out while the program is still going. The scripts that
    // leave through the exit box end with 0, and a start that is refused gives 1.
    EXPECT_EQ(r.estado, 3);
    const Png png = foto(s, "inicio");
    ASSERT_EQ(png.ancho, 640);
    ASSERT_EQ(png.alto, 480);

    // Buttons 0 to 29 and panels 0 to 2: light grey faces (C: and PCX marked
    // light blue), white upper-left bevels, dark grey lower-right ones, the
    // labels in black. (The black rectangles drawn afterwards cover the outer
    // left edge of the arrows and the outer right edge of the format buttons.)
    auto caja = [&](const TECLA& k, int cara_esperada, const std::string& que) {
        // Four pixels in from the corner is past the bevel and, for the buttons, clear of the
        // label, so this is the face itself.
        EXPECT_EQ(indice(png, k.x + 4, k.y + 4), cara_esperada) << que;
        EXPECT_EQ(indice(png, k.x + 1, k.y + 1), 15) << que;
        // The left and right bevels are sampled one pixel inside the edge and the upper and lower
        // ones on the edge itself, because the rectangles drawn later hide some of the outer side
        // edges.
        EXPECT_EQ(indice(png, k.x + 1, k.y + k.alto / 2), 15) << que;
        EXPECT_EQ(indice(png, k.x + k.ancho / 2, k.y), 15) << que;
        EXPECT_EQ(indice(png, k.x + k.ancho - 2, k.y + k.alto - 2), 8) << que;
        EXPECT_EQ(indice(png, k.x + k.ancho - 2, k.y + k.alto / 2), 8) << que;
        EXPECT_EQ(indice(png, k.x + k.ancho / 2, k.y + k.alto - 1), 8) << que;
    };
    for (int i = 0; i <= 29; ++i) {
        caja(t[i], i == 20 || i == 22 ? 9 : 7, "button " + std::to_string(i));
        // The label is centred with the same rounding as on the screen: from the size less one,
        // halved downwards. In a button 60 wide, a label of three letters starts at (59 - 24) / 2
        // = 17. The comparison is exact to the pixel, so another rounding would fail.
        const int w = t[i].ancho - 1, h = t[i].alto - 1;
        const int ancho_texto = 8 * static_cast<int>(std::strlen(t[i].texto));
        EXPECT_TRUE(texto_en(png, t[i].x + (w - ancho_texto) / 2, t[i].y + (h - 8) / 2, t[i].texto, 0)) << i;
    }
    for (int k = 0; k <= 2; ++k) caja(m[k], 7, "panel " + std::to_string(k));

    // The black rectangles: around the name field, the list, the strip
    // between the arrows, the drive buttons and the format buttons.
    struct Rect {
        // The corners of a one-pixel frame, both included.
        int x0, y0, x1, y1;
    };
    for (const Rect& q : {Rect{15, 59, 244, 79}, Rect{15, 95, 125, 354}, Rect{125, 115, 144, 334},
                          Rect{175, 95, 234, 189}, Rect{155, 214, 245, 320}}) {
        // Each side is sampled at its middle, since a corner would belong to two sides at once and
        // could hide a missing one.
        const int mx = (q.x0 + q.x1) / 2, my = (q.y0 + q.y1) / 2;
        EXPECT_EQ(indice(png, q.x0, my), 0) << q.x0 << "," << q.y0;
        EXPECT_EQ(indice(png, q.x1, my), 0) << q.x0 << "," << q.y0;
        EXPECT_EQ(indice(png, mx, q.y0), 0) << q.x0 << "," << q.y0;
        EXPECT_EQ(indice(png, mx, q.y1), 0) << q.x0 << "," << q.y0;
    }

    // The name field and the list in the order of the search.
    EXPECT_TRUE(campo_muestra(png, "C:\\*.PCX"));
    // Near the far end of the field, long after the text "C:\*.PCX" has ended, the dark grey must
    // still be there.
    EXPECT_EQ(indice(png, 240, 75), 8);
    // The directory comes before the files, and A.PCX before B.PCX although it was made later.
    // NOTAS.TXT does not fit the pattern and is left out.
    EXPECT_TRUE(lista_muestra(png, {"FOTOS", "A.PCX", "B.PCX"}));
    // The right half and the status line are empty.
    EXPECT_EQ(cuenta(png, 262, 42, 636, 386, 7), 375 * 345);
    // The corners given to cuenta are both included: x from 5 to 634 makes 630 columns and y from
    // 464 to 474 makes 11 rows. A count equal to the area means that all its pixels are grey.
    EXPECT_EQ(cuenta(png, 5, 464, 634, 474, 7), 630 * 11);
}

TEST(SesionPantalla, WithoutVgaOrMouseTheProgramSaysSoAndEnds) {
    prueba::Sesion s;
    // The script is empty because the program ends before it asks for any input; the message is
    // read from its output, not from a picture.
    auto r = s.ejecutar("", {"--no-vga"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.salida, "\nError: VGA requerida");
    r = s.ejecutar("", {"--no-mouse"});
    EXPECT_EQ(r.estado, 1);
    // The two escapes are the UTF-8 bytes of the accented o. The letter after them is not a
    // hexadecimal digit, so the second escape ends where it should.
    EXPECT_EQ(r.salida, "\nRat\xC3\xB3n no instalado\n");
}

TEST(SesionPantalla, EscChoosesSalirAndTheExitBoxCancelledAndAccepted) {
    prueba::Sesion s;
    // The first Esc opens the exit box and the second cancels it, back to the main screen. The box
    // is then opened again with its button, 15, and accepted with button 48, which ends the
    // program with status 0.
    auto r = s.ejecutar(tecla("Esc") + foto("caja") + tecla("Esc") + foto("cancelada") + clic(15) + clic(48));
    EXPECT_EQ(r.estado, 0);
    const Png caja = foto(s, "caja");
    EXPECT_TRUE(texto_en(caja, 271, 320, "SALIR DE ZURK", 0));
    EXPECT_EQ(cara(caja, 47), 7);
    EXPECT_EQ(cara(caja, 48), 9);
    EXPECT_EQ(cuenta(caja, 270, 335, 430, 376, 8), 0);  // no text, no name field
    const Png cancelada = foto(s, "cancelada");
    // 380 x 90 pixels, the whole place of the box, must be grey again: cancelling has to erase it
    // without a trace.
    EXPECT_EQ(cuenta(cancelada, 260, 300, 639, 389, 7), 380 * 90);
    EXPECT_TRUE(campo_muestra(cancelada, "C:\\*.PCX"));
}

TEST(SesionPantalla, EnterEditsTheNameField) {
    prueba::Sesion s;
    fichero(s.unidad() / "FOTOS" / "GATO.PCX");
    // Enter opens the field with its text kept and the cursor "_" after it. One Backspace takes
    // just the X, so typing GIF gives "C:\*.PCGIF"; the cursor goes when the field is accepted.
    auto r = s.ejecutar(tecla("Enter") + foto("editando") + tecla("Backspace") + escribir("GIF") +
                        foto("tecleado") + tecla("Enter") + foto("aceptado") + nombre("c:\\fotos\\*.pcx") +
                        foto("minusculas"));
    EXPECT_EQ(r.estado, 3);
    EXPECT_TRUE(campo_muestra(foto(s, "editando"), "C:\\*.PCX_"));
    EXPECT_TRUE(campo_muestra(foto(s, "tecleado"), "C:\\*.PCGIF_"));
    EXPECT_TRUE(campo_muestra(foto(s, "aceptado"), "C:\\*.PCGIF"));
    // A pattern typed in lower case is shown and used in upper case.
    const Png png = foto(s, "minusculas");
    EXPECT_TRUE(campo_muestra(png, "C:\\FOTOS\\*.PCX"));
    // Below the root the list starts with "." and "..", which the root does not show. Tests that
    // open entries by row have to count these two.
    EXPECT_TRUE(lista_muestra(png, {".", "..", "GATO.PCX"}));
}

TEST(SesionPantalla, DelAndInsOpenBorrarAndRenombrar) {
    prueba::Sesion s;
    // Each box is opened with its key and cancelled with Esc, so nothing may be deleted or renamed
    // and no status line may be logged.
    auto r = s.ejecutar(tecla("Del") + foto("borrar") + tecla("Esc") + tecla("Ins") + foto("renombrar") +
                        tecla("Esc") + foto("despues"));
    EXPECT_EQ(r.estado, 3);
    const Png borrar = foto(s, "borrar");
    EXPECT_TRUE(texto_en(borrar, 271, 320, "BORRAR FICHERO", 0));
    EXPECT_TRUE(texto_en(borrar, 271, 340, "Borrar", 0));
    // The delete box has a name field, dark grey with the name in white, while the rename box
    // shows the old name in its own line of text.
    EXPECT_EQ(indice(borrar, 271, 361), 8);
    EXPECT_TRUE(texto_en(borrar, 275, 363, "C:\\*.PCX", 15));
    const Png renombrar = foto(s, "renombrar");
    EXPECT_TRUE(texto_en(renombrar, 271, 320, "RENOMBRAR FICHERO", 0));
    EXPECT_TRUE(texto_en(renombrar, 271, 340, "Renombrar C:\\*.PCX", 0));
    EXPECT_EQ(veces(r.registro, "estado:"), 0);
    EXPECT_EQ(cuenta(foto(s, "despues"), 260, 300, 639, 389, 7), 380 * 90);
}

// --- Dialogs ----------------------------------------------------------------------

TEST(SesionDialogos, ScaleFactorsStopAt200And0) {
    prueba::Sesion s;
    escribir_gato(s.unidad(), "C:\\GATO.PCX");
    // Both factors start at 100, so the limits 200 and 0 are a distance of 100 away. The holds
    // last longer, 150 and 250 polls, which shows that the values stop there and do not run on.
    // The letter typed next must neither change the values nor close the box, since the picture
    // after it still shows both.
    auto r = s.ejecutar(cargar_gato() + clic(13) + foto("abierto") + mantener(30, 150) + foto("x200") +
                        mantener(33, 250) + escribir("a") + foto("y0") + clic(34) + foto("visor") + tecla("Esc") +
                        clic(13) + clic_en(300, 60) + foto("fuera"));
    EXPECT_EQ(r.estado, 3);
    const Png abierto = foto(s, "abierto");
    EXPECT_TRUE(texto_en(abierto, 271, 230, "Factores de escala", 0));
    EXPECT_TRUE(texto_en(abierto, 351, 240, "Factor X:", 0));
    EXPECT_TRUE(texto_en(abierto, 441, 240, "Factor Y:", 0));
    EXPECT_TRUE(texto_en(abierto, 380, 255, "100", 15));
    EXPECT_TRUE(texto_en(abierto, 470, 255, "100", 15));
    for (int i = 30; i <= 34; ++i) EXPECT_EQ(cara(abierto, i), 7) << i;
    const Png x200 = foto(s, "x200");
    // The factors are drawn three characters wide and aligned to the right, which is why 0 is
    // looked for with two blanks before it.
    EXPECT_TRUE(texto_en(x200, 380, 255, "200", 15));
    EXPECT_TRUE(texto_en(x200, 470, 255, "100", 15));
    const Png y0 = foto(s, "y0");
    EXPECT_TRUE(texto_en(y0, 380, 255, "200", 15));
    EXPECT_TRUE(texto_en(y0, 470, 255, "  0", 15));
    EXPECT_TRUE(r.en_registro("estado: Escalando C:\\GATO.PCX"));
    // With these factors the viewer still shows the picture at its first size, pixel for pixel, at
    // the top left.
    EXPECT_TRUE(visor_muestra(foto(s, "visor"), false, false));
    // A click outside every button cancels: nothing more is shown.
    EXPECT_EQ(veces(r.registro, "estado: Escalando"), 1);
    EXPECT_EQ(cuenta(foto(s, "fuera"), 260, 225, 639, 279, 7), 380 * 55);
}

TEST(SesionDialogos, ColourCountBetween2And256) {
    prueba::Sesion s;
    escribir_gato(s.unidad(), "C:\\GATO.PCX");
    std::string abajo;
    // The count halves with each click and starts at 256 whenever the box opens, so seven clicks
    // reach 2 (128, 64, 32, 16, 8, 4, 2). The three that are left over must change nothing.
    for (int k = 0; k < 10; ++k) abajo += clic(31);
    // The up arrow finds 256 at its limit; three clicks down give 32, taken with Enter. The second
    // box goes down to 2 and is accepted with button 9, the same that opened it. The third is
    // cancelled with Esc and the fourth accepts the initial 256 with button 34. The other Esc keys
    // leave the viewer after a conversion.
    auto r = s.ejecutar(cargar_gato() + clic(9) + foto("abierto") + clic(30) + foto("arriba") + clic(31) +
                        clic(31) + clic(31) + foto("32") + tecla("Enter") + tecla("Esc") + clic(9) + abajo +
                        foto("2") + clic(9) + tecla("Esc") + clic(9) + tecla("Esc") + clic(9) + clic(34) +
                        tecla("Esc"));
    EXPECT_EQ(r.estado, 3);
    const Png abierto = foto(s, "abierto");
    EXPECT_TRUE(texto_en(abierto, 271, 230, "Numero de colores a escalar", 0));
    EXPECT_TRUE(texto_en(abierto, 380, 255, "256", 15));
    EXPECT_EQ(cara(abierto, 30), 7);
    EXPECT_EQ(cara(abierto, 34), 7);
    EXPECT_EQ(indice(abierto, t[32].x + 4, t[32].y + 4), 7);  // the Y arrows are not drawn
    // This is where a drawn button has its white bevel; grey here means that there is no button at
    // all, not just one that is unmarked.
    EXPECT_EQ(indice(abierto, t[32].x + 1, t[32].y + 1), 7);
    EXPECT_TRUE(texto_en(foto(s, "arriba"), 380, 255, "256", 15));
    EXPECT_TRUE(texto_en(foto(s, "32"), 380, 255, " 32", 15));
    EXPECT_TRUE(texto_en(foto(s, "2"), 380, 255, "  2", 15));
    // Enter, the "Colores" button and ACEPTAR accept; Esc cancels.
    EXPECT_EQ(veces(r.registro, "estado: Convirtiendo"), 3);
    EXPECT_TRUE(r.en_registro("estado: Convirtiendo C:\\GATO.PCX a 32 colores"));
    EXPECT_TRUE(r.en_registro("estado: Convirtiendo C:\\GATO.PCX a 2 colores"));
    EXPECT_TRUE(r.en_registro("estado: Convirtiendo C:\\GATO.PCX a 256 colores"));
}

TEST(SesionDialogos, PrintMarksMatchTheTypeAndDestination) {
    prueba::Sesion s;
    escribir_gato(s.unidad(), "C:\\GATO.PCX");
    // The first box is switched to buttons 40 and 41 and printed with 38. The second is closed
    // with a click outside the buttons and prints nothing. The third is printed as it opens, so
    // two jobs are expected out of three boxes.
    auto r = s.ejecutar(cargar_gato() + clic(10) + foto("abierto") + clic(40) + clic(41) + foto("marcado") +
                        clic(38) + clic(10) + foto("otra_vez") + clic_en(540, 140) + foto("cerrado") + clic(10) +
                        clic(38));
    EXPECT_EQ(r.estado, 3);
    const Png abierto = foto(s, "abierto");
    EXPECT_TRUE(texto_en(abierto, 271, 50, "Impresion", 0));
    EXPECT_TRUE(texto_en(abierto, 271, 70, "Impresora", 0));
    EXPECT_TRUE(texto_en(abierto, 406, 70, "Destino", 0));
    // The box has a black frame; these two points lie on its left and right sides.
    EXPECT_EQ(indice(abierto, 270, 120), 0);
    EXPECT_EQ(indice(abierto, 535, 120), 0);
    auto marcas = [](const Png& png) {
        std::vector<int> r;
        for (int i = 38; i <= 42; ++i) r.push_back(cara(png, i));
        return r;
    };
    // The marks of buttons 38 to 42. 39 and 40 exclude each other, and so do 41 and 42. The choice
    // lasts for one box only: opened again, it is back at 39 and 42.
    EXPECT_EQ(marcas(abierto), (std::vector<int>{7, 9, 7, 7, 9}));
    EXPECT_EQ(marcas(foto(s, "marcado")), (std::vector<int>{7, 7, 9, 9, 7}));
    EXPECT_EQ(marcas(foto(s, "otra_vez")), (std::vector<int>{7, 9, 7, 7, 9}));
    EXPECT_EQ(cuenta(foto(s, "cerrado"), 260, 40, 639, 170, 7), 380 * 131);
    const std::vector<std::string> impresiones = {"estado: Imprimiendo C:\\GATO.PCX en C:\\GATO.PRN",
                                                  "estado: Imprimiendo C:\\GATO.PCX en IMPRESORA"};
    std::vector<std::string> vistas;
    for (const auto& l : r.registro)
        if (l.rfind("estado: Imprimiendo", 0) == 0) vistas.push_back(l);
    // The order tells the destinations apart: the job with 41 marked goes to a file named after
    // the picture, with .PRN in place of .PCX, and the one with 42 goes to the printer. Comparing
    // the whole list also shows that the box that was closed printed nothing.
    EXPECT_EQ(vistas, impresiones);
    EXPECT_EQ(veces(r.registro, "error:"), 0);
}

TEST(SesionDialogos, MemoryAndBlackAndWhiteCloseAfterOneEvent) {
    prueba::Sesion s;
    escribir_gato(s.unidad(), "C:\\GATO.PCX");
    // Button 44 converts at once, with no button to accept, and the viewer opens. Any other event,
    // here a typed x, just closes the box. The memory box works alike: the x leaves the choice as
    // it was, while 37 is taken and the box closes, so button 12 has to be clicked again to see
    // the mark.
    auto r = s.ejecutar(cargar_gato() + clic(6) + foto("byn") + clic(44) + foto("byn_visor") + tecla("Esc") +
                        clic(6) + foto("byn_otra") + escribir("x") + foto("byn_cerrado") + clic(12) + foto("memoria") +
                        escribir("x") + foto("memoria_cerrado") + clic(12) + clic(37) + clic(12) +
                        foto("memoria_otra") + clic_en(300, 60));
    EXPECT_EQ(r.estado, 3);
    const Png byn = foto(s, "byn");
    EXPECT_TRUE(texto_en(byn, 271, 290, "Blanco y Negro", 0));
    auto marcas = [](const Png& png, int primero, int ultimo) {
        std::vector<int> r;
        for (int i = primero; i <= ultimo; ++i) r.push_back(cara(png, i));
        return r;
    };
    EXPECT_EQ(marcas(byn, 43, 46), (std::vector<int>{9, 7, 7, 7}));
    EXPECT_TRUE(r.en_registro("estado: Convirtiendo a blanco y negro C:\\GATO.PCX"));
    EXPECT_TRUE(visor_muestra(foto(s, "byn_visor"), false, false));
    // Unlike the print box, this one remembers: the method last chosen, 44, is the one marked when
    // it opens again.
    EXPECT_EQ(marcas(foto(s, "byn_otra"), 43, 46), (std::vector<int>{7, 9, 7, 7}));
    EXPECT_EQ(cuenta(foto(s, "byn_cerrado"), 260, 280, 639, 334, 7), 380 * 55);
    // One conversion for two boxes: the one closed with a key converts nothing.
    EXPECT_EQ(veces(r.registro, "estado: Convirtiendo"), 1);

    const Png memoria = foto(s, "memoria");
    EXPECT_TRUE(texto_en(memoria, 271, 180, "Tipo de memoria", 0));
    EXPECT_EQ(marcas(memoria, 35, 37), (std::vector<int>{9, 7, 7}));
    EXPECT_EQ(cuenta(foto(s, "memoria_cerrado"), 260, 170, 639, 224, 7), 380 * 55);
    // The mark has moved to the store chosen before, so the choice outlives the box.
    EXPECT_EQ(marcas(foto(s, "memoria_otra"), 35, 37), (std::vector<int>{7, 7, 9}));
}

// --- The file browser ---------------------------------------------------------------

class SesionNavegador : public ::testing::Test {
protected:
    // Thirty files and a directory make 31 entries in the root, more than the 21 rows of the list,
    // so it has to scroll. Those files hold no picture; the one to be loaded is INNER.PCX, and SUB
    // must exist before it is written.
    void SetUp() override {
        for (int i = 0; i < 30; ++i) {
            char n[16];
            std::snprintf(n, sizeof n, "F%02d.PCX", i);
            fichero(s.unidad() / n);
        }
        fs::create_directories(s.unidad() / "SUB" / "DEEP");
        escribir_gato(s.unidad(), "C:\\SUB\\INNER.PCX");
    }
    prueba::Sesion s;
};

TEST_F(SesionNavegador, ArrowsMoveByFiveAndStop) {
    // The 31 entries count from 0 to 30 and each click moves the top by 5. One click puts entry 5,
    // F04, first; five more reach 30, the last one, and the sixth finds no further place. One
    // click back gives 25, F24, and six more end at 0 with one to spare.
    std::string abajo;
    for (int k = 0; k < 6; ++k) abajo += clic(17);
    std::string arriba;
    for (int k = 0; k < 6; ++k) arriba += clic(16);
    auto r = s.ejecutar(foto("a0") + clic(17) + foto("a1") + abajo + foto("a2") + clic(16) + foto("a3") + arriba +
                        foto("a4"));
    EXPECT_EQ(r.estado, 3);
    std::vector<std::string> primeras = {"SUB"};
    // SUB and the files F00 to F19, 21 names in all, fill the list exactly.
    for (int i = 0; i < 20; ++i) primeras.push_back("F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".PCX");
    EXPECT_TRUE(lista_muestra(foto(s, "a0"), primeras));
    const Png a1 = foto(s, "a1");  // entries 6 to 26
    EXPECT_TRUE(fila_muestra(a1, 0, "F04.PCX"));
    EXPECT_TRUE(fila_muestra(a1, 20, "F24.PCX"));
    EXPECT_TRUE(lista_muestra(foto(s, "a2"), {"F29.PCX"}));  // the last entry first
    const Png a3 = foto(s, "a3");
    EXPECT_TRUE(fila_muestra(a3, 0, "F24.PCX"));
    EXPECT_TRUE(fila_muestra(a3, 5, "F29.PCX"));
    // From entry 25 six are left, so the list ends at row 5 and the rows below must have been
    // cleared.
    EXPECT_TRUE(fila_muestra(a3, 6, ""));
    EXPECT_TRUE(lista_muestra(foto(s, "a4"), primeras));
}

TEST_F(SesionNavegador, MarkThenOpenDirectoriesDotDotAndAFile) {
    // A click marks, a click elsewhere moves the mark, and a second click on the marked row opens
    // it. In SUB the entries are ".", "..", DEEP and INNER.PCX: row 2 goes down to DEEP and row 1
    // (..) comes back up. Row 0 (.) leads to the root, not to the same directory. From there row 0
    // is SUB again and row 3 the picture.
    auto r = s.ejecutar(fila(0) + foto("marcado") + fila(1) + foto("movido") + fila(0) + fila(0) + foto("sub") +
                        abrir(2) + foto("deep") + abrir(1) + foto("arriba") + abrir(0) + foto("raiz") + abrir(0) +
                        abrir(3) + foto("fichero") + clic(0) + foto("visor") + tecla("Esc"));
    EXPECT_EQ(r.estado, 3);
    const Png marcado = foto(s, "marcado");
    EXPECT_TRUE(fila_muestra(marcado, 0, "SUB", true));
    EXPECT_TRUE(fila_muestra(marcado, 1, "F00.PCX"));
    // Marking a row leaves the name field alone; the field changes when the row is opened.
    EXPECT_TRUE(campo_muestra(marcado, "C:\\*.PCX"));
    const Png movido = foto(s, "movido");
    EXPECT_TRUE(fila_muestra(movido, 0, "SUB"));
    EXPECT_TRUE(fila_muestra(movido, 1, "F00.PCX", true));
    const Png sub = foto(s, "sub");
    EXPECT_TRUE(campo_muestra(sub, "C:\\SUB\\*.PCX"));
    EXPECT_TRUE(lista_muestra(sub, {".", "..", "DEEP", "INNER.PCX"}));
    EXPECT_TRUE(campo_muestra(foto(s, "deep"), "C:\\SUB\\DEEP\\*.PCX"));
    EXPECT_TRUE(lista_muestra(foto(s, "deep"), {".", ".."}));
    EXPECT_TRUE(campo_muestra(foto(s, "arriba"), "C:\\SUB\\*.PCX"));
    EXPECT_TRUE(campo_muestra(foto(s, "raiz"), "C:\\*.PCX"));
    const Png fichero_png = foto(s, "fichero");
    EXPECT_TRUE(campo_muestra(fichero_png, "C:\\SUB\\INNER.PCX"));
    // Taking a file puts its name in the field but does not search again: the list still shows the
    // whole directory.
    EXPECT_TRUE(lista_muestra(fichero_png, {".", "..", "DEEP", "INNER.PCX"}));
    // The file taken is a PCX name: "Cargar" reads it.
    EXPECT_TRUE(r.en_registro("estado: Cargando C:\\SUB\\INNER.PCX"));
    EXPECT_TRUE(visor_muestra(foto(s, "visor"), false, false));
}

TEST_F(SesionNavegador, FileWithAnUnknownExtensionIsTakenButNotRead) {
    // The contents are a good PCX picture, so if it is not read the extension is the reason. With
    // the pattern *.* it is row 3, after ".", ".." and DEEP and before INNER.PCX.
    escribir_gato(s.unidad(), "C:\\SUB\\GATO.XYZ");
    auto r = s.ejecutar(nombre("C:\\SUB\\*.*") + abrir(3) + foto("tomado") + clic(0) + foto("cargado") + clic(1) +
                        tecla("Enter"));
    EXPECT_EQ(r.estado, 3);
    EXPECT_TRUE(campo_muestra(foto(s, "tomado"), "C:\\SUB\\GATO.XYZ"));
    EXPECT_TRUE(r.en_registro("estado: Cargando C:\\SUB\\GATO.XYZ"));
    const Png cargado = foto(s, "cargado");  // no viewer: the main screen, the status text on it
    EXPECT_TRUE(texto_en(cargado, 10, 464, "Cargando C:\\SUB\\GATO.XYZ", 15));
    EXPECT_TRUE(r.en_registro("error: No hay imagen cargada"));
    // The one error comes from button 1, which finds no image to show. The load itself, although
    // it read nothing, reports none.
    EXPECT_EQ(veces(r.registro, "error:"), 1);
}

TEST_F(SesionNavegador, FormatButtonsDrivesAAndB) {
    fichero(s.unidad() / "A.TIF");
    std::string respuestas;
    // Each prompt for the drive without a disk takes one "i" (ignore). How many prompts a search
    // raises is not fixed here, so there are six answers and the check below asks for at least one
    // prompt.
    for (int k = 0; k < 6; ++k) respuestas += escribir("i");
    auto r = s.ejecutar(clic(24) + foto("tiff") + clic(19) + foto("b") + clic(18) + respuestas + foto("a") +
                        clic(20) + foto("c"));
    EXPECT_EQ(r.estado, 3);
    const Png tiff = foto(s, "tiff");
    EXPECT_TRUE(campo_muestra(tiff, "C:\\*.TIF"));
    EXPECT_TRUE(lista_muestra(tiff, {"SUB", "A.TIF"}));
    EXPECT_EQ(cara(tiff, 24), 9);
    EXPECT_EQ(cara(tiff, 22), 7);
    // B: with one floppy drive does nothing at all.
    EXPECT_EQ(foto(s, "b").rgb, tiff.rgb);
    // A: has no disk: the critical-error prompt, then an empty list.
    ASSERT_GE(veces(r.registro, "critico:"), 1);
    EXPECT_TRUE(r.en_registro("critico: Error: Unidad no preparada en unidad A. A)bortar, R)eintentar, I)gnorar: "));
    const Png a = foto(s, "a");
    // A drive button keeps the extension of the chosen format and drops the path: the pattern has
    // no backslash after the colon, so it refers to the current directory of the drive. Going back
    // to C: gives "C:*.TIF" and not the "C:\*.TIF" of before.
    EXPECT_TRUE(campo_muestra(a, "A:*.TIF"));
    EXPECT_TRUE(lista_muestra(a, {}));
    EXPECT_EQ(cara(a, 18), 9);
    EXPECT_EQ(cara(a, 20), 7);
    const Png c = foto(s, "c");
    EXPECT_TRUE(campo_muestra(c, "C:*.TIF"));
    EXPECT_TRUE(lista_muestra(c, {"SUB", "A.TIF"}));
    EXPECT_EQ(cara(c, 20), 9);
}

TEST_F(SesionNavegador, LongHostNameShownByItsAliasAndOpenedThroughIt) {
    // Written under a short name first, since the writer takes a DOS path, and then renamed on the
    // host. The alias is made of the first six letters without blanks, in upper case, and "~1".
    escribir_gato(s.unidad(), "C:\\TMP.PCX");
    fs::rename(s.unidad() / "TMP.PCX", s.unidad() / "Una imagen larga.pcx");
    // The alias sorts after F29.PCX, the last of the list: show it first.
    auto r = s.ejecutar(clic(17) + clic(17) + clic(17) + clic(17) + clic(17) + clic(17) + clic(17) + foto("final") +
                   abrir(0) + foto("tomado") + clic(0) + foto("visor") + tecla("Esc"));
    EXPECT_EQ(r.estado, 3);
    // There are 32 entries now, 0 to 31. Six clicks bring entry 30 to the top and the seventh,
    // which would be 35, is held at the last one, so the alias stands alone in row 0.
    EXPECT_TRUE(lista_muestra(foto(s, "final"), {"UNAIMA~1.PCX"}));
    EXPECT_TRUE(campo_muestra(foto(s, "tomado"), "C:\\UNAIMA~1.PCX"));
    EXPECT_TRUE(visor_muestra(foto(s, "visor"), false, false));
}

// --- Delete and rename ---------------------------------------------------------------

TEST(SesionFicheros, DeleteAcceptedAndRefused) {
    prueba::Sesion s;
    fichero(s.unidad() / "BORRAR.PCX");
    fichero(s.unidad() / "FIJO.PCX");
    ::chmod((s.unidad() / "FIJO.PCX").c_str(), 0444);
    // The first file goes after Enter in the box. The second has mode 0444: on the host, removing
    // a file depends on the rights of its directory, so the refusal has to come from the program's
    // own treatment of read-only files. The error then waits for a key, which the last Enter
    // gives.
    auto r = s.ejecutar(nombre("C:\\BORRAR.PCX") + tecla("Del") + tecla("Enter") + foto("borrado") +
                        nombre("C:\\FIJO.PCX") + tecla("Del") + tecla("Enter") + foto("error") + tecla("Enter") +
                        foto("despues"));
    EXPECT_EQ(r.estado, 3);
    EXPECT_FALSE(fs::exists(s.unidad() / "BORRAR.PCX"));
    EXPECT_TRUE(fs::exists(s.unidad() / "FIJO.PCX"));
    EXPECT_TRUE(r.en_registro("estado: Borrando C:\\BORRAR.PCX "));
    EXPECT_TRUE(r.en_registro("estado: Borrando C:\\FIJO.PCX "));
    EXPECT_EQ(veces(r.registro, "error:"), 1);
    EXPECT_TRUE(r.en_registro("error: Imposible borrar fichero"));
    const Png borrado = foto(s, "borrado");
    EXPECT_TRUE(campo_muestra(borrado, "C:\\BORRAR.PCX"));
    // The list is searched with the name in the field. With BORRAR.PCX gone nothing fits, so it is
    // empty even though FIJO.PCX is still in the directory.
    EXPECT_TRUE(lista_muestra(borrado, {}));
    EXPECT_TRUE(texto_en(foto(s, "error"), 10, 464, "Error:Imposible borrar fichero", 15));
    const Png despues = foto(s, "despues");
    EXPECT_TRUE(lista_muestra(despues, {"FIJO.PCX"}));
    EXPECT_EQ(cuenta(despues, 5, 464, 634, 474, 15), 0);  // the status line is cleared
    ::chmod((s.unidad() / "FIJO.PCX").c_str(), 0644);
}

TEST(SesionFicheros, RenameAcceptedAndRefused) {
    prueba::Sesion s;
    // Each file has its own contents, so the test can tell a renamed file from one that was
    // overwritten.
    fichero(s.unidad() / "VIEJO.PCX", "viejo");
    fichero(s.unidad() / "UNO.PCX", "uno");
    fichero(s.unidad() / "DOS.PCX", "dos");
    // The new name is closed with the Enter inside nombre_confirmacion and the box is accepted
    // with the next one. In the second run the target exists, so renaming fails and a further
    // Enter dismisses the error. Neither UNO.PCX nor DOS.PCX may be touched.
    auto r = s.ejecutar(nombre("C:\\VIEJO.PCX") + tecla("Ins") + nombre_confirmacion("C:\\NUEVO.PCX") +
                        tecla("Enter") + foto("renombrado") + nombre("C:\\UNO.PCX") + tecla("Ins") +
                        nombre_confirmacion("C:\\DOS.PCX") + tecla("Enter") + tecla("Enter") + foto("rehusado"));
    EXPECT_EQ(r.estado, 3);
    EXPECT_FALSE(fs::exists(s.unidad() / "VIEJO.PCX"));
    EXPECT_EQ(contenido(s.unidad() / "NUEVO.PCX"), "viejo");
    EXPECT_EQ(contenido(s.unidad() / "UNO.PCX"), "uno");
    EXPECT_EQ(contenido(s.unidad() / "DOS.PCX"), "dos");
    EXPECT_TRUE(r.en_registro("estado: Renombrando fichero C:\\VIEJO.PCX a C:\\NUEVO.PCX"));
    EXPECT_TRUE(r.en_registro("estado: Renombrando fichero C:\\UNO.PCX a C:\\DOS.PCX"));
    EXPECT_EQ(veces(r.registro, "error:"), 1);
    EXPECT_TRUE(r.en_registro("error: Imposible renombrar fichero"));
    const Png renombrado = foto(s, "renombrado");
    EXPECT_TRUE(campo_muestra(renombrado, "C:\\NUEVO.PCX"));
    EXPECT_TRUE(lista_muestra(renombrado, {"NUEVO.PCX"}));
    const Png rehusado = foto(s, "rehusado");
    // The name typed in the box stays in the main field even though the renaming was refused, and
    // the list follows it.
    EXPECT_TRUE(campo_muestra(rehusado, "C:\\DOS.PCX"));
    EXPECT_TRUE(lista_muestra(rehusado, {"DOS.PCX"}));
}

// --- Images through the commands ----------------------------------------------------------

TEST(SesionImagen, LoadViewMirrorVisionInformSaveUnderANewName) {
    prueba::Sesion s;
    escribir_gato(s.unidad(), "C:\\GATO.PCX");
    // Each image command ends in the viewer, which Esc leaves. The commands work on the image in
    // memory, so their effects add up: the second mirror acts on a picture that is already
    // mirrored, and the change of mode on one that is mirrored both ways. The report box closes
    // with a key, here an x.
    auto r = s.ejecutar(nombre("C:\\GATO.PCX") + clic(0) + foto("cargado") + tecla("Esc") + clic(4) +
                        foto("giro_h") + tecla("Esc") + clic(5) + foto("giro_v") + tecla("Esc") + clic(11) +
                        foto("vision") + tecla("Esc") + clic(14) + foto("informar") + escribir("x") + clic(2) +
                        foto("salvar") + nombre_confirmacion("C:\\NUEVO.PCX") + tecla("Enter") + foto("salvado") +
                        salir());
    EXPECT_EQ(r.estado, 0);
    EXPECT_TRUE(visor_muestra(foto(s, "cargado"), false, false));
    EXPECT_TRUE(visor_muestra(foto(s, "giro_h"), true, false));
    EXPECT_TRUE(visor_muestra(foto(s, "giro_v"), true, true));
    const Png vision = foto(s, "vision");  // one byte a pixel: mode 13h
    EXPECT_EQ(vision.ancho, 320);
    EXPECT_EQ(vision.alto, 200);
    EXPECT_TRUE(visor_muestra(vision, true, true));
    for (const char* linea : {"estado: Cargando C:\\GATO.PCX", "estado: Reflejando horizontalmente C:\\GATO.PCX",
                              "estado: Reflejando verticalmente C:\\GATO.PCX", "estado: Salvando C:\\NUEVO.PCX"})
        EXPECT_TRUE(r.en_registro(linea)) << linea;
    EXPECT_EQ(veces(r.registro, "error:"), 0);

    const Png info = foto(s, "informar");
    EXPECT_TRUE(texto_en(info, 271, 50, "Imagen", 0));
    // The report describes the image as it is now: the mode is VGA because of the change to one
    // byte a pixel, while the size, the 16 colours and the palette are still those of the file.
    const std::vector<std::string> lineas = {"Nombre: C:\\GATO.PCX",    "Formato: PCX",
                                             "Modo de Video: VGA",      "Dimensiones:   64 x   32",
                                             "Colores:   16",           "Paleta propia: SI"};
    for (size_t k = 0; k < lineas.size(); ++k)
        EXPECT_TRUE(texto_en(info, 281, 90 + 10 * static_cast<int>(k), lineas[k], 0)) << lineas[k];
    EXPECT_EQ(indice(info, 270, 120), 0);
    EXPECT_EQ(indice(info, 620, 120), 0);

    const Png salvar = foto(s, "salvar");
    EXPECT_TRUE(texto_en(salvar, 271, 320, "SALVAR FICHERO", 0));
    EXPECT_TRUE(texto_en(salvar, 271, 340, "Salvar", 0));
    EXPECT_TRUE(texto_en(salvar, 275, 363, "C:\\GATO.PCX", 15));
    EXPECT_TRUE(campo_muestra(foto(s, "salvado"), "C:\\NUEVO.PCX"));

    // The file saved is what our PCX writer gives for the same image: loaded,
    // mirrored both ways and switched to one byte a pixel.
    pc::dos_iniciar(s.unidad().string());
    MEMSeleccionar('#');
    IMAGEN* img = PCXcargar("C:\\GATO.PCX", nullptr);
    ASSERT_NE(img, nullptr);
    // The calls run from the inside out, in the order of the clicks. Each one returns the image to
    // go on with, so the earlier pointer is not used again.
    img = VIDEOvision(VIDEOinvertirVertical(VIDEOinvertirHorizontal(img)));
    ASSERT_EQ(img->modo, MODO_VGA);
    ASSERT_EQ(PCXsalvar("C:\\ESPERADO.PCX", img), 1);
    MEMliberar(img);
    const std::string esperado = contenido(s.unidad() / "ESPERADO.PCX");
    // Two files that are missing would both read as empty and compare equal; this check rules that
    // out.
    EXPECT_FALSE(esperado.empty());
    EXPECT_EQ(contenido(s.unidad() / "NUEVO.PCX"), esperado);
}

TEST(SesionImagen, FailedLoadLeavesNoImage) {
    prueba::Sesion s;
    escribir_gato(s.unidad(), "C:\\GATO.PCX");
    fichero(s.unidad() / "MALO.PCX", "esto no es un PCX");
    // A good picture is loaded first, so that the failed load has something to lose. Its error is
    // dismissed with Enter, and button 1 must then find no image, not the earlier one. That makes
    // two errors, one for the load and one for the viewer.
    auto r = s.ejecutar(cargar_gato() + nombre("C:\\MALO.PCX") + clic(0) + foto("error") + tecla("Enter") + clic(1) +
                        foto("ver") + tecla("Enter"));
    EXPECT_EQ(r.estado, 3);
    EXPECT_EQ(veces(r.registro, "error:"), 2);
    EXPECT_TRUE(r.en_registro("error: No hay imagen cargada"));
    EXPECT_TRUE(r.en_registro("estado: Cargando C:\\MALO.PCX"));
    EXPECT_TRUE(texto_en(foto(s, "ver"), 10, 464, "Error:No hay imagen cargada", 15));
}

TEST(SesionImagen, UnknownExtensionReadsAndWritesNothing) {
    prueba::Sesion s;
    escribir_gato(s.unidad(), "C:\\GATO.PCX");
    escribir_gato(s.unidad(), "C:\\GATO.XYZ");
    // Loading the unknown name reads nothing but does drop the image that was there, so button 1
    // reports an error. After a new load, saving under an unknown extension writes nothing and
    // leaves the image alone, as the last picture shows.
    auto r = s.ejecutar(cargar_gato() + nombre("C:\\GATO.XYZ") + clic(0) + clic(1) + tecla("Enter") +
                        cargar_gato() + clic(2) + nombre_confirmacion("C:\\SALIDA.XYZ") + tecla("Enter") +
                        foto("tras_salvar") + clic(1) + foto("ver") + tecla("Esc"));
    EXPECT_EQ(r.estado, 3);
    EXPECT_TRUE(r.en_registro("estado: Cargando C:\\GATO.XYZ"));
    // The format code follows the name edited in the save box: no writer.
    EXPECT_TRUE(r.en_registro("estado: Salvando C:\\SALIDA.XYZ"));
    // Only "Ver" after the load that read nothing reports an error.
    EXPECT_EQ(veces(r.registro, "error:"), 1);
    EXPECT_TRUE(r.en_registro("error: No hay imagen cargada"));
    EXPECT_FALSE(fs::exists(s.unidad() / "SALIDA.XYZ"));
    // Just the two files written above: nothing was saved under some other name either.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.unidad()), fs::directory_iterator()), 2);
    // The image loaded before the save is still there.
    EXPECT_TRUE(visor_muestra(foto(s, "ver"), false, false));
}

TEST(SesionImagen, NameEditedInARefusedSaveBoxStillSetsTheFormat) {
    prueba::Sesion s;
    escribir_gato(s.unidad(), "C:\\GATO.PCX");
    // A good picture again, so that only its extension can keep it from being loaded.
    escribir_gato(s.unidad(), "C:\\GATO.XYZ");
    // The save box is refused after its name was edited to an unknown
    // extension: the next load must follow that name and read nothing.
    auto r = s.ejecutar(cargar_gato() + clic(2) + nombre_confirmacion("C:\\GATO.XYZ") + tecla("Esc") +
                        clic(0) + clic(1) + tecla("Enter"));
    EXPECT_EQ(r.estado, 3);
    // The box was cancelled, so nothing is saved, but the name edited in it remains and is the one
    // that the next load uses.
    EXPECT_FALSE(r.en_registro("estado: Salvando C:\\GATO.XYZ"));
    EXPECT_TRUE(r.en_registro("estado: Cargando C:\\GATO.XYZ"));
    EXPECT_EQ(veces(r.registro, "error:"), 1);
    EXPECT_TRUE(r.en_registro("error: No hay imagen cargada"));
}

TEST(SesionImagen, NuevoAsksAlsoWithoutAnImage) {
    prueba::Sesion s;
    escribir_gato(s.unidad(), "C:\\GATO.PCX");
    // The question comes even with nothing to abandon. With an image, Esc keeps it, as the viewer
    // shows, and Enter discards it, so the last click on button 1 finds none.
    auto r = s.ejecutar(clic(3) + foto("sin_imagen") + tecla("Enter") + cargar_gato() + clic(3) + tecla("Esc") +
                        clic(1) + foto("conservada") + tecla("Esc") + clic(3) + tecla("Enter") + clic(1) +
                        tecla("Enter"));
    EXPECT_EQ(r.estado, 3);
    const Png sin = foto(s, "sin_imagen");
    EXPECT_TRUE(texto_en(sin, 271, 320, "ABANDONAR IMAGEN", 0));
    // With no picture loaded, the box shows what the name field holds, here the search pattern.
    EXPECT_TRUE(texto_en(sin, 271, 340, "C:\\*.PCX", 0));
    EXPECT_EQ(cuenta(sin, 270, 360, 430, 375, 8), 0);  // no name field
    EXPECT_TRUE(visor_muestra(foto(s, "conservada"), false, false));
    EXPECT_EQ(veces(r.registro, "error:"), 1);
    EXPECT_TRUE(r.en_registro("error: No hay imagen cargada"));
}

TEST(SesionImagen, CommandsWithoutAnImageReportIt) {
    prueba::Sesion s;
    std::string guion;
    // The twelve commands that need an image. Load (0), new (3) and memory (12) are left out
    // because they work without one. Each Enter dismisses the error, so that the next click
    // reaches its button.
    for (int i : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14}) guion += clic(i) + tecla("Enter");
    auto r = s.ejecutar(guion);
    EXPECT_EQ(r.estado, 3);
    EXPECT_EQ(veces(r.registro, "error: No hay imagen cargada"), 12);
    EXPECT_EQ(veces(r.registro, "bell"), 12);
    // Nothing but the error messages reaches the status line.
    EXPECT_EQ(veces(r.registro, "estado:"), veces(r.registro, "estado: Error:No hay imagen cargada"));
}

TEST(SesionImagen, MemoriaDiscardsTheImageEvenWhenCancelled) {
    prueba::Sesion s;
    escribir_gato(s.unidad(), "C:\\GATO.PCX");
    // The x closes the box without choosing a store. The image is gone all the same, so whoever
    // opens the box has to load again.
    auto r = s.ejecutar(cargar_gato() + clic(12) + escribir("x") + clic(1) + tecla("Enter"));
    EXPECT_EQ(r.estado, 3);
    EXPECT_TRUE(r.en_registro("error: No hay imagen cargada"));
}

// TMPDIR set for the runs of one test, and put back as it was when the test
// ends.
class Tmpdir {
public:
    explicit Tmpdir(const fs::path& dir) {
        // The old value is copied before poner runs, because the pointer from getenv may no longer
        // be good once the variable is changed.
        if (const char* antes = std::getenv("TMPDIR")) antes_ = antes;
        poner(dir);
    }
    // A variable that was not set is removed again instead of being left empty; the two are
    // different for a program that looks it up.
    ~Tmpdir() {
        if (antes_) {
            setenv("TMPDIR", antes_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    // A copy would put the old value back when it is destroyed, perhaps in the middle of the test.
    Tmpdir(const Tmpdir&) = delete;
    Tmpdir& operator=(const Tmpdir&) = delete;

    // Replaces any earlier value. It changes the environment and not the object, so it can be
    // const and be called again for a later run; the destructor still restores the first value.
    void poner(const fs::path& dir) const { setenv("TMPDIR", dir.c_str(), 1); }

private:
    // Without a value when TMPDIR was not set at the start.
    std::optional<std::string> antes_;
};

// Without an extended-memory driver the default store refuses; the disk
// store chosen with "Memoria" takes the image, in the temporary directory,
// and the run leaves no file there.
TEST(SesionImagen, MemoriaChangesTheStoreAndTheDiskStoreLeavesNoFile) {
    prueba::Sesion s;
    escribir_gato(s.unidad(), "C:\\GATO.PCX");
    const fs::path temporal = s.raiz() / "tmp";
    fs::create_directory(temporal);
    const Tmpdir tmpdir(temporal);
    // With no extended memory the first load fails, and the Esc at the end of cargar_gato
    // dismisses the error. Button 12 and then 37 choose the disk store, and the same file now
    // loads and shows. The program leaves through the exit box, so the directory is examined after
    // a normal end.
    auto r = s.ejecutar(cargar_gato() + clic(12) + clic(37) + nombre("C:\\GATO.PCX") + clic(0) +
                        foto("vms") + tecla("Esc") + salir(),
                        {"--xms-kb", "0"});
    EXPECT_EQ(r.estado, 0);
    EXPECT_TRUE(r.en_registro("error: No hay memoria"));
    EXPECT_TRUE(visor_muestra(foto(s, "vms"), false, false));
    EXPECT_TRUE(fs::is_empty(temporal));

    // The disk store lives in that directory: where it cannot be made, the
    // load fails.
    tmpdir.poner(s.raiz() / "no_existe");
    // The result of the first run is replaced, so the message checked next can only come from this
    // one. The directory named in TMPDIR does not exist, and the store cannot make its file there.
    r = s.ejecutar(clic(12) + clic(37) + cargar_gato() + tecla("Enter"), {"--xms-kb", "0"});
    EXPECT_TRUE(r.en_registro("error: No hay memoria"));
}

// Whether a file appeared in the temporary directory at some poll.
struct Vigia {
    // The directory watched; it must exist, because fs::is_empty fails on a missing one.
    fs::path dir;
    // Goes from false to true and stays there, so it tells afterwards that a file was seen even
    // though it is gone by then.
    bool visto = false;
};
// Global because the poll function below is a lambda without captures and can reach it in no other
// way.
Vigia vigia;

// The command loop in-process: after "Salir" the image held in the disk
// store has been released before the program returns, so its temporary
// file is gone without the end-of-run clean-up.
TEST(SesionImagen, ShutdownReleasesTheImageInTheDiskStore) {
    prueba::Sesion s;
    escribir_gato(s.unidad(), "C:\\GATO.PCX");
    const fs::path temporal = s.raiz() / "tmp";
    fs::create_directory(temporal);
    const Tmpdir tmpdir(temporal);

    pc::dos_iniciar(s.unidad().string());
    // Set before the poll function is installed, so that the first poll already looks at this
    // test's directory.
    vigia = {temporal, false};
    // The directory is examined before each poll is served, while the program is still working,
    // which is the one time when the store's file can be seen.
    entrada::iniciar([] {
        if (!fs::is_empty(vigia.dir)) vigia.visto = true;
        entrada::sondeo();
    });
    // The whole input is queued before the program starts, since zurk_main does not return until
    // it has ended. The disk store has to be chosen before loading: choosing it later would
    // discard the image.
    prueba::clic_boton(12);
    prueba::clic_boton(37);
    entrada::tecla(entrada::ENTER);
    // Five deletions take "*.PCX" off the initial "C:\*.PCX" and leave "C:\", so the text that
    // follows completes the path.
    for (int k = 0; k < 5; ++k) entrada::tecla(entrada::RETROCESO);
    entrada::texto("GATO.PCX");
    entrada::tecla(entrada::ENTER);
    prueba::clic_boton(0);
    entrada::nada();  // the viewer's first poll
    // The first Esc leaves the viewer, the second opens the exit box and Enter accepts it.
    entrada::tecla(entrada::ESC);
    entrada::tecla(entrada::ESC);
    entrada::tecla(entrada::ENTER);

    EXPECT_EQ(zurk_main(), 0);
    // Without this the test would also pass if the image had been kept somewhere else, as the
    // directory would be empty from start to end.
    EXPECT_TRUE(vigia.visto) << "the image never reached the disk store";
    EXPECT_EQ(c, nullptr);
    EXPECT_TRUE(fs::is_empty(temporal));
    // All the queued input was used, so the program went through the steps foreseen here and did
    // not end early.
    EXPECT_EQ(entrada::quedan(), 0u);
    pc::fijar_anfitrion({});
}

TEST(SesionImagen, PrintStatusOfLongNamesFitsTheStatusBuffer) {
    prueba::Sesion s;
    const std::string largo = "DIRECTOR";
    std::string dir_dos = "C:", dir_host;
    // Seven directories of eight letters: 2 + 7 * 9 = 65 characters, and 13 more for the file make
    // 78. The host path is built without a leading slash, because joining an absolute path to the
    // drive's directory would replace it.
    for (int i = 0; i < 7; ++i) {
        dir_dos += "\\" + largo;
        dir_host += (dir_host.empty() ? "" : "/") + largo;
    }
    fs::create_directories(s.unidad() / dir_host);
    const std::string ruta = dir_dos + "\\GATOGATO.PCX";  // 78 characters
    ASSERT_EQ(ruta.size(), 78u);
    escribir_gato(s.unidad(), ruta.c_str());
    // Button 41 sends the printing to a file, so the status line has to name two long paths. Uncut
    // it would take 12 + 78 + 4 + 78 = 172 characters, well over the 129 allowed below.
    auto r = s.ejecutar(nombre(ruta) + clic(0) + tecla("Esc") + clic(10) + clic(41) + clic(38));
    EXPECT_EQ(r.estado, 3);
    std::string linea;
    for (const auto& l : r.registro)
        if (l.rfind("estado: Imprimiendo ", 0) == 0) linea = l.substr(8);
    ASSERT_FALSE(linea.empty());
    EXPECT_LE(linea.size(), 129u);
    // Both names are cut at their start and keep their tails.
    const std::string prn = ruta.substr(0, ruta.size() - 4) + ".PRN";
    // The end of the first path is followed by the dots that open the second one, which shows that
    // the second was cut at its start too.
    EXPECT_NE(linea.find("GATOGATO.PCX en ..."), std::string::npos) << linea;
    // The last 16 characters must be the end of the .PRN path, with its extension complete, so the
    // line was not simply broken off at the limit.
    EXPECT_EQ(linea.substr(linea.size() - 16), prn.substr(prn.size() - 16)) << linea;
}

}  // namespace
