#pragma once

// The popup in which a full chest of the home screen is opened: three rewards rolled at once, the
// chest's arrival, their reveal on the first tap and their payment on the second. The rewards are
// held as pending credits from the roll, so a popup that goes away before the second tap (its
// scene replaced) pays them at once.

#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <array>
#include <functional>
#include <memory>

namespace engine {
class SkeletonNode;
}

/// The three rewards of a chest, drawn in this order with draw() (the C library's rand):
/// slot 1 coins; slot 2 kind 2..6, or 0..1 in a fifth of the draws; slot 3 coins; then the coin
/// amounts 1000..1450 of slots 1 and 3 (slot 2 is one item).
struct ChestRewards {
    std::array<GameItem, 3> kinds{};
    std::array<int, 3> amounts{};
};
ChestRewards rollChestRewards(const std::function<int()>& draw);

/// The sway a shown reward slot keeps for ever: a tilt of +2, -4, +2 degrees with a bob of the
/// same shape.
void runRewardSlotSway(engine::Node* slot);

class LayerChestOpen : public PopupBase {
public:
    static constexpr int kBlueChest = 0;
    static constexpr int kPurpleChest = 1;
    static constexpr int kSlotCount = 3;
    static constexpr const char* kArriveSound = "qx_dim_introspection";
    static constexpr const char* kOpenChestSound = "qx_fax_document";
    static constexpr const char* kBurstSound = "qx_met_moving";

    static std::shared_ptr<LayerChestOpen> create();
    bool init();
    /// 0 the blue chest of the level chest, any other value the purple chest of the star chest;
    /// starts the chest's arrival. Called once, right after creation.
    void setChestType(int type);
    int getChestType() const { return chestType_; }

    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    bool isOpened() const { return opened; }
    GameItem getRewardKind(int slot) const { return rewardKinds[static_cast<std::size_t>(slot)]; }
    int getRewardAmount(int slot) const { return rewardAmounts[static_cast<std::size_t>(slot)]; }
    engine::Widget* getOpenButton() const { return openButton; }
    engine::SkeletonNode* getChestSkeleton() const { return chestSkeleton; }
    engine::Node* getSlotNode(int slot) const { return slotNodes[static_cast<std::size_t>(slot)]; }

private:
    void bindNodes();
    void holdRewards();
    void reveal();
    void revealBurst();
    void showSlot(int slot);
    void pay();

    engine::Node* layoutRoot = nullptr;
    engine::Widget* openButton = nullptr;
    engine::Text* buttonText = nullptr;
    engine::Node* chestHolder = nullptr;
    std::array<engine::Node*, kSlotCount> slotNodes{};
    std::array<engine::Node*, kSlotCount> slotItemHolders{};
    std::array<engine::Node*, kSlotCount> slotEffectHolders{};
    engine::SkeletonNode* chestSkeleton = nullptr;
    bool opened = false;
    std::array<GameItem, kSlotCount> rewardKinds{};
    std::array<int, kSlotCount> rewardAmounts{};

    int chestType_ = kBlueChest;
    PendingReward coins_;
    PendingReward item_;
};
