// The line store over its three backends: selection of the memory kind,
// reservation and release, line transfers, and the failure table.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "pc/ems.h"
#include "pc/host.h"
#include "pc/xms.h"
#include "shell/error.h"
#include "store/ems.h"
#include "store/imagen.h"
#include "store/vms.h"

namespace {


// The selection character of each memory kind.
inline int16_t caracter(int16_t tipo) {
    // MEM_VMS falls under default, so a value that is none of the three kinds also gives '%'.
    switch (tipo) {
    case MEM_EMS: return '$';
    case MEM_XMS: return '#';
    default: return '%';
    }
}

// Becomes the suffix of the parameterised test names, through nombre_tipo. GoogleTest accepts only
// letters, digits and underscores there, which is why the selection characters cannot serve.
inline const char* nombre(int16_t tipo) {
    switch (tipo) {
    case MEM_EMS: return "EMS";
    case MEM_XMS: return "XMS";
    default: return "VMS";
    }
}

// Names in a host directory, dot entries left out.
inline std::vector<std::string> ficheros(const std::string& dir) {
    std::vector<std::string> nombres;
    // A directory that cannot be opened gives the same empty vector as one with no entries, so
    // callers cannot tell the two apart.
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
                // The name is copied at once, because the entry readdir returns may be overwritten
                // by the next call.
                nombres.emplace_back(e->d_name);
            }
        }
        ::closedir(d);
    }
    return nombres;
}

