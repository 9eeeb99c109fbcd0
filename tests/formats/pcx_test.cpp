// PCX: the line codec, the shared byte reader and writer, loading the three
// variants and refusing the rest, damaged headers, and saving.
#include "formats/pcx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "comun/conformidad.h"
#include "formats/lector.h"
#include "formats/salida.h"
#include "pc/dos.h"
#include "pc/xms.h"
#include "shell/error.h"

namespace {

using Bytes = std::vector<uint8_t>;
using conformidad::Dibujo;

// A host temporary file holding datos, read back through a LECTOR.
struct Flujo {
    // Declared before the reader because the constructor hands this stream to it. The reader works
    // on it until the destructor closes it, which also deletes the temporary file.
    FILE* f = std::tmpfile();
    LECTOR l;
    explicit Flujo(const Bytes& datos) {
        // An empty vector may have a null data pointer, so nothing is written and the reader
        // starts directly at the end of the file.
        if (!datos.empty()) std::fwrite(datos.data(), 1, datos.size(), f);
        std::rewind(f);
        // The last argument is the byte handed out past the end of the file; the 255s expected in
        // the tests on cut data come from it.
        LECTORiniciar(l, f, 255);
    }
    ~Flujo() { std::fclose(f); }
};

// Reads the stream from its start and leaves it open at its end, so the caller still closes it.
// The character is kept as an int so that a byte of 255 is not taken for EOF.
Bytes contenido(FILE* f) {
    std::fflush(f);
    std::rewind(f);
    Bytes datos;
    for (int c; (c = std::fgetc(f)) != EOF;) datos.push_back(static_cast<uint8_t>(c));
    return datos;
}

// Each line encoded in turn, as the saver does.
Bytes codificar(const std::vector<Bytes>& lineas) {
    FILE* f = std::tmpfile();
    SALIDA s;
    SALIDAiniciar(s, f);
    for (const Bytes& linea : lineas) PCXescribirLinea(linea.data(), s, static_cast<int16_t>(linea.size()));
    // Failed writes are reported here, not by the calls that encode the lines, so this one check
    // covers them all before the bytes are read back.
    EXPECT_TRUE(SALIDAvaciar(s));
    Bytes datos = contenido(f);
    std::fclose(f);
    return datos;
}

// cuantas lines of n bytes decoded from datos, starting with no pending run.
std::vector<Bytes> decodificar(const Bytes& datos, int n, int cuantas) {
    Flujo flujo(datos);
    // The pending run belongs to the decoder, not to the reader: this call takes no argument.
    // Without it, a run left over by an earlier test would fill the start of the first line here.
    PCXvaciarPendiente();
    std::vector<Bytes> lineas;
    for (int i = 0; i < cuantas; ++i) {
        // The 0xEE filling makes a byte that the decoder leaves unwritten show up in the
        // comparison.
        Bytes linea(static_cast<size_t>(n), 0xEE);  // exactly n bytes, so a write past them is caught
        PCXleerLinea(linea.data(), flujo.l, static_cast<int16_t>(n));
        lineas.push_back(linea);
    }
    return lineas;
}

// Parentheses select the constructor with a count and a value; braces would ask for a list of two
// bytes.
Bytes repetir(int n, uint8_t v) { return Bytes(static_cast<size_t>(n), v); }
// The first part is taken by value, so calls can be nested and the caller's vector stays as it
// was.
Bytes unir(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// --- Encoding one line ----------------------------------------------------------

TEST(PCXescribirLinea, EjemplosDeCodificacion) {
    // A code byte is 192 plus a count of 1 to 63, followed by the value. The last byte of a run is
    // written on its own: four 5s give 195 5 (three copies) and then a plain 5. So 65 sevens are
    // 63 + 1 + 1, written 255 7, 193 7, 7. A value of 192 or more would read as a code, so even
    // alone it is written as 193 and the value.
    const struct {
        const char* caso;
        Bytes linea, codigo;
    } casos[] = {
        {"run of four then a literal", {5, 5, 5, 5, 9}, {195, 5, 5, 9}},
        {"single high byte", {200}, {193, 200}},
        {"pair of high bytes", {200, 200}, {193, 200, 193, 200}},
        {"64 equal bytes", repetir(64, 7), {255, 7, 7}},
        {"65 equal bytes then 9", unir(repetir(65, 7), {9}), {255, 7, 193, 7, 7, 9}},
        {"low literals", {1, 2, 3}, {1, 2, 3}},
        {"191 is a literal", {191}, {191}},
        {"192 needs a run code", {192}, {193, 192}},
        {"run of two", {4, 4}, {193, 4, 4}},
        {"128 equal bytes", repetir(128, 0), {255, 0, 255, 0, 193, 0, 0}},
    };
    for (const auto& c : casos) EXPECT_EQ(codificar({c.linea}), c.codigo) << c.caso;
}

// The generator has a fixed seed, so a failure repeats with the same lines. The lengths sit on
// both sides of 63 and 127, where a run needs one more code.
TEST(PCXescribirLinea, TodaLineaVuelveIgualYNingunaRachaPasaDeLinea) {
    std::mt19937 azar(12345);
    for (int n : {1, 2, 3, 63, 64, 65, 127, 128, 129, 640, 1024}) {
        for (int prueba = 0; prueba < 20; ++prueba) {
            // Runs of 1 to 130 of few values, high ones included.
            std::vector<Bytes> lineas(3);
            for (Bytes& linea : lineas) {
                while (static_cast<int>(linea.size()) < n) {
                    // One value in four lies between 190 and 255, on both sides of the limit of
                    // 192 where literals end. The rest are 0 to 7, so neighbouring runs sometimes
                    // share a value and merge into longer ones.
                    const uint8_t v = static_cast<uint8_t>(azar() % 4 == 0 ? 190 + azar() % 66 : azar() % 8);
                    const int largo = 1 + static_cast<int>(azar() % 130);
                    // The run is cut at n, so each line has exactly the length that the decoder is
                    // told to read.
                    for (int i = 0; i < largo && static_cast<int>(linea.size()) < n; ++i) linea.push_back(v);
                }
            }
            // The three lines share one stream, so a line encoded too long or too short would also
            // spoil the lines after it.
            EXPECT_EQ(decodificar(codificar(lineas), n, 3), lineas) << "n " << n;
        }
    }
}

// --- Decoding one line -------------------------------------------------------------

TEST(PCXleerLinea, RachaQueCruzaElFinDeLineaSigueEnLaSiguiente) {
    // 10-byte lines: five literals, a run of 8 sevens at byte 5, then literals.
    const Bytes datos{1, 2, 3, 4, 5, 192 + 8, 7, 20, 21, 22, 23, 24, 25, 26};
    // The code 200 asks for 8 sevens. Five fill bytes 5 to 9 of the first line and three open the
    // second, which takes its other seven bytes from the literals 20 to 26.
    const auto lineas = decodificar(datos, 10, 2);
    EXPECT_EQ(lineas[0], (Bytes{1, 2, 3, 4, 5, 7, 7, 7, 7, 7}));
    EXPECT_EQ(lineas[1], (Bytes{7, 7, 7, 20, 21, 22, 23, 24, 25, 26}));
}

// A code of 192 means zero copies, but its value byte still has to be skipped. Otherwise 50 and 99
// would come out as pixels.
TEST(PCXleerLinea, CodigoDeRacha192ConsumeSuValorYNoEscribe) {
    const Bytes datos{192, 50, 1, 2, 192, 99, 3};
    EXPECT_EQ(decodificar(datos, 3, 1)[0], (Bytes{1, 2, 3}));
}

TEST(PCXleerLinea, LaRachaPendienteNoPasaDeLaLineaSiguiente) {
    // A run of 62 at the start of 4-byte lines: 4 copies, 58 pending, of which
    // the next line takes 4 and drops the rest.
    const Bytes datos{192 + 62, 3, 1, 2, 193, 200, 4};
    const auto lineas = decodificar(datos, 4, 3);
    EXPECT_EQ(lineas[0], (Bytes{3, 3, 3, 3}));
    EXPECT_EQ(lineas[1], (Bytes{3, 3, 3, 3}));
    // After two lines, 54 of the 62 copies are left, and they are gone: this line starts with the
    // next bytes of the file, 1 and 2, then one 200 from the code 193, then 4.
    EXPECT_EQ(lineas[2], (Bytes{1, 2, 200, 4}));
}

// The filler works as data too: 255 read as a code asks for 63 copies of the next byte, which is
// again 255. The line is therefore all 255 at each of these lengths.
TEST(PCXleerLinea, MasAllaDelFinDelFicheroCadaByteVale255) {
    for (const auto& linea : decodificar({}, 100, 3)) EXPECT_EQ(linea, repetir(100, 255));
    // A file cut inside a line: what is missing is 255.
    const auto lineas = decodificar({1, 2}, 5, 2);
    EXPECT_EQ(lineas[0], (Bytes{1, 2, 255, 255, 255}));
    EXPECT_EQ(lineas[1], repetir(5, 255));
}

// Twenty copies of 9 are coded and two are used. Forgetting the other 18 does not move the reader,
// so the next line starts at byte 1 of the data that follows the run.
TEST(PCXleerLinea, VaciarPendienteOlvidaLaRacha) {
    Flujo flujo({192 + 20, 9, 1, 2});
    PCXvaciarPendiente();
    Bytes linea(2);
    PCXleerLinea(linea.data(), flujo.l, 2);
    EXPECT_EQ(linea, (Bytes{9, 9}));
    PCXvaciarPendiente();
    PCXleerLinea(linea.data(), flujo.l, 2);
    EXPECT_EQ(linea, (Bytes{1, 2}));
}

// --- The shared reader and writer ---------------------------------------------------

TEST(LECTOR, CuentaPosicionYRellenoMasAllaDelFin) {
    Flujo flujo({10, 20, 30});
    LECTOR& l = flujo.l;
    EXPECT_EQ(LECTORbyte(l), 10);
    EXPECT_EQ(LECTORposicion(l), 1);
    uint8_t bloque[4];
    // The return value counts only bytes that came from the file. The rest of the block is still
    // written, with the filler, so a caller that ignores the count never sees stale memory.
    EXPECT_EQ(LECTORleer(l, bloque, 4), 2u);
    EXPECT_EQ(Bytes(bloque, bloque + 4), (Bytes{20, 30, 255, 255}));
    EXPECT_TRUE(LECTORfin(l));
    EXPECT_EQ(LECTORbyte(l), 255);
    // Filler bytes do not count: after five requested bytes and one more, both the counter and the
    // position stay at the 3 bytes the file has.
    EXPECT_EQ(l.leidos, 3);
    EXPECT_EQ(LECTORposicion(l), 3);

    // Seeking back from the end also clears the end condition: 3 - 2 gives position 1, where the
    // byte 20 is.
    ASSERT_TRUE(LECTORposicionar(l, -2, SEEK_END));
    EXPECT_FALSE(LECTORfin(l));
    EXPECT_EQ(LECTORposicion(l), 1);
    EXPECT_EQ(LECTORbyte(l), 20);
    // A relative move counts from the next byte the caller would get, here position 2, and not
    // from how far the underlying stream has been read. It lands on 1 and gives 20 again.
    ASSERT_TRUE(LECTORposicionar(l, -1, SEEK_CUR));
    EXPECT_EQ(LECTORbyte(l), 20);
    // Both moves would land before the first byte (3 - 4 and 0 - 1), so they are refused.
    EXPECT_FALSE(LECTORposicionar(l, -4, SEEK_END));
    EXPECT_FALSE(LECTORposicionar(l, -1, SEEK_SET));
}

// The first half is read byte by byte and the second as one block, which checks that both calls
// share the same position. Neighbouring bytes differ, so a byte lost or repeated at the change
// would show.
TEST(LECTOR, LeeFicherosMayoresQueSuBuffer) {
    Bytes datos(10000);
    for (size_t i = 0; i < datos.size(); ++i) datos[i] = static_cast<uint8_t>(i * 7);
    Flujo flujo(datos);
    Bytes leidos(datos.size());
    for (size_t i = 0; i < 5000; ++i) leidos[i] = LECTORbyte(flujo.l);
    EXPECT_EQ(LECTORleer(flujo.l, leidos.data() + 5000, 5000), 5000u);
    EXPECT_EQ(leidos, datos);
    EXPECT_EQ(LECTORposicion(flujo.l), 10000);
}

TEST(SALIDA, RecuerdaUnaEscrituraFallida) {
    FILE* f = std::tmpfile();
    SALIDA s;
    SALIDAiniciar(s, f);
    SALIDAbyte(s, 1);
    SALIDAescribir(s, Bytes(9000, 2).data(), 9000);
    EXPECT_TRUE(SALIDAvaciar(s));
    // The count covers both kinds of write: 1 byte plus the block of 9000.
    EXPECT_EQ(s.escritos, 9001);
    EXPECT_EQ(contenido(f).size(), 9001u);
    std::fclose(f);

    // A stream open for reading refuses every write; the failure stays.
    conformidad::DirectorioTemporal dir;
    conformidad::escribirFichero(dir.camino("x"), {1});
    FILE* soloLectura = std::fopen(dir.camino("x").c_str(), "rb");
    // The same writer is started again on another stream, after a run that succeeded.
    SALIDAiniciar(s, soloLectura);
    SALIDAbyte(s, 1);
    EXPECT_FALSE(SALIDAvaciar(s));
    EXPECT_FALSE(SALIDAvaciar(s));
    std::fclose(soloLectura);
}

// --- Files ---------------------------------------------------------------------------------

struct Cabecera {
    // The defaults describe a picture of 10 by 1 pixels in 8 bits and one plane. Tests name only
    // the fields they change, and the names have to follow the order of declaration here.
    uint8_t fabricante = 10;
    uint8_t bits = 8;
    uint8_t planos = 1;
    // Both corners belong to the picture, so the width is xmax - xmin + 1: 0 to 9 is 10 pixels.
    uint16_t xmin = 0, ymin = 0, xmax = 9, ymax = 0;
    // Bytes per line of one plane; a line of the file holds this many for each of its planes.
    uint16_t bpl = 10;
};

// Builds the 128 header bytes by position, so odd values can be written that the saver would not
// produce. Bytes not set here stay zero.
Bytes bytesCabecera(const Cabecera& c) {
    Bytes h(128, 0);
    // Stores a 16-bit field with its low byte first, whatever the byte order of the host.
    const auto poner16 = [&](int en, uint16_t v) {
        h[static_cast<size_t>(en)] = static_cast<uint8_t>(v);
        h[static_cast<size_t>(en) + 1] = static_cast<uint8_t>(v >> 8);
    };
    h[0] = c.fabricante;
    h[1] = 5;
    h[2] = 1;
    h[3] = c.bits;
    poner16(4, c.xmin);
    poner16(6, c.ymin);
    poner16(8, c.xmax);
    poner16(10, c.ymax);
    // The header palette holds 100 to 147, never zero, so a test can tell whether the loader took
    // it.
    for (int i = 0; i < 48; ++i) h[16 + static_cast<size_t>(i)] = static_cast<uint8_t>(100 + i);
    h[65] = c.planos;
    poner16(66, c.bpl);
    return h;
}

// 256 entries of three bytes. Neighbouring bytes differ, so a palette taken one byte too early or
// too late does not compare equal.
Bytes paleta256() {
    Bytes p(768);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 5 + 1);
    return p;
}

// Gives each test its own drive C: and a clean error code, and owns one image. A test that puts
// its image in img need not free it, even when an assertion ends the test early.
class PCXFichero : public ::testing::Test {
protected:
    conformidad::DirectorioTemporal dir;

