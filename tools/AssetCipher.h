#pragma once
// The XOR ciphers of the resource pack. XOR is its own inverse, so each function both
// enciphers and deciphers. The keys are build settings; they only keep the files from being
// read at a glance.

#include <cstddef>
#include <span>
#include <string_view>

namespace tools {

/// XORs every byte with the one-byte key (the text tables).
void xorWithByte(std::span<unsigned char> data, unsigned char key);

/// XORs byte i with key[i % key.size()] (the level files); an empty key leaves the data alone.
void xorWithRepeatingKey(std::span<unsigned char> data, std::string_view key);

/// Enciphers or deciphers the flat bytes of the string table in place: byte i of the table
/// with key[i % key.size()], so entry n starts at key position n * entry size.
void cipherStringTable(std::span<unsigned char> table, std::string_view key);

} // namespace tools
