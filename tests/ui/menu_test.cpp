// The main screen's start-up and selection step and the dialogs, in-process
// with scripted input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comun/arbol_temporal.h"
#include "comun/botones.h"
#include "comun/entrada.h"
#include "comun/pantalla.h"
#include "pc/bgi.h"
#include "pc/dos.h"
#include "pc/raton.h"
#include "pc/vga.h"
#include "shell/error.h"
#include "ui/directorio.h"
#include "ui/errores.h"
#include "ui/menu.h"
#include "ui/tecla.h"

namespace {

using prueba::clic_boton;

// The screen as colour indices, taken at the first poll after pedir().
struct Captura {
    // One-shot request: a test sets it just before the call, and the next poll takes the screen
    // and resets it.
    bool pedida = false;
    std::vector<int> pixeles;

    // Rows lie one after another, 640 to a row, so (376, 253) is index 162296. There is no range
    // check, so tests first assert that pixeles is not empty.
    int pixel(int x, int y) const { return pixeles[static_cast<size_t>(y) * 640 + x]; }
};
Captura captura;

// The screen is copied before entrada::sondeo() runs, so the capture shows a dialog as it opened,
// before the first scripted event has changed anything.
void sondeo_con_captura() {
    if (captura.pedida) {
        captura.pedida = false;
        captura.pixeles.clear();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) captura.pixeles.push_back(pc::vga_pixel(x, y));
    }
    entrada::sondeo();
}

// The scripted front end of entrada with a screen capture at a poll.
void iniciar_entrada() {
    // Installs the capturing poll in place of the plain one, and drops a capture or request left
    // by an earlier test.
    entrada::iniciar(sondeo_con_captura);
    captura = Captura{};
}

// A scripted input and the code the call under test answers it with.
struct Respuesta {
    const char* que;
    // A plain function pointer, so the lambdas in the tables cannot capture. It merely queues
    // input, and the call under test consumes it later.
    void (*paso)();
    int16_t resultado;
};

// Both ends of the range are included and the result is in ascending order, so it can be compared
// directly with a list of button numbers.
std::vector<int> marcados(int primero, int ultimo) {
    std::vector<int> r;
    for (int i = primero; i <= ultimo; ++i)
        if (t[i].estado) r.push_back(i);
    return r;
}

class Menu : public ::testing::Test {
protected:
    // MENUinicio needs all that precedes it: it builds its pattern from the current directory of
    // the emulated DOS and fails without a mouse. ERRORponer(0) then discards any pending error.
    void SetUp() override {
        pc::dos_iniciar(arbol.raiz());
        iniciar_entrada();
        ASSERT_EQ(prueba::iniciar_graficos(), pc::grOk);
        pc::raton_instalar(true);
        prueba::marcas_iniciales();
        ASSERT_EQ(MENUinicio(), 1);
        ERRORponer(0);
    }
    // The file list and its current entry are globals, released and reset here so that the next
    // test starts without them. The mouse is put back for the test that removes it.
    void TearDown() override {
        l = DirectorioLiberarLista(l);
        actual = nullptr;
        pc::closegraph();
        pc::raton_instalar(true);
    }
    void fichero(const std::string& ruta) { arbol.fichero(ruta, "x"); }

    // Drive C:.
    comun::ArbolTemporal arbol;
};

// --- Start-up -------------------------------------------------------------------

TEST_F(Menu, StartUpSetsTheCurrentDirectoryPatternAndExtendedMemory) {
    // The root already ends in a backslash, so none is added before the pattern. In a
    // subdirectory, as in the next test, a separator is needed.
    EXPECT_STREQ(accion.nombre, "C:\\*.PCX");
    EXPECT_EQ(accion.formato, FORMATO_PCX);
    EXPECT_EQ(MEMSeleccionar(0), MEM_XMS);
}

TEST_F(Menu, StartUpInASubdirectory) {
    arbol.directorio("TRABAJO");
    ASSERT_EQ(pc::chdir("C:\\TRABAJO"), 0);
    // SetUp already ran this once in the root. It is run again because the pattern is taken from
    // the directory current at the time of the call.
    ASSERT_EQ(MENUinicio(), 1);
    EXPECT_STREQ(accion.nombre, "C:\\TRABAJO\\*.PCX");
}

TEST_F(Menu, StartUpWithoutAMouseFails) {
    pc::raton_instalar(false);
    EXPECT_EQ(MENUinicio(), 0);
}

