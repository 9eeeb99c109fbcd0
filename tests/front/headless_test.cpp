// zurk-headless refuses a wrong command line or script before the program
// starts: exit status 2, the fault on stderr, nothing run.
#include <gtest/gtest.h>

#include "comun/sesion.h"

namespace {

TEST(Headless, UnaLineaQueNoSeEntiendeParaAntesDeEmpezar) {
    const std::pair<const char*, const char*> casos[] = {
        {"key Esc\nclick 700 10\n", ":2: not understood: click 700 10"},
        {"# comment\n\nwait 1\nshot ../x\n", ":4: not understood: shot ../x"},
        {"type \xE2\x82\xAC\r\n", ":1: not understood: type \xE2\x82\xAC"},
        {"key Esc\nkey Enter\nhold 1 2\n", ":3: not understood: hold 1 2"},
        {"jump 3\n", ":1: not understood: jump 3"},
    };
    for (auto [guion, mensaje] : casos) {
        prueba::Sesion s;
        auto r = s.ejecutar(guion);
        EXPECT_EQ(r.estado, 2) << guion;
        // Searched as a substring, so whatever the message puts before the line number is left
        // open.
        EXPECT_NE(r.errores.find(mensaje), std::string::npos) << r.errores;
        EXPECT_EQ(r.salida, "") << "the program did not start";
        EXPECT_TRUE(r.registro.empty());
    }
}

TEST(Headless, UnaLineaDeOrdenesMalaDaElUso) {
    // In turn: no script named, a page count that is not a number, and an unknown option.
    const std::vector<std::vector<std::string>> casos = {
        {},
        {"--ems-pages", "lots"},
        {"--what"},
    };
    for (const auto& args : casos) {
        prueba::Sesion s;
        // ejecutar_programa takes the full argument vector, program path first, so the test can
        // leave out the script that ejecutar supplies.
        std::vector<std::string> argv = {prueba::ZURK_HEADLESS};
        argv.insert(argv.end(), args.begin(), args.end());
        auto r = s.ejecutar_programa(argv);
        EXPECT_EQ(r.estado, 2);
        EXPECT_NE(r.errores.find("usage: zurk-headless"), std::string::npos) << r.errores;
    }
}

TEST(Headless, SinGuionNiCarpetaDeFotos) {
    prueba::Sesion s;
    auto r = s.ejecutar_programa({prueba::ZURK_HEADLESS, (s.raiz() / "missing.txt").string()});
    EXPECT_EQ(r.estado, 2);
    EXPECT_NE(r.errores.find("cannot read script"), std::string::npos) << r.errores;

    // An empty script is valid, so only the missing shots folder can cause this refusal.
    r = s.ejecutar("", {"--shots", (s.raiz() / "missing").string()});
    EXPECT_EQ(r.estado, 2);
    EXPECT_NE(r.errores.find("no folder"), std::string::npos) << r.errores;
}

}  // namespace