    void SetUp() override {
        ASSERT_TRUE(dir.valido());
        pc::dos_iniciar(dir.ruta());
        pc::xms_configurar({});
        MEMSeleccionar('#');
        // The error code is global, so one left by an earlier test would otherwise be read as the
        // result of this one.
        ERRORponer(0);
    }
    void TearDown() override {
        // The write limit is global as well. Lifting it here keeps a test that sets it from making
        // the saves of later tests fail.
        pc::dos_fallar_escrituras_tras(-1);
        MEMliberar(img);
    }

    // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper:
    // the calling test goes on.
    void escribir(const char* nombre, const Bytes& datos) {
        ASSERT_TRUE(conformidad::escribirFichero(dir.camino(nombre), datos));
    }
    Bytes leer(const char* nombre) { return conformidad::leerFichero(dir.camino(nombre)); }
    // Loads IMG.PCX, keeping the record for TearDown.
    IMAGEN* cargar(const Bytes& datos) {
        escribir("IMG.PCX", datos);
        // The previous image is released first, so a test can load several files in turn, but a
        // pointer from an earlier call is dead after this. When the load fails, img becomes null
        // and TearDown has nothing stale to free.
        MEMliberar(img);
        img = PCXcargar("C:\\IMG.PCX", nullptr);
        return img;
    }
    std::vector<Bytes> lineas() {
        std::vector<Bytes> todas;
        // MEMleer is given no length, so the buffer has room for the longest line; only the first
        // img->bytes of it are kept. The image has to be loaded before this is called.
        std::array<uint8_t, TAM_LINEA> linea{};
        for (int16_t fila = 0; fila < img->alto; ++fila) {
            MEMleer(linea.data(), fila, img);
            todas.emplace_back(linea.begin(), linea.begin() + img->bytes);
        }
        return todas;
    }

