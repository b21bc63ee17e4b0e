#pragma once

// The flower sale's option picker: opened next to a pick of a bundle, it lists the pick's three
// or four options; a tap on one stores it as the pick's choice, a tap beside the panel only closes.

#include "engine/Geometry.h"
#include "foundation/PopupBase.h"

#include <memory>

class LayerFlowerSaleSelect : public PopupBase {
public:
    static constexpr int kBackgroundTag = 5;

    /// The bundle (0..2) and pick (0..2) being chosen, and the world point of the pick's holder;
    /// set before the picker is created.
    static int index;
    static int subIndex;
    static engine::Vec2 pos;

    static std::shared_ptr<LayerFlowerSaleSelect> create();
    void init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// The shown panel's place of option o (null when missing or not shown).
    engine::Node* getOptionPlace(int option) const;
    engine::Node* getShownPanel() const { return shown_; }

private:
    void choose(int option);
    void onBackgroundTouch(engine::TouchEventType type);

    engine::Node* shown_ = nullptr;
    bool chosen_ = false;
};