// --- The selection step -----------------------------------------------------------

TEST_F(Menu, EventsGiveCommandCodes) {
    MENUponer();
    const Respuesta casos[] = {
        {"Esc", [] { entrada::tecla(entrada::ESC); }, 15},
        {"Del", [] { entrada::tecla(entrada::SUPRIMIR); }, 28},
        {"Ins", [] { entrada::tecla(entrada::INSERTAR); }, 29},
        {"letter", [] { entrada::texto("x"); }, -1},
        {"F1", [] { entrada::tecla(entrada::F1); }, -1},
        {"panel background", [] { entrada::clic(5, 300); }, -1},
        {"title bar", [] { entrada::clic(320, 20); }, -1},
        {"empty right half", [] { entrada::clic(400, 200); }, -1},
        {"right button on Cargar", [] { clic_boton(0, entrada::DERECHO); }, -1},
        {"B: with one floppy drive", [] { clic_boton(19); }, 19},
        {"Borrar", [] { clic_boton(28); }, 28},
        {"Renombrar", [] { clic_boton(29); }, 29},
    };
    for (const auto& caso : casos) {
        // A value that is no result in the table, so a matching code afterwards must have been
        // stored by this call.
        accion.codigo = -5;
        caso.paso();
        EXPECT_EQ(MENUopcion(&accion), caso.resultado) << caso.que;
        // The code is compared for accepted commands alone. The B: button returns 19 without a
        // second drive, and the table makes no claim about the stored code there.
        if (caso.resultado >= 0 && caso.resultado != 19) {
            EXPECT_EQ(accion.codigo, caso.resultado) << caso.que;
        }
        EXPECT_TRUE(pc::raton_cursor_visible()) << caso.que;
    }
    // The command buttons return their own index, which is also left in accion.codigo.
    for (int16_t i = 0; i <= 15; ++i) {
        clic_boton(i);
        EXPECT_EQ(MENUopcion(&accion), i);
        EXPECT_EQ(accion.codigo, i);
        EXPECT_EQ(pc::vga_pixel(t[i].x + 4, t[i].y + 4), 7);  // flashed, back to grey
    }
    EXPECT_STREQ(accion.nombre, "C:\\*.PCX");
}

TEST_F(Menu, EnterEditsTheNameFieldAndTheFormatFollows) {
    fichero("FOTO.GIF");
    MENUponer();
    entrada::tecla(entrada::ENTER);
    // The field holds the 8 characters of C:\*.PCX, and five backspaces leave "C:\" for the typed
    // name to follow. The first Enter opened the edit and the last one closes it.
    for (int k = 0; k < 5; ++k) entrada::tecla(entrada::RETROCESO);
    entrada::texto("foto.gif");
    entrada::tecla(entrada::ENTER);
    EXPECT_EQ(MENUopcion(&accion), -1);
    EXPECT_STREQ(accion.nombre, "C:\\FOTO.GIF");
    EXPECT_EQ(accion.formato, FORMATO_GIF);
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->nombre, "FOTO.GIF");

    // A cancelled edit restores the text, and the list still follows it.
    entrada::clic(100, 70);
    entrada::texto("xyz");
    entrada::tecla(entrada::ESC);
    EXPECT_EQ(MENUopcion(&accion), -1);
    EXPECT_STREQ(accion.nombre, "C:\\FOTO.GIF");
    EXPECT_EQ(accion.formato, FORMATO_GIF);
}

TEST_F(Menu, FileTakenFromTheListSetsItsFormatCode) {
    fichero("NOTAS.TXT");
    fichero("GATO.TIF");
    // The wide pattern has to be in place before the screen is drawn, so that the list holds files
    // of both kinds.
    std::strcpy(accion.nombre, "C:\\*.*");
    MENUponer();
    ASSERT_NE(l, nullptr);
    ASSERT_STREQ(l->nombre, "GATO.TIF");
    // Each click is consumed by its own MENUopcion call, and the name is compared after the
    // second. The -1 results show that picking a file is not a command.
    for (int k = 0; k < 2; ++k) entrada::clic(50, 100);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(MENUopcion(&accion), -1);
    EXPECT_STREQ(accion.nombre, "C:\\GATO.TIF");
    EXPECT_EQ(accion.formato, FORMATO_TIFF);

    // Taking a file replaced the pattern with its name, so the pattern is restored and the list
    // read again. The second entry is then clicked 12 pixels below the first.
    std::strcpy(accion.nombre, "C:\\*.*");
    DirectorioLeer(accion.nombre);
    for (int k = 0; k < 2; ++k) entrada::clic(50, 112);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(MENUopcion(&accion), -1);
    EXPECT_STREQ(accion.nombre, "C:\\NOTAS.TXT");
    EXPECT_EQ(accion.formato, FORMATO_DESCONOCIDO);
}

