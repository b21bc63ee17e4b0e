#pragma once

// The popup that hands out a bundle of rewards: it lists the kinds its caller added, flies a copy
// of each to the top-left corner one after the other and credits the whole bundle when the last
// copy lands, then closes by itself. The bundle is a pending credit from show on, so a popup
// removed early, or a killed process, still pays it exactly once.

#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"

#include <array>
#include <memory>
#include <vector>

class FlyCredit;

class LayerRewardClaim : public PopupBase {
public:
    static constexpr float kFlightDelay = 1.0f;
    static constexpr float kFlightStagger = 0.1f;
    static constexpr float kFlightSeconds = 1.0f;

    static std::shared_ptr<LayerRewardClaim> create();
    bool init();
    /// Adds amount to the kind's count; kinds outside 0..43 are ignored.
    void addRewardItem(GameItem kind, int amount);
    /// Lists the bundle and starts its flight; from here the bundle is held as a pending credit
    /// (call it inside the store batch that records the claim). Without anything to list the
    /// popup goes at once. Call once, after the popup was added to its parent.
    void show();

    /// Where the i-th of n listed icons stands in the items panel.
    static engine::Vec2 slotPosition(int i, int n);
    int getCount(GameItem kind) const;
    const std::vector<engine::Node*>& getListedIcons() const { return icons_; }

private:
    void startFlight();
    void arrive(int k);

    engine::Node* items_ = nullptr;
    std::array<int, kGameItemCount> counts_{};
    std::vector<engine::Node*> icons_;
    std::vector<std::weak_ptr<engine::Node>> copies_;
    std::vector<std::shared_ptr<FlyCredit>> held_;
    bool shown_ = false;
};
