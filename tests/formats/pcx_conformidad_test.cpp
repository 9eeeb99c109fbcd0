// PCX against independent tools from Debian: files written by netpbm's
// ppmtopcx and ImageMagick's convert load pixel for pixel as the tools
// themselves decode them, and files written here decode in pcxtoppm and
// convert to the image that was saved.
//
// Where the tools part ways:
// - A one-plane 1-bit file with an all-zero header palette (what the saver
//   writes: packed-bit images have no palette of their own) is shown by
//   pcxtoppm with bit 1 white and by ImageMagick with bit 1 black. The
//   format's rule here is bit 1 white, so pcxtoppm sides with it and
//   ImageMagick's picture is the inverse.
// - The header palette of a one-plane 1-bit file is not part of the image:
//   those files load as packed bits with no palette of their own, whatever
//   colours the tools show for them; only the pixel indices are compared.
// - ImageMagick writes PCX either as 8 bits with a palette or as 24-bit
//   three-plane files; "-type Bilevel" still gives the 24-bit kind, which the
//   loader refuses like every variant outside its table. netpbm has no
//   pbmtopcx: ppmtopcx takes PBM input and writes the 1-bit kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comun/conformidad.h"
#include "formats/pcx.h"

namespace {

using namespace conformidad;

const Formato PCX{"PCX", ".PCX", PCXcargar, PCXsalvar};

const std::string PPMTOPCX = "/usr/bin/ppmtopcx";
const std::string PCXTOPPM = "/usr/bin/pcxtoppm";
// The full path: another "convert" may come first in PATH.
const std::string CONVERT = "/usr/bin/convert";

const Decodificador NETPBM{"pcxtoppm", {PCXTOPPM, "{entrada}"}};
const Decodificador IMAGEMAGICK{"convert", {CONVERT, "{entrada}", "-depth", "8", "ppm:-"}};

bool hayHerramientas() { return hayHerramienta(PPMTOPCX) && hayHerramienta(PCXTOPPM) && hayHerramienta(CONVERT); }

constexpr int anchos[] = {1, 5, 17, 33, 100, 640};
constexpr int altos[] = {1, 3, 7};

std::string nombreModo(int16_t modo) { return modo == MODO_MONO ? "mono" : modo == MODO_EGA ? "ega" : "vga"; }

// The same picture with indices 0 and 1 swapped: a packed-bit image as
// ImageMagick shows it.
Dibujo invertido(Dibujo d) {
    for (uint8_t& i : d.indices) i = static_cast<uint8_t>(i ^ 1);
    return d;
}

// --- Files from the tools, loaded here ------------------------------------------------

struct CasoCodificador {
    const char* nombre;
    Codificador codificador;
    int colores;
    int16_t modo;  // layout the file loads as
};

const CasoCodificador codificadores[] = {
    {"ppmtopcx_pbm", {"ppmtopcx", TipoPNM::PBM, {PPMTOPCX, "{entrada}"}}, 2, MODO_MONO},
    {"ppmtopcx_2colores", {"ppmtopcx", TipoPNM::PPM, {PPMTOPCX, "{entrada}"}}, 2, MODO_MONO},
    {"ppmtopcx_4planos", {"ppmtopcx -planes=4", TipoPNM::PPM, {PPMTOPCX, "-planes=4", "{entrada}"}}, 16, MODO_EGA},
    {"ppmtopcx_4planos_5colores",
     {"ppmtopcx -planes=4", TipoPNM::PPM, {PPMTOPCX, "-planes=4", "{entrada}"}}, 5, MODO_EGA},
    {"ppmtopcx_8bit", {"ppmtopcx -8bit", TipoPNM::PPM, {PPMTOPCX, "-8bit", "{entrada}"}}, 256, MODO_VGA},
    {"ppmtopcx_8bit_16colores", {"ppmtopcx -8bit", TipoPNM::PPM, {PPMTOPCX, "-8bit", "{entrada}"}}, 16, MODO_VGA},
    {"ppmtopcx_8bit_2colores", {"ppmtopcx -8bit", TipoPNM::PPM, {PPMTOPCX, "-8bit", "{entrada}"}}, 2, MODO_VGA},
    {"convert_palette", {"convert -type Palette", TipoPNM::PPM, {CONVERT, "{entrada}", "-type", "Palette", "pcx:-"}},
     256, MODO_VGA},
    {"convert_colors16", {"convert -colors 16", TipoPNM::PPM, {CONVERT, "{entrada}", "+dither", "-colors", "16", "pcx:-"}},
     16, MODO_VGA},
};

struct CasoCarga {
    const CasoCodificador* caso;
    int ancho, alto;
};

class PCXdeHerramientas : public ::testing::TestWithParam<CasoCarga> {};

TEST_P(PCXdeHerramientas, SeCargaComoLasHerramientasLoDecodifican) {
    if (!hayHerramientas()) GTEST_SKIP() << "netpbm or ImageMagick missing";
    const CasoCarga c = GetParam();
    Banco banco(PCX);
    ASSERT_TRUE(banco.valido());
    const Dibujo origen = generar(c.ancho, c.alto, c.caso->colores, 11);
    std::string motivo;
    IMAGEN* img = banco.cargarCodificado(c.caso->codificador, origen, motivo);
    ASSERT_NE(img, nullptr) << motivo;
    EXPECT_EQ(img->modo, c.caso->modo);
    EXPECT_EQ(img->ancho, c.ancho);
    EXPECT_EQ(img->alto, c.alto);
    const Dibujo leido = deImagen(img);
    img = MEMliberar(img);

    // As indices: the file's, under the encoder's own palette order.
    EXPECT_EQ(compararIndices(origen, leido), "");
    for (const Decodificador& dec : {NETPBM, IMAGEMAGICK}) {
        SCOPED_TRACE(dec.nombre);
        const auto raster = decodificar(dec, banco.rutaHost("ENTRADA"), banco.dir(), motivo);
        ASSERT_TRUE(raster) << motivo;
        // As colours: each pixel's palette entry is what the tool shows.
        if (c.caso->modo != MODO_MONO)
            EXPECT_EQ(compararColores(leido, *raster), "");
        else
            EXPECT_EQ(compararIndicesColores(leido, *raster), "");
    }
}

std::vector<CasoCarga> casosCarga() {
    std::vector<CasoCarga> casos;
    for (const CasoCodificador& cod : codificadores)
        for (int ancho : anchos)
            for (int alto : altos) casos.push_back({&cod, ancho, alto});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Herramientas, PCXdeHerramientas, ::testing::ValuesIn(casosCarga()), [](const auto& info) {
    return std::string(info.param.caso->nombre) + "_" + std::to_string(info.param.ancho) + "x" +
           std::to_string(info.param.alto);
});

// Variants outside the loader's table, as the tools write them.
struct CasoRechazo {
    const char* nombre;
    Codificador codificador;
    int colores;
};

const CasoRechazo rechazos[] = {
    {"dos_planos", {"ppmtopcx", TipoPNM::PPM, {PPMTOPCX, "{entrada}"}}, 4},
    {"tres_planos", {"ppmtopcx", TipoPNM::PPM, {PPMTOPCX, "{entrada}"}}, 8},
    {"4_bits_empaquetados", {"ppmtopcx -packed", TipoPNM::PPM, {PPMTOPCX, "-packed", "{entrada}"}}, 16},
    {"2_bits_empaquetados", {"ppmtopcx -packed", TipoPNM::PPM, {PPMTOPCX, "-packed", "{entrada}"}}, 4},
    {"24_bits", {"ppmtopcx -24bit", TipoPNM::PPM, {PPMTOPCX, "-24bit", "{entrada}"}}, 16},
    {"convert_bilevel", {"convert -type Bilevel", TipoPNM::PBM, {CONVERT, "{entrada}", "-type", "Bilevel", "pcx:-"}}, 2},
    {"convert_truecolor", {"convert -type TrueColor", TipoPNM::PPM, {CONVERT, "{entrada}", "-type", "TrueColor", "pcx:-"}},
     256},
};

class PCXrechazado : public ::testing::TestWithParam<CasoRechazo> {};

TEST_P(PCXrechazado, EsFormatoNoTratado) {
    if (!hayHerramientas()) GTEST_SKIP() << "netpbm or ImageMagick missing";
    Banco banco(PCX);
    ASSERT_TRUE(banco.valido());
    std::string motivo;
    IMAGEN* img = banco.cargarCodificado(GetParam().codificador, generar(17, 3, GetParam().colores), motivo);
    EXPECT_EQ(img, nullptr);
    EXPECT_EQ(codigoError, 6) << motivo;
    MEMliberar(img);
}

INSTANTIATE_TEST_SUITE_P(Herramientas, PCXrechazado, ::testing::ValuesIn(rechazos),
                         [](const auto& info) { return std::string(info.param.nombre); });

// --- Files written here, read by the tools ------------------------------------------------

struct CasoSalvado {
    int16_t modo;
    int colores;
    int ancho, alto;
};

class PCXparaHerramientas : public ::testing::TestWithParam<CasoSalvado> {};

TEST_P(PCXparaHerramientas, LasHerramientasLeenLaImagenGuardada) {
    if (!hayHerramientas()) GTEST_SKIP() << "netpbm or ImageMagick missing";
    const CasoSalvado c = GetParam();
    Banco banco(PCX);
    ASSERT_TRUE(banco.valido());
    const Dibujo origen = generar(c.ancho, c.alto, c.colores, 5);
    IMAGEN* img = aImagen(origen, c.modo);
    ASSERT_NE(img, nullptr);
    const std::string fichero = banco.salvar(img);
    img = MEMliberar(img);
    ASSERT_NE(fichero, "") << "error " << codigoError;

    // What the file says by the format's rules: read back here.
    IMAGEN* vuelta = banco.cargar();
    ASSERT_NE(vuelta, nullptr) << "error " << codigoError;
    const Dibujo leido = deImagen(vuelta);
    const bool mono = vuelta->modo == MODO_MONO;
    MEMliberar(vuelta);
    EXPECT_EQ(leido.indices, origen.indices);

    for (const Decodificador& dec : {NETPBM, IMAGEMAGICK}) {
        SCOPED_TRACE(dec.nombre);
        std::string motivo;
        const auto raster = decodificar(dec, fichero, banco.dir(), motivo);
        ASSERT_TRUE(raster) << motivo;
        if (!mono) {
            EXPECT_EQ(compararColores(origen, *raster), "");
            EXPECT_EQ(compararColores(leido, *raster), "");
        } else if (dec.nombre == NETPBM.nombre) {
            EXPECT_EQ(compararColores(leido, *raster), "");
        } else {
            EXPECT_EQ(compararColores(invertido(leido), *raster), "");
        }
    }
}

std::vector<CasoSalvado> casosSalvado() {
    const struct {
        int16_t modo;
        int colores;
    } clases[] = {{MODO_MONO, 2}, {MODO_EGA, 16}, {MODO_EGA, 5}, {MODO_VGA, 256},
                  {MODO_VGA, 16}, {MODO_VGA, 12}, {MODO_VGA, 2}};
    std::vector<CasoSalvado> casos;
    for (const auto& clase : clases)
        for (int ancho : anchos)
            for (int alto : altos) casos.push_back({clase.modo, clase.colores, ancho, alto});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Herramientas, PCXparaHerramientas, ::testing::ValuesIn(casosSalvado()), [](const auto& info) {
    const CasoSalvado& c = info.param;
    return nombreModo(c.modo) + std::to_string(c.colores) + "_" + std::to_string(c.ancho) + "x" +
           std::to_string(c.alto);
});

}  // namespace