TEST_F(Menu, FormatAndDriveButtonsThroughTheSelectionStep) {
    MENUponer();
    clic_boton(24);
    EXPECT_EQ(MENUopcion(&accion), -1);
    // A format button changes the extension of the pattern and leaves drive and directory alone.
    EXPECT_STREQ(accion.nombre, "C:\\*.TIF");
    EXPECT_EQ(accion.formato, FORMATO_TIFF);
    clic_boton(20);
    EXPECT_EQ(MENUopcion(&accion), -1);
    // Choosing a drive drops the directory part: C:\*.TIF becomes C:*.TIF, which in DOS means the
    // current directory of that drive.
    EXPECT_STREQ(accion.nombre, "C:*.TIF");
    clic_boton(19);  // B: without a second floppy drive: nothing
    EXPECT_EQ(MENUopcion(&accion), 19);
    EXPECT_STREQ(accion.nombre, "C:*.TIF");
    EXPECT_EQ(marcados(18, 20), std::vector<int>{20});
}

// --- Dialogs ---------------------------------------------------------------------

TEST_F(Menu, ScaleFactorsStayBetween0And200) {
    int16_t x = 100, y = 100;
    entrada::texto("k");  // a key changes nothing, also as the first event
    // Buttons 30 and 31 raise and lower x, 32 and 33 do the same for y. Unbounded, 150 steps up
    // from 100 would give 250, but x stops at 200, while y goes from 100 to 97.
    for (int k = 0; k < 150; ++k) clic_boton(30);
    for (int k = 0; k < 3; ++k) clic_boton(33);
    clic_boton(34);
    EXPECT_EQ(MENUescalaPoner(&x, &y), 34);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 97);

    // Continues from the values just returned: 250 steps down from 200 stop at 0, and two steps up
    // take y from 97 to 99.
    for (int k = 0; k < 250; ++k) clic_boton(31);
    for (int k = 0; k < 2; ++k) clic_boton(32);
    clic_boton(40);  // another button does nothing
    clic_boton(34);
    EXPECT_EQ(MENUescalaPoner(&x, &y), 34);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 99);
}

TEST_F(Menu, ScaleDialogCancelledByRightButtonOrAClickOutside) {
    // The unary plus turns each lambda into a function pointer. Without it the two would have
    // different types and could not share a braced list.
    for (auto paso : {+[] { clic_boton(30, entrada::DERECHO); }, +[] { entrada::clic(300, 60); }}) {
        int16_t x = 100, y = 100;
        clic_boton(30);
        paso();
        EXPECT_EQ(MENUescalaPoner(&x, &y), -1);
        // Cancelling does not undo: the step made before it has already been written through the
        // pointer, so x stays at 101.
        EXPECT_EQ(x, 101);
        EXPECT_EQ(y, 100);
        EXPECT_EQ(pc::vga_pixel(300, 250), 7);  // the panel is erased
    }
}

TEST_F(Menu, ScaleDialogShowsTheValues) {
    int16_t x = 100, y = 7;
    captura.pedida = true;
    clic_boton(34);
    EXPECT_EQ(MENUescalaPoner(&x, &y), 34);
    ASSERT_FALSE(captura.pixeles.empty());
    // Dark grey fields with white digits; "  7" leaves its first two cells dark.
    EXPECT_EQ(captura.pixel(376, 253), 8);
    // Counts white pixels over the text rows 255 to 262, with x1 excluded. At 8 pixels a
    // character, 470 to 486 covers the two blanks of "  7" and 486 to 494 its digit.
    auto blancos = [](int x0, int x1) {
        int n = 0;
        for (int yy = 255; yy < 263; ++yy)
            for (int xx = x0; xx < x1; ++xx) n += captura.pixel(xx, yy) == 15;
        return n;
    };
    EXPECT_GT(blancos(380, 404), 0);
    EXPECT_EQ(blancos(470, 486), 0);
    EXPECT_GT(blancos(486, 494), 0);
}

