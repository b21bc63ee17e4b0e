#pragma once

// What the monthly quest's VIP track gives: the VIP rewards of the tiers already reached and of
// those still ahead, summed by kind, with tips on the percent bonuses; its buy button sends the
// purchase.

#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"

#include <array>
#include <memory>
#include <string>

class LayerMonthlyVipUnlock : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kBuyTag = 1;
    static constexpr int kIconTagBase = 100;
    static constexpr int kSlots = 12;
    static constexpr const char* kPriceCaption = " $3.99";

    using Sums = std::array<int, kGameItemCount>;
    /// The VIP rewards of tiers 0..reached-1 (first) and of the others, summed by kind; the
    /// all-percents kind adds to each of the four percent kinds.
    static std::pair<Sums, Sums> sumVipRewards(int reached);

    static std::string nodeName();
    static std::shared_ptr<LayerMonthlyVipUnlock> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    engine::Node* getPanel(bool reached) const { return reached ? reachedPanel_ : aheadPanel_; }
    engine::Node* getTip() const { return tip_; }

private:
    bool init();
    void fillPanel(engine::Node* panel, const Sums& sums);
    void showTip(engine::Widget* icon, int tag);

    engine::Node* reachedPanel_ = nullptr;
    engine::Node* aheadPanel_ = nullptr;
    engine::Node* tip_ = nullptr;
};
