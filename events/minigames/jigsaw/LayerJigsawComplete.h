#pragma once

// The purchase-complete popup of a jigsaw shop pack: its creation credits the pack of buyIndex
// (inside the delivery's store batch) and shows what came.

#include "events/minigames/jigsaw/JigsawPopup.h"

#include <array>
#include <memory>

class LayerJigsawComplete : public JigsawPopup {
public:
    static std::shared_ptr<LayerJigsawComplete> create();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    /// The Java message of the pack being delivered, 87..89.
    static int buyIndex;

    engine::Node* getSlot(int i) const;
    engine::Text* getDiceLabel() const { return diceLabel_; }

private:
    std::array<engine::Node*, 5> slots_{};
    engine::Text* diceLabel_ = nullptr;
};