TEST_F(Menu, ColourCountRunsThroughPowersOfTwo) {
    int16_t n = 256;
    clic_boton(30);  // 256 doubled stays 256
    // Three halvings take 256 to 128, 64 and 32. Enter then accepts with the same result, 9, as
    // button 34 and the command button below.
    for (int k = 0; k < 3; ++k) clic_boton(31);
    entrada::tecla(entrada::ENTER);
    EXPECT_EQ(MENUcoloresPoner(&n), 9);
    EXPECT_EQ(n, 32);

    // From 32, four halvings reach 2 and the other six must leave it there.
    for (int k = 0; k < 10; ++k) clic_boton(31);  // 2 halved stays 2
    clic_boton(34);
    EXPECT_EQ(MENUcoloresPoner(&n), 9);
    EXPECT_EQ(n, 2);

    clic_boton(30);
    entrada::texto("q");  // other keys do nothing
    clic_boton(9);        // the "Colores" command button accepts as well
    EXPECT_EQ(MENUcoloresPoner(&n), 9);
    EXPECT_EQ(n, 4);
}

TEST_F(Menu, ColourDialogCancelled) {
    for (auto paso : {+[] { entrada::tecla(entrada::ESC); }, +[] { entrada::clic(5, 5, entrada::DERECHO); },
                      +[] { entrada::clic(300, 60); }}) {
        int16_t n = 256;
        clic_boton(31);
        paso();
        EXPECT_EQ(MENUcoloresPoner(&n), -1);
        // As in the scale dialog, the halving from 256 to 128 survives all three ways of
        // cancelling.
        EXPECT_EQ(n, 128);
    }
}

TEST_F(Menu, PrintDialogMarksMatchTheTypeReturned) {
    int16_t tipo = 39;
    char destino[128] = "C:\\FOTOS\\GATO.PCX";
    // Accepting at once shows the opening choices: type 39 and destination 42, which replaces the
    // file name with "IMPRESORA".
    clic_boton(38);
    EXPECT_EQ(MENUimprimirPoner(&tipo, destino), 38);
    EXPECT_EQ(tipo, 39);
    EXPECT_STREQ(destino, "IMPRESORA");
    EXPECT_EQ(marcados(39, 42), (std::vector<int>{39, 42}));

    std::strcpy(destino, "C:\\FOTOS\\GATO.PCX");
    clic_boton(40);
    // Button 41 sends the output to a file, named after the image with the extension changed to
    // PRN. Type and destination are separate groups, so one mark stays in each.
    clic_boton(41);
    clic_boton(38);
    EXPECT_EQ(MENUimprimirPoner(&tipo, destino), 38);
    EXPECT_EQ(tipo, 40);
    EXPECT_STREQ(destino, "C:\\FOTOS\\GATO.PRN");
    EXPECT_EQ(marcados(39, 42), (std::vector<int>{40, 41}));

    // The dialog opens on Epson and the printer again; clicking beside the
    // buttons cancels and leaves the type alone.
    tipo = 39;
    std::strcpy(destino, "C:\\GATO.PCX");
    captura.pedida = true;
    entrada::clic(540, 140);
    EXPECT_EQ(MENUimprimirPoner(&tipo, destino), -1);
    EXPECT_EQ(tipo, 39);
    EXPECT_EQ(marcados(39, 42), (std::vector<int>{39, 42}));
    ASSERT_FALSE(captura.pixeles.empty());
    // A marked button is filled with colour 9 and an unmarked one with 7, sampled 4 pixels inside
    // the corner to miss the border.
    EXPECT_EQ(captura.pixel(t[39].x + 4, t[39].y + 4), 9);
    EXPECT_EQ(captura.pixel(t[40].x + 4, t[40].y + 4), 7);
    EXPECT_EQ(captura.pixel(t[42].x + 4, t[42].y + 4), 9);
    EXPECT_EQ(captura.pixel(270, 100), 0);  // the two black rectangles
    EXPECT_EQ(captura.pixel(535, 100), 0);

    // The destination is not restored on cancelling: it reads "IMPRESORA" although the dialog
    // returns -1.
    clic_boton(42);
    entrada::texto("x");  // a key cancels
    EXPECT_EQ(MENUimprimirPoner(&tipo, destino), -1);
    EXPECT_STREQ(destino, "IMPRESORA");
}

