// Directory search on drive C: over a real temporary tree: wildcards,
// attribute masks, order, "." and "..", aliases and their stability.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "comun/arbol_temporal.h"
#include "comun/fichero_dos.h"
#include "pc/dos.h"

namespace {

using comun::leer_dos;
using Lista = std::vector<std::string>;

// Drive C: is a real directory, new for each test. Files are made through the host with their true
// names and case, then looked up through the DOS calls. dos_iniciar also drops the aliases
// remembered from earlier tests, so numbering starts again at ~1.
class Busqueda : public ::testing::Test {
protected:
    void SetUp() override {
        arbol.directorio("c");
        pc::dos_iniciar(arbol.ruta("c"));
        pc::harderr(nullptr);
    }
    // rel is a host path below the root of C:, with forward slashes. Some tests name a file in a
    // directory they have not created and count on its parents being made here.
    void fichero(const std::string& rel, const std::string& contenido = "") {
        arbol.fichero("c/" + rel, contenido);
    }
    void directorio(const std::string& rel) { arbol.directorio("c/" + rel); }
    std::string host(const std::string& rel) const { return arbol.ruta("c/" + rel); }

    comun::ArbolTemporal arbol;
};

// Name and attribute byte of every entry found.
std::vector<std::pair<std::string, int>> listar_atributos(const char* patron, int attrib) {
    std::vector<std::pair<std::string, int>> r;
    pc::ffblk ff;
    // ff carries the search from one call to the next, so the same block must go to findnext. Any
    // nonzero result ends the loop; an error and a search without matches both give an empty list.
    for (int e = pc::findfirst(patron, &ff, attrib); e == 0; e = pc::findnext(&ff))
        r.emplace_back(ff.ff_name, ff.ff_attrib);
    return r;
}

// The name of every entry found.
Lista listar(const char* patron, int attrib = 0) {
    Lista r;
    for (const auto& [nombre, atributo] : listar_atributos(patron, attrib)) r.push_back(nombre);
    return r;
}

TEST_F(Busqueda, PatternsOnARealDirectory) {
    for (const char* n : {"foto.pcx", "FOOD.PCX", "f.p", "readme", "Largo.tif", "dibujo.gif"})
        fichero(n);
    directorio("imagenes");
    struct Caso {
        const char* patron;
        int attrib;
        Lista esperado;
    };
    // "*.*" also matches names without an extension, while "*." and "*" match only those.
    // Extensions count to three characters, so "*.TIFF" finds LARGO.TIF. The attribute adds
    // directories to the plain files and does not replace them, and a directory named in full
    // still needs FA_DIREC.
    const Caso casos[] = {
        {"C:\\*.*", 0, {"DIBUJO.GIF", "F.P", "FOOD.PCX", "FOTO.PCX", "LARGO.TIF", "README"}},
        {"C:\\*.*", pc::FA_DIREC,
         {"DIBUJO.GIF", "F.P", "FOOD.PCX", "FOTO.PCX", "IMAGENES", "LARGO.TIF", "README"}},
        {"C:\\*.", pc::FA_DIREC, {"IMAGENES", "README"}},
        {"C:\\*", 0, {"README"}},
        {"*.PCX", 0x20, {"FOOD.PCX", "FOTO.PCX"}},
        {"c:\\*.pcx", 0x20, {"FOOD.PCX", "FOTO.PCX"}},
        {"C:FO??.PCX", 0, {"FOOD.PCX", "FOTO.PCX"}},
        {"C:/*.TIFF", 0, {"LARGO.TIF"}},
        {"C:\\foto.PCX", 0, {"FOTO.PCX"}},
        {"C:\\IMAGENES", 0, {}},
        {"C:\\IMAGENES", pc::FA_DIREC, {"IMAGENES"}},
        {"C:\\*.BMP", 0, {}},
    };
    for (const Caso& c : casos) EXPECT_EQ(listar(c.patron, c.attrib), c.esperado) << c.patron;
}

TEST_F(Busqueda, AttributeMasksAndTheAttributesOfEachKind) {
    fichero("normal.pcx");
    fichero("solo.pcx");
    // Losing the host's write permission shows up as the read-only bit: 0x20 + 0x01 = 0x21. Such
    // files are listed whatever the mask, unlike hidden ones and directories.
    ASSERT_EQ(::chmod(host("solo.pcx").c_str(), 0444), 0);
    // A leading dot makes an entry hidden, and the dot is not part of the alias: .oculto becomes
    // OCULTO~1.
    fichero(".oculto");
    directorio("sub");
    directorio(".git");
    using A = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(listar_atributos("C:\\*.*", 0), (A{{"NORMAL.PCX", 0x20}, {"SOLO.PCX", 0x21}}));
    EXPECT_EQ(listar_atributos("C:\\*.*", 0x20), (A{{"NORMAL.PCX", 0x20}, {"SOLO.PCX", 0x21}}));
    EXPECT_EQ(listar_atributos("C:\\*.*", pc::FA_RDONLY), (A{{"NORMAL.PCX", 0x20}, {"SOLO.PCX", 0x21}}));
    EXPECT_EQ(listar_atributos("C:\\*.*", 0x10),
              (A{{"NORMAL.PCX", 0x20}, {"SOLO.PCX", 0x21}, {"SUB", 0x10}}));
    // .git is both hidden and a directory, 0x12, so it stays out here and appears only when the
    // mask has both bits. Every special bit of an entry must be allowed.
    EXPECT_EQ(listar_atributos("C:\\*.*", pc::FA_HIDDEN),
              (A{{"NORMAL.PCX", 0x20}, {"OCULTO~1", 0x22}, {"SOLO.PCX", 0x21}}));
    EXPECT_EQ(listar_atributos("C:\\*.*", pc::FA_HIDDEN | pc::FA_DIREC),
              (A{{"GIT~1", 0x12}, {"NORMAL.PCX", 0x20}, {"OCULTO~1", 0x22}, {"SOLO.PCX", 0x21}, {"SUB", 0x10}}));
    // A mask of just the label bit finds nothing, not even the plain files that the other masks
    // list.
    EXPECT_EQ(listar("C:\\*.*", pc::FA_LABEL), Lista{});
}

TEST_F(Busqueda, SizesAreReported) {
    fichero("tres.pcx", "abc");
    fichero("vacio.pcx");
    pc::ffblk ff;
    ASSERT_EQ(pc::findfirst("C:\\TRES.PCX", &ff, 0), 0);
    EXPECT_EQ(ff.ff_fsize, 3u);
    ASSERT_EQ(pc::findfirst("C:\\VACIO.PCX", &ff, 0), 0);
    EXPECT_EQ(ff.ff_fsize, 0u);
}

TEST_F(Busqueda, SocketsFifosAndDanglingLinksAreSkipped) {
    fichero("foto.pcx");
    ASSERT_EQ(::mkfifo(host("tubo.pcx").c_str(), 0644), 0);
    // The target does not exist, so the link has a name but no file behind it.
    ASSERT_EQ(::symlink("no-existe", host("roto.pcx").c_str()), 0);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un dir{};
    dir.sun_family = AF_UNIX;
    const std::string ruta = host("enchufe.pcx");
    // sun_path is a short fixed array. When the temporary path is too long for it, no socket file
    // is made and the rest of the test still holds with the pipe and the link.
    if (ruta.size() < sizeof dir.sun_path) {
        std::strcpy(dir.sun_path, ruta.c_str());
        EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir), 0);
    }
    ::close(s);
    // The mask 0x16 asks for hidden, system and directory entries, so the odd files are missing
    // because of their kind, not because of the mask.
    EXPECT_EQ(listar("C:\\*.*", 0x16), Lista{"FOTO.PCX"});
    // On the host, opening a pipe for reading waits for a writer; fopen has to refuse it or the
    // program would hang.
    EXPECT_EQ(pc::fopen("C:\\TUBO.PCX", "rb"), nullptr);
}

