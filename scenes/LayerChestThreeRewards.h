#pragma once

// The chest popup that pays up to three reward items chosen by its caller: the chest shakes,
// opens, shows the items in three slots and flies each to its destination. It runs by itself and
// removes itself about 4.7 s after creation.

#include "engine/Geometry.h"
#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <array>
#include <memory>

class LayerChestThreeRewards : public PopupBase {
public:
    static constexpr int kMaxRewards = 3;
    /// The fly target that means the home scene's coin counter.
    static constexpr engine::Vec2 kDefaultTarget{-1000.0f, -1000.0f};

    static std::shared_ptr<LayerChestThreeRewards> create();
    bool init();

    /// Appends an item while fewer than three were added. Its amount is held as a pending credit
    /// at once: call it inside the store batch of the claim it pays.
    void addRewardItem(GameItem kind, int amount, engine::Vec2 flyTarget);

    int getRewardCount() const { return rewardCount; }
    engine::Node* getSlot(int i) const; // i = 0..2
    engine::Node* getChest() const { return chest_; }
    /// Where item i flies: its own target, or the home coin counter for the default one.
    engine::Vec2 destinationOf(int i) const;

private:
    void reveal();
    void flyRewards();

    std::array<GameItem, kMaxRewards> rewardKinds{};
    std::array<engine::Vec2, kMaxRewards> flyTargets{};
    std::shared_ptr<engine::Timeline> chestTimeline;
    engine::Node* popupRoot = nullptr;
    engine::Timeline* popupTimeline = nullptr;
    int rewardCount = 0;
    std::array<int, kMaxRewards> rewardAmounts{};

    std::array<PendingReward, kMaxRewards> rewards_;
    engine::Node* chestGroup_ = nullptr;
    engine::Node* chest_ = nullptr;
    engine::Node* slotGroup_ = nullptr;
    std::array<engine::Node*, kMaxRewards> slots_{};
};
