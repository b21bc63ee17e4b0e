/*
 * Checks the stored level number, the prices that depend on it, and the two readers that turn
 * enciphered level files into layers of tiles. Some tests read the built files; others write their
 * own files into a temporary resource root, where good, damaged and wrongly enciphered content can
 * be tried. Both readers leave their result in the layout that getLayout returns, so the tests for
 * bad files first load a good layout and then expect the fallback in its place. Diagnostics are
 * shared in the same way and are cleared between the corrupt cases.
 */
#include "foundation/LevelDataManager.h"

#include "engine/Diagnostics.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "support/GameHarness.h"
#include "tools/AssetCipher.h"
#include "tools/LevelCheck.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

std::size_t tileCount(const MahjongLayout& layout) {
    std::size_t n = 0;
    for (const auto& layer : layout) {
        n += layer.size();
    }
    return n;
}

// Deciphers in place and returns the plain text, so a test can count tiles in the file without
// going through the reader it is checking.
std::string readDeciphered(const std::string& path) {
    std::vector<unsigned char> bytes = engine::FileUtils::getData(path);
    LevelDataManager::decipherLevelFile(bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

class LevelDataManagerTest : public ::testing::Test {
protected:
    GameHarness harness;
};

// The limits 1 and 1760 apply when the level is read, not when it is stored: after setLevel(5000)
// the store holds 5000 while getLevel gives 1760. Code that reads "game_stage" directly therefore
// has to expect values outside the range.
TEST_F(LevelDataManagerTest, LevelIsClampedOnReadAndStoredAsGiven) {
    struct Case {
        std::optional<int> stored;
        int level;
    };
    const Case cases[] = {
        {std::nullopt, 1}, {0, 1},       {-5, 1},      {INT_MIN, 1}, {1, 1},
        {80, 80},          {1760, 1760}, {1761, 1760}, {5000, 1760}, {INT_MAX, 1760},
    };
    for (const Case& c : cases) {
        // Removing the key first makes the case without a stored value a real one; otherwise the
        // level of the previous case would answer.
        harness.store().remove("game_stage");
        if (c.stored) {
            LevelDataManager::setLevel(*c.stored);
            EXPECT_EQ(harness.storedInt("game_stage"), *c.stored);
        }
        EXPECT_EQ(LevelDataManager::getLevel(), c.level) << c.stored.value_or(-1);
    }
}

TEST_F(LevelDataManagerTest, ALevelsEndReachesTheMainFileOfTheStore) {
    harness.store().setString("mahjong_level_data", "a board of the level");
    LevelDataManager::setLevel(12);
    // SQLite can keep recent writes in a separate log until a checkpoint moves them to the main
    // file. Copying before the checkpoint is done could give a file without them.
    harness.store().waitForCheckpoints();
    // A backup that copies the main file alone, while the game runs.
    const std::string copy = harness.tempDir() + "/main-only.sqlite";
    std::filesystem::copy_file(harness.store().path(), copy);
    engine::KeyValueStore backup(copy);
    // The board text was written before setLevel, so finding both values in the copy shows that
    // the checkpoint carried the earlier write along as well.
    EXPECT_EQ(backup.getInt("game_stage"), 12);
    EXPECT_EQ(backup.getString("mahjong_level_data"), "a board of the level");
}

TEST_F(LevelDataManagerTest, AddFivePriceFollowsTheLevelBand) {
    struct Case {
        int level;
        int n;
        int price;
    };
    // The price is a base for the level band plus half of it for each earlier purchase, with the
    // count held to 0 to 2. Level 104 has the base 3000, so purchase 1 costs 4500; at level 10,
    // purchase 100 costs the same 2000 as purchase 2. The cases sit on both sides of the band
    // edges, such as 13 and 14 or 624 and 625. Levels outside the range are clamped first: 5000 is
    // priced as 1760.
    const Case cases[] = {
        {1, 0, 1000},     {1, 1, 1500},     {1, 2, 2000},   {13, 0, 1000},    {10, 5, 2000},
        {10, 100, 2000},  {10, -1, 1000},   {14, 0, 2000},  {65, 2, 4000},    {66, 0, 3000},
        {104, 1, 4500},   {105, 0, 4000},   {148, 2, 8000}, {149, 0, 5000},   {199, 1, 7500},
        {200, 0, 6000},   {403, 2, 12000},  {404, 0, 7000}, {624, 1, 10500},  {625, 0, 8000},
        {1760, 2, 16000}, {1760, 3, 16000}, {0, 0, 1000},   {5000, 1, 12000},
    };
    for (const Case& c : cases) {
        LevelDataManager::setLevel(c.level);
        EXPECT_EQ(LevelDataManager::getAddFiveCost(c.n), c.price)
            << "level " << c.level << " purchase " << c.n;
    }
}

TEST_F(LevelDataManagerTest, CancelCostsTheDefaultWhateverTheCount) {
    for (int n : {0, 1, 2, 100, -1}) {
        EXPECT_EQ(LevelDataManager::getCancelCost(n), 3000) << n;
    }
}

// The built level files: every reader gives an even, layered, half-unit layout with exactly the
// tiles the file holds.
TEST_F(LevelDataManagerTest, ReadsTheBuiltLevelFiles) {
    struct Case {
        int level;
        bool json;
    };
    // Levels 80 and 81 lie on either side of the change from JSON files to text files; 1 and 1760
    // are the ends of the level range.
    for (const Case& c : {Case{1, true}, Case{80, true}, Case{81, false}, Case{1760, false}}) {
        SCOPED_TRACE(c.level);
        const std::string path = c.json ? LevelDataManager::jsonLevelPath(c.level)
                                        : LevelDataManager::textLevelPath(c.level);
        const std::string text = readDeciphered(path);
        std::size_t inFile = 0;
        if (c.json) {
            // Each stone has one "x" key, so counting the keys gives the number of tiles
            // independently of the JSON reader.
            inFile = occurrences(text, "\"x\"");
            LevelDataManager::readLayoutJson(c.level);
        } else {
            // The count is the second piece of the text, after the first star, and stoul stops at
            // the next star: "9001*2*1*0" gives 2.
            inFile = std::stoul(text.substr(text.find('*') + 1));
            LevelDataManager::readLayoutText(c.level);
        }
        const MahjongLayout& layout = LevelDataManager::getLayout();
        ASSERT_FALSE(layout.empty());
        EXPECT_EQ(tileCount(layout), inFile);
        EXPECT_EQ(tileCount(layout) % 2, 0u);
        EXPECT_LE(layout.size(), 64u);
        for (std::size_t layer = 0; layer < layout.size(); ++layer) {
            for (const MahjongData& tile : layout[layer]) {
                EXPECT_EQ(tile.layer, static_cast<float>(layer));
                // Doubling turns half units into whole numbers, so 1.5 passes as 3, while 0.25
                // becomes 0.5 and fails. Halves are exact in a float, which makes the plain
                // comparison valid.
                EXPECT_EQ(tile.x * 2, std::round(tile.x * 2));
                EXPECT_EQ(tile.y * 2, std::round(tile.y * 2));
            }
        }
        EXPECT_FALSE(engine::Diagnostics::has("malformed"));
        EXPECT_TRUE(harness.missingResources().empty());
    }
}

// Both readers on the same tiles give the same layout.
TEST_F(LevelDataManagerTest, TextReaderAgreesWithTheJsonReader) {
    LevelDataManager::readLayoutJson(80);
    const MahjongLayout fromJson = LevelDataManager::getLayout();
    ASSERT_FALSE(fromJson.empty());

    // Rebuilds the JSON layout in the text format: a header of four pieces with the tile count
    // second, then layer, x, y and one more piece for each tile. The six decimals of
    // std::to_string hold half units exactly, so the two layouts can be compared for equality.
    std::string text = "81*" + std::to_string(tileCount(fromJson)) + "*0*0";
    for (const auto& layer : fromJson) {
        for (const MahjongData& t : layer) {
            text += "*" + std::to_string(static_cast<int>(t.layer)) + "*" + std::to_string(t.x) +
                    "*" + std::to_string(t.y) + "*0";
        }
    }
    MahjongLayout fromText;
    std::string fault;
    ASSERT_TRUE(LevelDataManager::parseLayoutText(text, fromText, fault)) << fault;
    EXPECT_EQ(fromText, fromJson);
}

// --- files written to a temporary resource root ------------------------------------------------

constexpr int kTestLevel = 9001;
constexpr const char* kWrongKey = "abcdefghijklmnopqrstuvwxyz0123";

// How writeFile treats the text. The readers decipher whatever they find, so a file written as
// Plain becomes as unreadable to them as one under the wrong key.
enum class Cipher { LevelKey, WrongKey, Plain };

class LevelFileTest : public LevelDataManagerTest {
protected:
    // With the root in the temporary folder, the level paths resolve to the files these tests
    // write and not to the built ones.
    void SetUp() override { engine::FileUtils::setResourceRoot(harness.tempDir()); }

    // Takes the text by value because the cipher works in place, through a span over the string's
    // own buffer. The decipher function also serves to encipher: applying it twice gives the
    // original bytes back. An enciphered byte can have any value, so the file is written in binary
    // mode to keep line-end translation away from it. The stream is a temporary and closes at the
    // end of its statement, so the file is complete when a reader opens it.
    void writeFile(const std::string& relative, std::string text, Cipher cipher) {
        std::span<unsigned char> bytes(reinterpret_cast<unsigned char*>(text.data()), text.size());
        if (cipher == Cipher::LevelKey) {
            LevelDataManager::decipherLevelFile(bytes);
        } else if (cipher == Cipher::WrongKey) {
            tools::xorWithRepeatingKey(bytes, kWrongKey);
        }
        const std::filesystem::path path = std::filesystem::path(harness.tempDir()) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    void read(bool json) {
        json ? LevelDataManager::readLayoutJson(kTestLevel)
             : LevelDataManager::readLayoutText(kTestLevel);
    }

    std::string path(bool json) const {
        return json ? LevelDataManager::jsonLevelPath(kTestLevel)
                    : LevelDataManager::textLevelPath(kTestLevel);
    }

    // Reads a good file first, so that an empty result shows the reader replaced it.
    void readGoodLayout(bool json) {
        writeFile(path(json), json ? kGoodJson : kGoodText, Cipher::LevelKey);
        read(json);
        // A failed ASSERT in a helper returns from the helper alone; the calling test is marked as
        // failed but goes on.
        ASSERT_EQ(tileCount(LevelDataManager::getLayout()), 2u);
    }

    static constexpr const char* kGoodJson =
        R"({"layers":[{"index":0,"stones":[{"x":"0","y":"0"},{"x":"1","y":"0.5"}]}]})";
    // Twelve pieces: four of header, then four for each of the two tiles, the second being layer
    // 0, x 1, y 0.5.
    static constexpr const char* kGoodText = "9001*2*1*0*0*0*0*0*0*1*0.5*0";
};

struct CorruptCase {
    const char* name;
    std::string text; // deciphered
    // The default lets a case name a cipher only where the cipher itself is what is wrong.
    Cipher cipher = Cipher::LevelKey;
};

// Gives indices 0 to count - 1 with two tiles each, so the tile total is even and the order right
// for any count. With 65 layers the last index is 64, one above the limit, and nothing else is
// wrong.
std::string jsonWithLayers(int count) {
    std::string text = R"({"layers":[)";
    for (int i = 0; i < count; ++i) {
        text += (i ? "," : "") + std::string(R"({"index":)") + std::to_string(i) +
                R"(,"stones":[{"x":"0","y":"0"},{"x":"1","y":"0"}]})";
    }
    return text + "]}";
}

// The arguments go in as raw JSON, so a caller supplies the quotes for a string and leaves them
// out for a number, a bool or null. The first stone is valid and brings the total to two, which
// keeps an odd count from being the reason for a rejection.
std::string jsonStone(const std::string& x, const std::string& y) {
    return R"({"layers":[{"index":0,"stones":[{"x":"0","y":"0"},{"x":)" + x + R"(,"y":)" + y +
           "}]}]}";
}

// The count is separate from the tiles so that the two can disagree. The tiles begin with a star
// of their own, as the header ends without one.
std::string textTiles(const std::string& tiles, int count) {
    return "9001*" + std::to_string(count) + "*1*0" + tiles;
}

TEST_F(LevelFileTest, CorruptJsonFilesGiveTheFallbackLayout) {
    const std::string good = kGoodJson;
    // Number parsers of the C library accept "inf" and "nan", so a successful parse is not enough
    // for a coordinate; the value must also be finite. 1e9 is finite and is refused for its
    // distance.
    const CorruptCase cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty file", ""},
        {"not JSON", "layers"},
        {"root is an array", "[1,2]"},
        {"no layers", R"({"stages":[]})"},
        {"layers empty", R"({"layers":[]})"},
        {"layers without a tile",
         R"({"layers":[{"index":0,"stones":[]},{"index":1,"stones":[]}]})"},
        {"layers not an array", R"({"layers":{"index":0}})"},
        {"layer not an object", R"({"layers":[7]})"},
        {"index missing", R"({"layers":[{"stones":[]}]})"},
        {"index a string", R"({"layers":[{"index":"0","stones":[]}]})"},
        {"negative index", R"({"layers":[{"index":-1,"stones":[]}]})"},
        {"fractional index", R"({"layers":[{"index":0.5,"stones":[]}]})"},
        {"index out of order", R"({"layers":[{"index":1,"stones":[]}]})"},
        {"index repeated", R"({"layers":[{"index":0,"stones":[]},{"index":0,"stones":[]}]})"},
        {"index above 63", jsonWithLayers(65)},
        {"stones missing", R"({"layers":[{"index":0}]})"},
        {"stones not an array", R"({"layers":[{"index":0,"stones":"x"}]})"},
        {"stone not an object", R"({"layers":[{"index":0,"stones":[1,2]}]})"},
        {"x missing", R"({"layers":[{"index":0,"stones":[{"y":"0"},{"x":"1","y":"0"}]}]})"},
        {"x not a number", jsonStone(R"("one")", R"("0")")},
        {"x with trailing text", jsonStone(R"("1.5cm")", R"("0")")},
        {"x empty", jsonStone(R"("")", R"("0")")},
        {"x a bool", jsonStone("true", R"("0")")},
        {"y null", jsonStone(R"("1")", "null")},
        {"y an array", jsonStone(R"("1")", "[1]")},
        {"y not finite", jsonStone(R"("1")", R"("inf")")},
        {"y nan", jsonStone(R"("1")", R"("nan")")},
        {"x far away", jsonStone(R"("1e9")", R"("0")")},
        {"x far away as a number", jsonStone("1e300", "0")},
        {"odd tile count", R"({"layers":[{"index":0,"stones":[{"x":"0","y":"0"}]}]})"},
        {"wrong key", good, Cipher::WrongKey},
        {"not enciphered", good, Cipher::Plain},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for every case, since a record left by the previous one has the same kind and
        // path and would satisfy the checks below.
        engine::Diagnostics::clear();
        readGoodLayout(true);
        writeFile(path(true), c.text, c.cipher);
        read(true);
        // The whole fallback is expected, even where the first tiles of the file were readable: a
        // bad file never leaves a partial layout.
        EXPECT_EQ(LevelDataManager::getLayout(), LevelDataManager::fallbackLayout());
        EXPECT_TRUE(engine::Diagnostics::has("malformed", path(true)));
        EXPECT_TRUE(engine::Diagnostics::has("level", path(true)));
    }
}

TEST_F(LevelFileTest, CorruptTextFilesGiveTheFallbackLayout) {
    const std::string good = kGoodText;
    // The text is judged by its number of pieces, which must be 4N + 4. Cutting four characters
    // from the good text removes ".5*0" and leaves 11 pieces where 12 are due, while a trailing
    // star adds an empty thirteenth. For the count that wraps, the 4 pieces present would match
    // the wrapped result, so the sum needs more than 32 bits.
    const CorruptCase cases[] = {
        {"truncated", good.substr(0, good.size() - 4)},
        {"empty file", ""},
        {"header only", "9001*2*1*0"},
        {"a piece too many", good + "*0"},
        {"a trailing star", good + "*"},
        {"one tile", textTiles("*0*0*0*0", 1)},
        {"no tiles", textTiles("", 0)},
        {"negative count", textTiles("", -2)},
        {"count not a number", "9001*two*1*0*0*0*0*0*0*1*0*0"},
        // 4N + 4 wraps to 4 in 32 bits.
        {"count that wraps", "9001*1073741824*1*0"},
        {"largest count", "9001*2147483647*1*0"},
        {"odd tile count", textTiles("*0*0*0*0*0*1*0*0*0*2*0*0", 3)},
        {"negative layer", textTiles("*0*0*0*0*-1*1*0*0", 2)},
        {"layer above 63", textTiles("*0*0*0*0*64*1*0*0", 2)},
        {"huge layer", textTiles("*0*0*0*0*99999999999*1*0*0", 2)},
        {"layer not a number", textTiles("*0*0*0*0*top*1*0*0", 2)},
        {"fractional layer", textTiles("*0*0*0*0*1.5*1*0*0", 2)},
        {"x not a number", textTiles("*0*0*0*0*0*one*0*0", 2)},
        {"y empty", textTiles("*0*0*0*0*0*1**0", 2)},
        {"y not finite", textTiles("*0*0*0*0*0*1*inf*0", 2)},
        {"x far away", textTiles("*0*0*0*0*0*1e9*0*0", 2)},
        {"wrong key", good, Cipher::WrongKey},
        {"not enciphered", good, Cipher::Plain},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Diagnostics::clear();
        readGoodLayout(false);
        writeFile(path(false), c.text, c.cipher);
        read(false);
        EXPECT_EQ(LevelDataManager::getLayout(), LevelDataManager::fallbackLayout());
        EXPECT_TRUE(engine::Diagnostics::has("malformed", path(false)));
        EXPECT_TRUE(engine::Diagnostics::has("level", path(false)));
    }
}

TEST_F(LevelFileTest, MissingFileGivesTheFallbackLayoutAndIsRecorded) {
    for (bool json : {true, false}) {
        SCOPED_TRACE(json ? "json" : "text");
        readGoodLayout(json);
        // The file is deleted after a good read, so a reader that kept its last result on a
        // missing file would fail here.
        std::filesystem::remove(std::filesystem::path(harness.tempDir()) / path(json));
        read(json);
        EXPECT_EQ(LevelDataManager::getLayout(), LevelDataManager::fallbackLayout());
        EXPECT_TRUE(engine::Diagnostics::has("missing", path(json)));
        EXPECT_TRUE(engine::Diagnostics::has("level", path(json)));
    }
}

// The fallback stands in for any unreadable level, so it gets the checks of a real one: full size,
// and a lock graph on which the deals for all the tested seeds can be cleared.
TEST(FallbackLayout, AFullBoardWhoseDealsClear) {
    const MahjongLayout& layout = LevelDataManager::fallbackLayout();
    std::vector<tools::TilePlace> places;
    for (std::size_t layer = 0; layer < layout.size(); ++layer) {
        for (const MahjongData& tile : layout[layer]) {
            EXPECT_EQ(tile.layer, static_cast<float>(layer));
            // Places are whole numbers in half units, so a tile at x 1.5 goes in as 3.
            places.push_back({static_cast<int>(layer), static_cast<int>(tile.x * 2),
                              static_cast<int>(tile.y * 2)});
        }
    }
    // An ASSERT, so that the graph is not built and played from a board of the wrong size.
    ASSERT_EQ(places.size(), static_cast<std::size_t>(tools::kMaxLevelTiles));
    const tools::LockGraph graph(places);
    for (std::uint32_t seed = 0; seed < tools::kCheckSeeds; ++seed) {
        EXPECT_TRUE(tools::passesClear(graph, seed)) << "seed " << seed;
    }
}

// What jsonWithLayers(count) holds.
MahjongLayout twoTilesPerLayer(int count) {
    MahjongLayout layout;
    for (int i = 0; i < count; ++i) {
        const auto layer = static_cast<float>(i);
        layout.push_back({{0, 0, layer}, {1, 0, layer}});
    }
    return layout;
}

// Layers below the highest used one exist even without tiles: two tiles on layer 63 make a layout
// of 64 layers, 63 of them empty.
MahjongLayout twoTilesOnTop() {
    MahjongLayout layout(64);
    layout[63] = {{0, 0, 63}, {1, 0, 63}};
    return layout;
}

TEST_F(LevelFileTest, LayersAndPlacesAreReadAsWritten) {
    struct Case {
        const char* name;
        bool json;
        std::string text;
        MahjongLayout layout;
    };
    // Coordinates may be negative, may be JSON numbers or strings, and may carry a plus sign. In
    // the grouped text case the file order of layers is 2, 0, 2, 0: each layer keeps its own tiles
    // in file order, layer 1 comes out empty, and the 9 in the last piece of the last tile has no
    // effect on the layout.
    const Case cases[] = {
        {"JSON numbers for x and y",
         true,
         R"({"layers":[{"index":0,"stones":[{"x":-1.5,"y":2},{"x":"3","y":"+0.5"}]}]})",
         {{{-1.5f, 2, 0}, {3, 0.5f, 0}}}},
        {"JSON layers in order, one empty",
         true,
         R"({"layers":[{"index":0,"stones":[{"x":"0","y":"0"}]},)"
         R"({"index":1,"stones":[]},{"index":2,"stones":[{"x":"0.5","y":"0.5"}]}]})",
         {{{0, 0, 0}}, {}, {{0.5f, 0.5f, 2}}}},
        {"JSON 64 layers", true, jsonWithLayers(64), twoTilesPerLayer(64)},
        {"text tiles grouped by layer in file order",
         false,
         textTiles("*2*1*1*0*0*0*0*0*2*3.5*-2*0*0*1*0*9", 4),
         {{{0, 0, 0}, {1, 0, 0}}, {}, {{1, 1, 2}, {3.5f, -2, 2}}}},
        {"text layer 63", false, textTiles("*63*0*0*0*63*1*0*0", 2), twoTilesOnTop()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(c.json), c.text, Cipher::LevelKey);
        read(c.json);
        EXPECT_EQ(LevelDataManager::getLayout(), c.layout);
        EXPECT_FALSE(engine::Diagnostics::has("malformed"));
    }
}

} // namespace
