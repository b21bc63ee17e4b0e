// The text-table reader on arbitrary bytes, as they stand and after deciphering: no cell holds a
// tab or a "#", every cell is valid UTF-8, and a text without the byte-order mark gives no rows.

#include "foundation/Localization.h"
#include "tools/AssetCipher.h"

#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using fuzz::check;

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1, min = 0x80, code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2, min = 0x800, code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3f);
        }
        if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

void checkTable(std::string_view text) {
    const TextTableRows rows = parseTextTable(text);
    if (text.substr(0, 3) != "\xEF\xBB\xBF") {
        check(rows.empty());
        return;
    }
    for (const auto& row : rows) {
        for (const std::string& cell : row) {
            // "#" stands for a line break and is replaced; a tab always ends a cell.
            check(cell.find('\t') == std::string::npos && cell.find('#') == std::string::npos);
            check(validUtf8(cell));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    checkTable({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    tools::xorWithByte(bytes, static_cast<unsigned char>(MAHJONG_TABLE_KEY));
    checkTable({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return 0;
}
