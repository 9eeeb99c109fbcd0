// A temporary directory tree for tests: a unique directory under $TMPDIR (or
// /tmp), with helpers to make files and directories in it and read them back,
// removed with everything it holds when the object goes.
//
//     comun::ArbolTemporal arbol;
//     arbol.fichero("IMAGENES/uno.pcx", "datos");
//     pc::dos_iniciar(arbol.raiz());
#pragma once
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace comun {

class ArbolTemporal {
public:
    ArbolTemporal() {
        const char* tmp = std::getenv("TMPDIR");
        std::string plantilla = std::string(tmp && *tmp ? tmp : "/tmp") + "/zurk-prueba-XXXXXX";
        if (!::mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp: " + plantilla);
        raiz_ = plantilla;
    }

    ~ArbolTemporal() {
        // Directories without write or search permission would stop the removal.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(raiz_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(raiz_, ec);
    }

    ArbolTemporal(const ArbolTemporal&) = delete;
    ArbolTemporal& operator=(const ArbolTemporal&) = delete;

    // The host path of the tree's root, and of a path relative to it.
    const std::string& raiz() const { return raiz_; }
    std::string ruta(std::string_view relativa) const {
        return relativa.empty() ? raiz_ : raiz_ + "/" + std::string(relativa);
    }

    // Makes a directory, with its parents.
    void directorio(std::string_view relativa) const {
        std::filesystem::create_directories(ruta(relativa));
    }

    // Makes (or overwrites) a file with that content, with its parents.
    void fichero(std::string_view relativa, std::string_view contenido = {}) const {
        const std::filesystem::path p = ruta(relativa);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(contenido.data(), static_cast<std::streamsize>(contenido.size()));
        if (!f) throw std::runtime_error("no se pudo escribir " + p.string());
    }

    bool existe(std::string_view relativa) const {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(ruta(relativa), ec));
    }

    // The content of a file; empty when it cannot be read.
    std::string leer(std::string_view relativa) const {
        std::ifstream f(ruta(relativa), std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    // The host names in a directory of the tree, in byte order.
    std::vector<std::string> nombres(std::string_view relativa = {}) const {
        std::vector<std::string> r;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(ruta(relativa), ec))
            r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }

private:
    std::string raiz_;
};

}  // namespace comun
