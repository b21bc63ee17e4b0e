#pragma once

// The reward popup of the tile quest: the rewards fly out to their slots and, on the claim
// button, to the home counters. Each reward is held as a pending credit from the moment it is
// added, so a popup that goes before its claim (its scene replaced, the process ended) still
// pays it, exactly once.

#include "engine/Geometry.h"
#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <memory>
#include <vector>

class LayerQuestReward : public PopupBase {
public:
    static constexpr int kLayoutEntry = 2337;
    static constexpr int kOpenEndFrame = 50;
    static constexpr int kCloseStartFrame = 80;
    static constexpr int kCloseEndFrame = 100;
    static constexpr float kCloseSeconds = 1.0f;
    static constexpr float kSlotMoveSeconds = 1.0f;
    static constexpr float kSlotScale = 1.2f;

    static std::shared_ptr<LayerQuestReward> create();
    /// The slot of reward i of n, in design points.
    static engine::Vec2 getRewardSlotPosition(int n, int i);

    bool init();
    /// Adds a glowing icon at start (world point) and holds the reward as a pending credit.
    void addReward(GameItem kind, int amount, engine::Vec2 start);
    void show();
    void refreshView() {}
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    int getRewardCount() const { return static_cast<int>(kinds_.size()); }
    const std::vector<GameItem>& getKinds() const { return kinds_; }
    const std::vector<int>& getAmounts() const { return amounts_; }

private:
    void claim();

    std::vector<std::weak_ptr<engine::Node>> icons_;
    std::vector<GameItem> kinds_;
    std::vector<int> amounts_;
    std::vector<PendingReward> holds_;
    engine::Widget* claimButton_ = nullptr;
    bool claimed_ = false;
};
