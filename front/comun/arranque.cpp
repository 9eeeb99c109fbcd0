// Setting up the emulated PC for a run.
#include "front/comun/arranque.h"

#include <filesystem>
#include <system_error>

#include "pc/dos.h"
#include "pc/ems.h"
#include "pc/host.h"
#include "pc/raton.h"
#include "pc/vga.h"
#include "pc/xms.h"

namespace frente {

// Sets up the emulated machine in a fixed order. The current directory is resolved first, so a
// failure returns false before anything has been installed; only then come the cleanup, DOS on
// that path, and the devices.
bool arrancar_pc(const ConfiguracionPC& config) {
    std::error_code error;
    std::filesystem::path actual = std::filesystem::current_path(error);
    if (error) return false;
    pc::instalar_limpieza();
    pc::dos_iniciar(actual.string());
    pc::vga_instalar(config.vga);
    pc::raton_instalar(config.raton);
    // Tests whether a value was given, not whether it is nonzero: 0 still makes the call, with
    // instalado false.
    if (config.paginas_ems) {
        pc::ConfigEMS ems;
        ems.instalado = *config.paginas_ems > 0;
        ems.paginas = *config.paginas_ems;
        pc::ems_configurar(ems);
    }
    if (config.kb_xms) {
        pc::ConfigXMS xms;
        xms.instalado = *config.kb_xms > 0;
        xms.kb = *config.kb_xms;
        pc::xms_configurar(xms);
    }
    return true;
}

}  // namespace frente
