// Fuzz target for the PCX loader: every input is a file on drive C: loaded
// with PCXcargar. An image that loads is saved and loaded again, and must
// come back with the same lines and palette, since every file the saver
// writes decodes to what it was given.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "formats/pcx.h"
#include "pc/dos.h"
#include "shell/error.h"
#include "store/imagen.h"

namespace {

std::string directorio;

void borrarDirectorio() {
    std::error_code ec;
    std::filesystem::remove_all(directorio, ec);
}

// Saving takes time in proportion to the image: only small ones go round.
constexpr long MAX_IDA_Y_VUELTA = 64L * 1024;

void compararIdaYVuelta(IMAGEN* img) {
    if (static_cast<long>(img->alto) * img->bytes > MAX_IDA_Y_VUELTA) return;
    if (PCXsalvar("C:\\SALIDA.PCX", img) != 1) std::abort();
    IMAGEN* vuelta = PCXcargar("C:\\SALIDA.PCX", nullptr);
    if (vuelta == nullptr || vuelta->modo != img->modo || vuelta->bytes != img->bytes ||
        vuelta->ancho != img->ancho || vuelta->alto != img->alto)
        std::abort();
    if (img->paletaPropia && std::memcmp(img->paleta, vuelta->paleta, img->modo == MODO_EGA ? 48 : 768) != 0)
        std::abort();
    std::array<uint8_t, TAM_LINEA> a{}, b{};
    for (int16_t fila = 0; fila < img->alto; ++fila) {
        MEMleer(a.data(), fila, img);
        MEMleer(b.data(), fila, vuelta);
        if (std::memcmp(a.data(), b.data(), static_cast<size_t>(img->bytes)) != 0) std::abort();
    }
    MEMliberar(vuelta);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string plantilla = (std::filesystem::temp_directory_path() / "zurk-fuzz-XXXXXX").string();
    if (::mkdtemp(plantilla.data()) == nullptr) std::abort();
    directorio = plantilla;
    std::atexit(borrarDirectorio);
    pc::dos_iniciar(directorio);
    MEMSeleccionar('#');
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::string ruta = directorio + "/ENTRADA.PCX";
    FILE* f = std::fopen(ruta.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (largo > 0) std::fwrite(datos, 1, largo, f);
    std::fclose(f);

    IMAGEN* img = PCXcargar("C:\\ENTRADA.PCX", nullptr);
    if (img != nullptr) compararIdaYVuelta(img);
    MEMliberar(img);
    ERRORponer(0);
    return 0;
}