TEST_F(Busqueda, EntriesComeInTheOrderOfTheirDosNames) {
    for (const char* n : {"zeta.pcx", "b.pcx", "A1.PCX", "a.pcx", "m", "aa.gif"}) fichero(n);
    directorio("dir");
    // Names are compared after conversion to upper case, and directories are sorted in among the
    // files. A.PCX precedes A1.PCX because the dot has a lower code than the digit.
    EXPECT_EQ(listar("C:\\*.*", pc::FA_DIREC),
              (Lista{"A.PCX", "A1.PCX", "AA.GIF", "B.PCX", "DIR", "M", "ZETA.PCX"}));
}

TEST_F(Busqueda, DotAndDotDotComeFirstInSubdirectoriesOnly) {
    directorio("sub/interior");
    fichero("sub/a.pcx");
    fichero("sub/b");
    // The two dot entries are directories without an extension: they match "*." and "*.*" but not
    // "*.PCX", need FA_DIREC, and do not exist in the root.
    EXPECT_EQ(listar("C:\\SUB\\*.", pc::FA_DIREC), (Lista{".", "..", "B", "INTERIOR"}));
    EXPECT_EQ(listar("C:\\SUB\\*.*", pc::FA_DIREC), (Lista{".", "..", "A.PCX", "B", "INTERIOR"}));
    EXPECT_EQ(listar("C:\\SUB\\*.PCX", pc::FA_DIREC), Lista{"A.PCX"});
    EXPECT_EQ(listar("C:\\SUB\\*.*", 0x20), (Lista{"A.PCX", "B"}));
    EXPECT_EQ(listar("C:\\*.", pc::FA_DIREC), Lista{"SUB"});
    pc::ffblk ff;
    ASSERT_EQ(pc::findfirst("C:\\SUB\\*.", &ff, pc::FA_DIREC), 0);
    EXPECT_EQ(ff.ff_attrib, pc::FA_DIREC);
}

