// Files on drive C: over a real temporary tree: path resolution, the root
// as a boundary, opening, deleting, renaming, failing writes and the safe
// replacement of a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "comun/arbol_temporal.h"
#include "comun/fichero_dos.h"
#include "pc/dos.h"

namespace {

using comun::leer_dos;
using Lista = std::vector<std::string>;

// Counts handler calls. Tests of ordinary failures expect it to stay at 0, since a missing or
// read-only file is no critical error.
int llamadas_criticas = 0;
void contar_critico(int, int, int, int) {
    ++llamadas_criticas;
    // Answers with a failure rather than a retry, so an unexpected critical error shows up in the
    // count without looping.
    pc::hardretn(2);
}

class Ficheros : public ::testing::Test {
protected:
    void SetUp() override {
        // The root of C: is a subdirectory, so tests can place files beside it and check that DOS
        // paths do not reach them.
        arbol.directorio("c");
        pc::dos_iniciar(arbol.ruta("c"));
        llamadas_criticas = 0;
        pc::harderr(contar_critico);
    }
    void TearDown() override { pc::harderr(nullptr); }

    // These helpers take host paths relative to the root of C:, with the exact case on disk and
    // forward slashes. They bypass the DOS layer, so they can check what it did.
    void fichero(const std::string& rel, const std::string& contenido = "") {
        arbol.fichero("c/" + rel, contenido);
    }
    std::string leer(const std::string& rel) const { return arbol.leer("c/" + rel); }
    bool existe(const std::string& rel) const { return arbol.existe("c/" + rel); }
    std::string host(const std::string& rel) const { return arbol.ruta("c/" + rel); }
    mode_t modo(const std::string& rel) const {
        struct stat st {};
        ::stat(host(rel).c_str(), &st);
        // Drops the file type bits, leaving a value that compares directly with an octal mode.
        // stat follows links, and if it fails the zeroed structure gives 0.
        return st.st_mode & 07777;
    }