// Drivers as a fresh machine has them, no pending error, and TMPDIR pointing
// at a new directory of the test's own, which must be empty again at the end.
class Base : public ::testing::Test {
protected:
    // The driver models and the pending code are process-wide, so they are reset before each test.
    // A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        pc::ems_configurar({});
        pc::xms_configurar({});
        ERRORponer(0);
        // A writable array, since mkdtemp replaces the six X in place and dir_ then takes the
        // finished name.
        char plantilla[] = "/tmp/zurk-almacen-XXXXXX";
        ASSERT_NE(::mkdtemp(plantilla), nullptr);
        dir_ = plantilla;
        // The old value is copied before setenv replaces it, as the pointer from getenv need not
        // survive the change.
        if (const char* t = std::getenv("TMPDIR")) tmpdir_ = t;
        ::setenv("TMPDIR", dir_.c_str(), 1);
    }

    void TearDown() override {
        // Checked before the clean-up below, which would hide a leftover. The files are then
        // unlinked anyway, because rmdir removes only an empty directory and a failing test should
        // not leave its own behind.
        EXPECT_TRUE(ficheros(dir_).empty()) << "temporary files left in " << dir_;
        for (const std::string& f : ficheros(dir_)) ::unlink((dir_ + "/" + f).c_str());
        ::rmdir(dir_.c_str());
        // An unset TMPDIR and an empty one are different states, so the variable is removed again
        // when there was none at the start.
        if (tmpdir_) {
            ::setenv("TMPDIR", tmpdir_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        // Blocks, pages and altered settings of this test are dropped here, so that the next test
        // in the same process starts from the default drivers.
        pc::ems_configurar({});
        pc::xms_configurar({});
    }

    // A record of alto lines of bytes bytes with its storage, or null.
    static IMAGEN* reservar(int16_t alto, int16_t bytes) {
        // The size fields must be filled in before MEMreservar, which works out the storage from
        // alto and bytes. On a refusal MEMreservar releases the record itself and returns null, so
        // there is nothing left here to free.
        IMAGEN* img = MEMreservarCAB(nullptr);
        if (img == nullptr) return nullptr;
        img->alto = alto;
        img->bytes = bytes;
        img->ancho = bytes;
        img->modo = MODO_VGA;
        return MEMreservar(img);
    }

    std::string dir_;
    // Empty when TMPDIR was not set before the test.
    std::optional<std::string> tmpdir_;
};


using Linea = std::array<uint8_t, TAM_LINEA>;

// A line pattern that differs between lines, images and versions.
Linea patron(int fila, int version) {
    Linea l{};
    for (int k = 0; k < TAM_LINEA; ++k) l[k] = static_cast<uint8_t>(fila * 37 + k * 11 + version * 101 + 1);
    return l;
}

// Line fila as the store gives it, in a buffer prefilled with 0xEE.
Linea leer(IMAGEN* img, int16_t fila, int16_t* resultado = nullptr) {
    Linea l;
    // The prefill makes two things visible: bytes written past the end of a short line, and any
    // write at all by a transfer that was refused.
    l.fill(0xEE);
    const int16_t r = MEMleer(l.data(), fila, img);
    if (resultado) *resultado = r;
    return l;
}

// Whether l holds the first bytes of esperado and 0xEE after them.
bool igual(const Linea& l, const Linea& esperado, int bytes) {
    // The whole buffer is walked, not just the line. With bytes at 0 the contents of esperado do
    // not matter and the check becomes "nothing was written", which is how the refusal tests use
    // it.
    for (int k = 0; k < TAM_LINEA; ++k) {
        if (l[k] != (k < bytes ? esperado[k] : 0xEE)) return false;
    }
    return true;
}

long tamano_fichero(const char* ruta) {
    struct stat st {};
    // A missing file gives -1, so it cannot be mistaken for an empty file of size 0.
    return ::stat(ruta, &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// The kind in force, for the tests of one kind.
class PorTipo : public Base, public ::testing::WithParamInterface<int16_t> {
protected:
    // The kind is a global that outlives a test, so each parameterised test selects its own. The
    // returned value is asserted because a selection that did not take would run the test on the
    // kind left by an earlier one.
    void SetUp() override {
        Base::SetUp();
        ASSERT_EQ(MEMSeleccionar(caracter(GetParam())), GetParam());
    }
};

std::string nombre_tipo(const ::testing::TestParamInfo<int16_t>& info) { return nombre(info.param); }

// Shared by the Registro and Lineas suites, whose tests thus run once for each kind and must hold
// for all three.
const auto TIPOS = ::testing::Values(MEM_EMS, MEM_XMS, MEM_VMS);

// --- Selection -------------------------------------------------------------------

TEST(AlmacenSeleccion, NoKindBeforeTheFirstSelection) {
    // A fresh copy of the program, where nothing has selected a kind yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child cannot pass failed expectations to the parent, so it gathers its results in bien
    // and reports them through the exit status. '!' selects nothing, which makes that call a plain
    // query of the kind in force, 0 here. The reservation is then refused with null and no code.
    EXPECT_EXIT(
        {
            ERRORponer(0);
            bool bien = MEMSeleccionar('!') == 0;
            IMAGEN* img = MEMreservarCAB(nullptr);
            bien = bien && img != nullptr;
            img->alto = 4;
            img->bytes = 16;
            bien = bien && MEMreservar(img) == nullptr && codigoError == 0;
            std::exit(bien ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AlmacenSeleccion, OnlyTheThreeCharactersChangeTheKind) {
    EXPECT_EQ(MEMSeleccionar('#'), MEM_XMS);
    // '"' and '&' are the neighbours of the three characters 35 to 37. '#' + 256, '$' - 256 and 37
    // + 0x100 have the low byte of a valid character, so a comparison of that byte alone would
    // wrongly change the kind. The answer is the kind in force, here still MEM_XMS.
    for (int otro : std::initializer_list<int>{0, 1, '"', '&', '!', 'A', '#' + 256, '$' - 256, -1, 37 + 0x100}) {
        EXPECT_EQ(MEMSeleccionar(static_cast<int16_t>(otro)), MEM_XMS) << otro;
    }
    EXPECT_EQ(MEMSeleccionar('$'), MEM_EMS);
    // Asked again after a change: the value kept is the latest selection, not a fixed default.
    EXPECT_EQ(MEMSeleccionar('x'), MEM_EMS);
    EXPECT_EQ(MEMSeleccionar('%'), MEM_VMS);
    EXPECT_EQ(MEMSeleccionar(35), MEM_XMS);
    EXPECT_EQ(MEMSeleccionar(36), MEM_EMS);
    EXPECT_EQ(MEMSeleccionar(37), MEM_VMS);
}

TEST(AlmacenBytes, DePixelsABytes) {
    struct Caso {
        int16_t n, bytes;
    };
    // Eight pixels to a byte, rounded up: 9 pixels need 2 bytes and 641 need 81. For 32767 the
    // usual n + 7 is 32774, beyond int16_t, so the sum has to be made in a wider type to arrive at
    // 4096.
    const Caso casos[] = {{0, 0}, {1, 1}, {7, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 3},
                          {640, 80}, {641, 81}, {8191, 1024}, {32767, 4096}};
    for (const Caso& c : casos) EXPECT_EQ(DePixelsABytes(c.n), c.bytes) << c.n;
}

// --- Records -------------------------------------------------------------------------

class Registro : public PorTipo {};

TEST_P(Registro, NewRecordHasAnEmptyDescriptor) {
    IMAGEN* img = MEMreservarCAB(nullptr);
    ASSERT_NE(img, nullptr);
    // Only the member of the selected kind is looked at. Its empty value is what tells MEMliberar
    // that there is no storage behind the record: a null pointer for EMS and VMS, -1 for XMS.
    switch (GetParam()) {
    case MEM_EMS: EXPECT_EQ(img->memoria.ems.tabla, nullptr); break;
    case MEM_XMS: EXPECT_EQ(img->memoria.xms.handle, -1); break;
    default: EXPECT_EQ(img->memoria.vms.fichero, nullptr); break;
    }
    EXPECT_EQ(MEMliberar(img), nullptr);
    // 0x45 is the EMS function that releases a handle. A record that never got pages must not call
    // it, since the number in its descriptor could belong to someone else.
    EXPECT_EQ(pc::ems_llamadas(0x45), 0u);
    EXPECT_EQ(pc::xms_kb_libres(), 65535u);
}

TEST_P(Registro, ReleasingNullDoesNothing) {
    EXPECT_EQ(MEMliberar(nullptr), nullptr);
    EXPECT_EQ(pc::ems_llamadas(0x45), 0u);
}

// Two images of different size, released in the order they were made. The three checks run for
// every kind: 2048 pages and 65535 KB are the full default pools, and the directory must hold no
// file.
TEST_P(Registro, ReleaseHandsTheStorageBack) {
    IMAGEN* a = reservar(480, 640);
    IMAGEN* b = reservar(200, 320);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(MEMliberar(a), nullptr);
    EXPECT_EQ(MEMliberar(b), nullptr);
    EXPECT_EQ(EMSmemLibre(), 2048);
    EXPECT_EQ(pc::xms_kb_libres(), 65535u);
    EXPECT_TRUE(ficheros(dir_).empty());
}

// The limit is 1024 bytes a line, whatever the kind. Unlike a driver that fails, which sets code
// 2, a line that is too long gives just the null result.
TEST_P(Registro, LongestLineAcceptedOneMoreRefusedWithoutCode) {
    IMAGEN* img = reservar(3, 1024);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(codigoError, 0);
    MEMliberar(img);

    ERRORponer(5);  // a pending code stays as it was
    EXPECT_EQ(reservar(3, 1025), nullptr);
    EXPECT_EQ(codigoError, 5);
}

TEST_P(Registro, NegativeSizesAreRefusedWithoutCode) {
    EXPECT_EQ(reservar(3, -1), nullptr);
    EXPECT_EQ(reservar(-1, 16), nullptr);
    // The product is -33,554,432, whose low 16 bits are all zero. A check on a product cut to 16
    // bits would see an empty image, so the signs have to be tested on the sizes themselves.
    EXPECT_EQ(reservar(-32768, 1024), nullptr);
    EXPECT_EQ(codigoError, 0);
    EXPECT_EQ(EMSmemLibre(), 2048);
    EXPECT_EQ(pc::xms_kb_libres(), 65535u);
}

INSTANTIATE_TEST_SUITE_P(Tipos, Registro, TIPOS, nombre_tipo);

// --- Line transfers ----------------------------------------------------------------

class Lineas : public PorTipo {};

TEST_P(Lineas, WrittenLinesReadBackAndOneWriteTouchesOneLine) {
    struct Caso {
        int16_t alto, bytes;
    };
    // Chosen around the EMS page limits: 16 lines of 1024, 52 of 320 and 26 of 640 each leave one
    // line for a second page. The odd widths matter for XMS, whose moves take even byte counts:
    // the store has to deal with the last byte, and igual still demands 0xEE right after the line.
    const Caso casos[] = {{1, 1}, {1, 1024}, {16, 1024}, {31, 1023}, {52, 320},
                          {26, 640}, {40, 3}, {17, 641}, {200, 77}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.alto << " lines of " << c.bytes);
        IMAGEN* img = reservar(c.alto, c.bytes);
        ASSERT_NE(img, nullptr);
        // Written bottom-up, read top-down: the page of every line changes.
        for (int16_t f = static_cast<int16_t>(c.alto - 1); f >= 0; --f) {
            ASSERT_EQ(MEMescribir(patron(f, 0).data(), f, img), 1);
        }
        for (int16_t f = 0; f < c.alto; ++f) {
            // Starts at 0 so that the 1 checked below has to come from the read.
            int16_t r = 0;
            EXPECT_TRUE(igual(leer(img, f, &r), patron(f, 0), c.bytes)) << "line " << f;
            EXPECT_EQ(r, 1);
        }
        // With a single line medio is 0, the line itself; with 31 lines it is 15. Only that line
        // gets version 1, so a write that spills into a neighbour shows up as a mismatch in the
        // version 0 lines.
        const auto medio = static_cast<int16_t>(c.alto / 2);
        ASSERT_EQ(MEMescribir(patron(medio, 1).data(), medio, img), 1);
        for (int16_t f = 0; f < c.alto; ++f) {
            EXPECT_TRUE(igual(leer(img, f), patron(f, f == medio ? 1 : 0), c.bytes)) << "line " << f;
        }
        MEMliberar(img);
    }
}

TEST_P(Lineas, ImagesHeldTogetherKeepTheirOwnLines) {
    IMAGEN* a = reservar(40, 1024);
    IMAGEN* b = reservar(40, 1024);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Writes alternate between the two images, so each transfer has to address its own storage
    // afresh. An EMS page left mapped for one image would otherwise receive the lines of the
    // other.
    for (int16_t f = 0; f < 40; ++f) {
        ASSERT_EQ(MEMescribir(patron(f, 2).data(), f, a), 1);
        ASSERT_EQ(MEMescribir(patron(f, 3).data(), f, b), 1);
    }
    for (int16_t f = 39; f >= 0; --f) {
        EXPECT_TRUE(igual(leer(b, f), patron(f, 3), 1024)) << f;
        EXPECT_TRUE(igual(leer(a, f), patron(f, 2), 1024)) << f;
    }
    MEMliberar(a);
    MEMliberar(b);
}

TEST_P(Lineas, NewStorageReadsAsWhatWasWrittenOnly) {
    // A line written in one image is not seen in an image reserved after the
    // first one was released.
    IMAGEN* a = reservar(20, 512);
    ASSERT_NE(a, nullptr);
    for (int16_t f = 0; f < 20; ++f) MEMescribir(patron(f, 4).data(), f, a);
    MEMliberar(a);
    IMAGEN* b = reservar(20, 512);
    ASSERT_NE(b, nullptr);
    // Both images have the same size, so the second may well get the storage of the first.
    // Versions 4 and 5 differ in every byte, and a line left over from the first image would fail.
    for (int16_t f = 0; f < 20; ++f) MEMescribir(patron(f, 5).data(), f, b);
    for (int16_t f = 0; f < 20; ++f) EXPECT_TRUE(igual(leer(b, f), patron(f, 5), 512)) << f;
    MEMliberar(b);
}

INSTANTIATE_TEST_SUITE_P(Tipos, Lineas, TIPOS, nombre_tipo);

// --- Expanded memory -----------------------------------------------------------------

class AlmacenEms : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        MEMSeleccionar('$');
    }
};

TEST_F(AlmacenEms, LinesArePackedIntoPagesThatNeverFillUp) {
    struct Caso {
        int16_t bytes, alto, paginas, porPagina;
    };
    // A page has 16384 bytes, and a page takes 16383 / bytes lines, rounded down. For 1024 that is
    // 15, not 16, so 16 lines need 2 pages; for 640 it is 25, so 480 lines need 20. In the
    // zero-width row the 10 only keeps f / porPagina at 0, as all its lines share offset 0 of one
    // page.
    const Caso casos[] = {
        {1024, 15, 1, 15}, {1024, 16, 2, 15}, {1024, 480, 32, 15}, {640, 25, 1, 25},
        {640, 26, 2, 25},  {640, 480, 20, 25}, {320, 51, 1, 51},  {320, 52, 2, 51},
        {320, 200, 4, 51}, {1, 1, 1, 16383},   {512, 32, 2, 31},  {0, 10, 1, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.alto << " lines of " << c.bytes);
        IMAGEN* img = reservar(c.alto, c.bytes);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(EMSmemLibre(), 2048 - c.paginas);
        const POSICION_EMS* tabla = img->memoria.ems.tabla;
        for (int f = 0; f < c.alto; ++f) {
            EXPECT_EQ(tabla[f].pagina, f / c.porPagina) << f;
            EXPECT_EQ(tabla[f].desplazamiento, (f % c.porPagina) * c.bytes) << f;
        }
        MEMliberar(img);
        EXPECT_EQ(EMSmemLibre(), 2048);
    }
}

TEST_F(AlmacenEms, AnImageWithoutLinesTakesOnePage) {
    IMAGEN* img = reservar(0, 1024);
    ASSERT_NE(img, nullptr);
    // A null tabla marks a descriptor without storage, so even an image of no lines needs a real
    // table; otherwise its page would not be given back on release.
    EXPECT_NE(img->memoria.ems.tabla, nullptr);
    EXPECT_EQ(EMSmemLibre(), 2047);
    MEMliberar(img);
    EXPECT_EQ(EMSmemLibre(), 2048);
}

TEST_F(AlmacenEms, RefusedMappingLeavesBufferAndLinesAsTheyWere) {
    IMAGEN* img = reservar(30, 1024);
    ASSERT_NE(img, nullptr);
    for (int16_t f = 0; f < 30; ++f) MEMescribir(patron(f, 0).data(), f, img);
    leer(img, 20);  // the frame now shows page 1
    // A reference into the image's own table, so the change below reaches the store; guardada is
    // the copy that puts it right afterwards.
    POSICION_EMS& entrada = img->memoria.ems.tabla[3];
    const POSICION_EMS guardada = entrada;
    entrada.pagina = 2;  // beyond the allocation
    int16_t r = 1;
    EXPECT_TRUE(igual(leer(img, 3, &r), Linea{}, 0));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(MEMescribir(patron(3, 1).data(), 3, img), 0);
    entrada = guardada;
    for (int16_t f = 0; f < 30; ++f) EXPECT_TRUE(igual(leer(img, f), patron(f, 0), 1024)) << f;
    MEMliberar(img);
}

TEST_F(AlmacenEms, LinesOfAReleasedHandleAreRefused) {
    IMAGEN* img = reservar(4, 100);
    ASSERT_NE(img, nullptr);
    // The pages are released behind the store's back, so the image keeps a handle the driver no
    // longer knows. Both transfers must report 0, and the read must leave l as it was.
    ASSERT_EQ(EMSmemLiberar(img->memoria.ems.handle), 1);
    Linea l = patron(0, 0);
    EXPECT_EQ(MEMleer(l.data(), 0, img), 0);
    EXPECT_EQ(l, patron(0, 0));
    EXPECT_EQ(MEMescribir(l.data(), 0, img), 0);
    MEMliberar(img);  // the second release of the handle is refused and harmless
    EXPECT_EQ(EMSmemLibre(), 2048);
}

// --- Extended memory ------------------------------------------------------------------

class AlmacenXms : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        MEMSeleccionar('#');
    }
};

TEST_F(AlmacenXms, BlockSizeIsOneKilobyteMoreThanTheQuotient) {
    struct Caso {
        int16_t alto, bytes;
        long kb;
    };
    // The size is alto * bytes / 1024 + 1: 480 * 640 is exactly 300 KB and takes 301, while 200 *
    // 77 = 15400 gives 15 + 1. The last row needs 32768 KB, one more than int16_t holds, so the
    // count must travel as an unsigned 16-bit value.
    const Caso casos[] = {{480, 640, 301}, {16, 1024, 17}, {15, 1024, 16}, {1, 1, 1},
                          {0, 1024, 1},    {1, 1024, 2},   {200, 77, 16}, {32767, 1024, 32768}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.alto << " lines of " << c.bytes);
        IMAGEN* img = reservar(c.alto, c.bytes);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(pc::xms_kb_bloque(static_cast<uint16_t>(img->memoria.xms.handle)), c.kb);
        EXPECT_EQ(pc::xms_kb_libres(), 65535u - static_cast<uint32_t>(c.kb));
        MEMliberar(img);
        EXPECT_EQ(pc::xms_kb_libres(), 65535u);
    }
}

