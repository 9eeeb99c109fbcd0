// The headless runner with the whole program: exit statuses, start-up
// failures, shots, the log, input reaching the program, the virtual clock,
// and the end of the script leaving no temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "comun/sesion.h"

namespace {

using prueba::Sesion;

constexpr std::array<int, 3> GRIS_CLARO = {170, 170, 170};
constexpr std::array<int, 3> AZUL_CLARO = {85, 85, 255};

TEST(Runner, UnGuionVacioAcabaConTres) {
    Sesion s;
    auto r = s.ejecutar("");
    EXPECT_EQ(r.estado, 3);
    EXPECT_EQ(r.errores, "");
    r = s.ejecutar("# only comments\n\n   \n");
    EXPECT_EQ(r.estado, 3);
}

// A run with the runner's option that takes away a device the program needs:
// the program prints the message, ends with 1 and leaves no shot.
void sin_dispositivo(const std::string& opcion, const std::string& mensaje) {
    Sesion s;
    auto r = s.ejecutar("shot nunca\n", {opcion});
    EXPECT_EQ(r.estado, 1);
    EXPECT_NE(r.salida.find(mensaje), std::string::npos) << r.salida;
    EXPECT_FALSE(s.foto("nunca").has_value());
}

TEST(Runner, SinVgaElProgramaLoDiceYAcabaConUno) {
    sin_dispositivo("--no-vga", "\nError: VGA requerida");
}

TEST(Runner, SinRatonElProgramaLoDiceEnUtf8YAcabaConUno) {
    sin_dispositivo("--no-mouse", "\nRat\xC3\xB3n no instalado\n");
}

TEST(Runner, FotoDeLaPantallaPrincipal) {
    Sesion s;
    auto r = s.ejecutar("shot inicio\n");
    EXPECT_EQ(r.estado, 3);
    auto png = s.foto("inicio");
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->ancho, 640);
    EXPECT_EQ(png->alto, 480);
    EXPECT_EQ(png->pixel(0, 0), GRIS_CLARO);
}

// Esc, a click on "Salir" and a longer hold on it all open the exit box,
// whose "ACEPTAR" face is light blue; nothing is there before.
TEST(Runner, LaEntradaLlegaAlPrograma) {
    const char* entradas[] = {"key Esc", "key 27", "click 600 440", "hold 600 440 left 3"};
    for (const char* entrada : entradas) {
        SCOPED_TRACE(entrada);
        Sesion s;
        auto r = s.ejecutar(std::string("shot antes\n") + entrada + "\nshot despues\n");
        EXPECT_EQ(r.estado, 3);
        auto antes = s.foto("antes");
        auto despues = s.foto("despues");
        ASSERT_TRUE(antes && despues);
        EXPECT_EQ(antes->pixel(555, 355), GRIS_CLARO);
        EXPECT_EQ(despues->pixel(555, 355), AZUL_CLARO);
    }
}

// "Salir" then "ACEPTAR": the program ends with its own status before the
// rest of the script is applied.
TEST(Runner, ElProgramaAcabaAntesQueElGuion) {
    Sesion s;
    auto r = s.ejecutar("click 600 440\nclick 590 360\nshot despues\nkey Esc\n");
    EXPECT_EQ(r.estado, 0);
    EXPECT_FALSE(s.foto("despues").has_value());
}

TEST(Runner, ElRegistroAnotaEstadoErrorYCampana) {
    Sesion s;
    auto r = s.ejecutar("click 100 410\nwait 2\n");  // "Ver" with no image
    EXPECT_EQ(r.estado, 3);
    EXPECT_TRUE(r.en_registro("bell"));
    EXPECT_TRUE(r.en_registro("estado: Error:No hay imagen cargada"));
    EXPECT_TRUE(std::any_of(r.registro.begin(), r.registro.end(),
                            [](const std::string& l) { return l.starts_with("error: "); }));
}

TEST(Runner, ElRegistroSeAnade) {
    Sesion s;
    auto registro = s.raiz() / "anterior.log";
    std::ofstream(registro) << "anterior\n";
    std::ofstream(s.raiz() / "g.txt") << "click 100 410\n";
    auto r = s.ejecutar_programa({prueba::ZURK_HEADLESS, "--log", registro.string(), (s.raiz() / "g.txt").string()});
    EXPECT_EQ(r.estado, 3);
    std::ifstream f(registro);
    std::string primera, segunda;
    std::getline(f, primera);
    std::getline(f, segunda);
    EXPECT_EQ(primera, "anterior");
    EXPECT_EQ(segunda, "error: No hay imagen cargada");
}

// Ten minutes of polls in virtual time: a real clock would outlast the
// session's two-minute limit.
TEST(Runner, ElRelojEsVirtual) {
    Sesion s;
    auto r = s.ejecutar("wait 6000\nshot fin\n");
    EXPECT_EQ(r.estado, 3);
    EXPECT_TRUE(s.foto("fin").has_value());
}

// A 16 x 8 PCX of 256 colours: colour 1 (blue) in the left 8 x 8, colour 0 (red) elsewhere.
void escribir_pcx(const std::filesystem::path& ruta) {
    std::array<uint8_t, 128> cabecera{};
    cabecera[0] = 10;  // manufacturer
    cabecera[1] = 5;   // version
    cabecera[2] = 1;   // RLE
    cabecera[3] = 8;   // bits per pixel
    cabecera[8] = 15;  // xmax
    cabecera[10] = 7;  // ymax
    cabecera[65] = 1;  // planes
    cabecera[66] = 16; // bytes per line
    cabecera[68] = 1;  // colour palette
    std::ofstream f(ruta, std::ios::binary);
    f.write(reinterpret_cast<const char*>(cabecera.data()), cabecera.size());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) f.put(x < 8 ? 1 : 0);
    std::array<uint8_t, 769> paleta{};
    paleta[0] = 0x0C;
    paleta[1] = 255;  // colour 0 red
    paleta[6] = 255;  // colour 1 blue
    f.write(reinterpret_cast<const char*>(paleta.data()), paleta.size());
}

// The image lives in the disk store; the script runs out while the viewer
// shows it (320 x 200 in mode 13h), and the temporary file goes with the run.
TEST(Runner, ElFinDelGuionNoDejaTemporales) {
    Sesion s;
    auto temporales = s.raiz() / "tmp";
    std::filesystem::create_directory(temporales);
    s.entorno = {"TMPDIR=" + temporales.string()};
    escribir_pcx(s.unidad() / "IMG.PCX");
    auto r = s.ejecutar(
        "click 360 440\n"  // "Memoria"
        "click 570 205\n"  // "Virtual (VMS)"
        "click 100 70\n"   // the file name field, holding C:\*.PCX
        "key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
        "type IMG.PCX\nkey Enter\n"
        "click 40 410\n"   // "Cargar"
        "shot visor\n");
    EXPECT_EQ(r.estado, 3);
    EXPECT_TRUE(r.en_registro("estado: Cargando C:\\IMG.PCX"));
    auto visor = s.foto("visor");
    ASSERT_TRUE(visor.has_value());
    EXPECT_EQ(visor->ancho, 320);
    EXPECT_EQ(visor->alto, 200);
    EXPECT_EQ(visor->pixel(0, 0), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(visor->pixel(12, 0), (std::array<int, 3>{255, 0, 0}));
    EXPECT_TRUE(std::filesystem::is_empty(temporales));
}

}  // namespace
