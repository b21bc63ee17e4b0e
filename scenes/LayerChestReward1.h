#pragma once

// The reward popups: they show the rewards another feature has already decided on, fly them to
// a target, credit them as they land and close by themselves about 4.7 s after creation, without
// any touch. The rewards are held as a pending credit from the moment they are given, so a popup
// removed before its flight (its scene replaced) pays them at once instead of losing them.

#include "engine/Geometry.h"
#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <array>
#include <memory>

namespace engine {
class Timeline;
}

class LayerChestRewardBase : public PopupBase {
public:
    // What tells the two members apart.
    struct Style {
        int layoutEntry;
        int holderEntry;
        int holderTimelineEntry;
        std::array<float, 3> soundTimes;
        int soundCount;
        int firstSlotDigit; // the slot of reward 1 (the digit after entry 190)
        int shownCount;
    };

    static constexpr int kMaxRewards = 3;
    static constexpr int kPanelEntry = 1417;
    static constexpr int kBurstHolderEntry = 817;
    static constexpr int kSlotEntry = 190;
    static constexpr int kBurstEntry = 1422;
    static constexpr int kBurstFrames = 120;
    static constexpr int kIconYOffset = 8;
    static constexpr float kFlyScale = 0.6f;
    // The course after creation: the holder opens, the icons show, the rewards fly, removal.
    static constexpr float kHolderOpenDelay = 2.08333f;
    static constexpr float kShowDelay = 0.26667f;
    static constexpr float kFlyDelay = 2.0f;
    static constexpr float kRemoveDelayAfterFly = 0.33333f;
    static constexpr const char* kArriveSound = "qx_sol_africa";
    static constexpr const char* kShowSound = "qx_sou_washroom";
    static constexpr const char* kFlySound = "qx_fir_offer";

    /// Stores the reward in the next free place while fewer than three were given; a shown one
    /// is held as a pending credit at once (call it inside the store batch of the claim it pays).
    void addRewardItem(GameItem kind, int amount);
    int getRewardCount() const { return rewardCount; }
    GameItem getRewardKind(int i) const;
    int getRewardAmount(int i) const;
    engine::Node* getPanel() const { return panel_; }
    engine::Node* getRewardHolder() const { return rewardHolder_; }
    /// The slot node reward i (0-based) shows in; null when it is not shown.
    engine::Node* getRewardSlot(int i) const;

protected:
    explicit LayerChestRewardBase(const Style& style) : style_(style) {}
    /// Builds the popup and starts its course.
    bool initPopup();
    virtual engine::Vec2 flightTarget(int i) = 0;

    std::array<GameItem, kMaxRewards> rewardKinds{};
    std::array<int, kMaxRewards> rewardAmounts{};
    int rewardCount = 0;
    std::shared_ptr<engine::Timeline> rewardTimeline;

private:
    void showIcons();
    void flyRewards();
    engine::Node* slotOf(int i) const;

    Style style_;
    std::array<PendingReward, kMaxRewards> held_;
    engine::Node* panel_ = nullptr;
    engine::Node* rewardHolder_ = nullptr;
    engine::Node* burstHolder_ = nullptr;
};

class LayerChestReward1 : public LayerChestRewardBase {
public:
    static constexpr engine::Vec2 kNoTarget{-1.0f, -1.0f};

    static std::shared_ptr<LayerChestReward1> create();
    LayerChestReward1();
    bool init();

    /// Where the reward flies; (-1, -1) until set, then chosen at flight time.
    engine::Vec2 flyTarget = kNoTarget;

protected:
    engine::Vec2 flightTarget(int i) override;
};

class LayerChestTwoRewards : public LayerChestRewardBase {
public:
    static std::shared_ptr<LayerChestTwoRewards> create();
    LayerChestTwoRewards();
    bool init();

protected:
    /// The home scene's coin counter.
    engine::Vec2 flightTarget(int i) override;
};