TEST_F(AlmacenXms, VersionTwoIsEnough) {
    pc::ConfigXMS config;
    // The version is coded as 2.00 and is the lowest one accepted; xms_casi_dos holds the value
    // just below it.
    config.version = 0x0200;
    pc::xms_configurar(config);
    IMAGEN* img = reservar(10, 10);
    EXPECT_NE(img, nullptr);
    MEMliberar(img);
}

TEST_F(AlmacenXms, RefusedMoveLeavesBufferAndLinesAsTheyWere) {
    IMAGEN* img = reservar(3, 1024);  // a block of 4 KB
    ASSERT_NE(img, nullptr);
    for (int16_t f = 0; f < 3; ++f) MEMescribir(patron(f, 0).data(), f, img);
    // Line 4 lies past the block; line 3 is the block's spare kilobyte.
    int16_t r = 1;
    EXPECT_TRUE(igual(leer(img, 4, &r), Linea{}, 0));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(MEMescribir(patron(4, 1).data(), 4, img), 0);
    // A handle the driver does not know.
    const int16_t handle = img->memoria.xms.handle;
    // The true handle is kept aside and put back afterwards, because the lines could not be read,
    // nor the 4 KB block released, through handle 30.
    img->memoria.xms.handle = 30;
    EXPECT_TRUE(igual(leer(img, 0, &r), Linea{}, 0));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(MEMescribir(patron(0, 1).data(), 0, img), 0);
    img->memoria.xms.handle = handle;
    for (int16_t f = 0; f < 3; ++f) EXPECT_TRUE(igual(leer(img, f), patron(f, 0), 1024)) << f;
    MEMliberar(img);
}

