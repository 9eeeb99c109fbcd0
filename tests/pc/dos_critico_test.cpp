// The critical-error hook: drives A: and B: without a disk, a write-protected
// C:, and each answer of the handler.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "comun/arbol_temporal.h"
#include "pc/dos.h"
#include "pc/host.h"

namespace {

using Lista = std::vector<std::string>;

// One recorded call with the four handler arguments as they arrived. The tests read them through
// masks: the low byte of errval is the critical error code, bit 15 of ax must be clear, and the
// low byte of ax is the drive number (0 for A:, 1 for B:, 2 for C:).
struct Llamada {
    int errval, ax, bp, si;
};

// A handler that records its calls and gives the scripted answers in turn.
enum Respuesta { IGNORAR = 0, REINTENTAR = 1, ABORTAR = 2, FALLAR, NADA, DESPROTEGER_Y_REINTENTAR };
// Written by manejador and read by the tests. They are globals because the handler's signature has
// no room for test state, so SetUp has to empty them before each test.
std::vector<Llamada> llamadas;
std::deque<Respuesta> respuestas;

// Takes one answer from the front of the script per call. An exhausted script counts as NADA,
// which the tests expect to fail the DOS call, so a script that is too short ends a run of retries
// instead of prolonging it.
void manejador(int errval, int ax, int bp, int si) {
    llamadas.push_back({errval, ax, bp, si});
    const Respuesta r = respuestas.empty() ? NADA : respuestas.front();
    if (!respuestas.empty()) respuestas.pop_front();
    switch (r) {
        case IGNORAR:
        case REINTENTAR:
        case ABORTAR:
            // The enumerator goes to hardresume as a number, so IGNORAR, REINTENTAR and ABORTAR
            // must keep the values 0, 1 and 2.
            pc::hardresume(r);
            break;
        case FALLAR:
            pc::hardretn(2);
            break;
        case DESPROTEGER_Y_REINTENTAR:
            // The protection goes before the answer is given, so that the attempt this retry asks
            // for meets a writable disk.
            pc::dos_proteger_escritura(false);
            pc::hardresume(1);
            break;
        case NADA:
            break;
    }
}

class Critico : public ::testing::Test {
protected:
    void SetUp() override {
        // Drive C: is a subdirectory of the temporary tree, which leaves room for host files
        // outside the drive. It is filled before dos_iniciar receives its path.
        arbol.directorio("c");
        arbol.fichero("c/foto.pcx", "foto");
        pc::dos_iniciar(arbol.ruta("c"));
        llamadas.clear();
        respuestas.clear();
        pc::harderr(manejador);
    }
    // Takes the handler out again, so that DOS calls made after this test do not write to its
    // records.
    void TearDown() override { pc::harderr(nullptr); }

