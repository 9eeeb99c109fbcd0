// zurk-headless: the program driven by a script on a virtual clock, writing
// screenshots as PNG files and a log of what it shows.
//
// Exit status: the program's own; 3 when the script ran out and the program
// asked for more input; 2 when the command line or the script is wrong.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "front/comun/arranque.h"
#include "front/comun/png.h"
#include "front/headless/ejecucion.h"
#include "front/headless/guion.h"
#include "front/headless/opciones.h"
#include "pc/bios.h"
#include "pc/cp850.h"
#include "pc/host.h"
#include "pc/raton.h"
#include "pc/vga.h"
#include "shell/main.h"

namespace {

constexpr int ESTADO_FIN_GUION = 3;
constexpr int ESTADO_USO = 2;

frente::Guion guion;
frente::Ejecucion ejecucion;
std::filesystem::path carpeta_fotos;
struct CerrarFichero {
    void operator()(FILE* f) const { std::fclose(f); }
};
std::unique_ptr<FILE, CerrarFichero> registro;

void anotar(const std::string& linea) {
    if (!registro) return;
    std::fprintf(registro.get(), "%s\n", linea.c_str());
    std::fflush(registro.get());
}

void fotografiar(const std::string& nombre) {
    std::vector<uint32_t> pixeles;
    int ancho = 0, alto = 0;
    pc::vga_rgb(pixeles, ancho, alto);
    std::string ruta = (carpeta_fotos / (nombre + ".png")).string();
    if (!frente::png_escribir(ruta, pixeles, ancho, alto))
        std::fprintf(stderr, "zurk-headless: cannot write shot %s\n", ruta.c_str());
}

// The script has been taken whole: the run ends as a normal shutdown would.
[[noreturn]] void acabar() {
    registro.reset();
    pc::terminar(ESTADO_FIN_GUION);
}

void sondeo() {
    for (const auto& a : frente::EJECUCIONsondeo(ejecucion, pc::teclado_vacio())) {
        switch (a.tipo) {
            case frente::Accion::Tipo::tecla: pc::teclado_poner(a.tecla); break;
            case frente::Accion::Tipo::raton: pc::raton_mover(a.x, a.y, a.botones); break;
            case frente::Accion::Tipo::foto: fotografiar(a.nombre); break;
            case frente::Accion::Tipo::fin: acabar();
        }
    }
}

void traza(const char* tipo, const char* texto) { anotar(std::string(tipo) + ": " + pc::cp850_a_utf8(texto)); }

void campana() { anotar("bell"); }

// The virtual clock: pc::delay advances it, nothing waits.
void esperar(unsigned) {}

bool leer_fichero(const std::string& ruta, std::string& texto) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    texto = s.str();
    return !f.bad();
}

int fallo(const std::string& mensaje) {
    std::cerr << "zurk-headless: " << mensaje << "\n";
    return ESTADO_USO;
}

}  // namespace

int main(int argc, char** argv) {
    frente::OpcionesHeadless opciones;
    std::string error;
    if (!frente::leer_opciones(std::span<const char* const>(argv + 1, argc - 1), opciones, error)) {
        std::cerr << "zurk-headless: " << error << "\n" << frente::USO_HEADLESS;
        return ESTADO_USO;
    }
    std::string texto;
    if (!leer_fichero(opciones.guion, texto)) return fallo("cannot read script " + opciones.guion);
    guion = frente::leer_guion(texto);
    if (guion.linea_erronea != 0) {
        return fallo(opciones.guion + ":" + std::to_string(guion.linea_erronea) +
                     ": not understood: " + guion.texto_erroneo);
    }
    ejecucion.ordenes = guion.ordenes;
    std::error_code e;
    carpeta_fotos = opciones.fotos;
    if (!std::filesystem::is_directory(carpeta_fotos, e)) return fallo("no folder " + opciones.fotos);
    if (!opciones.registro.empty()) {
        registro.reset(std::fopen(opciones.registro.c_str(), "a"));
        if (!registro) return fallo("cannot open log " + opciones.registro);
    }
    if (!frente::arrancar_pc(opciones.pc)) return fallo("cannot find the current directory");
    pc::fijar_anfitrion({.esperar = esperar, .sondeo = sondeo, .campana = campana, .traza = traza});
    int estado = zurk_main();
    registro.reset();
    return estado;
}