// --- Disk file -------------------------------------------------------------------------

class AlmacenVms : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        MEMSeleccionar('%');
    }
};

TEST_F(AlmacenVms, FileIsTheImageSizeAllZeroAndGoneAfterRelease) {
    IMAGEN* img = reservar(480, 640);
    ASSERT_NE(img, nullptr);
    // Copied into a string of the test's own, as the record that holds the path is gone once
    // MEMliberar returns.
    const std::string ruta = img->memoria.vms.ruta;
    EXPECT_EQ(ruta.rfind(dir_ + "/", 0), 0u) << ruta;
    ASSERT_EQ(ficheros(dir_).size(), 1u);
    // The store writes through a stdio stream. Without the flush, bytes still in its buffer would
    // be missing from what the second stream reads.
    std::fflush(img->memoria.vms.fichero);
    std::ifstream f(ruta, std::ios::binary);
    const std::vector<char> datos{std::istreambuf_iterator<char>(f), {}};
    EXPECT_EQ(datos.size(), 307200u);
    EXPECT_TRUE(std::all_of(datos.begin(), datos.end(), [](char b) { return b == 0; }));
    struct stat st {};
    ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
    // Read and write for the owner alone, no access for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    MEMliberar(img);
    EXPECT_EQ(tamano_fichero(ruta.c_str()), -1);
}

