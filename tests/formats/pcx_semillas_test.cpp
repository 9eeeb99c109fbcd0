// Every seed of the PCX fuzz corpus, valid or damaged, goes through the
// loader under the sanitizers; what loads is saved and must load back the
// same.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "comun/conformidad.h"
#include "formats/pcx.h"
#include "pc/dos.h"
#include "pc/xms.h"
#include "shell/error.h"

namespace {

// A missing corpus folder yields an empty list and no exception, because the iterator takes an
// error code. Sorting is needed since directory order is unspecified, and a seed's position goes
// into its test name.
std::vector<std::string> semillas() {
    std::vector<std::string> rutas;
    const std::filesystem::path carpeta = std::filesystem::path(ZURK_FUENTES) / "fuzz" / "corpus" / "pcx";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(carpeta, ec))
        if (e.is_regular_file()) rutas.push_back(e.path().string());
    std::sort(rutas.begin(), rutas.end());
    return rutas;
}

class Semilla : public ::testing::TestWithParam<std::string> {};

TEST_P(Semilla, SeCargaSinFalloDeMemoriaYVuelveIgual) {
    conformidad::DirectorioTemporal dir;
    ASSERT_TRUE(dir.valido());
    pc::dos_iniciar(dir.ruta());
    pc::xms_configurar({});
    MEMSeleccionar('#');
    ERRORponer(0);
    // The seed is copied into the temporary tree because the loader opens it by its path on drive
    // C:.
    ASSERT_TRUE(conformidad::escribirFichero(dir.camino("SEMILLA.PCX"), conformidad::leerFichero(GetParam())));

    IMAGEN* img = PCXcargar("C:\\SEMILLA.PCX", nullptr);
    if (img == nullptr) {
        // A refused seed ends here, and its code has to be one of these three. Code 5, a file that
        // cannot be opened, would be wrong, as the seed was just written.
        EXPECT_TRUE(codigoError == 2 || codigoError == 3 || codigoError == 6) << codigoError;
        return;
    }
    EXPECT_EQ(codigoError, 0);
    EXPECT_GT(img->ancho, 0);
    EXPECT_GT(img->alto, 0);
    // This is a range because a one-plane file may keep more bytes per line than its width needs.
    // The upper bound is the size of the two line buffers below.
    EXPECT_GE(img->bytes, conformidad::bytesLinea(img->modo, img->ancho));
    EXPECT_LE(img->bytes, TAM_LINEA);

    ASSERT_EQ(PCXsalvar("C:\\VUELTA.PCX", img), 1);
    IMAGEN* vuelta = PCXcargar("C:\\VUELTA.PCX", nullptr);
    ASSERT_NE(vuelta, nullptr);
    EXPECT_EQ(vuelta->modo, img->modo);
    EXPECT_EQ(vuelta->bytes, img->bytes);
    std::array<uint8_t, TAM_LINEA> a{}, b{};
    for (int16_t fila = 0; fila < img->alto; ++fila) {
        MEMleer(a.data(), fila, img);
        MEMleer(b.data(), fila, vuelta);
        ASSERT_EQ(std::memcmp(a.data(), b.data(), static_cast<size_t>(img->bytes)), 0) << "line " << fila;
    }
    MEMliberar(vuelta);
    MEMliberar(img);
}

INSTANTIATE_TEST_SUITE_P(Corpus, Semilla, ::testing::ValuesIn(semillas()), [](const auto& info) {
    std::string nombre = std::filesystem::path(info.param).filename().string();
    for (char& c : nombre)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // The index keeps names unique when two file names differ only in punctuation: a-b and a.b
    // both become a_b.
    return nombre + "_" + std::to_string(info.index);
});

}  // namespace
