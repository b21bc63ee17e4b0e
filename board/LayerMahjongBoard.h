#pragma once

// The tile board layer of the level scene: its model (start, deal, geometry, tickets, save and
// resume, guide flags) and its play (touch, selection, matching, coins, hints, automatic removal
// and shuffle, the end of the level, the intro). The rules themselves are board/BoardRules.h.

#include "board/BoardRules.h"
#include "board/NodeMahjongTile.h"
#include "engine/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Widget;
struct Touch;
} // namespace engine

class LayerLevelHud;
class LayerGuide;

// The guide flags of "mahjong_config"; the board guides of levels 1, 16 and 17 use 0, 7 and 8.
enum MahjongConfig : int {
    kGuideLevel1 = 0,
    kGuideLevel16 = 7,
    kGuideLevel17 = 8,
};

class LayerMahjongBoard : public engine::Layer {
public:
    static constexpr int kConfigCount = 9;
    using TilePtr = std::shared_ptr<NodeMahjongTile>;

    static std::shared_ptr<LayerMahjongBoard> create();
    bool init();

    // --- what other screens read ----------------------------------------------------------------
    /// The live board; empty once it is gone.
    static std::weak_ptr<LayerMahjongBoard> instance;
    static std::vector<int> configs;
    /// The board the last loadSavedBoard found (empty: the next board is new).
    static std::vector<SavedTile> saveData;
    static int startTime;
    static int changeQuestTmp;
    static int levelPlayTimes;

    /// Reads "mahjong_level_data" into saveData; true when it holds a valid board of the current
    /// level. Call it right before creating a level scene.
    static bool loadSavedBoard();
    static void loadConfigs();
    static void saveConfigs();
    static int isGuideShown(MahjongConfig index);
    static void setGuideShown(MahjongConfig index, int value);

    // --- model ----------------------------------------------------------------------------------
    void buildBoard();
    bool isTileLocked(const NodeMahjongTile* tile, const std::vector<TilePtr>& set) const;
    void updateLockedStates(bool glow);
    /// Two consecutive entries per free pair.
    std::vector<TilePtr> getFreePairs() const;
    bool hasFreePair() const;
    int countFreeTiles() const;
    void dealSolvable(float f);
    void placeEventTickets();
    void saveBoard();
    /// False adds a holder of the touch guard (the board is blocked), true releases one; the board
    /// takes touches once every holder has released, and that last release runs the after-change
    /// step.
    void setTouchable(bool touchable);
    bool isTouchGuardEnabled() const;

    // --- play -----------------------------------------------------------------------------------
    bool handleTouch(const engine::Touch& touch);
    void trySelect(const TilePtr& tile);
    void selectTile(const TilePtr& tile);
    void matchPair(TilePtr a, TilePtr b);
    void collectTileTickets(NodeMahjongTile* tile);
    void autoZoom();
    void showAddCoinMagic(engine::Vec2 point, int coins);
    void showHint();
    std::vector<TilePtr> pickPairToRemove() const;
    bool autoRemovePair();
    void finishLevel();
    void showWin();
    void scheduleIntroStep(float delay);
    /// The step after every change of the board: save, then play on, remove a pair, shuffle or
    /// end the level (once, when no tile is left and no match is still flying). showPendingHint
    /// is set only after a match.
    void afterChange(bool showPendingHint);

    // --- boosters and special tiles the board fires ---------------------------------------------
    /// The shuffle booster, also the free automatic shuffle: new faces, places kept.
    void useShuffle();
    void useRocket(int pairs);
    void useHint();
    void useFlashlight();
    /// Returns the seconds until the last tile is up.
    float liftTiles();
    /// Returns the seconds until the last tile has landed.
    float dropTiles();
    /// The tapped bucket (already out of the tile list) recolours a pair.
    void useBucketTile(const TilePtr& bucket);
    void addBucketTiles();
    void addRocketTiles();
    void addHintTiles();
    /// Up to n tiles of one face, the partners first and a free anchor last.
    std::vector<TilePtr> pickTilesForPickups(int n) const;
    void useLightning();
    /// The new tile takes the old one's place, record, z, position, scale and dimming.
    void replaceTile(const TilePtr& old, const TilePtr& replacement);
    /// Takes a tile out of play (a booster or special tile removing it), dropping it from the
    /// selection.
    void takeOutTile(const NodeMahjongTile* tile);

    // --- state ----------------------------------------------------------------------------------
    int getLevel() const { return level; }
    const std::vector<TilePtr>& getTiles() const { return tiles; }
    const std::vector<TilePtr>& getSelection() const { return selection; }
    int getPendingHints() const { return pendingHints; }
    const BoardGeometry& getGeometry() const { return geometry; }
    engine::Vec2 boardPosition(const NodeMahjongTile& tile) const;
    float tileScale() const { return geometry.scale; }
    bool isFinished() const { return finished; }
    LayerLevelHud* getHud() const { return hud; }
    engine::Node* getTileContainer() const { return tileContainer.get(); }

private:
    std::vector<BoardTile> recordsOf(const std::vector<TilePtr>& set) const;
    void placeTile(NodeMahjongTile& tile);
    void flyMatchedTile(const TilePtr& tile, engine::Vec2 mid, bool left);
    void playMatchEffect(engine::Vec2 at);
    void shakeLockedTile(NodeMahjongTile& tile);
    void introStep();
    void runLevelGuides();
    void removeFromTiles(const NodeMahjongTile* tile);
    /// Takes the board's only face tile, the free one, off alone.
    void removeLoneTile(const std::vector<int>& free);
    void addPickupTiles(int kind, const char* slotFrame);
    void landBucketPaint(const TilePtr& target, int face, bool first, bool last);
    void strikeTile(const std::shared_ptr<engine::Node>& layer, const TilePtr& tile, bool last);

    int level = 1;
    std::vector<TilePtr> tiles;
    std::vector<TilePtr> selection;
    std::vector<TilePtr> removedTiles;
    int pendingHints = 0;
    int matchEffectCounter = 0;
    // Matched pairs whose fly has not reached its after-match step yet.
    int fliesInAir = 0;
    // Boosters, special tiles and the intro that hold the touch guard now.
    int guardHolders = 0;
    bool finished = false;
    // The intro booster slot the level-start video gave for free (-1: none).
    int freeIntroSlot = -1;
    std::shared_ptr<engine::Node> tileContainer;
    std::shared_ptr<engine::Node> rocketEffectNode;
    std::shared_ptr<engine::Node> shuffleEffectNode;
    LayerLevelHud* hud = nullptr;
    LayerGuide* guide = nullptr;
    engine::Widget* touchGuard = nullptr;
    float fieldWidth = 0.0f;
    float fieldHeight = 0.0f;
    BoardGeometry geometry;
};