    comun::ArbolTemporal arbol;
};

// True only if every byte was accepted and the close succeeded as well, since buffered data may
// fail as late as the final flush.
bool escribir_dos(const char* ruta, const std::string& contenido, const char* modo = "wb") {
    FILE* f = pc::fopen(ruta, modo);
    if (!f) return false;
    const bool escrito = std::fwrite(contenido.data(), 1, contenido.size(), f) == contenido.size();
    // The close stands first in the condition so that it runs even after a short write; the other
    // way round the stream would stay open.
    return pc::fclose(f) == 0 && escrito;
}

TEST_F(Ficheros, PathsResolveWithoutRegardToCaseAndWithEitherSeparator) {
    fichero("Sub/Foto.Pcx", "foto");
    // The drive starts at its root, so the forms without a leading separator or without a drive
    // must reach the same file as the full path.
    for (const char* ruta : {"C:\\SUB\\FOTO.PCX", "c:\\sub\\foto.pcx", "C:/Sub/Foto.Pcx",
                             "\\SUB\\FOTO.PCX", "SUB\\FOTO.PCX", "C:SUB/FOTO.PCX",
                             "C:\\.\\SUB\\.\\FOTO.PCX", "C:\\SUB\\..\\SUB\\FOTO.PCX",
                             "C:\\\\SUB\\\\FOTO.PCX"})
        EXPECT_EQ(leer_dos(ruta), "foto") << ruta;
}

TEST_F(Ficheros, CurrentDirectoryOfC) {
    fichero("Sub/Interior/dentro.pcx", "dentro");
    fichero("raiz.pcx", "raiz");
    char cwd[pc::MAXPATH];
    ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_STREQ(cwd, "C:\\");
    EXPECT_EQ(pc::getdisk(), 2);

    ASSERT_EQ(pc::chdir("c:\\sub\\interior"), 0);
    ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
    // The host directories are "Sub/Interior", but the path is reported in capitals, whatever the
    // case on disk or in the chdir call.
    EXPECT_STREQ(cwd, "C:\\SUB\\INTERIOR");
    EXPECT_EQ(leer_dos("DENTRO.PCX"), "dentro");
    // A drive letter without a separator is relative to the current directory, not to the root.
    EXPECT_EQ(leer_dos("C:DENTRO.PCX"), "dentro");
    EXPECT_EQ(leer_dos("..\\..\\RAIZ.PCX"), "raiz");
    EXPECT_EQ(leer_dos("\\RAIZ.PCX"), "raiz");

    ASSERT_EQ(pc::chdir(".."), 0);
    ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_STREQ(cwd, "C:\\SUB");
    EXPECT_EQ(pc::getcwd(cwd, 6), nullptr);  // "C:\SUB" needs 7 bytes
    // An exact fit is accepted: six characters and the terminating zero.
    ASSERT_NE(pc::getcwd(cwd, 7), nullptr);

    // Failures leave the current directory as it was.
    EXPECT_EQ(pc::chdir("C:\\NOEXISTE"), -1);
    // An existing file is no directory, so this fails just as the missing name does.
    EXPECT_EQ(pc::chdir("C:\\RAIZ.PCX"), -1);
    EXPECT_EQ(pc::chdir("D:\\"), -1);
    EXPECT_EQ(pc::chdir(""), -1);
    ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_STREQ(cwd, "C:\\SUB");

    ASSERT_EQ(pc::chdir("\\"), 0);
    ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_STREQ(cwd, "C:\\");
}

TEST_F(Ficheros, TheCurrentDirectoryShowsDosNames) {
    arbol.directorio("c/Mis imagenes");
    ASSERT_EQ(pc::chdir("C:\\Mis imagenes"), 0);
    char cwd[pc::MAXPATH];
    ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
    // The space keeps the name from fitting 8.3, so its alias appears: the space goes, six
    // characters stay and "~1" follows.
    EXPECT_STREQ(cwd, "C:\\MISIMA~1");
}

TEST_F(Ficheros, TheCurrentDirectoryKeepsToTheDosLength) {
    // Seven levels of "\DIRECTOn" are 63 characters, past DOS's 64 an eighth.
    std::string rel;
    for (int i = 0; i < 8; ++i) rel += "directo" + std::to_string(i) + "/";
    arbol.directorio("c/" + rel);
    // With the drive the text comes to 2 + 63 = 65 characters, so the limit counts the path
    // without "C:".
    std::string dos = "C:";
    for (int i = 0; i < 7; ++i) dos += "\\DIRECTO" + std::to_string(i);
    ASSERT_EQ(pc::chdir(dos.c_str()), 0);
    // The eighth directory does exist on the host, so only the length (8 x 9 = 72) can be the
    // reason for refusing it. The current directory must then stay at the seventh.
    EXPECT_EQ(pc::chdir("DIRECTO7"), -1);
    char cwd[pc::MAXPATH];
    ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), dos);
    // Files deeper down are still reached by path.
    fichero(rel + "hondo.pcx", "hondo");
    // Written in full this path would be longer still, which shows that the limit binds the
    // current directory and not the opening of files.
    EXPECT_EQ(leer_dos("DIRECTO7\\HONDO.PCX"), "hondo");
}

