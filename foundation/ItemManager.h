#pragma once

// The reward inventory: where an amount of each kind goes, the stored counts and unlimited-use
// timers, unlock levels and booster prices; the reward icon nodes and the single-icon fly.

#include "engine/Geometry.h"

#include <memory>

namespace engine {
class Node;
}

/// The kinds of reward and inventory item (see ItemManager for where each goes); a number from
/// a table converts with GameItem(n).
enum class GameItem : int {
    Shuffle = 0,
    Rocket = 1,
    Hint = 2,
    Lightning = 3,
    HintTiles = 4,
    RocketTiles = 5,
    BucketTiles = 6,
    UnlimitedLightning = 7,
    UnlimitedHintTiles = 8,
    UnlimitedRocketTiles = 9,
    UnlimitedBucketTiles = 10,
    PricedBooster11 = 11,
    PricedBooster12 = 12,
    Unused13 = 13,
    Coins = 14,
    LivesRefill = 15,
    UnlimitedLives = 16,
    MonopolyDice = 17,
    CoinBoost = 18,
    MonkeyRunTickets = 19,
    MagicPairTickets = 20,
    DreamDashDice = 21,
    DreamDashCoinPrize = 22,
    JackpotFreeDrops = 23,
    ShownOnly24 = 24,
    DreamDashCoinCell = 25,
    DreamDashCoinCell2 = 26,
    DreamDashGiftBox = 27,
    DreamDashTimedGift = 28,
    MagicStone1 = 29,
    MagicStone2 = 30,
    MagicStone3 = 31,
    MergeChest = 32,
    PercentLevelWinCoins = 33,
    PercentLifeRegeneration = 34,
    PercentLevelChestDiscount = 35,
    PercentStarChestDiscount = 36,
    AllPercents = 37,
    JigsawPiece = 38,
    JourneyDice = 39,
    JourneyCoinBank = 40,
    JourneyChestPrize = 41,
    Flashlight = 42,
    Unused43 = 43,
};

inline constexpr int kGameItemCount = 44;

/// A reward record: a kind and its count.
struct Item {
    GameItem kind = GameItem::Shuffle;
    int count = 0;
};

class ItemManager {
public:
    /// Where a flown item's amount waits until it has landed: this prefix and the kind.
    static constexpr const char* kPendingKeyPrefix = "pending_item_count";

    /// A kind its feature keeps (an event's dice or drops): the feature's credit function, its
    /// count (null: the stored count) and a touch to the kind's icon (null: none).
    struct FeatureItem {
        void (*add)(int amount) = nullptr;
        int (*count)() = nullptr;
        void (*dressIcon)(engine::Node* icon) = nullptr;
    };
    /// Registered by the feature from the game's wiring (replacing an earlier one).
    static void registerFeatureItem(GameItem kind, const FeatureItem& item);

    // --- inventory (every call reads and writes the store; kinds outside 0..43 do nothing) ---
    static void addItem(GameItem kind, int amount);
    static void addItemCount(GameItem kind, int amount);
    static void addUnlimitedTime(GameItem kind, int seconds);
    static int getItemCount(GameItem kind);
    static bool isItemUnlocked(GameItem kind);
    static int getUnlockLevel(GameItem kind);
    static bool isUnlimitedActive(GameItem kind);
    static int getUnlimitedSecondsLeft(GameItem kind);
    static int getBoosterPrice(GameItem kind);

    // --- reward icons and the item fly ---
    /// The kind's icon with its amount text; null for a kind without an icon, an empty node for -1.
    static std::shared_ptr<engine::Node> createItemIcon(GameItem kind, int amount, int yOffset,
                                                        bool bitmapFont);
    static std::shared_ptr<engine::Node> createItemIconGlow(GameItem kind, int amount, int yOffset,
                                                            bool bitmapFont);
    static std::shared_ptr<engine::Node> createItemIconGlowRecord(const Item& item, int yOffset,
                                                                  bool bitmapFont);
    static std::shared_ptr<engine::Node> createItemIconPlatform(GameItem kind, int amount,
                                                                int yOffset, bool showText);
    /// Flies one icon from `from` to `to` under parent and credits it through addItemCount when
    /// it lands. The amount is stored as pending at once: call it inside the store batch that
    /// holds the claim it pays. A kind without an icon (or no parent) is credited at once.
    static void flyItemIcon(GameItem kind, engine::Node* parent, engine::Vec2 from, engine::Vec2 to,
                            int amount, float scale);
    /// Registers every item kind (and the coins) with the fly-credit launch pass.
    static void registerFlyKinds();
    /// Credits what a killed process left pending of every registered fly kind (the launch
    /// pass, FlyCredit::payAllPending).
    static void creditPending();
    static engine::Vec2 curveControlPoint(engine::Vec2 from, engine::Vec2 to);
    static engine::Vec2 curveControlPointMirrored(engine::Vec2 from, engine::Vec2 to);
};
