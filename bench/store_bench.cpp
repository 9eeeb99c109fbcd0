// One line read and one line write in each store kind, on an image of 4096
// lines of 1024 bytes, with the lines taken in order and at random; beside
// them a plain memcpy of the same 1024 bytes, from one fixed line and from a
// 4 MB array in the same line order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "store/imagen.h"

namespace {

constexpr int16_t ALTO = 4096;
constexpr int16_t BYTES = 1024;

enum class Orden { secuencial, aleatorio };

const std::vector<int16_t>& filas(Orden orden) {
    static const std::vector<int16_t> secuencial = [] {
        std::vector<int16_t> v(ALTO);
        for (int16_t i = 0; i < ALTO; ++i) v[i] = i;
        return v;
    }();
    // A permutation of secuencial, which must be initialised first. Each line still appears
    // exactly once per 4096 steps, so both orders touch the same lines, and the fixed seed repeats
    // the order in every run of the same build.
    static const std::vector<int16_t> aleatorio = [] {
        std::vector<int16_t> v = secuencial;
        std::shuffle(v.begin(), v.end(), std::mt19937(1234));
        return v;
    }();
    return orden == Orden::secuencial ? secuencial : aleatorio;
}

// '%' is the fallback: a type other than EMS or XMS selects it.
char caracter(int16_t tipo) { return tipo == MEM_EMS ? '$' : tipo == MEM_XMS ? '#' : '%'; }

void linea(benchmark::State& state, int16_t tipo, bool escribir, Orden orden) {
    // The selection comes before the reservation so that the lines land in the kind being
    // measured.
    MEMSeleccionar(caracter(tipo));
    IMAGEN* img = MEMreservarCAB(nullptr);
    img->alto = ALTO;
    img->bytes = BYTES;
    img = MEMreservar(img);
    if (img == nullptr) {
        state.SkipWithError("the store refused the image");
        return;
    }
    std::array<uint8_t, TAM_LINEA> buffer{};
    for (int16_t f = 0; f < ALTO; ++f) {
        buffer.fill(static_cast<uint8_t>(f));
        MEMescribir(buffer.data(), f, img);
    }
    const std::vector<int16_t>& orden_filas = filas(orden);
    size_t i = 0;
    for (auto _ : state) {
        const int16_t f = orden_filas[i];
        // Wraps after the last line: 4095 is followed by 0, so any iteration count stays within
        // the table.
        i = (i + 1) % orden_filas.size();
        if (escribir) {
            benchmark::DoNotOptimize(MEMescribir(buffer.data(), f, img));
        } else {
            benchmark::DoNotOptimize(MEMleer(buffer.data(), f, img));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BYTES);
    MEMliberar(img);
}

void memcpy_imagen(benchmark::State& state, bool escribir, Orden orden) {
    // 4096 x 1024 = 4,194,304 bytes; filling them touches the whole array before the timed loop.
    std::vector<uint8_t> imagen(static_cast<size_t>(ALTO) * BYTES, 1);
    std::array<uint8_t, TAM_LINEA> buffer{};
    const std::vector<int16_t>& orden_filas = filas(orden);
    size_t i = 0;
    for (auto _ : state) {
        uint8_t* l = imagen.data() + static_cast<size_t>(orden_filas[i]) * BYTES;
        i = (i + 1) % orden_filas.size();
        if (escribir) {
            std::memcpy(l, buffer.data(), BYTES);
        } else {
            std::memcpy(buffer.data(), l, BYTES);
        }
        // Both addresses escape here, so together with ClobberMemory they oblige the compiler to
        // carry out the copy in either direction.
        benchmark::DoNotOptimize(buffer.data());
        benchmark::DoNotOptimize(l);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BYTES);
}

// Copies between the same two buffers throughout, so they can stay in cache and the result serves
// as a floor for the other figures.
void memcpy_linea(benchmark::State& state) {
    std::array<uint8_t, TAM_LINEA> origen{};
    std::array<uint8_t, TAM_LINEA> destino{};
    for (auto _ : state) {
        std::memcpy(destino.data(), origen.data(), BYTES);
        benchmark::DoNotOptimize(destino.data());
        benchmark::DoNotOptimize(origen.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BYTES);
}

}  // namespace

// Registration happens at run time because names and arguments come from loops: one fixed copy
// plus 2 orders x 2 directions x (1 memcpy + 3 stores) = 17 benchmarks. It has to precede
// RunSpecifiedBenchmarks.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("memcpy/fixed line", memcpy_linea);
    for (Orden orden : {Orden::secuencial, Orden::aleatorio}) {
        const std::string o = orden == Orden::secuencial ? "sequential" : "random";
        for (bool escribir : {false, true}) {
            const std::string op = escribir ? "write/" : "read/";
            benchmark::RegisterBenchmark(("memcpy/" + op + o).c_str(), memcpy_imagen, escribir, orden);
            for (int16_t tipo : {MEM_EMS, MEM_XMS, MEM_VMS}) {
                const std::string t = tipo == MEM_EMS ? "EMS/" : tipo == MEM_XMS ? "XMS/" : "VMS/";
                benchmark::RegisterBenchmark((t + op + o).c_str(), linea, tipo, escribir, orden);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
