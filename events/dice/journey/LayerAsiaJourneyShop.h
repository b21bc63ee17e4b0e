#pragma once

// The journey's two dice shops are twins: three packs whose buy buttons send their purchase
// message (the goods come with the delivery's complete popup); the shop stays open until closed.

#include "foundation/PopupBase.h"

class LayerAsiaJourneyShop : public PopupBase {
public:
    struct Spec {
        int descRow;
        /// The message of tag 1; tags 2 and 3 follow.
        int firstMessage;
    };
    enum ButtonTag : int { kCloseTag = 0 };
    static constexpr int kPackCount = 3;

    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

protected:
    explicit LayerAsiaJourneyShop(const Spec& spec) : spec_(spec) {}

private:
    const Spec& spec_;
    bool built_ = false;
};
