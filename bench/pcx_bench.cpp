// PCX load and save of a 1024 x 8192 256-colour image in the extended-memory
// store, beside a plain fread and fwrite of the same file. Rates are bytes of
// the file per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "formats/pcx.h"
#include "pc/dos.h"
#include "pc/xms.h"
#include "shell/error.h"
#include "store/imagen.h"

namespace {

constexpr int16_t ANCHO = 1024;
constexpr int16_t ALTO = 8192;

// Drive C: over a temporary directory holding the image saved once.
struct Entorno {
    std::string dir;
    std::string fichero;  // host path of C:\BENCH.PCX
    long largo = 0;
    IMAGEN* img = nullptr;

    // The order matters: drive C: has to exist before PCXsalvar can resolve its name, and the
    // store has to be chosen before imagen reserves lines in it. A null image or a failed save
    // aborts, so no benchmark runs without its input.
    Entorno() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "zurk-bench-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer; plantilla then holds the real directory name.
        if (::mkdtemp(plantilla.data()) == nullptr) std::abort();
        dir = plantilla;
        fichero = dir + "/BENCH.PCX";
        pc::dos_iniciar(dir);
        pc::xms_configurar({});
        MEMSeleccionar('#');
        img = imagen();
        if (img == nullptr || PCXsalvar("C:\\BENCH.PCX", img) != 1) std::abort();
        // Taken after the save has closed the file; this encoded size, not the 8,388,608 pixels,
        // is what the rates count.
        largo = static_cast<long>(std::filesystem::file_size(fichero));
    }
    ~Entorno() {
        MEMliberar(img);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Runs of 1 to 12 pixels of random colours: some lines compress, most
    // stay near their size, as in scanned artwork.
    static IMAGEN* imagen() {
        IMAGEN* img = MEMreservarCAB(nullptr);
        if (img == nullptr) return nullptr;
        std::strcpy(img->nombre, "BENCH.PCX");
        img->formato = FORMATO_PCX;
        img->modo = MODO_VGA;
        img->ancho = ANCHO;
        img->alto = ALTO;
        // More than 16 colours keeps copiaConvertida from making a planar copy, so the save
        // benchmark times the encoding of this image itself.
        img->colores = 256;
        img->bytes = ANCHO;
        img->paletaPropia = 1;
        // The third component wraps modulo 256: entry 100 gets 100, 155 and 44.
        for (int i = 0; i < 256; ++i)
            img->paleta[i][0] = static_cast<uint8_t>(i), img->paleta[i][1] = static_cast<uint8_t>(255 - i),
            img->paleta[i][2] = static_cast<uint8_t>(i * 3);
        img = MEMreservar(img);
        if (img == nullptr) return nullptr;
        std::mt19937 azar(42);
        std::array<uint8_t, TAM_LINEA> linea{};
        for (int16_t fila = 0; fila < ALTO; ++fila) {
            for (int x = 0; x < ANCHO;) {
                const auto v = static_cast<uint8_t>(azar());
                // A run is cut at the right edge. PCXescribirLinea codes a run's equal neighbour
                // pairs and leaves its last pixel for the next step, so five pixels of 7 become
                // 196, 7, 7 when the next run has another colour.
                for (int n = 1 + static_cast<int>(azar() % 12); n > 0 && x < ANCHO; --n) linea[static_cast<size_t>(x++)] = v;
            }
            MEMescribir(linea.data(), fila, img);
        }
        return img;
    }
};

// Built at the first call and kept until exit. Each benchmark calls this before its timed loop, so
// the setup stays out of the measurements, and repeated calls share one directory and image.
Entorno& entorno() {
    static Entorno e;
    return e;
}

void BM_PCXcargar(benchmark::State& state) {
    Entorno& e = entorno();
    for (auto _ : state) {
        IMAGEN* img = PCXcargar("C:\\BENCH.PCX", nullptr);
        if (img == nullptr) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(img);
        MEMliberar(img);
    }
    state.SetBytesProcessed(state.iterations() * e.largo);
}

void BM_PCXsalvar(benchmark::State& state) {
    Entorno& e = entorno();
    // Saves under another name, leaving BENCH.PCX untouched as the input of the reading
    // benchmarks.
    for (auto _ : state)
        if (PCXsalvar("C:\\SALIDA.PCX", e.img) != 1) state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * e.largo);
}

void BM_fread(benchmark::State& state) {
    Entorno& e = entorno();
    std::vector<uint8_t> bloque(64 * 1024);
    for (auto _ : state) {
        // Opening and closing are timed too, since PCXcargar does both itself. The first block
        // shorter than 64 KiB ends the reading.
        FILE* f = std::fopen(e.fichero.c_str(), "rb");
        while (std::fread(bloque.data(), 1, bloque.size(), f) == bloque.size()) benchmark::ClobberMemory();
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * e.largo);
}

// fwrite of the file's bytes; with sincronizar, flushed to the disk as a save
// that replaces a file safely is.
void escribirCopia(benchmark::State& state, bool sincronizar) {
    Entorno& e = entorno();
    std::vector<uint8_t> datos(static_cast<size_t>(e.largo));
    FILE* origen = std::fopen(e.fichero.c_str(), "rb");
    if (std::fread(datos.data(), 1, datos.size(), origen) != datos.size()) state.SkipWithError("read failed");
    std::fclose(origen);
    const std::string copia = e.dir + "/COPIA.PCX";
    for (auto _ : state) {
        FILE* f = std::fopen(copia.c_str(), "wb");
        std::fwrite(datos.data(), 1, datos.size(), f);
        // fflush comes first because fsync only reaches data already handed to the system; bytes
        // still in the stdio buffer would miss it.
        std::fflush(f);
        if (sincronizar) ::fsync(fileno(f));
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * e.largo);
}

void BM_fwrite(benchmark::State& state) { escribirCopia(state, false); }
void BM_fwrite_fsync(benchmark::State& state) { escribirCopia(state, true); }

BENCHMARK(BM_PCXcargar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PCXsalvar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fwrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fwrite_fsync)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
