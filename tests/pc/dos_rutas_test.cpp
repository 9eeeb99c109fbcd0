// Splitting and merging DOS paths with the DOS part sizes.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "pc/dos.h"

namespace {

// Checks pc::fnsplit and pc::fnmerge against tables of paths. partir hands the arrays of a Partes
// to fnsplit and keeps the returned flags beside them, so a case can compare text and flags from a
// single call. The merge tests go the other way, joining parts into a MAXPATH buffer, and the last
// test passes the output of fnsplit straight to fnmerge and expects the starting path back. The
// tests share no state.
struct Partes {
    std::array<char, pc::MAXDRIVE> drive;
    std::array<char, pc::MAXDIR> dir;
    std::array<char, pc::MAXFILE> name;
    std::array<char, pc::MAXEXT> ext;
    int banderas;
};

// Splits into buffers of exactly the DOS sizes, so that any overrun shows.
Partes partir(const char* ruta) {
    // Zeroed first, so a part that fnsplit left unwritten would read as an empty string and not as
    // stray bytes.
    Partes p{};
    p.banderas = pc::fnsplit(ruta, p.drive.data(), p.dir.data(), p.name.data(), p.ext.data());
    return p;
}

TEST(Fnsplit, SplitsIntoDriveDirectoryNameAndExtension) {
    using namespace pc;
    // With its two separators the directory has 102 characters. The last row expects its first
    // MAXDIR - 1 characters, and the name after it must still be found.
    const std::string largo(100, 'D');
    const std::string dir_largo = "\\" + largo + "\\";
    struct Caso {
        std::string ruta;
        const char* drive;
        std::string dir;
        const char* name;
        const char* ext;
        int banderas;
    };
    // The last dot after the last separator starts the extension: "A.B.PCX" gives "A.B" and
    // ".PCX", while the dot in "\A.B\" stays in the directory. "." and ".." count as names, but
    // ".PCX" is an extension without a name. Long names are cut to 8 characters and extensions to
    // 4 with their dot.
    const Caso casos[] = {
        {"C:\\IMAGENES\\FOTO.PCX", "C:", "\\IMAGENES\\", "FOTO", ".PCX",
         DRIVE | DIRECTORY | FILENAME | EXTENSION},
        {"C:/imagenes/foto.pcx", "C:", "/imagenes/", "foto", ".pcx",
         DRIVE | DIRECTORY | FILENAME | EXTENSION},
        {"*.PCX", "", "", "*", ".PCX", WILDCARDS | FILENAME | EXTENSION},
        {"A:*.*", "A:", "", "*", ".*", WILDCARDS | DRIVE | FILENAME | EXTENSION},
        {"C:\\SUB\\*.", "C:", "\\SUB\\", "*", ".", WILDCARDS | DRIVE | DIRECTORY | FILENAME | EXTENSION},
        {"FOTO?.GIF", "", "", "FOTO?", ".GIF", WILDCARDS | FILENAME | EXTENSION},
        {".", "", "", ".", "", FILENAME},
        {"..", "", "", "..", "", FILENAME},
        {"C:\\A\\..", "C:", "\\A\\", "..", "", DRIVE | DIRECTORY | FILENAME},
        {"\\", "", "\\", "", "", DIRECTORY},
        {"C:", "C:", "", "", "", DRIVE},
        {"", "", "", "", "", 0},
        {"FOTO.", "", "", "FOTO", ".", FILENAME | EXTENSION},
        {"A.B.PCX", "", "", "A.B", ".PCX", FILENAME | EXTENSION},
        {"C:\\A.B\\FOTO", "C:", "\\A.B\\", "FOTO", "", DRIVE | DIRECTORY | FILENAME},
        {".PCX", "", "", "", ".PCX", EXTENSION},
        {"NOMBRELARGUISIMO.TIFF", "", "", "NOMBRELA", ".TIF", FILENAME | EXTENSION},
        {"C:" + dir_largo + "X.PCX", "C:", dir_largo.substr(0, pc::MAXDIR - 1), "X", ".PCX",
         DRIVE | DIRECTORY | FILENAME | EXTENSION},
    };
    for (const Caso& c : casos) {
        const Partes p = partir(c.ruta.c_str());
        EXPECT_STREQ(p.drive.data(), c.drive) << c.ruta;
        EXPECT_EQ(std::string(p.dir.data()), c.dir) << c.ruta;
        EXPECT_STREQ(p.name.data(), c.name) << c.ruta;
        EXPECT_STREQ(p.ext.data(), c.ext) << c.ruta;
        EXPECT_EQ(p.banderas, c.banderas) << c.ruta;
    }
}

TEST(Fnsplit, AnyPartMayBeLeftOut) {
    char name[pc::MAXFILE];
    // The flags describe the path and not the buffers supplied, so all four come back though only
    // the name is stored.
    EXPECT_EQ(pc::fnsplit("C:\\SUB\\FOTO.PCX", nullptr, nullptr, name, nullptr),
              pc::DRIVE | pc::DIRECTORY | pc::FILENAME | pc::EXTENSION);
    EXPECT_STREQ(name, "FOTO");
    EXPECT_EQ(pc::fnsplit(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(Fnmerge, JoinsPartsAddingTheMissingSeparators) {
    struct Caso {
        const char *drive, *dir, *name, *ext;
        const char* ruta;
    };
    // A colon is added to "C" and a dot to "PCX"; a directory gets a closing backslash only if it
    // ends in neither kind of slash. Null and empty parts add nothing, not even a separator.
    const Caso casos[] = {
        {"C:", "\\IMAGENES\\", "*", ".PCX", "C:\\IMAGENES\\*.PCX"},
        {"C:", "\\IMAGENES", "*", ".PCX", "C:\\IMAGENES\\*.PCX"},
        {"C:", "\\", "FOTO", ".PCX", "C:\\FOTO.PCX"},
        {"A:", "", "*", ".*", "A:*.*"},
        {"C", nullptr, "FOTO", "PCX", "C:FOTO.PCX"},
        {nullptr, nullptr, "FOTO", nullptr, "FOTO"},
        {"", "/sub/", "x", ".gif", "/sub/x.gif"},
        {nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (const Caso& c : casos) {
        char ruta[pc::MAXPATH];
        EXPECT_TRUE(pc::fnmerge(ruta, c.drive, c.dir, c.name, c.ext)) << c.ruta;
        EXPECT_STREQ(ruta, c.ruta);
    }
}

TEST(Fnmerge, CutsALongResultToTheBufferAndSaysSo) {
    char ruta[pc::MAXPATH];
    // 2 + 65 + 8 + 4 = 79 characters: exactly fits.
    const std::string dir = "\\" + std::string(63, 'D') + "\\";
    EXPECT_TRUE(pc::fnmerge(ruta, "C:", dir.c_str(), "NOMBRE12", ".PCX"));
    EXPECT_EQ(std::string(ruta), "C:" + dir + "NOMBRE12.PCX");
    // One more character does not.
    const std::string mas = "\\" + std::string(64, 'D') + "\\";
    // 2 + 66 + 8 + 4 = 80 characters leave no room for the terminator, so the final X is lost and
    // false reports it.
    EXPECT_FALSE(pc::fnmerge(ruta, "C:", mas.c_str(), "NOMBRE12", ".PCX"));
    EXPECT_EQ(std::string(ruta), ("C:" + mas + "NOMBRE12.PCX").substr(0, pc::MAXPATH - 1));
    const std::string enorme(500, 'N');
    EXPECT_FALSE(pc::fnmerge(ruta, "C:", enorme.c_str(), enorme.c_str(), enorme.c_str()));
    EXPECT_EQ(std::string(ruta).size(), static_cast<size_t>(pc::MAXPATH - 1));
}

TEST(Fnmerge, RebuildsWhatFnsplitTookApart) {
    // None of these is long enough to be cut, which would make the round trip impossible.
    // "C:\X\Y\*." comes back whole only because fnsplit keeps the lone dot as an extension.
    for (const char* ruta : {"C:\\IMAGENES\\FOTO.PCX", "A:*.*", "\\SUB\\..", "FOTO", "C:\\X\\Y\\*."}) {
        const Partes p = partir(ruta);
        char otra[pc::MAXPATH];
        ASSERT_TRUE(pc::fnmerge(otra, p.drive.data(), p.dir.data(), p.name.data(), p.ext.data()));
        EXPECT_STREQ(otra, ruta);
    }
}

}  // namespace