TEST_F(Busqueda, ANameThatDoesNotFitGetsAnAliasOpenableThroughIt) {
    fichero("Una imagen larga.pcx", "larga");
    fichero("archivo.tar.gz", "gz");
    // Spaces are dropped, six characters are kept before the ~ and number, and the extension is
    // what follows the last dot: archivo.tar.gz gives ARCHIV~1.GZ.
    EXPECT_EQ(listar("C:\\*.*"), (Lista{"ARCHIV~1.GZ", "UNAIMA~1.PCX"}));
    EXPECT_EQ(leer_dos("C:\\UNAIMA~1.PCX"), "larga");
    EXPECT_EQ(leer_dos("c:\\unaima~1.pcx"), "larga");
    EXPECT_EQ(leer_dos("C:\\ARCHIV~1.GZ"), "gz");
}

TEST_F(Busqueda, NamesEqualButForCaseEachGetTheirOwnDosName) {
    fichero("foto.pcx", "minusculas");
    fichero("FOTO.PCX", "mayusculas");
    fichero("Foto.pcx", "mezcla");
    EXPECT_EQ(listar("C:\\*.*"), (Lista{"FOTO.PCX", "FOTO~1.PCX", "FOTO~2.PCX"}));
    // Byte order: "FOTO.PCX" < "Foto.pcx" < "foto.pcx".
    EXPECT_EQ(leer_dos("C:\\FOTO.PCX"), "mayusculas");
    // The lookup goes by DOS name, ignoring case. The host file spelled exactly foto.pcx does not
    // win here; it is reached as FOTO~2.PCX.
    EXPECT_EQ(leer_dos("C:\\foto.pcx"), "mayusculas");
    EXPECT_EQ(leer_dos("C:\\FOTO~1.PCX"), "mezcla");
    EXPECT_EQ(leer_dos("C:\\FOTO~2.PCX"), "minusculas");
}

