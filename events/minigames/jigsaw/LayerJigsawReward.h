#pragma once

// The reward of a roll: shows what the roll settled; its collect flies the item or plays the
// piece's unlock on the layer; after the last die it opens the shop.

#include "events/minigames/jigsaw/JigsawPopup.h"

#include <memory>

class LayerJigsawReward : public JigsawPopup {
public:
    static std::shared_ptr<LayerJigsawReward> create();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    engine::Node* getIconHolder() const { return iconHolder_; }
    engine::Button* getCollectButton() const { return collect_; }

private:
    void closingStep();
    engine::Node* iconHolder_ = nullptr;
    engine::Button* collect_ = nullptr;
};
