#pragma once

// The magic pair's ticket shop: three packs, each bought through billing; the delivery of the
// bought pack credits it and opens the pack popup.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMagicPairShop : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kFirstPackTag = 1;
    static constexpr int kLastPackTag = 3;

    static std::shared_ptr<LayerMagicPairShop> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
