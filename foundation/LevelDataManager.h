#pragma once

// The player's level, the tile layout of the level in use (read from the level's enciphered
// file) and the level's coin prices.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// One tile place of a level layout, in tile units (x and y in steps of 0.5).
struct MahjongData {
    float x = 0.0f;
    float y = 0.0f;
    float layer = 0.0f;
    bool operator==(const MahjongData&) const = default;
};

/// A level layout: index = layer number, each layer's tiles in file order.
using MahjongLayout = std::vector<std::vector<MahjongData>>;

class LevelDataManager {
public:
    static constexpr int kFirstLevel = 1;
    static constexpr int kLastLevel = 1760;
    /// Levels up to this one have JSON files; the others "*"-joined text files.
    static constexpr int kLastJsonLevel = 80;
    /// Layers a level file may use: 0..kMaxLayer.
    static constexpr int kMaxLayer = 63;
    /// Tile coordinates a level file may use: -kCoordinateLimit..kCoordinateLimit.
    static constexpr double kCoordinateLimit = 1000.0;
    /// The star scores of every level, ascending; the last one fills the bar.
    static constexpr std::array<int, 3> starScore{100, 200, 300};

    /// The stored "game_stage" (default 1) clamped to 1..1760.
    static int getLevel();
    /// Stores "game_stage" as given.
    static void setLevel(int n);

    /// Replace the layout in use by the level's file. A missing or invalid file, or one with no
    /// tile, gives the fallback layout and a diagnostic naming the file.
    static void readLayoutJson(int level);
    static void readLayoutText(int level);
    /// The layout the last read left.
    static const MahjongLayout& getLayout();
    /// A full board of 144 tiles whose solvable deals clear: a level whose file cannot be used
    /// is played on it, never won without play.
    static const MahjongLayout& fallbackLayout();

    /// Coin price of the n-th "+5" purchase (n from 0) in the current level.
    static int getAddFiveCost(int n);
    /// Coin price of the n-th cancel.
    static int getCancelCost(int n);

    // The readers' stages on bytes already read, for the readers and the fuzzers.
    static std::string jsonLevelPath(int level);
    static std::string textLevelPath(int level);
    /// Deciphers level-file bytes in place with the build's level key (enciphers them too).
    static void decipherLevelFile(std::span<unsigned char> bytes);
    /// Parses the deciphered text of a JSON level file. False when the file is invalid, with
    /// out empty and the reason in fault.
    static bool parseLayoutJson(std::string_view text, MahjongLayout& out, std::string& fault);
    /// Parses the deciphered text of a "*"-joined level file, as parseLayoutJson does.
    static bool parseLayoutText(std::string_view text, MahjongLayout& out, std::string& fault);
};
