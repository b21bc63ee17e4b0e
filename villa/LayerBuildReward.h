#pragma once

// The reward popup of a completed build area. The eight rewards were paid with the area's last
// item; the popup shows them glowing, lets them be claimed 3 s after it opens, shows them jumping
// out, and as the last lands moves the game from area 0 to area 1 with a new home scene.

#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"

#include <array>
#include <memory>

class LayerBuildReward : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerBuildReward";
    static constexpr int kLayoutEntry = 1745;
    static constexpr int kRewardCount = 8;

    static const std::array<GameItem, kRewardCount> rewardItems;
    static const std::array<int, kRewardCount> rewardCounts;

    static std::shared_ptr<LayerBuildReward> create();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    engine::Widget* getClaimButton() const { return claim_; }
    engine::Node* getSlot(int slot) const;

private:
    void scheduleSounds();
    void flyOut(int slot);
    /// As the last icon lands: area 0 moves on to area 1 and the home scene is built again.
    static void stepArea();

    engine::Widget* claim_ = nullptr;
    std::array<engine::Node*, kRewardCount> slots_{};
};