TEST_F(Menu, MemoryAndDitheringDialogsCloseAfterOneEvent) {
    clic_boton(37);
    EXPECT_EQ(MENUmemoriaPoner(), 37);
    // The mark is the lasting record of the choice. It stays on 37 through the cancelled calls
    // that follow, each of which uses up exactly one event.
    EXPECT_EQ(marcados(35, 37), std::vector<int>{37});
    for (auto paso : {+[] { entrada::texto("a"); }, +[] { entrada::clic(300, 300); },
                      +[] { clic_boton(36, entrada::DERECHO); }}) {
        paso();
        EXPECT_EQ(MENUmemoriaPoner(), -1);
        EXPECT_EQ(marcados(35, 37), std::vector<int>{37});
        EXPECT_EQ(entrada::quedan(), 0u);
    }

    clic_boton(45);
    EXPECT_EQ(MENUByNPoner(), 45);
    EXPECT_EQ(marcados(43, 46), std::vector<int>{45});
    // Button 35 belongs to the memory dialog, so here it counts as a click outside: the call
    // returns -1 and the mark stays on 45.
    clic_boton(35);
    EXPECT_EQ(MENUByNPoner(), -1);
    EXPECT_EQ(marcados(43, 46), std::vector<int>{45});
    EXPECT_EQ(pc::vga_pixel(t[45].x + 4, t[45].y + 4), 7);  // the panel is erased
}

TEST_F(Menu, ConfirmationAnswers) {
    const Respuesta casos[] = {
        {"Enter", [] { entrada::tecla(entrada::ENTER); }, 1},
        {"Esc", [] { entrada::tecla(entrada::ESC); }, 0},
        {"ACEPTAR", [] { clic_boton(48); }, 1},
        {"CANCELAR", [] { clic_boton(47); }, 0},
        {"others first", [] { entrada::texto("s"); entrada::clic(300, 330); clic_boton(48); }, 1},
    };
    for (const auto& caso : casos) {
        caso.paso();
        EXPECT_EQ(MENUconfirmar("SALIR DE ZURK", "", nullptr), caso.resultado) << caso.que;
        EXPECT_EQ(entrada::quedan(), 0u) << caso.que;
    }
}

TEST_F(Menu, ConfirmationWithoutANameShowsNoField) {
    // An empty name is treated like a null one: no field is drawn, so the click below has nothing
    // to open and the sampled pixel keeps the grey of the panel.
    char vacio[80] = "";
    captura.pedida = true;
    entrada::clic(300, 365);  // where the field would be: nothing
    entrada::tecla(entrada::ENTER);
    EXPECT_EQ(MENUconfirmar("ABANDONAR IMAGEN", "C:\\GATO.PCX", vacio), 1);
    ASSERT_FALSE(captura.pixeles.empty());
    EXPECT_EQ(captura.pixel(275, 365), 7);
    EXPECT_STREQ(vacio, "");
    EXPECT_EQ(pc::vga_pixel(400, 350), 7);
    // The panel's far corner is x + ancho, y + alto inclusive, so this checks that the erasing
    // reaches its last pixel.
    EXPECT_EQ(pc::vga_pixel(m[7].x + m[7].ancho, m[7].y + m[7].alto), 7);
}

TEST_F(Menu, ConfirmationEditStaysWhenRefused) {
    char nombre[80] = "C:\\GATO.PCX";
    captura.pedida = true;
    // The click opens the field, three backspaces remove "PCX", and Enter ends the edit without
    // accepting the dialog. Esc then refuses, which gives 0 but keeps the edited name.
    entrada::clic(300, 365);
    for (int k = 0; k < 3; ++k) entrada::tecla(entrada::RETROCESO);
    entrada::texto("gif");
    entrada::tecla(entrada::ENTER);
    entrada::tecla(entrada::ESC);
    EXPECT_EQ(MENUconfirmar("SALVAR FICHERO", "Salvar", nombre), 0);
    EXPECT_STREQ(nombre, "C:\\GATO.GIF");  // upper-cased by the list that follows it
    ASSERT_FALSE(captura.pixeles.empty());
    EXPECT_EQ(captura.pixel(275, 362), 8);
}

