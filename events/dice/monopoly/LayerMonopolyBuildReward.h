#pragma once

// The popup a finished building opens: its three rewards, already the player's since the build
// tap, fly to their counters on collect.

#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <array>
#include <memory>

class LayerMonopolyBuildReward : public PopupBase {
public:
    static constexpr int kCollectTag = 0;
    static std::shared_ptr<LayerMonopolyBuildReward> create(std::array<PendingReward, 3> rewards);

    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    engine::Node* getCollectButton() const { return collect_; }
    const std::array<PendingReward, 3>& getRewards() const { return rewards_; }

private:
    void init();
    void collect();
    void flySlot(std::size_t slot);

    std::array<PendingReward, 3> rewards_{};
    std::array<engine::Node*, 3> slots_{};
    engine::Node* collect_ = nullptr;
};
