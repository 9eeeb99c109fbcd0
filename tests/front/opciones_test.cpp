// The command line of zurk-headless.
#include "front/headless/opciones.h"

#include <gtest/gtest.h>

#include <vector>

namespace frente {
namespace {

// The vector parameter lets each test write its arguments as a braced list. The program name is
// not among them: the first element is already an option or the script.
bool leer(std::vector<const char*> args, OpcionesHeadless& o, std::string& error) {
    return leer_opciones(args, o, error);
}

TEST(Opciones, SoloElGuion) {
    OpcionesHeadless o;
    std::string error;
    ASSERT_TRUE(leer({"s.txt"}, o, error));
    EXPECT_EQ(o.guion, "s.txt");
    EXPECT_EQ(o.fotos, ".");
    EXPECT_EQ(o.registro, "");
    EXPECT_TRUE(o.pc.vga);
    EXPECT_TRUE(o.pc.raton);
    // Unset is kept apart from 0, so a size not given on the command line can be told from an
    // explicit "0".
    EXPECT_FALSE(o.pc.paginas_ems.has_value());
    EXPECT_FALSE(o.pc.kb_xms.has_value());
}

TEST(Opciones, TodasEnCualquierOrden) {
    OpcionesHeadless o;
    std::string error;
    ASSERT_TRUE(leer({"--no-vga", "--shots", "f", "s.txt", "--ems-pages", "0", "--log", "r.log", "--no-mouse",
                      "--xms-kb", "65535"},
                     o, error))
        << error;
    EXPECT_EQ(o.guion, "s.txt");
    EXPECT_EQ(o.fotos, "f");
    EXPECT_EQ(o.registro, "r.log");
    EXPECT_FALSE(o.pc.vga);
    EXPECT_FALSE(o.pc.raton);
    // An empty optional does not equal 0, so this also proves that the option was stored.
    EXPECT_EQ(o.pc.paginas_ems, 0);
    EXPECT_EQ(o.pc.kb_xms, 65535);
}

TEST(Opciones, LineasDeOrdenesMalas) {
    // The script is required and may be given once, an option at the end lacks its value, and
    // numbers must be whole and within 0 to 65535.
    const std::vector<std::vector<const char*>> casos = {
        {},
        {"--shots", "f"},
        {"s.txt", "--log"},
        {"a.txt", "b.txt"},
        {"--ems-pages", "-1", "s.txt"},
        {"--ems-pages", "65536", "s.txt"},
        {"--xms-kb", "12k", "s.txt"},
        {"--xms-kb", "", "s.txt"},
        {"--mouse", "s.txt"},
        {"-v", "s.txt"},
    };
    for (const auto& args : casos) {
        OpcionesHeadless o;
        std::string error;
        // The empty case has no args[0] to print.
        EXPECT_FALSE(leer(args, o, error)) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace frente