    IMAGEN* img = nullptr;
};

TEST_F(PCXFichero, LasTresVariantesDanSuRegistro) {
    // One-plane 1-bit, 16 pixels, bpl 2.
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .xmax = 15, .ymax = 1, .bpl = 2}), {0xAA, 0x55, 1, 2})),
              nullptr);
    EXPECT_EQ(img->modo, MODO_MONO);
    EXPECT_EQ(img->colores, 2);
    // The header did carry a palette, 100 to 147, but a one-plane 1-bit picture does not take it.
    EXPECT_EQ(img->paletaPropia, 0);
    EXPECT_EQ(img->bytes, 2);
    EXPECT_EQ(img->ancho, 16);
    EXPECT_EQ(img->alto, 2);
    EXPECT_EQ(img->formato, FORMATO_PCX);
    EXPECT_STREQ(img->nombre, "C:\\IMG.PCX");
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{0xAA, 0x55}, {1, 2}}));

    // Four-plane 1-bit: the header palette, 16 colours.
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .planos = 4, .xmax = 7, .bpl = 1}), {1, 2, 3, 4})),
              nullptr);
    EXPECT_EQ(img->modo, MODO_EGA);
    EXPECT_EQ(img->colores, 16);
    EXPECT_EQ(img->paletaPropia, 1);
    EXPECT_EQ(img->bytes, 4);
    // The palette is walked as 48 consecutive bytes, 16 entries of three.
    for (int i = 0; i < 48; ++i) EXPECT_EQ((&img->paleta[0][0])[i], 100 + i);
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{1, 2, 3, 4}}));

    // 8-bit: the file's last 768 bytes after the byte 12.
    ASSERT_NE(cargar(unir(unir(bytesCabecera({.xmax = 3, .bpl = 4}), {9, 8, 193, 200, 12}), paleta256())),
              nullptr);
    EXPECT_EQ(img->modo, MODO_VGA);
    EXPECT_EQ(img->colores, 256);
    EXPECT_EQ(img->paletaPropia, 1);
    EXPECT_EQ(img->bytes, 4);
    EXPECT_EQ(Bytes(&img->paleta[0][0], &img->paleta[0][0] + 768), paleta256());
    // The pixels are 9, 8, then 200 from the code 193, then 12. That 12 is also the byte before
    // the palette: the line needs a fourth pixel and takes it, while the palette is found by
    // counting back from the end of the file.
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{9, 8, 200, 12}}));
}

