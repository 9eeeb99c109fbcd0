// DOS 8.3 names of the emulated PC's drive C:: which host names can stand as
// they are, the NAME~N.EXT aliases of the others, and the wildcard match on
// the padded 8 + 3 fields.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pc::dos {

// ASCII upper case; DOS names never carry other letters.
char mayuscula(char c);
std::string mayusculas(std::string_view s);

// Whether DOS accepts byte c in a name or extension: printable ASCII other
// than space, dot and " * + , / : ; < = > ? [ \ ] |.
bool caracter_valido(unsigned char c);

// The DOS name of a host name that is already a valid 8.3 name (one to eight
// characters, optionally a dot and one to three more), in upper case; none
// for every other name, "." and ".." included.
std::optional<std::string> nombre_83(std::string_view host);

// Alias number n of a host name: up to six of its name's characters (fewer
// when "~N" needs the room), "~N", and up to three characters of its last
// extension, all upper case, with the characters DOS refuses, spaces and dots
// dropped. Leading dots start no extension (".bashrc" -> "BASHRC~1").
std::string alias_83(std::string_view host, int n);

// A name or pattern laid out on the 8 + 3 fields of a directory entry: upper
// case, padded with spaces, cut to the field widths; '*' fills the rest of its
// field with '?'. The first dot separates the fields; "." and ".." are names
// without an extension.
using Campos = std::array<char, 11>;
Campos campos(std::string_view nombre);

// DOS wildcard match of two laid-out names: '?' in the pattern matches any
// character, padding included.
bool coincide(const Campos& patron, const Campos& nombre);

}  // namespace pc::dos
