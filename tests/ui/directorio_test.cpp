// The file browser in-process: the format code of a name, the list of a
// directory, marking and opening entries, the arrows, the drive and format
// buttons, and deleting and renaming files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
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

namespace fs = std::filesystem;

namespace {

// The y of a click on row r of the list.
int16_t fila(int r) { return static_cast<int16_t>(100 + 12 * r); }

// Drive C: on a fresh temporary directory, the graphics screen up, scripted
// input, an empty list and the marks of the start.
class Navegador : public ::testing::Test {
protected:
    // l, actual and accion are globals of the browser and survive from test to test. actual points
    // into the chain of l, so it is cleared whenever the chain is freed. The pending code is reset
    // last, after all the steps that could set one.
    void SetUp() override {
        pc::dos_iniciar(arbol.raiz());
        ERRORmanejador();
        entrada::iniciar();
        ASSERT_EQ(prueba::iniciar_graficos(), pc::grOk);
        pc::raton_instalar(true);
        RATONiniciar();
        prueba::marcas_iniciales();
        l = DirectorioLiberarLista(l);
        actual = nullptr;
        poner_nombre("C:\\*.PCX");
        ERRORponer(0);
    }
    void TearDown() override {
        l = DirectorioLiberarLista(l);
        actual = nullptr;
        pc::closegraph();
    }

    void fichero(const std::string& ruta, const std::string& contenido = "x") { arbol.fichero(ruta, contenido); }
    void carpeta(const std::string& ruta) { arbol.directorio(ruta); }
    fs::path host(const std::string& ruta) const { return arbol.ruta(ruta); }

    static void poner_nombre(const char* nombre) {
        std::snprintf(accion.nombre, sizeof accion.nombre, "%s", nombre);
        // TipoFichero stores only the codes it knows. The assignment also stores 7 for an unknown
        // extension, so no format is left over from an earlier name.
        accion.formato = TipoFichero(accion.nombre);
    }
    static void leer(const char* nombre) {
        poner_nombre(nombre);
        // The global buffer itself is passed, not the argument, because DirectorioLeer rewrites
        // the pattern in place.
        DirectorioLeer(accion.nombre);
    }
    static std::vector<std::string> lista() {
        std::vector<std::string> r;
        // Walks from l, the head of the chain, and so includes entries scrolled off the top;
        // fila_de starts at actual instead.
        for (const NODO* n = l; n != nullptr; n = n->sig) r.emplace_back(n->nombre);
        return r;
    }
    static std::vector<std::string> marcados() {
        std::vector<std::string> r;
        for (const NODO* n = l; n != nullptr; n = n->sig)
            if (n->marcado) r.emplace_back(n->nombre);
        return r;
    }
    // Clicks row r twice: marks it, then opens it.
    static void abrir_fila(int r) {
        DirectorioTratarLista(fila(r));
        DirectorioTratarLista(fila(r));
    }
    static int fila_de(const std::string& nombre) {
        int r = 0;
        // Rows on screen count from actual, the first visible entry, so the number found here is
        // right for a click even after scrolling. An entry above actual gives -1, like one that
        // does not exist.
        for (const NODO* n = actual; n != nullptr; n = n->sig, ++r)
            if (nombre == n->nombre) return r;
        return -1;
    }
    void abrir(const std::string& nombre) {
        const int r = fila_de(nombre);
        ASSERT_GE(r, 0) << nombre << " is not in the visible list";
        abrir_fila(r);
    }