TEST_F(PCXFichero, ElAnchoYElAltoSonDeMinimoAMaximo) {
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .xmin = 10, .ymin = 5, .xmax = 19, .ymax = 7, .bpl = 2}), {})),
              nullptr);
    // 19 - 10 + 1 is 10 and 7 - 5 + 1 is 3. The file has no line data at all, and that alone does
    // not make the load fail.
    EXPECT_EQ(img->ancho, 10);
    EXPECT_EQ(img->alto, 3);
}

// The byte before the palette is 2, not 12, and the palette is accepted all the same. Only its
// place at the end of the file counts.
TEST_F(PCXFichero, PaletaDe256SinByte12TomaLosUltimos768) {
    ASSERT_NE(cargar(unir(unir(bytesCabecera({.xmax = 1, .bpl = 2}), {1, 2}), paleta256())), nullptr);
    EXPECT_EQ(Bytes(&img->paleta[0][0], &img->paleta[0][0] + 768), paleta256());
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{1, 2}}));
}

// Three codes are told apart: 3 for a file too short for its header or palette, 6 for a header
// that the loader does not handle, 2 for a line that does not fit in 1024 bytes.
TEST_F(PCXFichero, ErroresDeLectura) {
    // Sizes are judged as signed 16-bit numbers: 65535 + 1 wraps to 0, and 40001 becomes -25535.
    // The line limit applies to what is stored: 2056 pixels take 257 bytes per plane, and four
    // planes make 1028. With 8 bits, a width of 5000 is too much even if the header gives 4 bytes
    // per line. The refused 8-bit variants carry a full palette, so their error cannot come from a
    // short one.
    const struct {
        const char* caso;
        Bytes datos;
        int16_t error;
    } casos[] = {
        {"header shorter than 128 bytes", Bytes(100, 10), 3},
        {"empty file", {}, 3},
        {"first byte not 10", bytesCabecera({.fabricante = 11}), 6},
        {"1 bit, 2 planes", bytesCabecera({.bits = 1, .planos = 2}), 6},
        {"1 bit, 3 planes", bytesCabecera({.bits = 1, .planos = 3}), 6},
        {"8 bits, 4 planes", unir(bytesCabecera({.planos = 4}), paleta256()), 6},
        {"8 bits, 3 planes", unir(bytesCabecera({.planos = 3}), paleta256()), 6},
        {"2 bits, 1 plane", bytesCabecera({.bits = 2}), 6},
        {"4 bits, 1 plane", bytesCabecera({.bits = 4}), 6},
        {"no planes", bytesCabecera({.bits = 1, .planos = 0}), 6},
        {"256-colour palette short", unir(bytesCabecera({}), Bytes(100, 0)), 3},
        {"xmax below xmin", bytesCabecera({.bits = 1, .xmin = 10, .xmax = 5}), 6},
        {"ymax below ymin", bytesCabecera({.bits = 1, .ymin = 3, .ymax = 2}), 6},
        {"width of 65536 wraps to 0", bytesCabecera({.bits = 1, .xmin = 0, .xmax = 65535}), 6},
        {"width of 40001 is negative", bytesCabecera({.bits = 1, .xmax = 40000, .bpl = 5001}), 6},
        {"no bytes per line", bytesCabecera({.bits = 1, .bpl = 0}), 6},
        {"8-bit line over 1024 bytes", unir(bytesCabecera({.xmax = 1024, .bpl = 1026}), paleta256()), 2},
        {"8-bit width over 1024, short bpl", unir(bytesCabecera({.xmax = 4999, .bpl = 4}), paleta256()), 2},
        {"1-bit bpl 65535", bytesCabecera({.bits = 1, .bpl = 65535}), 2},
        {"four planes of 2048+8 pixels", bytesCabecera({.bits = 1, .planos = 4, .xmax = 2055, .bpl = 258}), 2},
    };
    for (const auto& c : casos) {
        // Cleared for each case, so the code checked below was set by this load and not by the one
        // before.
        ERRORponer(0);
        EXPECT_EQ(cargar(c.datos), nullptr) << c.caso;
        EXPECT_EQ(codigoError, c.error) << c.caso;
    }
}