    comun::ArbolTemporal arbol;
};

// Every DOS call that touches a drive, on a path of that drive; true when
// the call succeeded.
struct Operacion {
    const char* nombre;
    // Receives the drive with its colon and no separator, as in "A:", and builds its own path from
    // it.
    std::function<bool(const std::string& unidad)> hacer;
};

const std::vector<Operacion>& operaciones() {
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const std::vector<Operacion> lista = {
        {"fopen rb", [](const std::string& u) {
             pc::Fichero f(pc::fopen((u + "\\FOTO.PCX").c_str(), "rb"));
             return f != nullptr;
         }},
        {"fopen wb", [](const std::string& u) {
             pc::Fichero f(pc::fopen((u + "\\NUEVO.PCX").c_str(), "wb"));
             return f != nullptr;
         }},
        {"findfirst", [](const std::string& u) {
             pc::ffblk ff;
             // There is no separator after the drive, so "A:*.*" searches that drive's current
             // directory.
             return pc::findfirst((u + "*.*").c_str(), &ff, 0x10) == 0;
         }},
        {"unlink", [](const std::string& u) { return pc::unlink((u + "\\FOTO.PCX").c_str()) == 0; }},
        {"rename from", [](const std::string& u) {
             // This entry and the next put the drive under test first on the source side and then
             // on the target side. The other side is on C:, where FOTO.PCX exists, so only the
             // tested drive can make the call fail.
             return pc::rename((u + "\\FOTO.PCX").c_str(), "C:\\OTRO.PCX") == 0;
         }},
        {"rename to", [](const std::string& u) {
             return pc::rename("C:\\FOTO.PCX", (u + "\\OTRO.PCX").c_str()) == 0;
         }},
        {"chdir", [](const std::string& u) { return pc::chdir((u + "\\").c_str()) == 0; }},
        {"abrir_reemplazo", [](const std::string& u) {
             pc::Reemplazo r;
             // The result is kept before closing, because the replacement is then abandoned with
             // false whether or not it was opened.
             const bool abierto = pc::abrir_reemplazo((u + "\\FOTO.PCX").c_str(), r);
             pc::cerrar_reemplazo(r, false);
             return abierto;
         }},
    };
    return lista;
}

TEST_F(Critico, EveryCallOnAFloppyDriveAsksTheHandlerAndFails) {
    // The lower-case "b:" also checks that the case of the drive letter does not matter.
    for (const auto& [letra, numero] : {std::pair{"A:", 0}, std::pair{"b:", 1}}) {
        for (const Operacion& op : operaciones()) {
            llamadas.clear();
            respuestas = {IGNORAR};
            EXPECT_FALSE(op.hacer(letra)) << op.nombre << " " << letra;
            // Must be an ASSERT: the lines below index llamadas[0]. A count of one also shows that
            // ignoring ends the call without a second question.
            ASSERT_EQ(llamadas.size(), 1u) << op.nombre << " " << letra;
            EXPECT_EQ(llamadas[0].errval & 0xFF, pc::CRIT_NO_PREPARADA) << op.nombre;
            EXPECT_EQ(llamadas[0].ax & 0x8000, 0) << op.nombre;
            EXPECT_EQ(llamadas[0].ax & 0xFF, numero) << op.nombre;
            EXPECT_EQ(llamadas[0].bp, 0);
            EXPECT_EQ(llamadas[0].si, 0);
        }
    }
    // The renames had C: on their other side, so this shows that no failed call moved foto.pcx or
    // left a new file there.
    EXPECT_EQ(arbol.nombres("c"), Lista{"foto.pcx"});
}

TEST_F(Critico, EachAnswerOfTheHandler) {
    struct Caso {
        const char* nombre;
        std::deque<Respuesta> guion;
        // Expected number of handler calls: one for every retry plus one for the final answer, so
        // retry, retry, ignore gives 3.
        size_t llamadas;
    };
    const Caso casos[] = {
        {"ignore", {IGNORAR}, 1},
        {"fail", {FALLAR}, 1},
        {"no answer", {NADA}, 1},
        {"retry twice, then ignore", {REINTENTAR, REINTENTAR, IGNORAR}, 3},
        {"retry, then fail", {REINTENTAR, FALLAR}, 2},
    };
    for (const Caso& c : casos) {
        llamadas.clear();
        respuestas = c.guion;
        // No answer can make the missing disk appear, so the result is null in every case and only
        // the number of calls tells the answers apart.
        EXPECT_EQ(pc::fopen("A:\\FOTO.PCX", "rb"), nullptr) << c.nombre;
        EXPECT_EQ(llamadas.size(), c.llamadas) << c.nombre;
    }
}

TEST_F(Critico, WithoutAHandlerTheCallJustFails) {
    pc::harderr(nullptr);
    EXPECT_EQ(pc::fopen("A:\\FOTO.PCX", "rb"), nullptr);
    pc::dos_proteger_escritura(true);
    EXPECT_EQ(pc::fopen("C:\\FOTO.PCX", "wb"), nullptr);
    // The old contents show that "wb" was refused before the file was truncated.
    EXPECT_EQ(arbol.leer("c/foto.pcx"), "foto");
}

TEST_F(Critico, AnswersOutsideAHandlerDoNothing) {
    pc::hardresume(2);  // would end the run inside a handler
    pc::hardretn(2);
    // The stray answers above must not be remembered. If one were applied here, the script would
    // not be followed to its end and the count would not be 2.
    respuestas = {REINTENTAR, IGNORAR};
    EXPECT_EQ(pc::fopen("A:\\FOTO.PCX", "rb"), nullptr);
    EXPECT_EQ(llamadas.size(), 2u);
}

// Leaves the handler without calling hardresume or hardretn, so the cleanup has to happen while
// the exception unwinds.
void lanzar(int, int, int, int) { throw std::runtime_error("fuera del manejador"); }

TEST_F(Critico, AHandlerLeftByAnExceptionAnswersNothingAfterwards) {
    pc::harderr(lanzar);
    EXPECT_THROW(pc::fopen("A:\\FOTO.PCX", "rb"), std::runtime_error);
    pc::hardresume(2);  // outside any handler now: must not end the run
    pc::harderr(manejador);
    respuestas = {IGNORAR};
    EXPECT_EQ(pc::fopen("A:\\FOTO.PCX", "rb"), nullptr);
    EXPECT_EQ(llamadas.size(), 1u);
}

TEST_F(Critico, AWriteProtectedDiskRaisesCriticalErrorZeroOnC) {
    pc::dos_proteger_escritura(true);
    // Calls that write: the handler is asked, ignoring fails the call.
    for (const Operacion& op : operaciones()) {
        const std::string nombre = op.nombre;
        // These three do not write, so they are skipped here and tried further down with the disk
        // still protected.
        if (nombre == "fopen rb" || nombre == "findfirst" || nombre == "chdir") continue;
        llamadas.clear();
        respuestas = {IGNORAR};
        // Since every call is ignored and fails, foto.pcx is still there for the next operation,
        // and the order of the list does not matter.
        EXPECT_FALSE(op.hacer("C:")) << nombre;
        ASSERT_EQ(llamadas.size(), 1u) << nombre;
        EXPECT_EQ(llamadas[0].errval & 0xFF, pc::CRIT_PROTEGIDO) << nombre;
        EXPECT_EQ(llamadas[0].ax & 0x8000, 0) << nombre;
        EXPECT_EQ(llamadas[0].ax & 0xFF, 2) << nombre;
    }
    EXPECT_EQ(arbol.nombres("c"), Lista{"foto.pcx"});
    EXPECT_EQ(arbol.leer("c/foto.pcx"), "foto");
    // Reading, searching and changing directory go on as usual.
    llamadas.clear();
    for (const char* nombre : {"fopen rb", "findfirst", "chdir"}) {
        for (const Operacion& op : operaciones()) {
            // Building a std::string makes this a comparison of text; two const char pointers
            // would be compared by address.
            if (op.nombre == std::string(nombre)) {
                EXPECT_TRUE(op.hacer("C:")) << nombre;
            }
        }
    }
    EXPECT_TRUE(llamadas.empty());
    // A missing file is not found before the disk is written.
    EXPECT_EQ(pc::unlink("C:\\NOEXISTE.PCX"), -1);
    EXPECT_TRUE(llamadas.empty());
}

TEST_F(Critico, RetryAfterTheDiskIsNoLongerProtectedSucceeds) {
    pc::dos_proteger_escritura(true);
    // The first retry finds the disk still protected and asks again. The second lifts the
    // protection first, so the file opens after two calls.
    respuestas = {REINTENTAR, DESPROTEGER_Y_REINTENTAR};
    FILE* f = pc::fopen("C:\\NUEVO.PCX", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pc::fclose(f), 0);
    EXPECT_EQ(llamadas.size(), 2u);
    EXPECT_TRUE(arbol.existe("c/NUEVO.PCX"));
}

TEST_F(Critico, ProtectionCoversRenameAndReplacementAnsweredWithRetry) {
    pc::dos_proteger_escritura(true);
    respuestas = {DESPROTEGER_Y_REINTENTAR};
    EXPECT_EQ(pc::rename("C:\\FOTO.PCX", "C:\\OTRO.PCX"), 0);
    EXPECT_EQ(llamadas.size(), 1u);
    // The handler lifted the protection during the rename, so it is set again for the replacement.
    // The records are not cleared in between, hence the total of 2 below, which also means that
    // closing asked nothing.
    pc::dos_proteger_escritura(true);
    respuestas = {DESPROTEGER_Y_REINTENTAR};
    pc::Reemplazo r;
    ASSERT_TRUE(pc::abrir_reemplazo("C:\\OTRO.PCX", r));
    std::fputs("nuevo", r.f);
    EXPECT_TRUE(pc::cerrar_reemplazo(r, true));
    EXPECT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(arbol.leer("c/OTRO.PCX"), "nuevo");
}

// In a child of its own with a private mount namespace, C: becomes a
// read-only bind mount of itself; each check that fails sets one bit of the
// child's exit status (77: no namespace could be made here).
int en_disco_de_solo_lectura(const std::string& c) {
    // The order matters. The mounts are made private inside the new namespace so that nothing
    // spreads back to the parent, and the bind comes before the read-only remount because Linux
    // ignores MS_RDONLY on the first bind. The first step to fail ends the chain with 77.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(c.c_str(), c.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, c.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return 77;
    // Bits 0 to 5 are used, so the status is at most 63 and cannot be mistaken for 77. Failures of
    // checks 0 and 2, for example, give 5.
    int fallos = 0;
    const auto comprobar = [&](int bit, bool bien) {
        if (!bien) fallos |= 1 << bit;
    };
    const auto una_llamada_protegido = [] {
        // The mask 0x80FF tests two things at once: bit 15 clear and drive number 2, which is C:.
        return llamadas.size() == 1 && (llamadas[0].errval & 0xFF) == pc::CRIT_PROTEGIDO &&
               (llamadas[0].ax & 0x80FF) == 2;
    };
    pc::Fichero f(pc::fopen("C:\\FOTO.PCX", "rb"));
    comprobar(0, f != nullptr && llamadas.empty());
    pc::ffblk ff;
    // The attribute must be the archive bit alone: a read-only file system does not make its files
    // read-only in DOS terms.
    comprobar(1, pc::findfirst("C:\\FOTO.PCX", &ff, 0) == 0 && ff.ff_attrib == pc::FA_ARCH);
    llamadas.clear();
    respuestas = {IGNORAR};
    comprobar(2, pc::fopen("C:\\NUEVO.PCX", "wb") == nullptr && una_llamada_protegido());
    llamadas.clear();
    respuestas = {IGNORAR};
    comprobar(3, pc::unlink("C:\\FOTO.PCX") == -1 && una_llamada_protegido());
    llamadas.clear();
    respuestas = {IGNORAR};
    pc::Reemplazo r;
    comprobar(4, !pc::abrir_reemplazo("C:\\FOTO.PCX", r) && una_llamada_protegido());
    llamadas.clear();
    // A retry cannot help here, so the handler is asked a second time and its failure answer ends
    // the call.
    respuestas = {REINTENTAR, FALLAR};
    comprobar(5, pc::rename("C:\\FOTO.PCX", "C:\\OTRO.PCX") == -1 && llamadas.size() == 2);
    return fallos;
}

TEST_F(Critico, AReadOnlyFileSystemIsAWriteProtectedDisk) {
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    // The child inherits the drive and the handler through fork. _Exit keeps it from running
    // destructors on its copy of the fixture or returning into the test runner.
    if (hijo == 0) std::_Exit(en_disco_de_solo_lectura(arbol.ruta("c")));
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    // Has to come before the comparison with 0, which would report a machine without namespaces as
    // a failure.
    if (WEXITSTATUS(estado) == 77) GTEST_SKIP() << "no private mount namespace on this machine";
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "bits of the checks that failed";
    EXPECT_EQ(arbol.leer("c/foto.pcx"), "foto");
}

TEST_F(Critico, AbortEndsTheRunAndRemovesTheTemporaryFiles) {
    arbol.fichero("temporal.tmp", "x");
    const std::string temporal = arbol.ruta("temporal.tmp");
    const auto leer_de_a = [&] {
        // Runs in the child process that EXPECT_EXIT starts, so neither the registration nor the
        // script reaches the parent, which only looks at the file afterwards.
        pc::registrar_temporal(temporal.c_str());
        respuestas = {ABORTAR};
        pc::fopen("A:\\FOTO.PCX", "rb");
        std::_Exit(0);  // not reached
    };
    EXPECT_EXIT(leer_de_a(), ::testing::ExitedWithCode(pc::ESTADO_ABORTO), "");
    EXPECT_FALSE(arbol.existe("temporal.tmp"));
}

TEST_F(Critico, AbortOnAWriteProtectedDiskToo) {
    const auto borrar = [] {
        pc::dos_proteger_escritura(true);
        // The abort answers the second question, so it has to work after a retry as well.
        respuestas = {REINTENTAR, ABORTAR};
        pc::unlink("C:\\FOTO.PCX");
        std::_Exit(0);  // not reached
    };
    EXPECT_EXIT(borrar(), ::testing::ExitedWithCode(pc::ESTADO_ABORTO), "");
    EXPECT_EQ(arbol.leer("c/foto.pcx"), "foto");
}

}  // namespace
