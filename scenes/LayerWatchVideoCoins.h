#pragma once

// The offer of a rewarded video for 6000 coins that the home scene's arrival queue makes from
// level 60, and the popup that pays the coins once the video has been watched.

#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <memory>

class LayerWatchVideoCoins : public PopupBase {
public:
    static constexpr const char* kAskedKey = "watchx2";
    static constexpr int kMinLevel = 60;
    static constexpr int kOfferEvery = 13;
    static constexpr int kNameEntry = 2712;
    enum ButtonTag : int { kCloseTag = 0, kWatchTag = 1 };

    /// From level 60 every call counts in "watchx2"; the 13th, 26th, ... call answers true.
    static bool shouldOffer();

    static std::shared_ptr<LayerWatchVideoCoins> create();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    engine::Node* layoutRoot = nullptr;
};

class LayerWatchVideoX2Complete : public PopupBase {
public:
    static constexpr int kCoins = 6000;

    /// Holds the 6000 coins of the watched video as a pending credit at once, so a popup that
    /// goes away unclosed (its scene replaced) still pays them.
    static std::shared_ptr<LayerWatchVideoX2Complete> create();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    engine::Node* layoutRoot = nullptr;
    PendingReward coins_;
};