// The only load error here that does not depend on the file's contents, so it has its own test
// outside the table.
TEST_F(PCXFichero, FicheroQueNoExisteEsError5) {
    EXPECT_EQ(PCXcargar("C:\\NOHAY.PCX", nullptr), nullptr);
    EXPECT_EQ(codigoError, 5);
}

TEST_F(PCXFichero, LineasDeCuatroPlanosGuardanLoQueElAnchoPide) {
    // Width 5: one byte per plane; the file rounds each plane to 2 bytes and
    // the extra byte (0x77) is dropped, so the planes are where the layout
    // conversions look for them.
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .planos = 4, .xmax = 4, .ymax = 1, .bpl = 2}),
                          {0x80, 0x77, 0x40, 0x77, 0x20, 0x77, 0x10, 0x77,  //
                           193, 0xF8, 0x77, 0x00, 0x77, 193, 0xF8, 0x77, 0x08, 0x77})),
              nullptr);
    EXPECT_EQ(img->bytes, 4);
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{0x80, 0x40, 0x20, 0x10}, {0xF8, 0x00, 0xF8, 0x08}}));
    const Dibujo d = conformidad::deImagen(img);
    // Plane 0 holds the lowest bit of each index. In the first line each plane lights one pixel:
    // 1, 2, 4, 8, and the fifth stays 0. In the second, planes 0 and 2 are set for all five pixels
    // (1 + 4 = 5), and bit 0x08 of plane 3 adds 8 to the last, which gives 13.
    EXPECT_EQ(d.indices, (Bytes{1, 2, 4, 8, 0, 5, 5, 5, 5, 13}));
}

TEST_F(PCXFichero, UnaRachaQuePasaDeUnPlanoAOtroSeReparte) {
    // Width 8, bpl 2: a run of 4 covers plane 0 (byte kept, rounding byte
    // dropped) and plane 1.
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .planos = 4, .xmax = 7, .bpl = 2}), {196, 0x33, 7, 0, 9, 0})),
              nullptr);
    // A file line is 4 planes of 2 bytes: 33 33, 33 33, 7 0, 9 0. Runs are decoded over all 8
    // bytes without regard to planes, and then the first byte of each plane is kept.
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{0x33, 0x33, 7, 9}}));
}

TEST_F(PCXFichero, CabeceraConMenosBytesPorLineaDeLosQueElAnchoPide) {
    // Four planes of 20 pixels need 3 bytes each; the file gives 1: each
    // stored plane has that byte and zeros.
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .planos = 4, .xmax = 19, .bpl = 1}), {1, 2, 3, 4, 5})),
              nullptr);
    // Four planes of 3 bytes, from the width. The file advances by only 4 bytes per line, so the
    // fifth data byte, 5, is not part of the picture.
    EXPECT_EQ(img->bytes, 12);
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}}));

    // One plane of 8 bits, 10 pixels, 4 bytes per line: the line keeps the
    // width, the rest of each line is zero, and the next line starts after 4.
    ASSERT_NE(cargar(unir(unir(bytesCabecera({.xmax = 9, .ymax = 1, .bpl = 4}), {1, 2, 3, 4, 5, 6, 7, 8}),
                          paleta256())),
              nullptr);
    // The stored length comes from the width, 10, and not from the 4 of the header.
    EXPECT_EQ(img->bytes, 10);
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{1, 2, 3, 4, 0, 0, 0, 0, 0, 0}, {5, 6, 7, 8, 0, 0, 0, 0, 0, 0}}));

    // One plane of 1 bit, 20 pixels, 1 byte per line: 3 bytes kept.
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .xmax = 19, .bpl = 1}), {0x81})), nullptr);
    // 20 pixels need 3 bytes. The two that the file does not give are zero and not 255, because
    // the data is not cut: the header itself asks for just one byte.
    EXPECT_EQ(img->bytes, 3);
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{0x81, 0, 0}}));
}

TEST_F(PCXFichero, UnPlanoGuardaLosBytesPorLineaDelFichero) {
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .xmax = 4, .bpl = 2}), {193, 0xF8, 0x77})), nullptr);
    // Five pixels would fit in one byte, but a one-plane line keeps the 2 bytes that the file
    // gives, rounding byte included. Four-plane lines drop it, since there it would displace the
    // next plane.
    EXPECT_EQ(img->bytes, 2);
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{0xF8, 0x77}}));
}

