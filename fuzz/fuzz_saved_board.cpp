// The saved board's reader on arbitrary text: the first byte picks the current level. A valid
// board holds at least two tiles, each in range, and the text a save of it writes reads back as
// the same board.

#include "board/BoardRules.h"
#include "foundation/LevelDataManager.h"

#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using fuzz::check;

namespace {

bool placeOk(float v) {
    return std::isfinite(v) && std::fabs(v) <= LevelDataManager::kCoordinateLimit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int level = 1 + data[0] % 100;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const LoadedBoard board = parseSavedBoard(text, level);
    check(board.coins >= 0 && board.questCount >= 0);
    if (!board.valid) {
        check(board.tiles.empty());
        return 0;
    }
    check(board.hasCounts && board.tiles.size() >= 2);
    std::vector<BoardTile> tiles;
    for (const SavedTile& t : board.tiles) {
        check(t.face >= 0 && t.face <= 41);
        check(t.data.layer >= 0 && t.data.layer <= LevelDataManager::kMaxLayer);
        check(placeOk(t.data.x) && placeOk(t.data.y));
        tiles.push_back(boardTileOf(t.data, t.kind, t.face));
    }
    const std::string saved = saveBoardText(level, board.coins, board.questCount, tiles);
    const LoadedBoard again = parseSavedBoard(saved, level);
    check(again.valid && again.coins == board.coins && again.questCount == board.questCount);
    check(again.tiles.size() == board.tiles.size());
    tiles.clear();
    for (const SavedTile& t : again.tiles) {
        tiles.push_back(boardTileOf(t.data, t.kind, t.face));
    }
    check(saveBoardText(level, again.coins, again.questCount, tiles) == saved);
    return 0;
}
