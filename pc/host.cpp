// How the emulated PC meets its front end.
#include "pc/host.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "pc/cp850.h"

namespace pc {
namespace {

// Calls from the emulated program are passed to whichever callbacks are set in one shared record,
// with a fallback or no action for those left null. Delays add up in a counter that serves as the
// run's clock. A fixed table lists the temporary files, which are removed by an exit handler, a
// signal handler or the immediate ending; the first two work only once instalar_limpieza has been
// called.
Anfitrion anfitrion;
uint64_t reloj = 0;

// Paths of the registered temporary files. A fixed table of fixed buffers,
// so that the signal handler can walk it and call unlink, which is safe there.
constexpr int MAX_TEMPORALES = 256;
constexpr int TAM_RUTA = 512;
// A row whose first byte is NUL is free; static storage starts zeroed, so all rows begin free.
char temporales[MAX_TEMPORALES][TAM_RUTA];
volatile sig_atomic_t limpieza_instalada = 0;

void borrar_temporales() {
    for (auto& ruta : temporales) {
        if (ruta[0] != '\0') {
            ::unlink(ruta);
            ruta[0] = '\0';
        }
    }
}

void al_salir() { borrar_temporales(); }

void al_recibir_senal(int senal) {
    borrar_temporales();
    // With the default action restored, raising the signal again ends the process by that signal,
    // so its parent sees the real cause.
    std::signal(senal, SIG_DFL);
    std::raise(senal);
}

}  // namespace

void fijar_anfitrion(const Anfitrion& a) { anfitrion = a; }

void delay(unsigned ms) {
    if (anfitrion.esperar) {
        anfitrion.esperar(ms);
    } else {
        // 1500 ms becomes 1 s and 500000000 ns, keeping the nanoseconds below one second.
        timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        nanosleep(&t, nullptr);
    }
    // The clock advances by the time requested, not by the time measured.
    reloj += ms;
}

uint64_t reloj_ms() { return reloj; }

void sondear() {
    if (anfitrion.sondeo) anfitrion.sondeo();
}

void putch(int ch) {
    if (ch == 7) {
        if (anfitrion.campana) anfitrion.campana();
        return;
    }
    std::putchar(ch);
}

void trazar(const char* tipo, const char* texto) {
    if (anfitrion.traza) anfitrion.traza(tipo, texto);
}

void texto_terminal(const char* texto) {
    std::string s = cp850_a_utf8(texto);
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fflush(stdout);
}

bool registrar_temporal(const char* ruta_host) {
    // A path needs room for its NUL, so 511 characters is the longest accepted; a cut path would
    // name another file.
    if (std::strlen(ruta_host) >= TAM_RUTA) return false;
    for (auto& ruta : temporales) {
        if (ruta[0] == '\0') {
            std::strcpy(ruta, ruta_host);
            return true;
        }
    }
    return false;
}

void olvidar_temporal(const char* ruta_host) {
    for (auto& ruta : temporales) {
        // Only the first match is freed, so a path registered twice must be forgotten twice.
        if (std::strcmp(ruta, ruta_host) == 0) {
            ruta[0] = '\0';
            return;
        }
    }
}

void instalar_limpieza() {
    if (limpieza_instalada) return;
    limpieza_instalada = 1;
    std::atexit(al_salir);
    struct sigaction sa {};
    sa.sa_handler = al_recibir_senal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

void terminar(int estado) {
    borrar_temporales();
    std::fflush(stdout);
    // _Exit runs no atexit handlers and need not flush streams, hence the removal and the flush of
    // stdout beforehand.
    std::_Exit(estado);
}

}  // namespace pc