TEST_F(PCXFichero, DatosCortadosSeLeenComo255) {
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .xmax = 15, .ymax = 2, .bpl = 2}), {0x12})), nullptr);
    // One byte of data for three lines of two: the rest of the first line and the two whole lines
    // after it are filler.
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{0x12, 255}, {255, 255}, {255, 255}}));
}

TEST_F(PCXFichero, TrasElFinDelFicheroLasLineasSonDe255) {
    // The file ends inside a run that the next line carries on; then only 255s.
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .xmax = 31, .ymax = 3, .bpl = 4}), {1, 2, 3, 192 + 62, 7})),
              nullptr);
    // The run has 62 sevens. One ends the first line, four fill the second, and the other 57 are
    // dropped, so the third line already reads past the end of the file.
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{1, 2, 3, 7}, {7, 7, 7, 7}, repetir(4, 255), repetir(4, 255)}));

    // A header of 32767 lines of four 65535-byte planes over a few bytes of
    // data: each stored plane keeps its first byte, every line past the data
    // is 255 there.
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .planos = 4, .xmax = 7, .ymax = 32766, .bpl = 65535}),
                          {0x11, 192 + 2, 0x22})),
              nullptr);
    // 32766 + 1 is the largest height that a signed 16-bit number holds. With 262140 bytes per
    // line, the header announces about 8.6 billion bytes.
    ASSERT_EQ(img->alto, 32767);
    ASSERT_EQ(img->bytes, 4);
    const auto todas = lineas();
    // The run of two 0x22 falls on bytes 1 and 2 of plane 0, which are not kept. The other planes
    // start after the data has ended.
    EXPECT_EQ(todas[0], (Bytes{0x11, 255, 255, 255}));
    // ASSERT stops at the first wrong line; EXPECT could print thousands of failures.
    for (size_t fila = 1; fila < todas.size(); ++fila) ASSERT_EQ(todas[fila], repetir(4, 255)) << fila;
}

TEST_F(PCXFichero, LaRachaPendienteNoLlegaALaImagenSiguiente) {
    // The first file's only line ends 62 bytes into a run of 63.
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .xmax = 7, .bpl = 1}), {255, 0x0F})), nullptr);
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{0x0F}}));
    ASSERT_NE(cargar(unir(bytesCabecera({.bits = 1, .xmax = 7, .bpl = 1}), {0x01})), nullptr);
    // A pending run that survived the first load would put 0x0F here in place of the file's own
    // byte.
    EXPECT_EQ(lineas(), (std::vector<Bytes>{{0x01}}));
}

// --- Saving -----------------------------------------------------------------------------------

uint16_t campo16(const Bytes& f, size_t en) { return static_cast<uint16_t>(f[en] | f[en + 1] << 8); }

// Each picture starts in the 8-bit layout, so the variant follows from the number of colours
// alone: 2 gives one plane, 12 and 16 give four planes, 17 and 200 stay at 8 bits.
TEST_F(PCXFichero, LaVarianteGuardadaSigueAlNumeroDeColores) {
    const struct {
        int colores;
        uint8_t bits, planos;
        bool paletaFinal;
    } casos[] = {{12, 1, 4, false}, {2, 1, 1, false}, {200, 8, 1, true}, {16, 1, 4, false}, {17, 8, 1, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.colores);
        const Dibujo d = conformidad::generar(21, 3, c.colores);
        MEMliberar(img);
        img = conformidad::aImagen(d, MODO_VGA);
        ASSERT_NE(img, nullptr);
        // Saving with fewer bits needs the lines in another layout, and the caller's image must
        // not show it. The record is compared with this copy, and the lines with the drawing they
        // came from.
        const IMAGEN antes = *img;
        ASSERT_EQ(PCXsalvar("C:\\SAL.PCX", img), 1);
        EXPECT_EQ(codigoError, 0);

        EXPECT_EQ(std::memcmp(&antes, img, sizeof antes), 0) << "record changed";
        EXPECT_EQ(conformidad::deImagen(img).indices, d.indices) << "lines changed";

        const Bytes f = leer("SAL.PCX");
        ASSERT_GE(f.size(), 128u);
        EXPECT_EQ(f[3], c.bits);
        EXPECT_EQ(f[65], c.planos);
        const Bytes paletaCabecera(f.begin() + 16, f.begin() + 64);
        if (c.planos == 4)
            EXPECT_EQ(paletaCabecera, Bytes(&img->paleta[0][0], &img->paleta[0][0] + 48));
        else
            EXPECT_EQ(paletaCabecera, Bytes(48, 0));
        if (c.paletaFinal) {
            // Room for the header plus 769 bytes, the marker 12 and the 768 of the palette, so the
            // positions counted from the end stay inside the file.
            ASSERT_GE(f.size(), 128u + 769u);
            EXPECT_EQ(f[f.size() - 769], 12);
            EXPECT_EQ(Bytes(f.end() - 768, f.end()), Bytes(&img->paleta[0][0], &img->paleta[0][0] + 768));
        }
        // The file reads back as the same picture.
        IMAGEN* vuelta = PCXcargar("C:\\SAL.PCX", nullptr);
        ASSERT_NE(vuelta, nullptr);
        EXPECT_EQ(conformidad::deImagen(vuelta).indices, d.indices);
        MEMliberar(vuelta);
    }
}

