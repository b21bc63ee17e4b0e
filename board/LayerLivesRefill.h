#pragma once

// The popup that refills the lives to five when a level cannot start: one refill item when the
// player owns one, else 5000 coins.

#include "foundation/PopupBase.h"

#include <memory>

class LayerLivesRefill : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerLivesRefill";
    static constexpr int kPriceCoins = 5000;
    static constexpr int kOpenEnd = 20;
    static constexpr int kCloseStart = 80;
    static constexpr int kCloseEnd = 100;

    static std::shared_ptr<LayerLivesRefill> create();
    /// Adds a new refill popup to parent under kNodeName at z 0.
    static LayerLivesRefill* open(engine::Node* parent);
    bool init();
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    /// Pays with a refill item or the coins; false (the coin store opens) when neither suffices.
    bool pay();

    engine::Text* livesText_ = nullptr;
    engine::Text* countdownText_ = nullptr;
    engine::Text* infoText_ = nullptr;
    engine::Node* itemGroup_ = nullptr;
    engine::Text* itemCountText_ = nullptr;
    engine::Node* priceGroup_ = nullptr;
    engine::Text* priceText_ = nullptr;
};
