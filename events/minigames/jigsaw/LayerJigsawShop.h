#pragma once

// The jigsaw's shop: three dice packs for money; the goods arrive through the delivery of bought
// products while the shop stays open.

#include "events/minigames/jigsaw/JigsawPopup.h"

#include <array>
#include <memory>
#include <string>

class LayerJigsawShop : public JigsawPopup {
public:
    static constexpr int kFirstPackMessage = 86;
    static std::shared_ptr<LayerJigsawShop> create();
    static std::string nodeName();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    engine::Button* getBuyButton(int pack) const;

private:
    std::array<engine::Button*, 3> buy_{};
};