// 37 pixels take 5 bytes in a 1-bit plane and 37 in 8 bits: the saver does not round bytes per
// line up to an even number. The corners are stored inclusive, so a picture of 37 by 6 ends at 36
// and 5.
TEST_F(PCXFichero, CamposDeLaCabeceraEscrita) {
    const struct {
        int16_t modo;
        int colores;
        uint8_t bits, planos;
        uint16_t bpl;
    } casos[] = {{MODO_MONO, 2, 1, 1, 5}, {MODO_EGA, 16, 1, 4, 5}, {MODO_VGA, 256, 8, 1, 37}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        MEMliberar(img);
        img = conformidad::aImagen(conformidad::generar(37, 6, c.colores), c.modo);
        ASSERT_NE(img, nullptr);
        ASSERT_EQ(PCXsalvar("C:\\CAB.PCX", img), 1);
        const Bytes f = leer("CAB.PCX");
        ASSERT_GE(f.size(), 128u);
        EXPECT_EQ(f[0], 10);
        EXPECT_EQ(f[1], 5);
        EXPECT_EQ(f[2], 1);
        EXPECT_EQ(f[3], c.bits);
        EXPECT_EQ(campo16(f, 4), 0);
        EXPECT_EQ(campo16(f, 6), 0);
        EXPECT_EQ(campo16(f, 8), 36);
        EXPECT_EQ(campo16(f, 10), 5);
        EXPECT_EQ(campo16(f, 12), 37);
        EXPECT_EQ(campo16(f, 14), 6);
        EXPECT_EQ(f[64], 0);
        EXPECT_EQ(f[65], c.planos);
        EXPECT_EQ(campo16(f, 66), c.bpl);
        EXPECT_EQ(campo16(f, 68), 2);
        EXPECT_EQ(Bytes(f.begin() + 70, f.begin() + 128), Bytes(58, 0));
        // The length is tested first so that a small file is not read before its start. The mono
        // and four-plane files stay below 769 bytes even at two bytes written per byte of line: at
        // most 188 and 368.
        EXPECT_EQ(f.size() >= 769 && f[f.size() - 769] == 12, c.modo == MODO_VGA);
    }
}

TEST_F(PCXFichero, NadaDeUnFicheroLeidoLlegaAlEscrito) {
    // A loaded header full of odd values, then a save: every field is rebuilt.
    Bytes h = bytesCabecera({.bits = 1, .xmin = 3, .ymin = 4, .xmax = 10, .ymax = 4, .bpl = 1});
    // Fills byte 64 alone; together with the next line it leaves the plane count and bytes per
    // line at 65 to 67 intact, so the file still loads.
    std::fill(h.begin() + 64, h.begin() + 65, 0x77);
    std::fill(h.begin() + 68, h.end(), 0x55);
    ASSERT_NE(cargar(unir(h, {0x12})), nullptr);
    ASSERT_EQ(PCXsalvar("C:\\OTRA.PCX", img), 1);
    const Bytes f = leer("OTRA.PCX");
    // The 48 palette bytes and byte 64 that follows them were nonzero in the file that was loaded.
    EXPECT_EQ(Bytes(f.begin() + 16, f.begin() + 65), Bytes(49, 0));
    EXPECT_EQ(Bytes(f.begin() + 70, f.begin() + 128), Bytes(58, 0));
    EXPECT_EQ(campo16(f, 4), 0);
}

struct CasoIdaVuelta {
    int16_t modo;
    int colores;
    int ancho, alto;
    // The layout after reading can differ from the one saved, because the saver picks the variant
    // by colours: an 8-bit image of 16 colours comes back with four planes.
    int16_t modoLeido;
};

// Takes the fixture's setup and adds GetParam. TestWithParam could not be used as the second base,
// because it is itself a Test, like the fixture.
class PCXIdaVuelta : public PCXFichero, public ::testing::WithParamInterface<CasoIdaVuelta> {};

TEST_P(PCXIdaVuelta, LaImagenGuardadaSeLeeIgual) {
    const CasoIdaVuelta c = GetParam();
    const Dibujo d = conformidad::generar(c.ancho, c.alto, c.colores, 3);
    img = conformidad::aImagen(d, c.modo);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(PCXsalvar("C:\\VUELTA.PCX", img), 1);
    IMAGEN* leida = PCXcargar("C:\\VUELTA.PCX", nullptr);
    ASSERT_NE(leida, nullptr);
    EXPECT_EQ(leida->modo, c.modoLeido);
    EXPECT_EQ(leida->ancho, c.ancho);
    EXPECT_EQ(leida->alto, c.alto);
    EXPECT_EQ(leida->bytes, conformidad::bytesLinea(c.modoLeido, c.ancho));
    const Dibujo vuelta = conformidad::deImagen(leida);
    EXPECT_EQ(vuelta.indices, d.indices);
    // A mono file brings no palette back, so there is nothing to compare. For the others, just the
    // entries that the drawing uses are checked.
    if (c.modoLeido != MODO_MONO) {
        for (int i = 0; i < c.colores; ++i)
            EXPECT_EQ(vuelta.paleta[static_cast<size_t>(i)], d.paleta[static_cast<size_t>(i)]) << i;
    }
    MEMliberar(leida);
}

