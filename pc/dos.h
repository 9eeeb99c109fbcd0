// DOS services of the emulated PC: drives, paths, directory search, files,
// temporary files and the critical-error hook.
//
// Drive C: is the host directory the program was started in; no path leads
// above its root. A: and B: are floppy drives with no disk: touching them
// raises the critical error "drive not ready" (code 2) through the installed
// handler. Host names appear as upper-case 8.3 names; a name that does not fit
// gets a stable alias NAME~N.EXT. Every DOS path is resolved back to host
// names without regard to case.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace pc {

// Sizes of the DOS path parts, terminating NUL included.
constexpr int MAXPATH = 80;
constexpr int MAXDRIVE = 3;
constexpr int MAXDIR = 66;
constexpr int MAXFILE = 9;
constexpr int MAXEXT = 5;

// fnsplit's result flags: which parts the path has.
constexpr int WILDCARDS = 0x01;
constexpr int EXTENSION = 0x02;
constexpr int FILENAME = 0x04;
constexpr int DIRECTORY = 0x08;
constexpr int DRIVE = 0x10;

// File attributes.
constexpr uint8_t FA_RDONLY = 0x01;
constexpr uint8_t FA_HIDDEN = 0x02;
constexpr uint8_t FA_SYSTEM = 0x04;
constexpr uint8_t FA_LABEL = 0x08;
constexpr uint8_t FA_DIREC = 0x10;
constexpr uint8_t FA_ARCH = 0x20;

// DOS critical-error codes used by the layer.
constexpr int CRIT_PROTEGIDO = 0;   // write-protected disk
constexpr int CRIT_NO_PREPARADA = 2;  // drive not ready

// --- Set-up -----------------------------------------------------------------

// Makes host directory raiz the root of drive C:, with C:\ its current
// directory, forgets every alias made so far and clears both test hooks
// below. The front ends call it with the directory they were started in;
// tests with a temporary tree. Until it is called, C: is the host's current
// directory.
void dos_iniciar(const std::string& raiz);

// Test hooks: C: behaves as a write-protected disk (opening for writing,
// creating, deleting and renaming raise critical error 0 on drive C:); and
// writes to files opened through fopen fail with a full disk once n more
// bytes have been written (-1: never).
void dos_proteger_escritura(bool protegido);
void dos_fallar_escrituras_tras(long n);

// --- Paths ------------------------------------------------------------------

// Splits a path into drive ("C:"), directory (leading and trailing
// backslash kept), name and extension (with its dot); each part is cut to
// its size. "." and ".." split into a name with no extension. Any part
// pointer may be null. Returns the WILDCARDS ... DRIVE flags.
int fnsplit(const char* path, char* drive, char* dir, char* name, char* ext);

// Builds a path from its parts (any may be null or empty), putting a
// backslash after a non-empty directory that lacks one. The result is cut to
// MAXPATH - 1 characters; returns false when it had to be cut.
bool fnmerge(char* path, const char* drive, const char* dir, const char* name,
             const char* ext);

// The current drive and directory, as "C:\" or "C:\SUB\DIR" (no trailing
// backslash except at the root). Returns buf, or null when n is too small.
char* getcwd(char* buf, int n);

// Changes the current directory of the drive the path names (or of the
// current drive). 0 on success, -1 when it does not exist.
int chdir(const char* path);

// The current drive: 0 = A:, 1 = B:, 2 = C:.
int getdisk();

// --- Directory search ---------------------------------------------------------

struct BusquedaDOS;  // the layer's own state of one search

struct ffblk {
    uint8_t ff_attrib = 0;  // FA_* bits of the entry found
    uint32_t ff_fsize = 0;  // size in bytes
    char ff_name[13] = {};  // DOS 8.3 name, upper case
    std::shared_ptr<BusquedaDOS> busqueda;
};

// Searches the directory the pattern names for entries matching its name
// part with DOS wildcards on the 8 + 3 fields ('?' one character, '*' the rest
// of its field; "*." and "*" match only names without an extension). Normal
// and read-only files are always found; directories only with FA_DIREC,
// hidden and system entries only with FA_HIDDEN and FA_SYSTEM. Entries come
// in the order of their DOS names, "." and ".." first in a subdirectory.
// 0 when an entry was found and stored in ff, -1 when none is left.
int findfirst(const char* pattern, ffblk* ff, int attrib);
int findnext(ffblk* ff);

// --- Files -------------------------------------------------------------------

// Opens a file by DOS path with an stdio mode ("rb", "wb", "r+b" ...). A new
// file takes its name as given in the path. Null on failure (no such file,
// read-only file opened for writing, not-ready drive answered with ignore or
// fail).
FILE* fopen(const char* path, const char* mode);

// Closes a stream of this layer; 0, or EOF when data could not be written.
int fclose(FILE* f);

struct CerrarFichero {
    void operator()(FILE* f) const { pc::fclose(f); }
};
using Fichero = std::unique_ptr<FILE, CerrarFichero>;

// Deletes a file (read-only files and directories are refused); renames a
// file, refusing an existing new name. 0 on success, -1 on failure.
int unlink(const char* path);
int rename(const char* viejo, const char* nuevo);

// A write that replaces a file only when it has succeeded: abrir_reemplazo
// opens a new temporary file beside the file the path names; cerrar_reemplazo
// with confirmar true flushes and closes it and puts it in place of that file
// (returning false, and leaving any earlier file as it was, when any write,
// the close or the replacement failed); with confirmar false it closes and
// removes the temporary file (returning false: nothing was replaced). The
// temporary file never outlives the run.
struct Reemplazo {
    FILE* f = nullptr;
    std::string temporal;  // host path of the temporary file
    std::string destino;   // host path of the file it replaces
};
bool abrir_reemplazo(const char* path, Reemplazo& r);
bool cerrar_reemplazo(Reemplazo& r, bool confirmar);

// --- Temporary files ------------------------------------------------------------

// Creates a new, empty file with a unique name (mode 0600) in the system's
// temporary directory and writes its path into ruta (128 bytes). Returns a
// handle for close_temporal, or -1. The file is registered so that it never
// outlives the run; unlink_temporal deletes it and forgets it.
// close_temporal takes only handles creattemp gave, fopen_temporal (a plain
// host stream) and unlink_temporal only paths it wrote.
int creattemp(char* ruta, int attrib);
int close_temporal(int handle);
FILE* fopen_temporal(const char* ruta, const char* mode);
int unlink_temporal(const char* ruta);

// --- Critical errors ------------------------------------------------------------

// The handler called with the harderr convention: errval holds the DOS
// critical-error code in its low byte; ax has bit 15 clear for a disk error,
// with the drive number (0 = A:) in its low byte; bp and si are the device
// header's address words (0 here). It answers with hardresume or hardretn
// before it returns.
using ManejadorCritico = void (*)(int errval, int ax, int bp, int si);

// Installs the handler; null restores the default, which fails the call.
void harderr(ManejadorCritico manejador);

// Answers of the handler: hardresume 0 ignores the error (the call goes on
// and fails), 1 retries it (the handler is called again if it fails again),
// 2 aborts the program (temporary files removed, exit status ESTADO_ABORTO);
// hardretn fails the call back to the program.
void hardresume(int respuesta);
void hardretn(int codigo);

}  // namespace pc
