#pragma once

// The purchase-complete popup of a paid wonder deal: it credits the deal whose purchase was
// started as it opens (inside the delivery's store batch) and shows its rewards; its close slides
// the chain on the deals screen, opening the screen first in the home scene.

#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"

#include <memory>
#include <vector>

class LayerWonderDealsComplete : public PopupBase {
public:
    static constexpr int kCloseTag = 0;

    static std::shared_ptr<LayerWonderDealsComplete> create();
    void init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// What the popup credited.
    const std::vector<Item>& getCredited() const { return credited_; }

private:
    void slideChain();

    std::vector<Item> credited_;
    int deal_ = -1;
};