TEST_F(AlmacenVms, LinesLieAtTheirOffsetsInTheFile) {
    IMAGEN* img = reservar(5, 7);
    ASSERT_NE(img, nullptr);
    MEMescribir(patron(3, 0).data(), 3, img);
    std::fflush(img->memoria.vms.fichero);
    std::ifstream f(img->memoria.vms.ruta, std::ios::binary);
    const std::vector<char> datos{std::istreambuf_iterator<char>(f), {}};
    ASSERT_EQ(datos.size(), 35u);
    const Linea l = patron(3, 0);
    for (int i = 0; i < 35; ++i) {
        const uint8_t esperado = i >= 21 && i < 28 ? l[i - 21] : 0;
        EXPECT_EQ(static_cast<uint8_t>(datos[i]), esperado) << i;
    }
    MEMliberar(img);
}

TEST_F(AlmacenVms, ImagesHeldTogetherGetFilesOfTheirOwn) {
    std::vector<IMAGEN*> imagenes;
    for (int i = 0; i < 3; ++i) {
        imagenes.push_back(reservar(4, 16));
        ASSERT_NE(imagenes.back(), nullptr);
    }
    EXPECT_STRNE(imagenes[0]->memoria.vms.ruta, imagenes[1]->memoria.vms.ruta);
    EXPECT_STRNE(imagenes[1]->memoria.vms.ruta, imagenes[2]->memoria.vms.ruta);
    EXPECT_STRNE(imagenes[0]->memoria.vms.ruta, imagenes[2]->memoria.vms.ruta);
    EXPECT_EQ(ficheros(dir_).size(), 3u);
    for (IMAGEN* img : imagenes) MEMliberar(img);
}

