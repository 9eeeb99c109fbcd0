// How the emulated PC meets its front end: waiting, polling, the bell, the
// trace of what the program shows, the text screen, and ending the run.
//
// A front end (the SDL window or the headless runner) installs its services
// with fijar_anfitrion before the program starts; until then waiting sleeps
// for real and the rest does nothing.
#pragma once
#include <cstdint>

namespace pc {

struct Anfitrion {
    // Lets ms milliseconds pass: a real sleep (pumping the window's events),
    // or a step of a virtual clock.
    void (*esperar)(unsigned ms) = nullptr;
    // Called at every keyboard poll and while a read waits for a key, so the
    // front end can feed keys and mouse state before the answer is given.
    void (*sondeo)() = nullptr;
    // The bell (character 7 written to the console).
    void (*campana)() = nullptr;
    // One line of the program's trace: kind ("estado", "error", "critico")
    // and the text in code page 850.
    void (*traza)(const char* tipo, const char* texto) = nullptr;
};

void fijar_anfitrion(const Anfitrion& a);

// Millisecond delay through the front end; advances reloj_ms.
void delay(unsigned ms);

// Milliseconds passed through delay since the start of the run.
uint64_t reloj_ms();

// A keyboard poll point; the BIOS keyboard calls it.
void sondear();

// Writes one character to the console; character 7 rings the bell.
void putch(int ch);

// Records a line of the program's trace (kind and code page 850 text).
void trazar(const char* tipo, const char* texto);

// Prints a code page 850 text on the host terminal, as UTF-8.
void texto_terminal(const char* texto);

// Temporary host files that must not outlive the run: every one registered
// is removed by terminar, at a normal exit and on SIGINT and SIGTERM.
bool registrar_temporal(const char* ruta_host);  // false when the table is full
void olvidar_temporal(const char* ruta_host);

// Installs the handlers that remove the registered temporary files when the
// process ends (normal exit, SIGINT, SIGTERM). Idempotent.
void instalar_limpieza();

// Ends the run at once with that exit status, removing every registered
// temporary file first.
[[noreturn]] void terminar(int estado);

// Exit status of a run ended by "Abort" in the critical-error prompt.
constexpr int ESTADO_ABORTO = 4;

}  // namespace pc
