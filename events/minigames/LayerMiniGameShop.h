#pragma once

// The ticket shop of the magic pair and of the monkey run: three packs, each bought through
// billing; the buy records whose shop sold it, and the delivery of the bought pack credits that
// event and opens the pack popup.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMiniGameShop : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kFirstPackTag = 1;
    static constexpr int kLastPackTag = 3;

    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

protected:
    /// The shop of one event: its layout, its title row and the pack type its buys record.
    void init(int layoutEntry, int titleRow, int packType);

private:
    int packType_ = 0;
};

class LayerMagicPairShop : public LayerMiniGameShop {
public:
    static std::shared_ptr<LayerMagicPairShop> create();
};

class LayerMonkeyRunShop : public LayerMiniGameShop {
public:
    static std::shared_ptr<LayerMonkeyRunShop> create();
};
