// Setting up the emulated PC for a run, the same for both front ends.
#pragma once
#include <cstdint>
#include <optional>

namespace frente {

struct ConfiguracionPC {
    bool vga = true;    // a VGA adapter (initgraph fails without one)
    bool raton = true;  // a mouse driver
    // Free pages of the EMS manager (0: no manager) and kilobytes of the XMS
    // driver (0: no driver); unset keeps the drivers' own defaults.
    std::optional<uint16_t> paginas_ems;
    std::optional<uint16_t> kb_xms;
};

// Drive C: is the current directory; adapters and drivers as configured;
// registered temporary files are removed whenever the process ends. False
// when the current directory cannot be found.
bool arrancar_pc(const ConfiguracionPC& config);

}  // namespace frente
