// DOS 8.3 names, aliases and the wildcard match on the 8 + 3 fields.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "pc/dos_nombres.h"

namespace {

using pc::dos::alias_83;
using pc::dos::campos;
using pc::dos::coincide;
using pc::dos::nombre_83;

TEST(Nombre83, NamesThatFitAreUpperCasedOthersHaveNone) {
    struct Caso {
        const char* host;
        // Empty when the name does not fit 8.3 as it stands. Such names are refused, not
        // shortened; shortening is the work of alias_83.
        std::optional<std::string> dos;
    };
    const Caso casos[] = {
        {"foto.pcx", "FOTO.PCX"},
        {"FOTO.PCX", "FOTO.PCX"},
        {"ocho1234.tif", "OCHO1234.TIF"},
        {"readme", "README"},
        {"a", "A"},
        {"a.b", "A.B"},
        {"x~1.gif", "X~1.GIF"},
        {"!#$%&'()", "!#$%&'()"},
        {"nueve1234.pcx", std::nullopt},  // name too long
        {"foto.tiff", std::nullopt},      // extension too long
        {"una foto.pcx", std::nullopt},   // space
        {"a.b.c", std::nullopt},          // several dots
        {"foto.", std::nullopt},          // trailing dot
        {".bashrc", std::nullopt},        // dot-file
        {".", std::nullopt},
        {"..", std::nullopt},
        {"", std::nullopt},
        {"a+b.pcx", std::nullopt},
        {"a[1].pcx", std::nullopt},
        {"a;b", std::nullopt},
        {"\xc3\xb1" "u.gif", std::nullopt},  // non-ASCII
        {"tab\t.gif", std::nullopt},
    };
    for (const Caso& c : casos) EXPECT_EQ(nombre_83(c.host), c.dos) << c.host;
}

TEST(Alias83, SixCharactersTildeNumberAndThreeOfTheLastExtension) {
    struct Caso {
        const char* host;
        // The number takes its digits from the base, so that base, tilde and number fit in eight
        // characters: 1 leaves six letters, 10 leaves five and 1234567 none.
        int n;
        const char* alias;
    };
    // In "archivo.tar.gz" only the last dot separates the extension. The rest becomes ARCHIVOTAR,
    // is cut to ARCHIV and gets "~3". Literals such as "\xc3\xb1" "and" are split because the
    // letter a would otherwise be read as another hexadecimal digit.
    const Caso casos[] = {
        {"Una imagen larga.pcx", 1, "UNAIMA~1.PCX"},
        {"Una imagen larga.pcx", 2, "UNAIMA~2.PCX"},
        {"Una imagen larga.pcx", 10, "UNAIM~10.PCX"},
        {"Una imagen larga.pcx", 123456, "U~123456.PCX"},
        {"Una imagen larga.pcx", 1234567, "~1234567.PCX"},
        {"foto.jpeg", 1, "FOTO~1.JPE"},
        {"a.b.c", 1, "AB~1.C"},
        {"archivo.tar.gz", 3, "ARCHIV~3.GZ"},
        {".bashrc", 1, "BASHRC~1"},
        {".config.old", 1, "CONFIG~1.OLD"},
        {"foto.", 1, "FOTO~1"},
        {"foto", 2, "FOTO~2"},
        {"\xc3\xb1" "and\xc3\xba.gif", 1, "AND~1.GIF"},
        {"a+b[c].p x", 1, "ABC~1.PX"},
        {"\xc3\xb1\xc3\xb1.gif", 1, "~1.GIF"},
    };
    for (const Caso& c : casos) EXPECT_EQ(alias_83(c.host, c.n), c.alias) << c.host << " " << c.n;
}

TEST(Campos, NamesAndPatternsAreLaidOutOnPaddedFields) {
    // Joins the fields into one text of eleven characters, eight of name and three of extension,
    // with no dot between them.
    auto texto = [](const char* s) {
        const auto c = campos(s);
        return std::string(c.begin(), c.end());
    };
    EXPECT_EQ(texto("FOTO.PCX"), "FOTO    PCX");
    EXPECT_EQ(texto("foto.pcx"), "FOTO    PCX");
    EXPECT_EQ(texto("*.*"), "???????????");
    // An asterisk fills only its own field with question marks. Without a dot the extension stays
    // blank, unlike in "*.*".
    EXPECT_EQ(texto("*"), "????????   ");
    EXPECT_EQ(texto("*."), "????????   ");
    EXPECT_EQ(texto("F*.P*"), "F???????P??");
    // Excess characters are cut from each field separately, so TIFF as a pattern is the same as
    // TIF.
    EXPECT_EQ(texto("NOMBRELARGUISIMO.TIFF"), "NOMBRELATIF");
    EXPECT_EQ(texto("."), ".          ");
    EXPECT_EQ(texto(".."), "..         ");
    EXPECT_EQ(texto(""), "           ");
}

// Every pattern against every name: which of them it matches.
TEST(Comodines, DosWildcardsOnTheEightPlusThreeFields) {
    const char* const nombres[] = {"FOO.PCX", "FOO",      "FOOD.PCX", "F.P", "README",
                                   "A.B",     "LARGO.TIF", ".",       ".."};
    struct Caso {
        const char* patron;
        std::set<std::string> encontrados;
    };
    // A question mark also accepts a padding blank, so "FOO?.PCX" finds FOO.PCX. A blank in the
    // pattern accepts only a blank, so "LARGO.T" does not find LARGO.TIF. "LARGOXYZW.TIF" is cut
    // to LARGOXYZ, which still differs from LARGO.
    const Caso casos[] = {
        {"*.*", {"FOO.PCX", "FOO", "FOOD.PCX", "F.P", "README", "A.B", "LARGO.TIF", ".", ".."}},
        {"*", {"FOO", "README", ".", ".."}},
        {"*.", {"FOO", "README", ".", ".."}},
        {"*.PCX", {"FOO.PCX", "FOOD.PCX"}},
        {"*.pcx", {"FOO.PCX", "FOOD.PCX"}},
        {"FOO?.PCX", {"FOO.PCX", "FOOD.PCX"}},
        {"FOO.*", {"FOO.PCX", "FOO"}},
        {"FOO", {"FOO"}},
        {"foo.pcx", {"FOO.PCX"}},
        {"F*.P*", {"FOO.PCX", "FOOD.PCX", "F.P"}},
        {"F*", {"FOO"}},
        {"?.?", {"F.P", "A.B", "."}},
        {"*.P", {"F.P"}},
        {"*.TIFF", {"LARGO.TIF"}},
        {"LARGO.T", {}},
        {"LARGOXYZW.TIF", {}},
        {"*.GIF", {}},
        {".", {"."}},
        {"..", {".."}},
    };
    for (const Caso& c : casos) {
        std::set<std::string> hallados;
        for (const char* n : nombres) {
            if (coincide(campos(c.patron), campos(n))) hallados.insert(n);
        }
        // Comparing whole sets reports a name found by mistake as well as one that was missed.
        EXPECT_EQ(hallados, c.encontrados) << c.patron;
    }
}

}  // namespace
