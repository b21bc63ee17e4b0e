#pragma once

// The flower sale: a day-long event selling three bundles the player puts together, each a fixed
// amount of coins and two or three picks of one of three or four items. A bundle is bought with
// every pick chosen, at most twice a run. Its state is the config string "flower_sale_config"
// (the nine picks, the three bought counts, the run's automatic openings); the popup shows it.

#include "engine/Node.h"
#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"

#include <array>
#include <cstddef>
#include <memory>

class NodeOfferCountdown;

inline constexpr int kFlowerBundles = 3;
inline constexpr int kFlowerPicks = 3;
inline constexpr int kFlowerOptions = 4;

class LayerFlowerSale : public PopupBase {
public:
    static constexpr std::size_t kConfigCount = 13;
    static constexpr int kRunLength = 86400;
    static constexpr const char* kConfigKey = "flower_sale_config";
    /// String-table entry of the popup's node name.
    static constexpr int kNameEntry = 1400;
    static constexpr std::size_t kBoughtEntry = 9; ///< bought counts of bundles 0..2
    static constexpr std::size_t kShownEntry = 12;
    static constexpr int kMaxBought = 2;
    static constexpr int kFirstProduct = 34;
    static constexpr int kFirstBuyMessage = 84;
    static constexpr int kCloseTag = 0;
    static constexpr int kFirstBuyTag = 1;
    static constexpr int kFirstPickTag = 5;

    using Options = std::array<std::array<int, kFlowerOptions>, kFlowerPicks>;
    static constexpr std::array<int, kFlowerBundles> rewardCoins{30000, 42000, 66000};
    /// Picks per bundle and options per pick.
    static constexpr std::array<int, kFlowerBundles> pickCounts{2, 2, 3};
    static constexpr std::array<int, kFlowerBundles> optionCounts{3, 3, 4};
    /// GameItem and amount of bundle r, pick s, option o; places without an option hold 0.
    static constexpr std::array<Options, kFlowerBundles> selectItems{{
        {{{1, 0, 15, 0}, {3, 4, 6, 0}, {0, 0, 0, 0}}},
        {{{1, 0, 5, 0}, {4, 6, 15, 0}, {0, 0, 0, 0}}},
        {{{0, 1, 15, 6}, {2, 3, 4, 5}, {14, 5, 6, 15}}},
    }};
    static constexpr std::array<Options, kFlowerBundles> selectItemsCounts{{
        {{{8, 5, 5, 0}, {10, 8, 8, 0}, {0, 0, 0, 0}}},
        {{{12, 8, 25, 0}, {11, 7, 2, 0}, {0, 0, 0, 0}}},
        {{{9, 13, 8, 28}, {50, 20, 15, 15}, {24000, 12, 8, 3}}},
    }};

    // -1 until first read from "flower_sale_endtime".
    static int endTime;
    static int getLeftTime();
    /// Starts a run: no pick chosen, nothing bought, no automatic opening.
    static void reset();
    /// The stored choice of bundle r, pick s, clamped to -1..3.
    static int getSlotChoice(int bundle, int pick);
    static void setSlotChoice(int bundle, int pick, int option);
    /// The choice names an option of its pick (-1 after a reset, or a place without an option,
    /// does not).
    static bool isChosen(int bundle, int pick);
    /// Every pick of the bundle is chosen.
    static bool isBundleComplete(int bundle);
    /// Option o of bundle r, pick s; count 0 outside the table.
    static Item getOption(int bundle, int pick, int option);
    /// The kind and amount of slot 0..3 of bundle 0..2: slot 0 is the bundle's coins, slot j the
    /// chosen option of pick j - 1; count 0 for a pick without a choice, so nothing is credited.
    static Item getSlotReward(int bundle, int slot);
    /// Counts one more purchase of bundle 0..2, saved.
    static void addBoughtCount(int bundle);
    static int getBoughtCount(int bundle);
    /// Opens once in each whole hour of the run the player visits in step: 23 minus the shown
    /// count equals the whole hours left (0 when not running).
    static bool shouldAutoShow();
    static void countShown();

    /// Builds the popup the first time it goes on stage.
    void onEnter() override;
    /// Redraws an open popup from stored state.
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// Opens the picker of bundle r, pick s next to its holder.
    void openSelect(engine::Node* holder, int bundle, int pick);
    /// In a run with nothing chosen, opens the first pick's picker half a second later.
    void promptFirstPick();
    engine::Node* getPickHolder(int bundle, int pick) const;
    engine::Node* getBuyButton(int bundle) const;
    int refreshCount = 0; ///< redraws asked for from outside the popup

private:
    void setUp();
    void redraw();

    bool built_ = false;
    std::array<engine::Node*, kFlowerBundles> buyButtons_{};
    std::array<engine::Node*, kFlowerBundles> boughtTexts_{};
    std::array<std::array<engine::Node*, kFlowerPicks>, kFlowerBundles> pickHolders_{};
    std::shared_ptr<NodeOfferCountdown> badge_;
};
