// The SDL front end's pure pieces: the window's scale, the 4:3 picture area
// with its borders, window points as screen coordinates, SDL keys as BIOS
// keys; and, without a display, the program's own "no VGA" ending.
#include <gtest/gtest.h>

#include <filesystem>

#include "comun/sesion.h"
#include "front/sdl/teclado.h"
#include "front/sdl/vista.h"

namespace frente {
namespace {

TEST(Vista, EscalaEnteraQueCabe) {
    struct Caso {
        int ancho, alto, escala;
    };
    const Caso casos[] = {
        {1920, 1080, 2}, {1920, 1200, 2}, {2560, 1440, 3}, {3840, 2160, 4}, {1280, 1024, 2},
        {1280, 959, 1},  {1279, 1024, 1}, {640, 480, 1},   {320, 200, 1},   {0, 0, 1},
    };
    for (const auto& c : casos) EXPECT_EQ(escala_ventana(c.ancho, c.alto), c.escala) << c.ancho << "x" << c.alto;
}

TEST(Vista, EscalaPedida) {
    EXPECT_EQ(escala_pedida("1"), 1);
    EXPECT_EQ(escala_pedida("3"), 3);
    EXPECT_EQ(escala_pedida("16"), 16);
    for (const char* malo : {"", "0", "17", "-2", "2x", " 2", "dos"}) EXPECT_FALSE(escala_pedida(malo)) << malo;
    EXPECT_FALSE(escala_pedida(nullptr));
}

TEST(Vista, AreaCuatroTercios) {
    struct Caso {
        int ancho, alto;
        Area a;
    };
    const Caso casos[] = {
        {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}},  // borders left and right
        {1280, 1024, {0, 32, 1280, 960}},    // borders above and below
        {641, 480, {0, 0, 640, 480}},
    };
    for (const auto& c : casos) {
        Area a = area_monitor(c.ancho, c.alto);
        EXPECT_EQ(a.x, c.a.x) << c.ancho << "x" << c.alto;
        EXPECT_EQ(a.y, c.a.y) << c.ancho << "x" << c.alto;
        EXPECT_EQ(a.ancho, c.a.ancho) << c.ancho << "x" << c.alto;
        EXPECT_EQ(a.alto, c.a.alto) << c.ancho << "x" << c.alto;
    }
}

TEST(Vista, PuntosDeLaVentanaEnLaPantalla) {
    struct Caso {
        Area a;
        int x, y, px, py;
    };
    const Caso casos[] = {
        {{0, 0, 640, 480}, 600, 440, 600, 440},
        {{0, 0, 1280, 960}, 1200, 880, 600, 440},
        {{0, 0, 1280, 960}, 1201, 881, 600, 440},
        {{0, 0, 1280, 960}, 1279, 959, 639, 479},
        {{240, 0, 1440, 1080}, 240, 0, 0, 0},
        {{240, 0, 1440, 1080}, 1679, 1079, 639, 479},
        {{240, 0, 1440, 1080}, 960, 540, 320, 240},
        {{240, 0, 1440, 1080}, 10, 540, 0, 240},      // left border
        {{240, 0, 1440, 1080}, 1900, 540, 639, 240},  // right border
        {{0, 32, 1280, 960}, 640, 5, 320, 0},         // top border
        {{0, 32, 1280, 960}, 640, 1000, 320, 479},    // bottom border
    };
    for (const auto& c : casos) {
        int px = -1, py = -1;
        a_pantalla(c.a, c.x, c.y, px, py);
        EXPECT_EQ(px, c.px) << c.x << "," << c.y;
        EXPECT_EQ(py, c.py) << c.x << "," << c.y;
    }
}

TEST(Vista, IdaYVueltaDeLosPuntos) {
    for (Area a : {Area{0, 0, 640, 480}, Area{0, 0, 1920, 1440}, Area{240, 0, 1440, 1080}, Area{3, 7, 800, 600}}) {
        for (auto [px, py] : {std::pair{0, 0}, {639, 479}, {560, 425}, {123, 321}}) {
            int x = 0, y = 0, vx = 0, vy = 0;
            a_superficie(a, px, py, x, y);
            a_pantalla(a, x, y, vx, vy);
            EXPECT_EQ(vx, px);
            EXPECT_EQ(vy, py);
        }
    }
}

TEST(TecladoSdl, TeclasSinCaracter) {
    struct Caso {
        SDL_Keycode tecla;
        uint16_t mod;
        int codigo;
    };
    const Caso casos[] = {
        {SDLK_ESCAPE, 0, 27},       {SDLK_RETURN, 0, 13},      {SDLK_KP_ENTER, 0, 13},
        {SDLK_BACKSPACE, 0, 8},     {SDLK_UP, 0, 328},         {SDLK_DOWN, 0, 336},
        {SDLK_LEFT, 0, 331},        {SDLK_RIGHT, 0, 333},      {SDLK_HOME, 0, 327},
        {SDLK_END, 0, 335},         {SDLK_PAGEUP, 0, 329},     {SDLK_PAGEDOWN, 0, 337},
        {SDLK_INSERT, 0, 338},      {SDLK_DELETE, 0, 339},     {SDLK_F1, 0, 315},
        {SDLK_F10, 0, 324},         {SDLK_F11, 0, 0},          {SDLK_a, 0, 0},
        {SDLK_SPACE, 0, 0},         {SDLK_KP_8, 0, 328},       {SDLK_KP_8, KMOD_NUM, 0},
        {SDLK_KP_PERIOD, 0, 339},   {SDLK_KP_0, KMOD_NUM, 0},  {SDLK_LSHIFT, 0, 0},
        {SDLK_UP, KMOD_NUM, 328},
    };
    for (const auto& c : casos) EXPECT_EQ(codigo_sdl(c.tecla, c.mod), c.codigo) << SDL_GetKeyName(c.tecla);
}

TEST(TecladoSdl, TextoEnCp850) {
    EXPECT_EQ(teclas_texto("a"), (std::vector<uint16_t>{0x61}));
    EXPECT_EQ(teclas_texto("A b"), (std::vector<uint16_t>{0x41, 0x20, 0x62}));
    EXPECT_EQ(teclas_texto("\xC3\xB1\xC3\xA9"), (std::vector<uint16_t>{0xA4, 0x82}));  // ñ é
    EXPECT_EQ(teclas_texto("\xE2\x82\xAC" "x"), (std::vector<uint16_t>{0x78}));        // € dropped
    EXPECT_EQ(teclas_texto("\t"), (std::vector<uint16_t>{}));
    EXPECT_EQ(teclas_texto(""), (std::vector<uint16_t>{}));
}

// Without X or Wayland SDL finds no display: the machine has no VGA and the
// program says so, exit status 1.
TEST(SinPantalla, ZurkDiceQueFaltaLaVga) {
    const std::string zurk = ZURK_BINARIOS "/front/sdl/zurk";
    if (!std::filesystem::exists(zurk)) GTEST_SKIP() << "zurk (SDL) is not built";
    prueba::Sesion s;
    // On a machine with a graphics card SDL could take over the console
    // through its KMS/DRM driver; there it is kept to X11, which finds no display.
    if (std::filesystem::exists("/dev/dri")) s.entorno = {"SDL_VIDEODRIVER=x11"};
    auto r = s.ejecutar_programa({zurk}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(r.estado, 1) << r.errores;
    EXPECT_NE(r.salida.find("\nError: VGA requerida"), std::string::npos) << r.salida;
}

}  // namespace
}  // namespace frente
