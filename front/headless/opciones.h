// The command line of zurk-headless:
//   zurk-headless [--shots DIR] [--log FILE] [--no-mouse] [--no-vga]
//                 [--ems-pages N] [--xms-kb N] SCRIPT
#pragma once
#include <span>
#include <string>

#include "front/comun/arranque.h"

namespace frente {

struct OpcionesHeadless {
    std::string fotos = ".";  // folder of the shots
    std::string registro;     // log file, appended to; empty: no log
    ConfiguracionPC pc;
    std::string guion;        // the script file
};

constexpr const char* USO_HEADLESS =
    "usage: zurk-headless [--shots DIR] [--log FILE] [--no-mouse] [--no-vga] "
    "[--ems-pages N] [--xms-kb N] SCRIPT\n";

// Reads the arguments after the program name; false, with the fault in
// error, when they are not a valid command line.
bool leer_opciones(std::span<const char* const> args, OpcionesHeadless& opciones, std::string& error);

}  // namespace frente
