#pragma once
// What every level reader promises on any input: an invalid file gives an empty layout and a
// reason; a valid one gives layers 0..63 of tiles in their own layer, finite places within the
// limit and an even tile count. A broken promise aborts the fuzzer.

#include "foundation/LevelDataManager.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Reader = bool (*)(std::string_view, MahjongLayout&, std::string&);

inline bool placeOk(float v) {
    return std::isfinite(v) && std::fabs(v) <= LevelDataManager::kCoordinateLimit;
}

inline void checkReader(Reader read, const std::vector<unsigned char>& bytes) {
    // Leftovers of an earlier layout must not survive a failed read.
    MahjongLayout layout{{{1.0f, 2.0f, 0.0f}}};
    std::string fault;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!read(text, layout, fault)) {
        if (!layout.empty() || fault.empty()) {
            std::abort();
        }
        return;
    }
    if (layout.size() > static_cast<std::size_t>(LevelDataManager::kMaxLayer) + 1) {
        std::abort();
    }
    std::size_t tiles = 0;
    for (std::size_t layer = 0; layer < layout.size(); ++layer) {
        for (const MahjongData& tile : layout[layer]) {
            if (tile.layer != static_cast<float>(layer) || !placeOk(tile.x) || !placeOk(tile.y)) {
                std::abort();
            }
        }
        tiles += layout[layer].size();
    }
    if (tiles % 2 != 0) {
        std::abort();
    }
}

} // namespace fuzz
