// Unique temporary files: creattemp, close_temporal, fopen_temporal and
// unlink_temporal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "comun/arbol_temporal.h"
#include "pc/dos.h"
#include "pc/host.h"

namespace {

using Lista = std::vector<std::string>;

// Points TMPDIR at a directory of the test's own for the test's length.
class Temporal : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string before setenv runs, because the pointer from getenv may not survive
        // a change to the environment.
        if (const char* t = std::getenv("TMPDIR")) anterior = t;
        ::setenv("TMPDIR", arbol.raiz().c_str(), 1);
    }
    void TearDown() override {
        // A variable that was unset must be removed again, not set to an empty value.
        if (anterior) {
            ::setenv("TMPDIR", anterior->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    comun::ArbolTemporal arbol;
    // Empty when TMPDIR was not set at all, which differs from being set to "".
    std::optional<std::string> anterior;
};

TEST_F(Temporal, CreatesAUniqueOwnerOnlyFileInTheTemporaryDirectory) {
    // The buffer works both ways: the backslash goes in and the full path of the new file comes
    // back in its place.
    char ruta[128] = "\\";
    const int h = pc::creattemp(ruta, pc::FA_ARCH);
    ASSERT_GE(h, 0);
    // rfind limited to position 0 is a prefix test: the path must begin with the root.
    EXPECT_EQ(std::string(ruta).rfind(arbol.raiz() + "/", 0), 0u) << ruta;
    struct stat st {};
    ASSERT_EQ(::stat(ruta, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mask also takes in the setuid, setgid and sticky bits, so none of those may be set
    // either.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 0);

    char otra[128] = "\\";
    const int h2 = pc::creattemp(otra, pc::FA_ARCH);
    ASSERT_GE(h2, 0);
    EXPECT_STRNE(ruta, otra);

    EXPECT_EQ(pc::close_temporal(h), 0);
    EXPECT_EQ(pc::close_temporal(h), -1);  // already closed
    EXPECT_EQ(pc::close_temporal(h2), 0);
    EXPECT_EQ(pc::unlink_temporal(ruta), 0);
    EXPECT_EQ(pc::unlink_temporal(otra), 0);
    EXPECT_EQ(arbol.nombres(), Lista{});
}

TEST_F(Temporal, TheFileIsUsedThroughAStreamAndDeletedByItsPath) {
    char ruta[128] = "\\";
    // Closing the handle does not delete the file, so its path can be opened again as a stream.
    ASSERT_GE(pc::close_temporal(pc::creattemp(ruta, pc::FA_ARCH)), 0);
    FILE* f = pc::fopen_temporal(ruta, "wb+");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite("lineas", 1, 6, f), 6u);
    // C requires a reposition between writing and reading on one stream. Offset 2 of "lineas" is
    // the 'n'.
    ASSERT_EQ(std::fseek(f, 2, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(f), 'n');
    EXPECT_EQ(std::fclose(f), 0);
    // leer is given a name relative to the root, so the root and its slash are cut off.
    EXPECT_EQ(arbol.leer(std::string(ruta).substr(arbol.raiz().size() + 1)), "lineas");
    EXPECT_EQ(pc::unlink_temporal(ruta), 0);
    EXPECT_NE(::access(ruta, F_OK), 0);
    EXPECT_EQ(pc::unlink_temporal(ruta), -1);
    EXPECT_EQ(pc::fopen_temporal(ruta, "rb"), nullptr);
}

TEST_F(Temporal, OnlyPathsAndHandlesItGaveAreAccepted) {
    // The foreign file lies in the temporary directory itself, so being in the right place is not
    // enough to be accepted.
    arbol.fichero("ajeno.dat", "ajeno");
    const std::string ajeno = arbol.ruta("ajeno.dat");
    EXPECT_EQ(pc::unlink_temporal(ajeno.c_str()), -1);
    EXPECT_EQ(pc::fopen_temporal(ajeno.c_str(), "rb"), nullptr);
    EXPECT_EQ(pc::unlink_temporal(nullptr), -1);
    EXPECT_EQ(arbol.leer("ajeno.dat"), "ajeno");
    const int fd = ::open(ajeno.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(pc::close_temporal(fd), -1);
    EXPECT_EQ(::close(fd), 0);  // still open: close_temporal left it alone
}

TEST_F(Temporal, APathThatWouldNotFitFailsCleanly) {
    // 120 characters leave only 8 of the 128 for the root, the separators, the file name and the
    // terminator.
    const std::string hondo = std::string(120, 'd');
    arbol.directorio(hondo);
    ::setenv("TMPDIR", arbol.ruta(hondo).c_str(), 1);
    char ruta[128] = "\\";
    EXPECT_EQ(pc::creattemp(ruta, pc::FA_ARCH), -1);
    // After the failure the buffer still holds its input, and no file is left in the directory.
    EXPECT_STREQ(ruta, "\\");
    EXPECT_EQ(arbol.nombres(hondo), Lista{});
}

TEST_F(Temporal, AMissingTemporaryDirectoryFails) {
    ::setenv("TMPDIR", arbol.ruta("no-existe").c_str(), 1);
    char ruta[128] = "\\";
    EXPECT_EQ(pc::creattemp(ruta, pc::FA_ARCH), -1);
}

TEST_F(Temporal, TheFileDoesNotOutliveTheRun) {
    const auto crear_y_terminar = [] {
        char ruta[128] = "\\";
        // The distinct exit status keeps a failed creation from passing as the expected 0.
        if (pc::creattemp(ruta, pc::FA_ARCH) < 0) std::_Exit(1);
        pc::terminar(0);
    };
    // The lambda runs in a child process, since terminar ends it. Nothing in the lambda deletes
    // the file, so the empty directory seen afterwards by the parent is the work of terminar.
    EXPECT_EXIT(crear_y_terminar(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(arbol.nombres(), Lista{});
}

}  // namespace