    // Drive C:.
    comun::ArbolTemporal arbol;
};

// --- TipoFichero --------------------------------------------------------------

TEST(TipoFichero, ExtensionGivesTheFormatCode) {
    struct Caso {
        const char* ruta;
        int16_t codigo;
    };
    // Code 7 stands for no known format. PCC and the two-letter PC share the code of PCX, and TIFF
    // that of TIF. The dot in GIF.DIR belongs to a directory, so the name after it has no
    // extension.
    const Caso casos[] = {
        {"C:\\FOTOS\\GATO.MAC", 0}, {"C:\\GATO.PCX", 1},  {"C:\\GATO.GIF", 2},
        {"C:\\GATO.TIF", 3},        {"C:\\GATO.TIFF", 3}, {"C:\\GATO.IMG", 4},
        {"C:\\GATO.TGA", 5},        {"C:\\GATO.BMP", 6},  {"C:\\GATO.PCC", 1},
        {"c:\\gato.pcx", 1},        {"gato.tif", 3},      {"C:\\GATO", 7},
        {"C:\\GATO.TXT", 7},        {"C:\\GATO.", 7},     {"C:\\GIF.DIR\\GATO", 7},
        {"*.PC", 1},                {"", 7},
    };
    for (const auto& caso : casos) EXPECT_EQ(TipoFichero(caso.ruta), caso.codigo) << caso.ruta;
}

TEST(TipoFichero, KnownCodeIsStoredUnknownLeavesTheRecord) {
    accion.formato = 1;
    EXPECT_EQ(TipoFichero("C:\\A.BMP"), 6);
    EXPECT_EQ(accion.formato, 6);
    EXPECT_EQ(TipoFichero("C:\\A.XYZ"), 7);
    // The unknown name returned 7, yet the record still holds the 6 of the BMP before it.
    EXPECT_EQ(accion.formato, 6);
}

// --- The list ---------------------------------------------------------------

TEST(ListaNodos, InsertionAppendsAndLinksBothWays) {
    // A null list makes the new node the head. Later insertions return that same head, which is
    // why the result of the third one can be dropped.
    NODO* lista = DirectorioInsLista(nullptr, "UNO");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(DirectorioInsLista(lista, "DOS"), lista);
    DirectorioInsLista(lista, "UN_NOMBRE_MUY_LARGO_PARA_UN_NODO");
    ASSERT_NE(lista->sig, nullptr);
    ASSERT_NE(lista->sig->sig, nullptr);
    const NODO* tercero = lista->sig->sig;
    EXPECT_STREQ(lista->nombre, "UNO");
    EXPECT_STREQ(lista->sig->nombre, "DOS");
    // Twelve characters and the terminator are exactly a DOS name of 8 + 3 with its dot.
    EXPECT_EQ(std::strlen(tercero->nombre), 12u);  // cut to the node's 13 bytes
    EXPECT_EQ(lista->ant, nullptr);
    EXPECT_EQ(tercero->ant, lista->sig);
    EXPECT_EQ(tercero->sig, nullptr);
    EXPECT_EQ(lista->marcado + lista->sig->marcado + tercero->marcado, 0);
    EXPECT_EQ(DirectorioLiberarLista(lista), nullptr);
}

TEST_F(Navegador, DirectoriesFirstThenMatchingFilesInSearchOrder) {
    carpeta("ZETA");
    carpeta("FOTOS");
    fichero("B.PCX");
    fichero("A.PCX");
    fichero("C.GIF");
    fichero("SINEXT");
    leer("C:\\*.PCX");
    // The directories were created in the opposite order, so the order listed is that of the
    // search, not of creation. C.GIF does not match the pattern, and SINEXT is neither a directory
    // nor a match.
    EXPECT_EQ(lista(), (std::vector<std::string>{"FOTOS", "ZETA", "A.PCX", "B.PCX"}));
    EXPECT_EQ(actual, l);
}

// An entry of the directory pass that is not a plain directory (here a file
// without an extension, listed before the directories) is skipped, and the
// directories after it are still listed.
TEST_F(Navegador, DirectoryPassSkipsOtherEntriesAndGoesOn) {
    fichero("AAA");
    carpeta("BBB");
    fichero("CCC");
    carpeta("DDD");
    leer("C:\\*.PCX");
    EXPECT_EQ(lista(), (std::vector<std::string>{"BBB", "DDD"}));
}

TEST_F(Navegador, SubdirectoryListsDotEntriesFirst) {
    carpeta("FOTOS/VIEJAS");
    fichero("FOTOS/GATO.PCX");
    leer("C:\\FOTOS\\*.PCX");
    EXPECT_EQ(lista(), (std::vector<std::string>{".", "..", "VIEJAS", "GATO.PCX"}));
}

TEST_F(Navegador, PatternIsUpperCasedShownAndUsed) {
    fichero("FOTOS/GATO.PCX");
    poner_nombre("c:\\fotos\\*.pcx");
    DirectorioLeer(accion.nombre);
    EXPECT_STREQ(accion.nombre, "C:\\FOTOS\\*.PCX");
    EXPECT_EQ(lista(), (std::vector<std::string>{".", "..", "GATO.PCX"}));
    // The field is dark grey with white text.
    EXPECT_EQ(pc::vga_pixel(19, 63), 8);
    // Counts white pixels inside the field rather than comparing letters, so the check does not
    // depend on the shapes of the font.
    int blancos = 0;
    for (int y = 65; y < 73; ++y)
        for (int x = 23; x < 240; ++x) blancos += pc::vga_pixel(x, y) == 15;
    EXPECT_GT(blancos, 0);
}

TEST_F(Navegador, RowsAreDrawnAndTheMarkedOneHighlighted) {
    fichero("A.PCX");
    fichero("B.PCX");
    leer("C:\\*.PCX");
    // Counts black pixels in the text area of row r, which starts at y = 100 + 12 * r and is 8
    // pixels high. Row 2 has no entry and must give 0.
    auto negros_en_fila = [](int r) {
        int n = 0;
        for (int y = 100 + 12 * r; y < 108 + 12 * r; ++y)
            for (int x = 17; x < 123; ++x) n += pc::vga_pixel(x, y) == 0;
        return n;
    };
    EXPECT_GT(negros_en_fila(0), 0);
    EXPECT_GT(negros_en_fila(1), 0);
    EXPECT_EQ(negros_en_fila(2), 0);

    DirectorioTratarLista(fila(1));
    EXPECT_EQ(marcados(), std::vector<std::string>{"B.PCX"});
    // Pixel (120, 99 + 12 * r) lies just above the text of row r, near its right end, so it shows
    // the background: black for the marked row, light grey otherwise.
    EXPECT_EQ(pc::vga_pixel(120, 99 + 12), 0);  // the black bar of row 1
    EXPECT_EQ(pc::vga_pixel(120, 99), 7);
    EXPECT_STREQ(accion.nombre, "C:\\*.PCX");  // marking opens nothing

    DirectorioTratarLista(fila(0));  // another entry only moves the mark
    EXPECT_EQ(marcados(), std::vector<std::string>{"A.PCX"});
    EXPECT_EQ(pc::vga_pixel(120, 99 + 12), 7);
    EXPECT_EQ(pc::vga_pixel(120, 99), 0);
    EXPECT_STREQ(accion.nombre, "C:\\*.PCX");
}

TEST_F(Navegador, ClickBelowTheLastEntryDoesNothing) {
    fichero("A.PCX");
    leer("C:\\*.PCX");
    // Two clicks on the same row would open an entry if there were one. With a single file, row 5
    // must neither mark nor open.
    DirectorioTratarLista(fila(5));
    DirectorioTratarLista(fila(5));
    EXPECT_TRUE(marcados().empty());
    EXPECT_STREQ(accion.nombre, "C:\\*.PCX");
}

TEST_F(Navegador, OpeningDirectoriesDotAndDotDot) {
    carpeta("A/B/C");
    fichero("A/B/FOTO.GIF");
    leer("C:\\*.GIF");
    abrir("A");
    EXPECT_STREQ(accion.nombre, "C:\\A\\*.GIF");
    EXPECT_EQ(lista(), (std::vector<std::string>{".", "..", "B"}));
    abrir("B");
    // The directory part changes with each opening while *.GIF stays, so FOTO.GIF turns up as soon
    // as its directory is reached.
    EXPECT_STREQ(accion.nombre, "C:\\A\\B\\*.GIF");  // the filter is kept
    EXPECT_EQ(lista(), (std::vector<std::string>{".", "..", "C", "FOTO.GIF"}));
    abrir("..");
    EXPECT_STREQ(accion.nombre, "C:\\A\\*.GIF");
    abrir("B");
    abrir("C");
    EXPECT_STREQ(accion.nombre, "C:\\A\\B\\C\\*.GIF");
    // "." leads to the root of the drive, from any depth, and not to the directory being shown.
    abrir(".");
    EXPECT_STREQ(accion.nombre, "C:\\*.GIF");
    EXPECT_EQ(lista(), std::vector<std::string>{"A"});
}

TEST_F(Navegador, OpeningAFileMakesItTheCurrentName) {
    carpeta("A/SUB");
    fichero("A/GATO.PCX");
    fichero("A/PERRO.PCX");
    leer("C:\\A\\*.PCX");
    abrir("PERRO.PCX");
    EXPECT_STREQ(accion.nombre, "C:\\A\\PERRO.PCX");
    // The opened name is now the pattern too. Directories are listed whatever the pattern, but
    // GATO.PCX no longer matches. The list was built anew, so the mark is gone as well.
    EXPECT_EQ(lista(), (std::vector<std::string>{".", "..", "SUB", "PERRO.PCX"}));
    EXPECT_TRUE(marcados().empty());
}

TEST_F(Navegador, LongHostNameIsListedAndOpenedByItsAlias) {
    fichero("Una imagen larga.pcx", "contenido");
    leer("C:\\*.PCX");
    // The alias drops the spaces, keeps the first six letters in capitals and adds ~1. It has to
    // work for opening too, which the read below proves through the contents.
    EXPECT_EQ(lista(), std::vector<std::string>{"UNAIMA~1.PCX"});
    abrir("UNAIMA~1.PCX");
    EXPECT_STREQ(accion.nombre, "C:\\UNAIMA~1.PCX");
    pc::Fichero f(pc::fopen(accion.nombre, "rb"));
    ASSERT_NE(f, nullptr);
    char leido[16] = {};
    EXPECT_EQ(std::fread(leido, 1, sizeof leido, f.get()), 9u);
    EXPECT_STREQ(leido, "contenido");
}

// ".." of a path that names only a drive goes to the parent of the drive's
// current directory.
TEST_F(Navegador, DotDotWithoutDirectoryGoesUpFromTheCurrentDirectory) {
    carpeta("A/B");
    fichero("A/B/GATO.PCX");
    ASSERT_EQ(pc::chdir("C:\\A\\B"), 0);
    // Without a backslash after the drive the pattern is relative to the directory set by chdir,
    // so this lists C:\A\B.
    leer("C:*.PCX");
    EXPECT_EQ(lista(), (std::vector<std::string>{".", "..", "GATO.PCX"}));
    abrir("..");
    EXPECT_STREQ(accion.nombre, "C:\\A\\*.PCX");
    EXPECT_EQ(lista(), (std::vector<std::string>{".", "..", "B"}));
}

// At the root, ".." stays at the root, with or without a directory part.
TEST_F(Navegador, DotDotAtTheRootStaysThere) {
    fichero("GATO.PCX");
    for (const char* nombre : {"C:\\*.PCX", "C:*.PCX"}) {
        poner_nombre(nombre);
        l = DirectorioLiberarLista(l);
        // A search of the root returns no "..", so the entry is put in by hand as a list of one
        // node, with actual pointing at it so that row 0 is that node.
        l = DirectorioInsLista(nullptr, "..");
        actual = l;
        abrir_fila(0);
        EXPECT_STREQ(accion.nombre, "C:\\*.PCX") << nombre;
        EXPECT_EQ(lista(), std::vector<std::string>{"GATO.PCX"});
    }
}

// A directory whose path would pass the 65 characters of the directory part
// is not entered: the name and the list stay as they were.
TEST_F(Navegador, DirectoryTooDeepIsNotEntered) {
    const std::string ocho = "ABCDEFGH";
    std::string dos;  // six levels: \ABCDEFGH\ ... 55 characters
    std::string host;
    for (int i = 0; i < 6; ++i) {
        // Each level adds 9 characters. With the closing backslash, six levels make 55, seven make
        // 64 and eight make 73, which is over the limit of 65.
        dos += "\\" + ocho;
        host += (host.empty() ? "" : "/") + ocho;
    }
    // All eight levels exist on the host, so the refusal further down can only come from the
    // length.
    carpeta(host + "/" + ocho + "/" + ocho);
    const std::string inicio = "C:" + dos + "\\*.PCX";
    leer(inicio.c_str());
    abrir(ocho);  // seven levels, 64 characters: fits
    const std::string siete = "C:" + dos + "\\" + ocho + "\\*.PCX";
    EXPECT_EQ(std::string(accion.nombre), siete);
    const NODO* antes = l;
    const auto nombres = lista();
    abrir(ocho);  // eight levels would be 73
    EXPECT_EQ(std::string(accion.nombre), siete);
    // The same node address means that the list was not freed and rebuilt, beyond having equal
    // names.
    EXPECT_EQ(l, antes);
    EXPECT_EQ(lista(), nombres);
}

// --- Arrows -----------------------------------------------------------------

TEST_F(Navegador, ArrowsMoveByFiveAndStopAtTheEnds) {
    for (int i = 0; i < 30; ++i) {
        char nombre[16];
        // Two digits keep the alphabetical order of the search equal to the numeric order.
        std::snprintf(nombre, sizeof nombre, "F%02d.PCX", i);
        fichero(nombre);
    }
    leer("C:\\*.PCX");
    ASSERT_EQ(lista().size(), 30u);
    auto primero = [] { return std::string(actual->nombre); };
    DirectorioDesplazar(17);
    EXPECT_EQ(primero(), "F05.PCX");  // entries 6 to 26 are shown
    // Button 17 moves down. From F25 only four entries follow, so the step of five ends at F29,
    // and one more press stays there.
    for (const char* esperado : {"F10.PCX", "F15.PCX", "F20.PCX", "F25.PCX", "F29.PCX", "F29.PCX"}) {
        DirectorioDesplazar(17);
        EXPECT_EQ(primero(), esperado);
    }
    DirectorioDesplazar(16);
    EXPECT_EQ(primero(), "F24.PCX");
    // Button 16 moves up. From F24 the steps give F19, F14, F09 and F04; the fifth is cut short at
    // F00 and the sixth changes nothing.
    for (int k = 0; k < 6; ++k) DirectorioDesplazar(16);
    EXPECT_EQ(primero(), "F00.PCX");
    // Rows count from the first visible entry.
    DirectorioDesplazar(17);
    // The list now starts at F05, so row 2 is F07 and not F02.
    DirectorioTratarLista(fila(2));
    EXPECT_EQ(marcados(), std::vector<std::string>{"F07.PCX"});
}

TEST_F(Navegador, ArrowsOnAnEmptyListDoNothing) {
    leer("C:\\*.PCX");
    ASSERT_EQ(l, nullptr);
    DirectorioDesplazar(17);
    DirectorioDesplazar(16);
    EXPECT_EQ(actual, nullptr);
}

// --- Drive and format buttons -------------------------------------------------

TEST_F(Navegador, FormatButtonSetsThePatternAndTheMark) {
    carpeta("FOTOS");
    fichero("FOTOS/A.TIF");
    fichero("FOTOS/B.PCX");
    leer("C:\\FOTOS\\GATO.PCX");
    // Button 24 stands for code 3. The file name in the pattern gives way to *.TIF, while the
    // directory is kept.
    DirectorioFormato(24);
    EXPECT_STREQ(accion.nombre, "C:\\FOTOS\\*.TIF");
    EXPECT_EQ(accion.formato, 3);
    EXPECT_EQ(lista(), (std::vector<std::string>{".", "..", "A.TIF"}));
    EXPECT_EQ(t[24].estado, 1);
    // The format buttons are a group with one mark: setting 24 must clear the others.
    for (int i = 21; i <= 27; ++i) {
        if (i != 24) {
            EXPECT_EQ(t[i].estado, 0) << i;
        }
    }
    EXPECT_EQ(pc::vga_pixel(t[24].x + 4, t[24].y + 4), 9);
}

TEST_F(Navegador, DriveButtonListsTheDrivesCurrentDirectory) {
    carpeta("FOTOS");
    fichero("GATO.PCX");
    struct Caso {
        const char* antes;
        const char* despues;
    };
    // The directory is dropped, leaving a path relative to the drive's current directory, here the
    // root. The filter is kept, and one without an extension is completed to *.*.
    for (const auto& caso : {Caso{"C:\\FOTOS\\*.PCX", "C:*.PCX"}, Caso{"C:\\FOTOS\\*", "C:*.*"}}) {
        leer(caso.antes);
        DirectorioUnidad(20);
        EXPECT_STREQ(accion.nombre, caso.despues);
        EXPECT_EQ(t[20].estado, 1);
    }
    EXPECT_EQ(lista(), (std::vector<std::string>{"FOTOS", "GATO.PCX"}));
}

TEST_F(Navegador, DriveANotReadyAsksAndLeavesAnEmptyList) {
    fichero("GATO.PCX");
    leer("C:\\*.PCX");
    // The answers are queued beforehand, since the critical-error prompt reads them while
    // DirectorioUnidad is running.
    for (int k = 0; k < 8; ++k) entrada::texto("i");
    DirectorioUnidad(18);
    EXPECT_STREQ(accion.nombre, "A:*.PCX");
    EXPECT_EQ(t[18].estado, 1);
    EXPECT_EQ(t[20].estado, 0);
    EXPECT_EQ(l, nullptr);
    const auto criticos = entrada::trazas("critico");
    ASSERT_FALSE(criticos.empty());
    EXPECT_NE(criticos[0].find("Unidad no preparada"), std::string::npos) << criticos[0];
    EXPECT_NE(criticos[0].find("unidad A"), std::string::npos) << criticos[0];
}

// With one floppy drive a typed B: path leaves an empty list and the rows on
// screen as they were; neither arrows nor clicks act on them.
TEST_F(Navegador, DriveBWithoutASecondFloppyLeavesTheScreen) {
    fichero("GATO.PCX");
    leer("C:\\*.PCX");
    std::vector<int> antes;
    // A copy of every pixel of the list area. It is compared after the arrow and the clicks, so
    // any redrawing that alters the old rows is noticed.
    for (int y = 96; y < 354; ++y)
        for (int x = 16; x < 125; ++x) antes.push_back(pc::vga_pixel(x, y));
    leer("b:*.pcx");
    EXPECT_STREQ(accion.nombre, "B:*.PCX");
    EXPECT_EQ(l, nullptr);
    EXPECT_EQ(actual, nullptr);
    DirectorioDesplazar(17);
    abrir_fila(0);
    EXPECT_STREQ(accion.nombre, "B:*.PCX");
    std::vector<int> despues;
    for (int y = 96; y < 354; ++y)
        for (int x = 16; x < 125; ++x) despues.push_back(pc::vga_pixel(x, y));
    EXPECT_EQ(antes, despues);
    EXPECT_TRUE(entrada::trazas("critico").empty());
}

// --- Delete and rename ----------------------------------------------------------

// Clears a field of n characters in the confirmation box and types a name.
void editar_confirmacion(size_t borrar, const std::string& nuevo) {
    // Only queues input, which MENUficheroDOS consumes later, so this has to be called first. The
    // click enters the name field, and the last ENTER ends the editing but not the box: the caller
    // must still queue ENTER to accept or ESC to cancel.
    entrada::clic(300, 365);
    for (size_t k = 0; k < borrar; ++k) entrada::tecla(entrada::RETROCESO);
    entrada::texto(nuevo);
    entrada::tecla(entrada::ENTER);
}

TEST_F(Navegador, DeleteAcceptedRemovesTheFileAndRebuildsTheList) {
    fichero("BORRAR.PCX");
    fichero("OTRO.PCX");
    leer("C:\\BORRAR.PCX");
    entrada::tecla(entrada::ENTER);
    // Command 28 deletes and 29 renames; the ENTER queued above accepts the confirmation box.
    MENUficheroDOS(accion.nombre, 28);
    EXPECT_FALSE(fs::exists(host("BORRAR.PCX")));
    EXPECT_TRUE(fs::exists(host("OTRO.PCX")));
    EXPECT_EQ(entrada::trazas("estado"), std::vector<std::string>{"Borrando C:\\BORRAR.PCX "});
    EXPECT_TRUE(entrada::trazas("error").empty());
    EXPECT_STREQ(accion.nombre, "C:\\BORRAR.PCX");
    // The list is rebuilt with the deleted name as its pattern. Nothing matches it any more, so
    // OTRO.PCX is not shown although it is still on disk.
    EXPECT_TRUE(lista().empty());
}

TEST_F(Navegador, DeleteRefusedShowsError13) {
    fichero("FIJO.PCX");
    ::chmod(host("FIJO.PCX").c_str(), 0444);
    // Three reasons for one message: a read-only file, a pattern that names no single file, and a
    // name that does not exist.
    for (const char* nombre : {"C:\\FIJO.PCX", "C:\\*.PCX", "C:\\NOESTA.PCX"}) {
        // Starts each round with fresh traces, so that exactly one message and one bell can be
        // expected per name.
        entrada::iniciar();
        leer(nombre);
        entrada::tecla(entrada::ENTER);  // accept
        entrada::tecla(entrada::ENTER);  // the error message
        MENUficheroDOS(accion.nombre, 28);
        EXPECT_EQ(entrada::trazas("error"), std::vector<std::string>{"Imposible borrar fichero"})
            << nombre;
        EXPECT_EQ(entrada::campanas(), 1);
        EXPECT_EQ(codigoError, 0);
    }
    EXPECT_TRUE(fs::exists(host("FIJO.PCX")));
}

TEST_F(Navegador, DeleteCancelledKeepsTheFileAndTheEditedName) {
    fichero("GATO.PCX");
    leer("C:\\GATO.PCX");
    editar_confirmacion(8, "PERRO.PCX");
    entrada::tecla(entrada::ESC);
    MENUficheroDOS(accion.nombre, 28);
    EXPECT_TRUE(fs::exists(host("GATO.PCX")));
    // Cancelling stops the deletion only: what was typed in the box stays as the current name.
    EXPECT_STREQ(accion.nombre, "C:\\PERRO.PCX");
    EXPECT_TRUE(entrada::trazas("estado").empty());
}

TEST_F(Navegador, RenameTakesTheEditedNameAndFollowsItsFormat) {
    fichero("VIEJO.PCX", "datos");
    leer("C:\\VIEJO.PCX");
    editar_confirmacion(9, "nuevo.gif");
    entrada::tecla(entrada::ENTER);
    MENUficheroDOS(accion.nombre, 29);
    EXPECT_FALSE(fs::exists(host("VIEJO.PCX")));
    // The host may keep the name in either case, whereas the browser's own copy is always checked
    // in capitals.
    ASSERT_TRUE(fs::exists(host("NUEVO.GIF")) || fs::exists(host("nuevo.gif")));
    EXPECT_STREQ(accion.nombre, "C:\\NUEVO.GIF");
    // The format follows the new extension, from 1 for PCX to 2 for GIF, so the list is read with
    // the new type.
    EXPECT_EQ(accion.formato, 2);
    EXPECT_EQ(lista(), std::vector<std::string>{"NUEVO.GIF"});
    EXPECT_EQ(entrada::trazas("estado"),
              std::vector<std::string>{"Renombrando fichero C:\\VIEJO.PCX a C:\\NUEVO.GIF"});
}

TEST_F(Navegador, RenameOntoAnExistingNameShowsError14) {
    fichero("UNO.PCX", "1");
    fichero("DOS.PCX", "2");
    leer("C:\\UNO.PCX");
    editar_confirmacion(7, "DOS.PCX");
    entrada::tecla(entrada::ENTER);  // accept
    entrada::tecla(entrada::ENTER);  // the error message
    MENUficheroDOS(accion.nombre, 29);
    EXPECT_EQ(entrada::trazas("error"), std::vector<std::string>{"Imposible renombrar fichero"});
    std::ifstream uno(host("UNO.PCX")), dos(host("DOS.PCX"));
    std::string a, b;
    uno >> a;
    dos >> b;
    // Each file holds a different digit, so the two contents show that neither file was replaced
    // nor swapped by the refused rename.
    EXPECT_EQ(a, "1");
    EXPECT_EQ(b, "2");
    EXPECT_STREQ(accion.nombre, "C:\\DOS.PCX");  // the list follows the edited name
    EXPECT_EQ(lista(), std::vector<std::string>{"DOS.PCX"});
}

TEST_F(Navegador, OtherCommandOnlyRebuildsTheList) {
    fichero("GATO.PCX");
    leer("C:\\*.PCX");
    // Emptied first, so that the entry found afterwards can only come from the rebuild that the
    // command makes.
    l = DirectorioLiberarLista(l);
    MENUficheroDOS(accion.nombre, 5);
    EXPECT_EQ(lista(), std::vector<std::string>{"GATO.PCX"});
    EXPECT_EQ(entrada::quedan(), 0u);
}

}  // namespace