// The information box: six lines of black text; compared with the same text
// drawn by the graphics library on a clear panel.
TEST_F(Menu, InformationShowsSixLines) {
    struct Caso {
        int16_t formato, modo, ancho, alto, colores;
        uint8_t propia;
        std::vector<std::string> lineas;
    };
    // The name keeps its TIF extension in all three cases, so the format line must come from the
    // formato field. Numbers are padded to four places, as in "  48" and "1000".
    const Caso casos[] = {
        {FORMATO_TIFF, MODO_MONO, 640, 48, 2, 0,
         {"Nombre: C:\\GATO.TIF", "Formato: TIFF", "Modo de Video: Monocromo", "Dimensiones:  640 x   48",
          "Colores:    2", "Paleta propia: NO"}},
        {FORMATO_PCX, MODO_EGA, 17, 1000, 16, 1,
         {"Nombre: C:\\GATO.TIF", "Formato: PCX", "Modo de Video: EGA", "Dimensiones:   17 x 1000",
          "Colores:   16", "Paleta propia: SI"}},
        {FORMATO_BMP, MODO_VGA, 320, 200, 256, 1,
         {"Nombre: C:\\GATO.TIF", "Formato: BMP", "Modo de Video: VGA", "Dimensiones:  320 x  200",
          "Colores:  256", "Paleta propia: SI"}},
    };
    for (const auto& caso : casos) {
        IMAGEN img{};
        std::strcpy(img.nombre, "C:\\GATO.TIF");
        img.formato = caso.formato;
        img.modo = caso.modo;
        img.ancho = caso.ancho;
        img.alto = caso.alto;
        img.colores = caso.colores;
        img.paletaPropia = caso.propia;
        captura.pedida = true;
        entrada::texto(" ");
        EXPECT_EQ(MENUInformar(&img), -1);
        ASSERT_FALSE(captura.pixeles.empty());
        EXPECT_EQ(pc::vga_pixel(300, 100), 7);  // closed after one event

        // The reference is drawn on the live screen after the box has closed, and then compared
        // with the capture taken while it was open.
        pc::setfillstyle(pc::SOLID_FILL, 7);
        pc::bar(271, 81, 619, 154);
        pc::setcolor(0);
        // Lines start at y = 90 and are 10 apart, so the sixth is at 140, within the cleared area
        // of 81 to 154.
        for (size_t k = 0; k < caso.lineas.size(); ++k)
            pc::outtextxy(281, static_cast<int>(90 + 10 * k), caso.lineas[k].c_str());
        // Differences are added up over the whole interior, so a mismatch is reported as one
        // number instead of thousands of failures.
        int distintos = 0;
        for (int y = 81; y < 155; ++y)
            for (int x = 271; x < 620; ++x) distintos += captura.pixel(x, y) != pc::vga_pixel(x, y);
        EXPECT_EQ(distintos, 0) << caso.lineas[1];
        EXPECT_EQ(captura.pixel(270, 100), 0);  // the rectangle
        EXPECT_EQ(captura.pixel(620, 100), 0);
        // Wipes the reference text, which would otherwise still be on the screen when the box of
        // the next case opens.
        pc::bar(260, 40, 639, 170);
    }
}

TEST_F(Menu, InformationWithoutAnImageReportsError1) {
    // With no image the call goes through the error display instead of the box, and this key ends
    // that wait. The result is -1 as after the normal box.
    entrada::texto(" ");
    EXPECT_EQ(MENUInformar(nullptr), -1);
    EXPECT_EQ(entrada::trazas("error"), std::vector<std::string>{"No hay imagen cargada"});
    EXPECT_EQ(entrada::campanas(), 1);
}

TEST_F(Menu, QuitErasesThePanelAndShowsTheCursor) {
    MENUponer();
    RATONvisible();
    // The cursor must be hidden at this point, otherwise the last check would pass without
    // MENUquitar having shown it.
    RATONoculto();  // as a dialog hides it
    TECLAponer(&m[4]);
    MENUquitar(4);
    // Both limits are inclusive, since a panel covers its far edge as well. The assertion stops at
    // the first wrong pixel and prints its position.
    for (int y = m[4].y; y <= m[4].y + m[4].alto; ++y)
        for (int x = m[4].x; x <= m[4].x + m[4].ancho; ++x) ASSERT_EQ(pc::vga_pixel(x, y), 7) << x << "," << y;
    EXPECT_TRUE(pc::raton_cursor_visible());
}

}  // namespace
