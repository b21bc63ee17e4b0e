#pragma once

// One deal of the wonder deals' chain, bound to its holder node in the screen's list: two faces
// with a variant for 1, 2 and 4 rewards, the price and the buy button. Only the chain's first item
// acts on a tap.

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/ItemManager.h"

#include <array>
#include <memory>

namespace engine {
class Timeline;
}
class LayerWonderDeals;

class WonderDealsItem : public engine::Node {
public:
    static constexpr int kFaces = 2;
    static constexpr int kMaxRewards = 4;

    static std::shared_ptr<WonderDealsItem> create();
    /// Binds to holder and adds itself to the screen under "WonderDealsItem".
    void bindNode(engine::Node* holder, LayerWonderDeals* screen);
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

    engine::Node* getHolder() const { return holder_; }
    engine::Timeline* getTimeline() const { return timeline_.get(); }
    engine::Widget* getBuyButton() const { return buyButton_; }
    void setButtonEnabled(bool enabled);

    int dealIndex = 0;
    bool isFirst = false;

private:
    void takeFreeDeal();
    void flyReward(const Item& reward, int i, int n);
    engine::Node* rewardSlot(int face, int n, int i) const;

    engine::Node* holder_ = nullptr;
    LayerWonderDeals* screen_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Widget* buyButton_ = nullptr;
    engine::Text* price_ = nullptr;
};
