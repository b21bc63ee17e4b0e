// The config-string reader on arbitrary text: the first byte picks the record length and whether a
// lone number is ignored, the rest is the stored text.

#include "foundation/PlatformServices.h"

#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t length = data[0] & 0x3f;
    const std::size_t minPieces = (data[0] & 0x40) ? 2 : 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<std::string> pieces = splitString(text, "*");
    std::string rejoined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        rejoined += (i ? "*" : "") + pieces[i];
    }
    check(rejoined == text);

    const std::vector<int> values = parseConfigString(text, length, minPieces);
    check(values.size() >= length);
    check(values.size() == (pieces.size() >= minPieces ? std::max(length, pieces.size()) : length));
    // What was read is what a save writes back and a later load reads again.
    check(parseConfigString(joinConfigString(values), values.size(), minPieces) == values);
    return 0;
}