TEST_F(AlmacenVms, FailedPositioningIsRefused) {
    IMAGEN* img = reservar(3, 100);
    ASSERT_NE(img, nullptr);
    for (int16_t f = 0; f < 3; ++f) MEMescribir(patron(f, 0).data(), f, img);
    // Line -1 would lie at offset -100, which no file position can be, so the seek fails. The
    // transfer has to stop there: carrying on would write at whatever position the stream had,
    // which the loop at the end would find.
    EXPECT_EQ(MEMescribir(patron(9, 1).data(), -1, img), 0);
    int16_t r = 1;
    EXPECT_TRUE(igual(leer(img, -1, &r), Linea{}, 0));
    EXPECT_EQ(r, 0);
    for (int16_t f = 0; f < 3; ++f) EXPECT_TRUE(igual(leer(img, f), patron(f, 0), 100)) << f;
    MEMliberar(img);
}

TEST_F(AlmacenVms, ReleaseOfANullDescriptorDeletesNothing) {
    const std::string ruta = dir_ + "/OTRO";
    // The temporary stream closes at the end of this statement, so the one byte is on disk before
    // the release is tried.
    std::ofstream(ruta) << "x";
    MEMORIA_VMS m{};
    // The null stream decides, not the path: although ruta names an existing file, the release
    // must leave it alone.
    m.fichero = nullptr;
    std::strcpy(m.ruta, ruta.c_str());
    VMSmemLiberar(m);
    EXPECT_EQ(tamano_fichero(ruta.c_str()), 1);
    ::unlink(ruta.c_str());
}

