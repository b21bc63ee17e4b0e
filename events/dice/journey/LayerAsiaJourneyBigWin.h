#pragma once

// The journey's big win, opened when the last building is full: 100000 coins and the coin bank.
// Its claim stores the coins' pending credit together with the new run, so a relaunch before the
// restart popup can never pay the big win twice; the restart popup then only redraws.

#include "foundation/PopupBase.h"

class LayerAsiaJourneyBigWin : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyBigWin";
    static constexpr int kPrize = 100000;
    static constexpr int kCountSteps = 100;

    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// The prize counter's text at step n of its count-up (1..100), from three random digits.
    static std::string countText(int step, int digits);
    engine::Node* getClaimButton() const { return claim_; }

private:
    void build();
    void countUp();

    bool built_ = false;
    bool claimed_ = false;
    int step_ = 0;
    engine::Node* claim_ = nullptr;
    engine::Text* counter_ = nullptr;
};
