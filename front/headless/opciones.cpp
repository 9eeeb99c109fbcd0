// The command line of zurk-headless.
#include "front/headless/opciones.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace frente {
namespace {

// Walks the arguments once, storing each option as it is met and stopping with a message at the
// first fault; what was stored before stays. Options may stand before or after the single script
// name, and a repeated option overwrites the earlier value.
std::optional<uint16_t> kilos_o_paginas(std::string_view s) {
    unsigned n = 0;
    auto [fin, e] = std::from_chars(s.data(), s.data() + s.size(), n);
    // Parsed as unsigned so that 70000 is refused here instead of being cut to 4464.
    if (e != std::errc{} || fin != s.data() + s.size() || s.empty() || n > 65535) return {};
    return static_cast<uint16_t>(n);
}

}  // namespace

bool leer_opciones(std::span<const char* const> args, OpcionesHeadless& o, std::string& error) {
    bool hay_guion = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        bool con_valor = a == "--shots" || a == "--log" || a == "--ems-pages" || a == "--xms-kb";
        // Checked before any ++i below, which keeps args[++i] in range. The value is taken as it
        // is, even with a leading dash.
        if (con_valor && i + 1 == args.size()) {
            error = std::string(a) + " needs a value";
            return false;
        }
        if (a == "--shots") {
            o.fotos = args[++i];
        } else if (a == "--log") {
            o.registro = args[++i];
        } else if (a == "--no-mouse") {
            o.pc.raton = false;
        } else if (a == "--no-vga") {
            o.pc.vga = false;
        } else if (a == "--ems-pages" || a == "--xms-kb") {
            auto n = kilos_o_paginas(args[++i]);
            if (!n) {
                // The index has already moved on: a is still the option, args[i] its value.
                error = std::string(a) + " takes a number from 0 to 65535, not '" + args[i] + "'";
                return false;
            }
            (a == "--ems-pages" ? o.pc.paginas_ems : o.pc.kb_xms) = n;
        } else if (a.starts_with("-") || hay_guion) {
            error = "unexpected argument '" + std::string(a) + "'";
            return false;
        } else {
            o.guion = a;
            hay_guion = true;
        }
    }
    if (!hay_guion) error = "no script given";
    return hay_guion;
}

}  // namespace frente