TEST_F(Ficheros, DotDotAtTheRootStaysAtTheRoot) {
    // The same name stands inside and outside the drive with different contents, so what is read
    // tells which file was opened.
    fichero("foto.pcx", "dentro");
    arbol.fichero("foto.pcx", "fuera");  // beside the root, outside drive C:
    EXPECT_EQ(pc::chdir(".."), 0);
    EXPECT_EQ(pc::chdir("C:\\..\\.."), 0);
    char cwd[pc::MAXPATH];
    ASSERT_NE(pc::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_STREQ(cwd, "C:\\");
    EXPECT_EQ(leer_dos("C:\\..\\FOTO.PCX"), "dentro");
    EXPECT_EQ(leer_dos("..\\..\\..\\foto.pcx"), "dentro");
    ASSERT_TRUE(escribir_dos("C:\\..\\NUEVO.PCX", "x"));
    EXPECT_TRUE(existe("NUEVO.PCX"));
    EXPECT_FALSE(arbol.existe("NUEVO.PCX"));
}

TEST_F(Ficheros, LinksLeadingOutsideTheRootAreRefused) {
    arbol.fichero("fuera/secreto.txt", "secreto");
    // Three kinds of escape: a link to a directory with an absolute target, one to an existing
    // file with a relative target, and one to a file that does not exist yet.
    ASSERT_EQ(::symlink(arbol.ruta("fuera").c_str(), host("salida").c_str()), 0);
    ASSERT_EQ(::symlink("../fuera/secreto.txt", host("ENLACE.TXT").c_str()), 0);
    ASSERT_EQ(::symlink("../fuera/nuevo.txt", host("ROTO.TXT").c_str()), 0);
    EXPECT_EQ(leer_dos("C:\\SALIDA\\SECRETO.TXT"), "(no se abre)");
    EXPECT_EQ(leer_dos("C:\\salida\\secreto.txt"), "(no se abre)");
    EXPECT_EQ(leer_dos("C:\\ENLACE.TXT"), "(no se abre)");
    EXPECT_FALSE(escribir_dos("C:\\SALIDA\\NUEVO.TXT", "x"));
    EXPECT_FALSE(escribir_dos("C:\\ENLACE.TXT", "x"));
    EXPECT_FALSE(escribir_dos("C:\\ROTO.TXT", "x"));  // a dangling link is not followed
    EXPECT_EQ(pc::unlink("C:\\SALIDA\\SECRETO.TXT"), -1);
    EXPECT_EQ(pc::rename("C:\\SALIDA\\SECRETO.TXT", "C:\\ROBADO.TXT"), -1);
    EXPECT_EQ(pc::chdir("C:\\SALIDA"), -1);
    pc::ffblk ff;
    EXPECT_EQ(pc::findfirst("C:\\SALIDA\\*.*", &ff, 0x16), -1);
    // The root holds nothing but the three links, so a search that leaves them out finds nothing
    // at all.
    EXPECT_EQ(pc::findfirst("C:\\*.*", &ff, 0x16), -1);  // not listed either
    EXPECT_EQ(arbol.leer("fuera/secreto.txt"), "secreto");
    // The listing would show nuevo.txt if writing through ROTO.TXT had created its target.
    EXPECT_EQ(arbol.nombres("fuera"), Lista{"secreto.txt"});
    EXPECT_EQ(arbol.nombres("c"), (Lista{"ENLACE.TXT", "ROTO.TXT", "salida"}));
}

TEST_F(Ficheros, LinksInsideTheRootWork) {
    fichero("sub/foto.pcx", "foto");
    ASSERT_EQ(::symlink("sub", host("atajo").c_str()), 0);
    ASSERT_EQ(::symlink("sub/foto.pcx", host("otra.pcx").c_str()), 0);
    EXPECT_EQ(leer_dos("C:\\ATAJO\\FOTO.PCX"), "foto");
    EXPECT_EQ(leer_dos("C:\\OTRA.PCX"), "foto");
    pc::ffblk ff;
    ASSERT_EQ(pc::findfirst("C:\\ATAJO", &ff, pc::FA_DIREC), 0);
    // The entry takes the attribute of the directory the link leads to.
    EXPECT_EQ(ff.ff_attrib, pc::FA_DIREC);
}

TEST_F(Ficheros, ANewFileTakesItsNameAsGiven) {
    ASSERT_TRUE(escribir_dos("C:\\Nuevo.Pcx", "uno"));
    EXPECT_EQ(arbol.nombres("c"), Lista{"Nuevo.Pcx"});
    // Written again under another case, it is the same file.
    ASSERT_TRUE(escribir_dos("C:\\NUEVO.PCX", "dos"));
    // The second spelling finds the existing file and truncates it. On a case-sensitive host,
    // creating by the given name would have left two files.
    EXPECT_EQ(arbol.nombres("c"), Lista{"Nuevo.Pcx"});
    EXPECT_EQ(leer("Nuevo.Pcx"), "dos");
    // A long name is created as it is and can be opened by it again.
    ASSERT_TRUE(escribir_dos("C:\\Una foto.pcx", "larga"));
    EXPECT_EQ(leer("Una foto.pcx"), "larga");
    EXPECT_EQ(leer_dos("C:\\Una foto.pcx"), "larga");
    // The alias comes from UNAFOTO cut to six characters, and opens the same file as the long
    // name.
    EXPECT_EQ(leer_dos("C:\\UNAFOT~1.PCX"), "larga");
    // Code page 850 letters become their host characters.
    ASSERT_TRUE(escribir_dos("C:\\CAN\xA4ON.PCX", "n"));
    EXPECT_EQ(leer("CAN\xC3\xB1ON.PCX"), "n");
    EXPECT_EQ(leer_dos("C:\\CAN\xA4ON.PCX"), "n");
}

TEST_F(Ficheros, OpeningFailsWithoutACriticalError) {
    fichero("solo.pcx", "solo");
    // Without write permission the file counts as read-only for DOS: it can be read, but the modes
    // "wb", "r+b" and "ab" must all fail.
    ASSERT_EQ(::chmod(host("solo.pcx").c_str(), 0444), 0);
    arbol.directorio("c/dir");
    EXPECT_EQ(pc::fopen("C:\\NOEXISTE.PCX", "rb"), nullptr);
    EXPECT_EQ(pc::fopen("C:\\NOEXISTE\\X.PCX", "wb"), nullptr);
    EXPECT_EQ(pc::fopen("C:\\SOLO.PCX", "wb"), nullptr);
    EXPECT_EQ(pc::fopen("C:\\SOLO.PCX", "r+b"), nullptr);
    EXPECT_EQ(pc::fopen("C:\\SOLO.PCX", "ab"), nullptr);
    EXPECT_EQ(pc::fopen("C:\\DIR", "rb"), nullptr);
    EXPECT_EQ(pc::fopen("C:\\", "rb"), nullptr);
    EXPECT_EQ(pc::fopen("C:\\*.PCX", "wb"), nullptr);
    EXPECT_EQ(pc::fopen("E:\\FOTO.PCX", "rb"), nullptr);
    EXPECT_EQ(pc::fopen("C:\\SOLO.PCX", "xb"), nullptr);
    EXPECT_EQ(pc::fopen(nullptr, "rb"), nullptr);
    // Unchanged contents show that the refused "wb" did not truncate the file first.
    EXPECT_EQ(leer("solo.pcx"), "solo");
    EXPECT_EQ(leer_dos("C:\\SOLO.PCX"), "solo");
    EXPECT_EQ(arbol.nombres("c"), (Lista{"dir", "solo.pcx"}));
    EXPECT_EQ(llamadas_criticas, 0);
}

TEST_F(Ficheros, StdioWorksOnTheStreams) {
    FILE* f = pc::fopen("C:\\DATOS.BIN", "w+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite("0123456789", 1, 10, f), 10u);
    // C requires a seek or a flush between writing and reading on an update stream, so this call
    // is more than positioning.
    ASSERT_EQ(std::fseek(f, 3, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(f), '3');
    EXPECT_EQ(std::ftell(f), 4);
    ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
    EXPECT_EQ(std::ftell(f), 10);
    // From the end at 10 this goes back to 8, so the X replaces the digit 8 and the file still has
    // ten bytes.
    ASSERT_EQ(std::fseek(f, -2, SEEK_CUR), 0);
    ASSERT_EQ(std::fputc('X', f), 'X');
    EXPECT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(leer("DATOS.BIN"), "01234567X9");

    // The first "ab" is the content and the second the append mode, so the two letters land after
    // the ten bytes already there.
    ASSERT_TRUE(escribir_dos("C:\\DATOS.BIN", "ab", "ab"));
    EXPECT_EQ(leer("DATOS.BIN"), "01234567X9ab");
    f = pc::fopen("C:\\DATOS.BIN", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fputc('Z', f), EOF);  // read only
    EXPECT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(pc::fclose(nullptr), EOF);
}

TEST_F(Ficheros, WritesFailWithAFullDiskAfterTheGivenBytes) {
    // Traced through: LLENO.BIN takes 7 bytes, GRANDE.BIN the remaining 3, and CORTO.BIN finds
    // nothing left.
    pc::dos_fallar_escrituras_tras(10);
    FILE* f = pc::fopen("C:\\LLENO.BIN", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fwrite("0123456", 1, 7, f), 7u);
    EXPECT_EQ(pc::fclose(f), 0);  // 7 of the 10 bytes
    EXPECT_EQ(leer("LLENO.BIN"), "0123456");

    // The rest of the budget (3 bytes) is shared by every stream.
    const std::string grande(100000, 'g');
    f = pc::fopen("C:\\GRANDE.BIN", "wb");
    ASSERT_NE(f, nullptr);
    // The text is far larger than the stream's buffer, so the failure already shows in fwrite and
    // not only at close.
    EXPECT_LT(std::fwrite(grande.data(), 1, grande.size(), f), grande.size());
    EXPECT_TRUE(std::ferror(f));
    EXPECT_EQ(pc::fclose(f), EOF);
    EXPECT_EQ(leer("GRANDE.BIN"), "ggg");

    // Buffered writes go through; the flush at close fails.
    f = pc::fopen("C:\\CORTO.BIN", "wb");
    ASSERT_NE(f, nullptr);
    // Three bytes fit in the buffer, so fwrite reports success although no space is left.
    EXPECT_EQ(std::fwrite("abc", 1, 3, f), 3u);
    EXPECT_EQ(pc::fclose(f), EOF);
    EXPECT_EQ(leer("CORTO.BIN"), "");

    // A negative value lifts the limit, and the same file can then be written whole.
    pc::dos_fallar_escrituras_tras(-1);
    EXPECT_TRUE(escribir_dos("C:\\GRANDE.BIN", grande));
    EXPECT_EQ(leer("GRANDE.BIN"), grande);
}

TEST_F(Ficheros, AStreamWithAFailedWriteReportsItAtClose) {
    pc::dos_fallar_escrituras_tras(4);
    FILE* f = pc::fopen("C:\\A.BIN", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite("12345678", 1, 8, f);
    EXPECT_NE(std::fflush(f), 0);  // fails here
    // With the limit lifted the close itself could go well, so the EOF below must come from the
    // earlier failure, which the stream has to remember.
    pc::dos_fallar_escrituras_tras(-1);
    EXPECT_EQ(pc::fclose(f), EOF);  // and still says so
}

TEST_F(Ficheros, WritingDoesNotFailWithoutTheHook) {
    // A limit of 0 would make even the first byte fail, so the write succeeds only if dos_iniciar
    // resets the limit.
    pc::dos_fallar_escrituras_tras(0);
    pc::dos_iniciar(arbol.ruta("c"));  // clears it
    EXPECT_TRUE(escribir_dos("C:\\A.BIN", "datos"));
}

TEST_F(Ficheros, Unlink) {
    fichero("foto.pcx");
    fichero("solo.pcx", "solo");
    ASSERT_EQ(::chmod(host("solo.pcx").c_str(), 0444), 0);
    fichero("dir/dentro.pcx");
    EXPECT_EQ(pc::unlink("C:\\FOTO.PCX"), 0);
    EXPECT_FALSE(existe("foto.pcx"));
    EXPECT_EQ(pc::unlink("C:\\FOTO.PCX"), -1);
    // Linux checks the directory's permissions when deleting, not the file's, so the refusal of a
    // read-only file has to come from pc::unlink.
    EXPECT_EQ(pc::unlink("C:\\SOLO.PCX"), -1);
    EXPECT_EQ(pc::unlink("C:\\DIR"), -1);
    // Wildcards are not expanded: solo.pcx would match this pattern, and still the call is refused
    // as a whole.
    EXPECT_EQ(pc::unlink("C:\\*.PCX"), -1);
    EXPECT_EQ(pc::unlink("C:\\DIR\\*.*"), -1);
    EXPECT_TRUE(existe("solo.pcx"));
    EXPECT_TRUE(existe("dir/dentro.pcx"));
    EXPECT_EQ(llamadas_criticas, 0);
}

TEST_F(Ficheros, UnlinkRemovesALinkNotItsTarget) {
    fichero("sub/foto.pcx", "foto");
    ASSERT_EQ(::symlink("sub/foto.pcx", host("enlace.pcx").c_str()), 0);
    EXPECT_EQ(pc::unlink("C:\\ENLACE.PCX"), 0);
    EXPECT_FALSE(existe("enlace.pcx"));
    EXPECT_EQ(leer("sub/foto.pcx"), "foto");
}

TEST_F(Ficheros, Rename) {
    fichero("foto.pcx", "foto");
    fichero("otra.pcx", "otra");
    arbol.directorio("c/sub");
    // The old name is looked up without regard to case, while the new one is stored exactly as
    // written.
    EXPECT_EQ(pc::rename("C:\\FOTO.PCX", "C:\\Nueva.pcx"), 0);
    EXPECT_EQ(arbol.nombres("c"), (Lista{"Nueva.pcx", "otra.pcx", "sub"}));
    // An existing new name is refused, whatever its case; both files stay.
    EXPECT_EQ(pc::rename("C:\\NUEVA.PCX", "C:\\OTRA.PCX"), -1);
    EXPECT_EQ(pc::rename("C:\\NUEVA.PCX", "C:\\otra.pcx"), -1);
    EXPECT_EQ(pc::rename("C:\\NUEVA.PCX", "C:\\SUB"), -1);
    // POSIX rename silently replaces an existing file, so the contents of both are read back to
    // show that this did not happen.
    EXPECT_EQ(leer("Nueva.pcx"), "foto");
    EXPECT_EQ(leer("otra.pcx"), "otra");
    // Into another directory of C:.
    EXPECT_EQ(pc::rename("C:\\NUEVA.PCX", "C:\\SUB\\FOTO.PCX"), 0);
    EXPECT_EQ(leer("sub/FOTO.PCX"), "foto");
    // Failures.
    EXPECT_EQ(pc::rename("C:\\NOEXISTE.PCX", "C:\\X.PCX"), -1);
    // Directories are not renamed, even when the new name is free.
    EXPECT_EQ(pc::rename("C:\\SUB", "C:\\OTRODIR"), -1);
    EXPECT_EQ(pc::rename("C:\\OTRA.PCX", "C:\\NOEXISTE\\X.PCX"), -1);
    EXPECT_EQ(pc::rename("C:\\*.PCX", "C:\\X.PCX"), -1);
    EXPECT_EQ(pc::rename("C:\\OTRA.PCX", "E:\\X.PCX"), -1);
    EXPECT_EQ(arbol.nombres("c"), (Lista{"otra.pcx", "sub"}));
    EXPECT_EQ(llamadas_criticas, 0);
}

TEST_F(Ficheros, RenameKeepsAReadOnlyFileReadOnly) {
    fichero("solo.pcx", "solo");
    ASSERT_EQ(::chmod(host("solo.pcx").c_str(), 0444), 0);
    EXPECT_EQ(pc::rename("C:\\SOLO.PCX", "C:\\OTRO.PCX"), 0);
    // The read-only mode does not prevent the rename and must survive it.
    EXPECT_EQ(modo("OTRO.PCX"), 0444u);
}

TEST_F(Ficheros, ReplacementPutsTheNewFileInPlaceOnlyWhenAllWentWell) {
    fichero("foto.pcx", "viejo");
    // A mode of its own, so that the check at the end can tell whether the old file's permissions
    // were carried over.
    ASSERT_EQ(::chmod(host("foto.pcx").c_str(), 0640), 0);
    pc::Reemplazo r;
    ASSERT_TRUE(pc::abrir_reemplazo("C:\\FOTO.PCX", r));
    ASSERT_NE(r.f, nullptr);
    // A hidden temporary file beside the destination, the old file untouched.
    const Lista nombres = arbol.nombres("c");
    ASSERT_EQ(nombres.size(), 2u);
    // The search is anchored at position 0, so this means "starts with". The dot sorts before the
    // letters, which puts the temporary file first in the list.
    EXPECT_EQ(nombres[0].rfind(".zurk-", 0), 0u);
    EXPECT_EQ(leer("foto.pcx"), "viejo");
    ASSERT_EQ(std::fwrite("nuevo", 1, 5, r.f), 5u);
    EXPECT_TRUE(pc::cerrar_reemplazo(r, true));
    EXPECT_EQ(r.f, nullptr);
    EXPECT_EQ(arbol.nombres("c"), Lista{"foto.pcx"});
    EXPECT_EQ(leer("foto.pcx"), "nuevo");
    EXPECT_EQ(modo("foto.pcx"), 0640u);
    EXPECT_FALSE(pc::cerrar_reemplazo(r, true));  // nothing open any more
}

TEST_F(Ficheros, ReplacementOfANewFileGetsTheModeOfANewFile) {
    // A new file starts from 0666, and taking away the bits of 027 gives the 0640 expected below.
    // The mask belongs to the whole process, so the old one is kept to be put back.
    const mode_t mascara = ::umask(027);
    pc::Reemplazo r;
    ASSERT_TRUE(pc::abrir_reemplazo("C:\\Nueva.pcx", r));
    ASSERT_EQ(std::fputs("hola", r.f), 1);
    EXPECT_TRUE(pc::cerrar_reemplazo(r, true));
    ::umask(mascara);
    EXPECT_EQ(arbol.nombres("c"), Lista{"Nueva.pcx"});
    EXPECT_EQ(leer("Nueva.pcx"), "hola");
    EXPECT_EQ(modo("Nueva.pcx"), 0640u);
}

TEST_F(Ficheros, AFailedReplacementLeavesTheOldFileAndNoTemporary) {
    fichero("foto.pcx", "viejo");
    struct Caso {
        long tras;        // bytes before the disk is full
        size_t escritos;  // bytes the saver writes
    };
    // The disk fills at three points: before any byte, halfway through a small file that still
    // fits in the buffer, and in the middle of a large one.
    for (const Caso c : {Caso{0, 10}, Caso{5, 10}, Caso{8192, 100000}}) {
        pc::Reemplazo r;
        ASSERT_TRUE(pc::abrir_reemplazo("C:\\FOTO.PCX", r));
        pc::dos_fallar_escrituras_tras(c.tras);
        const std::string datos(c.escritos, 'n');
        // The result is ignored on purpose: closing is told that all went well and has to discover
        // the failure itself.
        std::fwrite(datos.data(), 1, datos.size(), r.f);
        EXPECT_FALSE(pc::cerrar_reemplazo(r, true)) << c.tras;
        // The limit must be lifted here, or it would still apply when the next case opens its
        // replacement.
        pc::dos_fallar_escrituras_tras(-1);
        EXPECT_EQ(leer("foto.pcx"), "viejo") << c.tras;
        EXPECT_EQ(arbol.nombres("c"), Lista{"foto.pcx"}) << c.tras;
    }
}

TEST_F(Ficheros, EveryReplacementGivesBackItsPlaceInTheTemporaryFileTable) {
    // The table of files removed at exit is finite: a replacement that kept
    // its entry would make saving fail after a few hundred saves.
    for (int i = 0; i < 300; ++i) {
        pc::Reemplazo r;
        ASSERT_TRUE(pc::abrir_reemplazo("C:\\FOTO.PCX", r)) << i;
        std::fputc('x', r.f);
        // One round in three is committed and the others are abandoned, so both ways of closing
        // must give the entry back.
        pc::cerrar_reemplazo(r, i % 3 == 0);
    }
    EXPECT_EQ(arbol.nombres("c"), Lista{"FOTO.PCX"});
}

TEST_F(Ficheros, AnAbandonedReplacementLeavesTheOldFile) {
    fichero("foto.pcx", "viejo");
    pc::Reemplazo r;
    ASSERT_TRUE(pc::abrir_reemplazo("C:\\FOTO.PCX", r));
    std::fputs("a medias", r.f);
    // The caller's false is enough to discard the new file, even though nothing failed while
    // writing.
    EXPECT_FALSE(pc::cerrar_reemplazo(r, false));
    EXPECT_EQ(leer("foto.pcx"), "viejo");
    EXPECT_EQ(arbol.nombres("c"), Lista{"foto.pcx"});
}

TEST_F(Ficheros, ReplacementIsRefusedWhereWritingIs) {
    fichero("solo.pcx", "solo");
    ASSERT_EQ(::chmod(host("solo.pcx").c_str(), 0444), 0);
    arbol.directorio("c/dir");
    pc::Reemplazo r;
    EXPECT_FALSE(pc::abrir_reemplazo("C:\\SOLO.PCX", r));
    EXPECT_FALSE(pc::abrir_reemplazo("C:\\DIR", r));
    EXPECT_FALSE(pc::abrir_reemplazo("C:\\NOEXISTE\\X.PCX", r));
    EXPECT_FALSE(pc::abrir_reemplazo("C:\\*.PCX", r));
    // A refused opening leaves no stream behind, and the listing below shows that it leaves no
    // temporary file either.
    EXPECT_EQ(r.f, nullptr);
    EXPECT_EQ(arbol.nombres("c"), (Lista{"dir", "solo.pcx"}));
}

TEST_F(Ficheros, ReplacementThroughALinkReplacesItsTarget) {
    fichero("sub/foto.pcx", "viejo");
    ASSERT_EQ(::symlink("sub/foto.pcx", host("enlace.pcx").c_str()), 0);
    pc::Reemplazo r;
    ASSERT_TRUE(pc::abrir_reemplazo("C:\\ENLACE.PCX", r));
    std::fputs("nuevo", r.f);
    ASSERT_TRUE(pc::cerrar_reemplazo(r, true));
    EXPECT_EQ(leer("sub/foto.pcx"), "nuevo");
    struct stat st {};
    // lstat looks at the link itself. Moving the new file over the link's own name would have
    // turned it into a regular file and left the target old.
    ASSERT_EQ(::lstat(host("enlace.pcx").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace
