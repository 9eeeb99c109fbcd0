// Scripted runs of zurk-headless for tests: a temporary tree with drive C:
// and a folder for the screenshots, the script written into it, the runner
// started there (no shell), its exit status, output, log lines and shots
// collected afterwards.
//
//   prueba::Sesion s;                       // RAIZ/c is drive C:, RAIZ/fotos the shots
//   auto r = s.ejecutar("shot inicio\n");   // --shots and --log are passed for you
//   EXPECT_EQ(r.estado, 3);
//   auto png = s.foto("inicio");            // RGB pixels of RAIZ/fotos/inicio.png
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "comun/png.h"

namespace prueba {

#ifdef ZURK_BINARIOS
inline const std::string ZURK_HEADLESS = ZURK_BINARIOS "/front/headless/zurk-headless";
#endif

struct Resultado {
    int estado = -1;                    // exit status; 128 + signal when a signal ended it
    std::string salida;                 // what it wrote on stdout
    std::string errores;                // what it wrote on stderr
    std::vector<std::string> registro;  // the lines of the --log file

    bool en_registro(const std::string& linea) const {
        return std::find(registro.begin(), registro.end(), linea) != registro.end();
    }
};

namespace detalle_sesion {

inline std::string leer_fichero(const std::filesystem::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs argv[0] with those arguments in directorio, stdout and stderr into
// files, the variables named in sin_entorno removed from its environment and
// the NAME=VALUE pairs of entorno set. A run still going after `segundos` is
// killed (it hangs).
inline int lanzar(const std::vector<std::string>& argv, const std::filesystem::path& directorio,
                  const std::filesystem::path& salida, const std::filesystem::path& errores,
                  const std::vector<std::string>& sin_entorno, const std::vector<std::string>& entorno,
                  int segundos) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int so = ::open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int se = ::open(errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (so < 0 || se < 0 || ::chdir(directorio.c_str()) != 0) _exit(126);
        dup2(so, 1);
        dup2(se, 2);
        for (const auto& v : sin_entorno) unsetenv(v.c_str());
        for (const auto& v : entorno) {
            auto igual = v.find('=');
            if (igual != std::string::npos) setenv(v.substr(0, igual).c_str(), v.c_str() + igual + 1, 1);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    int estado = 0;
    while (waitpid(pid, &estado, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limite) {
            kill(pid, SIGKILL);
            waitpid(pid, &estado, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
}

}  // namespace detalle_sesion

class Sesion {
public:
    Sesion() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "zurk-sesion-XXXXXX").string();
        if (!mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp");
        raiz_ = plantilla;
        std::filesystem::create_directory(raiz_ / "c");
        std::filesystem::create_directory(raiz_ / "fotos");
    }
    ~Sesion() {
        std::error_code e;
        std::filesystem::remove_all(raiz_, e);
    }
    Sesion(const Sesion&) = delete;
    Sesion& operator=(const Sesion&) = delete;

    // The host directory that is drive C: of the run: put input files here,
    // find saved files here.
    std::filesystem::path unidad() const { return raiz_ / "c"; }
    std::filesystem::path raiz() const { return raiz_; }

#ifdef ZURK_BINARIOS
    // Runs zurk-headless on this script with --shots and --log set, then the
    // given options. Shots and log of an earlier run are cleared first.
    Resultado ejecutar(const std::string& guion, const std::vector<std::string>& opciones = {},
                       int segundos = 120) {
        std::error_code e;
        std::filesystem::remove_all(raiz_ / "fotos", e);
        std::filesystem::create_directory(raiz_ / "fotos");
        std::filesystem::remove(raiz_ / "registro.txt", e);
        std::ofstream(raiz_ / "guion.txt", std::ios::binary) << guion;
        std::vector<std::string> argv = {ZURK_HEADLESS, "--shots", (raiz_ / "fotos").string(),
                                         "--log", (raiz_ / "registro.txt").string()};
        argv.insert(argv.end(), opciones.begin(), opciones.end());
        argv.push_back((raiz_ / "guion.txt").string());
        Resultado r = ejecutar_programa(argv, {}, segundos);
        std::istringstream registro(detalle_sesion::leer_fichero(raiz_ / "registro.txt"));
        for (std::string linea; std::getline(registro, linea);) r.registro.push_back(linea);
        return r;
    }
#endif

    // Runs any program (argv[0] a path) with drive C: as its directory.
    Resultado ejecutar_programa(const std::vector<std::string>& argv,
                                const std::vector<std::string>& sin_entorno = {}, int segundos = 120) {
        Resultado r;
        r.estado = detalle_sesion::lanzar(argv, unidad(), raiz_ / "salida.txt", raiz_ / "errores.txt",
                                          sin_entorno, entorno, segundos);
        r.salida = detalle_sesion::leer_fichero(raiz_ / "salida.txt");
        r.errores = detalle_sesion::leer_fichero(raiz_ / "errores.txt");
        return r;
    }

    // NAME=VALUE pairs set in the environment of every run (e.g. TMPDIR).
    std::vector<std::string> entorno;

    // The shot NAME of the last run, or nothing when it is missing or not a valid PNG.
    std::optional<Png> foto(const std::string& nombre) const {
        return png_leer((raiz_ / "fotos" / (nombre + ".png")).string());
    }

private:
    std::filesystem::path raiz_;
};

}  // namespace prueba