TEST_F(AlmacenVms, FullDiskDuringTheFillLeavesNoFile) {
    // The file-size limit makes the host refuse writes past 100,000 bytes, as
    // a full disk would; the child process runs with its own limit.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SIGXFSZ is ignored because its default action kills the process; with it ignored, the write
    // just fails. The image needs 307,200 bytes, so the fill breaks off about a third of the way.
    // The child reran SetUp and has a directory of its own, which it must remove itself, as exit
    // skips TearDown.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limite{};
            ::getrlimit(RLIMIT_FSIZE, &limite);
            limite.rlim_cur = 100000;
            ::setrlimit(RLIMIT_FSIZE, &limite);
            MEMSeleccionar('%');
            bool bien = reservar(480, 640) == nullptr && codigoError == 2;
            bien = bien && ficheros(dir_).empty();
            ::rmdir(dir_.c_str());
            std::exit(bien ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// How the program ends with an image held in the disk store.
struct Final {
    const char* nombre;
    // True ends the child by SIGTERM, false by pc::terminar.
    bool senal;
};

// The body only ends the child. That its file is gone is checked in the parent, by the
// empty-directory test in Base::TearDown.
class VmsFinal : public Base, public ::testing::WithParamInterface<Final> {};

TEST_P(VmsFinal, NoFileOutlivesTheProgram) {
    // The child works in this test's directory, so that it can be checked
    // after the child has gone (the child runs this line too, and keeps the
    // value it inherited).
    ::setenv("ZURK_PRUEBA_DIR", dir_.c_str(), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto terminar = [this] {
        ::rmdir(dir_.c_str());  // the child's own directory
        ::setenv("TMPDIR", std::getenv("ZURK_PRUEBA_DIR"), 1);
        // The clean-up is installed before the image is reserved, so that both ways of ending find
        // it in place.
        pc::instalar_limpieza();
        MEMSeleccionar('%');
        IMAGEN* img = reservar(8, 64);
        // 8 * 64 = 512 bytes. Status 1 matches neither expected ending, so a child that never made
        // its file fails the test rather than passing for lack of anything to delete.
        if (img == nullptr || tamano_fichero(img->memoria.vms.ruta) != 512) std::exit(1);
        if (GetParam().senal) std::raise(SIGTERM);
        pc::terminar(pc::ESTADO_ABORTO);
    };
    if (GetParam().senal) {
        // The parent wants death by the signal itself, so a clean-up handler that ended with a
        // normal exit would not pass.
        EXPECT_EXIT(terminar(), ::testing::KilledBySignal(SIGTERM), "");
    } else {
        EXPECT_EXIT(terminar(), ::testing::ExitedWithCode(pc::ESTADO_ABORTO), "");
    }
    ::unsetenv("ZURK_PRUEBA_DIR");
}

INSTANTIATE_TEST_SUITE_P(Finales, VmsFinal,
                         ::testing::Values(Final{"Abort", false}, Final{"Sigterm", true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// --- Failure table ---------------------------------------------------------------------

struct Fallo {
    const char* nombre;
    int16_t tipo;
    // Runs after the selection and before the reservation; dir is the test's own directory, used
    // only by sin_directorio.
    void (*preparar)(const std::string& dir);
    int16_t alto, bytes;
    // The value codigoError must have afterwards, starting from 0.
    int16_t codigo;
};

void sin_ems(const std::string&) {
    pc::ConfigEMS c;
    c.instalado = false;
    pc::ems_configurar(c);
}
void ems_estado_malo(const std::string&) {
    pc::ConfigEMS c;
    c.estado = pc::EMS_ERROR_INTERNO;
    pc::ems_configurar(c);
}
void ems_fichero(const std::string&) {
    pc::ConfigEMS c;
    // A disk file carrying the driver's name must not be taken for the driver.
    c.fichero_emmxxxx0 = true;
    pc::ems_configurar(c);
}
void ems_una_pagina(const std::string&) {
    pc::ConfigEMS c;
    // One page holds 15 lines of 1024 bytes, and the case asks for 16.
    c.paginas = 1;
    pc::ems_configurar(c);
}
void ems_sin_handles(const std::string&) {
    // Each handle takes one page, which leaves 2048 - 255 = 1793 free. The refusal is thus for
    // want of a handle, not of memory.
    for (int i = 0; i < 255; ++i) EMSmemReservar(1);
}
void sin_xms(const std::string&) {
    pc::ConfigXMS c;
    c.instalado = false;
    pc::xms_configurar(c);
}
void xms_viejo(const std::string&) {
    pc::ConfigXMS c;
    c.version = 0x0150;
    pc::xms_configurar(c);
}
void xms_casi_dos(const std::string&) {
    pc::ConfigXMS c;
    // The largest value below 0x0200. Together with VersionTwoIsEnough it fixes the limit exactly.
    c.version = 0x01FF;
    pc::xms_configurar(c);
}
void xms_poca_memoria(const std::string&) {
    pc::ConfigXMS c;
    // One kilobyte short of the 301 that 480 lines of 640 bytes need.
    c.kb = 300;
    pc::xms_configurar(c);
}
void xms_sin_handles(const std::string&) {
    pc::ConfigXMS c;
    c.handles = 0;
    pc::xms_configurar(c);
}
void sin_directorio(const std::string& dir) { ::setenv("TMPDIR", (dir + "/no-existe").c_str(), 1); }

class TablaDeFallos : public Base, public ::testing::WithParamInterface<Fallo> {};

TEST_P(TablaDeFallos, RecordReleasedNullAndTheCode) {
    const Fallo& f = GetParam();
    MEMSeleccionar(caracter(f.tipo));
    f.preparar(dir_);
    // Read after preparar, because ems_sin_handles itself holds pages. The reservation must leave
    // the counts as it found them, whatever they are.
    const uint16_t ems_libres = static_cast<uint16_t>(EMSmemLibre());
    const uint32_t xms_libres = pc::xms_kb_libres();
    EXPECT_EQ(reservar(f.alto, f.bytes), nullptr);
    EXPECT_EQ(codigoError, f.codigo);
    // Nothing stays reserved (the record itself is checked by the leak sanitizer).
    EXPECT_EQ(static_cast<uint16_t>(EMSmemLibre()), ems_libres);
    EXPECT_EQ(pc::xms_kb_libres(), xms_libres);
}

// The last number is the expected code. Too few EMS pages and no free EMS handle leave it at 0,
// while the other failures, including the same two shortages in XMS, give 2.
INSTANTIATE_TEST_SUITE_P(
    Fallos, TablaDeFallos,
    ::testing::Values(Fallo{"NoEmsManager", MEM_EMS, sin_ems, 16, 1024, 2},
                      Fallo{"EmsBadStatus", MEM_EMS, ems_estado_malo, 16, 1024, 2},
                      Fallo{"EmmxxxxIsADiskFile", MEM_EMS, ems_fichero, 16, 1024, 2},
                      Fallo{"TooFewEmsPages", MEM_EMS, ems_una_pagina, 16, 1024, 0},
                      Fallo{"NoEmsHandle", MEM_EMS, ems_sin_handles, 1, 16, 0},
                      Fallo{"NoXmsDriver", MEM_XMS, sin_xms, 480, 640, 2},
                      Fallo{"XmsDriver150", MEM_XMS, xms_viejo, 480, 640, 2},
                      Fallo{"XmsDriver1FF", MEM_XMS, xms_casi_dos, 480, 640, 2},
                      Fallo{"XmsTooLittleMemory", MEM_XMS, xms_poca_memoria, 480, 640, 2},
                      Fallo{"XmsNoHandle", MEM_XMS, xms_sin_handles, 1, 16, 2},
                      Fallo{"TempDirMissing", MEM_VMS, sin_directorio, 480, 640, 2}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
