// Layout switch of a 1024 x 4096 image in extended memory, beside a plain
// copy of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "pc/xms.h"
#include "shell/error.h"
#include "store/imagen.h"
#include "tests/comun/imagen_prueba.h"
#include "video/vision.h"

namespace {

constexpr int16_t kAncho = 1024;
constexpr int16_t kAlto = 4096;

// A 16-colour image of one byte per pixel, every line filled.
IMAGEN* imagenVGA() {
    prueba::Lineas lineas(kAlto, prueba::Linea(kAncho));
    for (int fila = 0; fila < kAlto; ++fila)
        for (int i = 0; i < kAncho; ++i) lineas[fila][i] = static_cast<uint8_t>((i * 7 + fila) & 15);
    return prueba::crearImagen(MODO_VGA, kAncho, kAncho, 16, lineas);
}

// Each iteration converts the image to the other layout and back; only the
// conversion from the layout it starts in (bytes, or planes when
// desde_planos) is timed.
void medir_vision(benchmark::State& estado, bool desde_planos) {
    pc::xms_configurar({});
    MEMSeleccionar('#');
    IMAGEN* img = imagenVGA();
    if (desde_planos) img = VIDEOvision(img);
    for (auto _ : estado) {
        img = VIDEOvision(img);
        estado.PauseTiming();
        img = VIDEOvision(img);
        estado.ResumeTiming();
    }
    if (codigoError != 0) estado.SkipWithError("conversion refused");
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations()) * kAncho * kAlto);
    MEMliberar(img);
}

void VisionVGAaEGA(benchmark::State& estado) { medir_vision(estado, false); }  // bytes -> planes
BENCHMARK(VisionVGAaEGA)->Unit(benchmark::kMillisecond);

void VisionEGAaVGA(benchmark::State& estado) { medir_vision(estado, true); }  // planes -> bytes
BENCHMARK(VisionEGAaVGA)->Unit(benchmark::kMillisecond);

// The floor: the same bytes copied once in host memory.
void CopiaMemcpy(benchmark::State& estado) {
    const std::vector<uint8_t> origen(static_cast<size_t>(kAncho) * kAlto, 7);
    std::vector<uint8_t> destino(origen.size());
    for (auto _ : estado) {
        std::memcpy(destino.data(), origen.data(), origen.size());
        benchmark::DoNotOptimize(destino.data());
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations()) * kAncho * kAlto);
}
BENCHMARK(CopiaMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