TEST_F(Busqueda, AliasesStayAcrossSearchesAndWhenNewFilesAppear) {
    fichero("Una imagen larga.pcx", "larga");
    // Listing the directory is what gives the long name its number, before the second long name
    // exists.
    EXPECT_EQ(listar("C:\\*.PCX"), Lista{"UNAIMA~1.PCX"});
    EXPECT_EQ(listar("C:\\*.PCX"), Lista{"UNAIMA~1.PCX"});
    // A new name that sorts first still takes the next free number.
    fichero("Una imagen corta.pcx", "corta");
    fichero("foto.pcx");
    EXPECT_EQ(listar("C:\\*.PCX"), (Lista{"FOTO.PCX", "UNAIMA~1.PCX", "UNAIMA~2.PCX"}));
    EXPECT_EQ(leer_dos("C:\\UNAIMA~1.PCX"), "larga");
    EXPECT_EQ(leer_dos("C:\\UNAIMA~2.PCX"), "corta");
    // A name that goes away frees its alias; the others keep theirs.
    ASSERT_EQ(pc::unlink("C:\\UNAIMA~1.PCX"), 0);
    EXPECT_EQ(listar("C:\\*.PCX"), (Lista{"FOTO.PCX", "UNAIMA~2.PCX"}));
    fichero("Una imagen nueva.pcx", "nueva");
    // Number 1 was free again, so the same alias now opens a different file, while ~2 has not
    // moved.
    EXPECT_EQ(leer_dos("C:\\UNAIMA~1.PCX"), "nueva");
    EXPECT_EQ(leer_dos("C:\\UNAIMA~2.PCX"), "corta");
}

TEST_F(Busqueda, FirstScanGivesAliasesInByteOrderAndSpareExistingShortNames) {
    fichero("Una imagen larga.pcx", "larga");
    fichero("Una imagen corta.pcx", "corta");
    fichero("unaima~1.pcx", "corto");
    // unaima~1.pcx is already a valid short name and keeps it, although the long names sort before
    // it by bytes. They get 2 and 3 in byte order, corta before larga, whatever the order of
    // creation.
    EXPECT_EQ(listar("C:\\*.PCX"), (Lista{"UNAIMA~1.PCX", "UNAIMA~2.PCX", "UNAIMA~3.PCX"}));
    EXPECT_EQ(leer_dos("C:\\UNAIMA~1.PCX"), "corto");
    EXPECT_EQ(leer_dos("C:\\UNAIMA~2.PCX"), "corta");
    EXPECT_EQ(leer_dos("C:\\UNAIMA~3.PCX"), "larga");
}

TEST_F(Busqueda, AliasesAreKeptPerDirectoryAndForgottenByDosIniciar) {
    fichero("sub/Una imagen larga.pcx", "larga");
    fichero("otro/Una imagen corta.pcx", "otra");
    EXPECT_EQ(listar("C:\\SUB\\*.PCX"), Lista{"UNAIMA~1.PCX"});
    EXPECT_EQ(listar("C:\\OTRO\\*.PCX"), Lista{"UNAIMA~1.PCX"});
    // larga already holds number 1 in this directory, so the new file takes the next one although
    // it sorts first. The numbering in OTRO is separate.
    fichero("sub/Una imagen corta.pcx", "corta");
    EXPECT_EQ(leer_dos("C:\\SUB\\UNAIMA~1.PCX"), "larga");
    EXPECT_EQ(leer_dos("C:\\OTRO\\UNAIMA~1.PCX"), "otra");
    // A fresh start names them again, in byte order.
    pc::dos_iniciar(arbol.ruta("c"));
    EXPECT_EQ(listar("C:\\SUB\\*.PCX"), (Lista{"UNAIMA~1.PCX", "UNAIMA~2.PCX"}));
    // The same alias opened larga before the restart: numbers hold only until dos_iniciar runs
    // again.
    EXPECT_EQ(leer_dos("C:\\SUB\\UNAIMA~1.PCX"), "corta");
    EXPECT_EQ(leer_dos("C:\\SUB\\UNAIMA~2.PCX"), "larga");
}

