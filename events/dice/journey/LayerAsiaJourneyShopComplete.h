#pragma once

// The journey's two purchase-complete popups are twins. Created by the delivery of a pack (inside
// its store batch) they credit the whole pack at once: its goods, the five dice the follow-up
// popup shows and 1800 s more of the pack's boost. Then they only show it; OK hands on to
// LayerAsiaJourneyShopCompleteDice.

#include "foundation/PopupBase.h"

class LayerAsiaJourneyShopComplete : public PopupBase {
public:
    struct Spec {
        /// The first of the family's three messages.
        int firstMessage;
        int bodyRow;
        void (*extendBoost)();
    };
    static constexpr int kSlotCount = 7;
    static constexpr int kFollowUpDice = 5;

    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    engine::Node* getSlot(int i) const;

protected:
    LayerAsiaJourneyShopComplete(const Spec& spec, int buyIndex)
        : spec_(spec), buyIndex_(buyIndex) {}
    /// Credits the pack of buyIndex (nothing for another message) and lengthens the boost.
    void credit();

private:
    const Spec& spec_;
    int buyIndex_;
    bool built_ = false;
    engine::Node* panel_ = nullptr;
};