// The widths sit around the byte limit (8 and 9) and around the longest run of one code (63 to
// 65). The two cases added at the end fill a line of 1024 bytes exactly: 8192 / 8 in one plane,
// and 2048 / 8 in each of four.
std::vector<CasoIdaVuelta> casosIdaVuelta() {
    std::vector<CasoIdaVuelta> casos;
    for (int ancho : {1, 5, 8, 9, 17, 63, 64, 65, 100, 640, 1024})
        for (int alto : {1, 7}) {
            casos.push_back({MODO_VGA, 256, ancho, alto, MODO_VGA});
            casos.push_back({MODO_VGA, 16, ancho, alto, MODO_EGA});
            casos.push_back({MODO_VGA, 2, ancho, alto, MODO_MONO});
            if (ancho <= 2048) casos.push_back({MODO_EGA, 16, ancho, alto, MODO_EGA});
            casos.push_back({MODO_MONO, 2, ancho, alto, MODO_MONO});
        }
    casos.push_back({MODO_MONO, 2, 8192, 2, MODO_MONO});
    casos.push_back({MODO_EGA, 16, 2048, 2, MODO_EGA});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Todas, PCXIdaVuelta, ::testing::ValuesIn(casosIdaVuelta()),
                         [](const auto& info) {
                             const CasoIdaVuelta& c = info.param;
                             return std::string(c.modo == MODO_MONO ? "mono" : c.modo == MODO_EGA ? "ega" : "vga") +
                                    std::to_string(c.colores) + "_" + std::to_string(c.ancho) + "x" +
                                    std::to_string(c.alto);
                         });

// A picture of 12 colours would normally be written with four planes, from a converted copy. When
// the copy cannot be had, the 8-bit lines are written as they are, and the error that the attempt
// raised must not reach the caller.
TEST_F(PCXFichero, SinCopiaPosibleSeGuardaEn8BitsSinDejarError) {
    // One extended-memory handle: the image holds it and the copy fails. Two:
    // the copy is made and its conversion fails.
    for (int handles : {1, 2}) {
        SCOPED_TRACE(handles);
        // Released before the memory is set up again, as the image of the previous round holds a
        // handle of the old setup.
        MEMliberar(img);
        pc::xms_configurar({.handles = handles});
        const Dibujo d = conformidad::generar(9, 2, 12);
        img = conformidad::aImagen(d, MODO_VGA);
        ASSERT_NE(img, nullptr);
        ERRORponer(0);
        ASSERT_EQ(PCXsalvar("C:\\OCHO.PCX", img), 1);
        EXPECT_EQ(codigoError, 0);
        const Bytes f = leer("OCHO.PCX");
        EXPECT_EQ(f[3], 8);
        EXPECT_EQ(f[65], 1);
        EXPECT_EQ(f[f.size() - 769], 12);
        EXPECT_EQ(conformidad::deImagen(img).indices, d.indices);
        // With a single handle, the saved file can be loaded only after the image has given its
        // handle back.
        MEMliberar(img);
        img = PCXcargar("C:\\OCHO.PCX", nullptr);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(conformidad::deImagen(img).indices, d.indices);
    }
}

TEST_F(PCXFichero, UnFicheroQueNoSePuedeAbrirEsError5) {
    img = conformidad::aImagen(conformidad::generar(8, 1, 2), MODO_MONO);
    // The folder NOHAY does not exist, so the file cannot be created. A null image, below, is a
    // different error and is reported as 1.
    EXPECT_EQ(PCXsalvar("C:\\NOHAY\\IMG.PCX", img), 0);
    EXPECT_EQ(codigoError, 5);
    EXPECT_EQ(PCXsalvar("C:\\X.PCX", nullptr), 0);
    EXPECT_EQ(codigoError, 1);
}

TEST_F(PCXFichero, UnaEscrituraFallidaEsError4YDejaElFicheroAnterior) {
    const Bytes anterior{1, 2, 3, 4, 5};
    img = conformidad::aImagen(conformidad::generar(640, 40, 256), MODO_VGA);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(PCXsalvar("C:\\COMPLETA.PCX", img), 1);
    const long largo = static_cast<long>(leer("COMPLETA.PCX").size());
    // Makes sure that the limits below fall where they are meant to: 2000 among the lines, and 400
    // bytes before the end inside the final 769.
    ASSERT_GT(largo, 128 + 2000 + 769);
    // Removed so that the directory listing in the loop shows VIEJA.PCX alone unless a save leaves
    // something behind.
    std::filesystem::remove(dir.camino("COMPLETA.PCX"));
    // The header refused, the header cut, the lines cut, the trailing
    // palette cut.
    for (long tras : {0L, 100L, 2000L, largo - 400}) {
        SCOPED_TRACE(tras);
        escribir("VIEJA.PCX", anterior);
        ERRORponer(0);
        pc::dos_fallar_escrituras_tras(tras);
        EXPECT_EQ(PCXsalvar("C:\\VIEJA.PCX", img), 0);
        // Lifted right after the save, so the limit applies to that one call and not to the rest
        // of the round.
        pc::dos_fallar_escrituras_tras(-1);
        EXPECT_EQ(codigoError, 4);
        EXPECT_EQ(leer("VIEJA.PCX"), anterior);
        EXPECT_EQ(dir.entradas(), std::vector<std::string>{"VIEJA.PCX"}) << "a temporary file was left";
    }
    // Without a failure the same save replaces the file.
    ASSERT_EQ(PCXsalvar("C:\\VIEJA.PCX", img), 1);
    EXPECT_EQ(static_cast<long>(leer("VIEJA.PCX").size()), largo);
    EXPECT_EQ(dir.entradas(), std::vector<std::string>{"VIEJA.PCX"});
}

TEST_F(PCXFichero, UnaEscrituraFallidaNoDejaFicheroNuevo) {
    img = conformidad::aImagen(conformidad::generar(200, 20, 16), MODO_EGA);
    ASSERT_NE(img, nullptr);
    // 200 bytes let the 128 of the header through and stop among the lines, when output has
    // already been produced.
    pc::dos_fallar_escrituras_tras(200);
    EXPECT_EQ(PCXsalvar("C:\\NUEVA.PCX", img), 0);
    EXPECT_EQ(codigoError, 4);
    // With no earlier file to keep, the directory has to end up empty: neither the destination nor
    // a temporary file remains.
    EXPECT_TRUE(dir.entradas().empty());
}

}  // namespace
