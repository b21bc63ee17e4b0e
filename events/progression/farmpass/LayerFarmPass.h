#pragma once

// The farm pass: passes of 200 levels, each of 20 steps (one every 10 won levels) with a reward on
// the free track (every other step) and one on the VIP track that a purchase unlocks per pass. One
// claim collects every reached and unclaimed step through the reward claim popup. Its state is
// "flower_show_index" (the pass), "flower_collect_index" and "flower_vcollect_index" (the steps
// claimed), "flower_vip<pass>" and "flower_reset" (the next pass starts when the popup closes).

#include "foundation/PopupBase.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class ScrollView;
}

class LayerFarmPass : public PopupBase {
public:
    static constexpr int kSteps = 20;
    static constexpr int kPassLevels = 200;
    static constexpr int kLevelsPerStep = 10;
    static constexpr int kNoReward = -1;
    static constexpr int kCloseTag = 0;
    static constexpr int kClaimTag = 1;
    static constexpr int kUnlockTag = 2;
    static constexpr int kBuyTag = 3;
    static constexpr int kBuyTag2 = 4;
    static constexpr int kVipMessage = 79;

    static constexpr std::array<int, kSteps> noramlRewards{3, -1, 4, -1, 6, -1, 5, -1, 3, -1,
                                                           4, -1, 5, -1, 6, -1, 3, 6,  1, 0};
    static constexpr std::array<int, kSteps> vipRewards{3, 5, 4, 4, 6, 0, 5, 2, 3, 3,
                                                        4, 1, 5, 4, 6, 5, 3, 6, 1, 0};

    // --- rules over the stored state ---
    /// Levels won in the current pass (negative before it).
    static int wonLevels();
    /// Steps reached, 0 to 20.
    static int currentStep();
    /// The progress inside the current step, 0 to 10.
    static int stepProgress();
    static bool isUnlocked();
    static bool isPassComplete();
    /// Stores 1 in "flower_vip<flower_show_index>": the VIP track of the current pass is bought.
    static void setVip();
    static bool isVip();
    /// Some reached step of the free track (or of the VIP track once bought, or when vipAsBought
    /// is set) is still to claim.
    static bool hasUnclaimed(bool vipAsBought);
    static int getClaimableCount();
    /// The marker's y on the step list for s reached steps.
    static float markerY(int steps);

    LayerFarmPass();
    void onEnter() override;
    /// Redraws an open screen from stored state.
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// Collects every reached and unclaimed step into a reward claim popup beside this one.
    void claimAll();
    int refreshCount = 0; ///< redraws so far

    struct Row {
        engine::Node* node = nullptr;
        engine::Node* freePanel = nullptr;
        engine::Node* vipPanel = nullptr;
        engine::Node* reached = nullptr;
        engine::Node* label = nullptr;
        engine::Node* freeClaimed = nullptr;
        engine::Node* freeClaimable = nullptr;
        engine::Node* vipLock = nullptr;
        engine::Node* vipClaimed = nullptr;
    };
    const std::vector<Row>& getRows() const { return rows_; }
    engine::Widget* getClaimButton() const { return claim_; }
    engine::Widget* getCloseButton() const { return close_; }
    engine::Node* getMarker() const { return marker_; }
    engine::ScrollView* getList() const { return list_; }

private:
    void build();
    void addRows();
    void redraw();
    void drawRow(int i, int m, int v, int s, bool vip);
    void startNextPassIfArmed();

    bool built_ = false;
    engine::Node* progress_ = nullptr;
    engine::Node* completeText_ = nullptr;
    engine::Widget* close_ = nullptr;
    engine::Widget* claim_ = nullptr;
    engine::Node* unlock_ = nullptr;
    engine::Node* buy_ = nullptr;
    engine::Widget* buyGold_ = nullptr;
    engine::Node* pricePanel_ = nullptr;
    engine::Node* boughtMark_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Node* marker_ = nullptr;
    std::vector<Row> rows_;
};