TEST_F(Busqueda, DirectoriesResolveWithoutRegardToCaseAndThroughAliases) {
    fichero("Mis Imagenes/Sub/foto.PCX");
    // The space keeps the directory's name from being a DOS name, so it gets an alias; Sub fits
    // and is only put in upper case.
    EXPECT_EQ(listar("C:\\*.*", pc::FA_DIREC), Lista{"MISIMA~1"});
    EXPECT_EQ(listar("C:\\misima~1\\*.*", pc::FA_DIREC), (Lista{".", "..", "SUB"}));
    EXPECT_EQ(listar("c:/MisIma~1/sub/*.pcx"), Lista{"FOTO.PCX"});
    // A path may also give the long host name of a directory in place of its alias.
    EXPECT_EQ(listar("C:\\Mis Imagenes\\SUB\\*.*"), Lista{"FOTO.PCX"});
}

TEST_F(Busqueda, RelativePatternsUseTheCurrentDirectory) {
    fichero("sub/uno.pcx");
    fichero("raiz.pcx");
    ASSERT_EQ(pc::chdir("C:\\SUB"), 0);
    EXPECT_EQ(listar("*.PCX"), Lista{"UNO.PCX"});
    // A drive letter without a backslash is still relative to the current directory; a backslash
    // without a drive starts at the root.
    EXPECT_EQ(listar("C:*.PCX"), Lista{"UNO.PCX"});
    EXPECT_EQ(listar("..\\*.PCX"), Lista{"RAIZ.PCX"});
    EXPECT_EQ(listar("\\*.PCX"), Lista{"RAIZ.PCX"});
}

TEST_F(Busqueda, MissingDirectoriesAndEmptyPatternsFindNothing) {
    fichero("foto.pcx");
    pc::ffblk ff;
    EXPECT_EQ(pc::findfirst("C:\\NOEXISTE\\*.*", &ff, 0x10), -1);
    // A plain file in the place of a directory fails like a missing one, and so does a path that
    // ends in a backslash and names no entry.
    EXPECT_EQ(pc::findfirst("C:\\FOTO.PCX\\*.*", &ff, 0x10), -1);
    EXPECT_EQ(pc::findfirst("C:\\", &ff, 0x10), -1);
    EXPECT_EQ(pc::findfirst("D:\\*.*", &ff, 0x10), -1);
    EXPECT_EQ(pc::findfirst("", &ff, 0x10), -1);
    // A failed findfirst must leave ff as a finished search, since callers may pass it on to
    // findnext.
    EXPECT_EQ(pc::findnext(&ff), -1);
    EXPECT_EQ(pc::findfirst("C:\\*.GIF", &ff, 0), -1);
    ASSERT_EQ(pc::findfirst("C:\\*.PCX", &ff, 0), 0);
    EXPECT_EQ(pc::findnext(&ff), -1);
    // The end is lasting: asking again after the last entry gives -1 once more and does not start
    // over.
    EXPECT_EQ(pc::findnext(&ff), -1);
}

TEST_F(Busqueda, ASearchListsTheDirectoryAsItWasWhenItStarted) {
    fichero("a.pcx");
    fichero("b.pcx");
    pc::ffblk ff;
    ASSERT_EQ(pc::findfirst("C:\\*.PCX", &ff, 0), 0);
    EXPECT_STREQ(ff.ff_name, "A.PCX");
    // c.pcx matches the pattern and sorts after the current entry, yet findnext must not return
    // it: the list was fixed by findfirst.
    fichero("c.pcx");
    ASSERT_EQ(pc::findnext(&ff), 0);
    EXPECT_STREQ(ff.ff_name, "B.PCX");
    EXPECT_EQ(pc::findnext(&ff), -1);
}

}  // namespace
