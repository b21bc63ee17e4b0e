/*
 * XORs a buffer in place with one byte or a repeating key; the string table takes the
 * repeating-key path.
 */
#include "tools/AssetCipher.h"

namespace tools {

void xorWithByte(std::span<unsigned char> data, unsigned char key) {
    for (unsigned char& b : data) {
        b ^= key;
    }
}

void xorWithRepeatingKey(std::span<unsigned char> data, std::string_view key) {
    // Without this return, i % key.size() would divide by zero.
    if (key.empty()) {
        return;
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] ^= static_cast<unsigned char>(key[i % key.size()]);
    }
}

void cipherStringTable(std::span<unsigned char> table, std::string_view key) {
    xorWithRepeatingKey(table, key);
}

} // namespace tools
